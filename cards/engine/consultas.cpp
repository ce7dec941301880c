#include "cards/engine/consultas.h"

namespace qrv::cards {

// The card lists.
const std::vector<app::QueryDef> &consultas()
{
    static const std::vector<app::QueryDef> defs = {
        {"qryRelaCart", "dtsRelaCart", ""},
    };
    return defs;
}

} // namespace qrv::cards
