#pragma once
// A named query of the data module as its subsystem defines it. Each
// subsystem lists its own in its engine folder (consultas.cpp); the data
// module's catalogue puts the lists in their order.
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

} // namespace qrv::app
