#pragma once
// The named queries of the data module. A query's statement is written
// with the page that owns it; until then it is listed without one.
#include <QString>
#include <QStringList>
#include <vector>

namespace qrv::app {

struct InitialParam {
    const char *name;
    const char *value; // text; a value of "-1" or digits is bound as a number
};

struct QueryDef {
    const char *name;
    const char *dataSources; // space-separated data source names, may be empty
    const char *sql;         // empty while its page is not built
    std::vector<InitialParam> initial = {};
    bool worker = false;     // runs on SociosT
};

const std::vector<QueryDef> &queryCatalogue();

} // namespace qrv::app
