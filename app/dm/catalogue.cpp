#include "app/dm/catalogue.h"

#include "app/engine/consultas.h"
#include "cards/engine/consultas.h"
#include "cashbook/engine/consultas.h"
#include "members/engine/consultas.h"

namespace qrv::app {

const std::vector<QueryDef> &queryCatalogue()
{
    // The sections in the order the data module builds them.
    static const std::vector<QueryDef> defs = [] {
        using Lista = const std::vector<QueryDef> &(*)();
        const Lista secoes[] = {
            consultasSessao,                // scratch, session and settings
            members::consultasSocios,       // members
            members::consultasMensalidades, // dues
            members::consultasRelatorios,   // member reports
            cashbook::consultas,            // cash book
            cards::consultas,               // cards
        };
        std::vector<QueryDef> todas;
        for (Lista secao : secoes)
            todas.insert(todas.end(), secao().begin(), secao().end());
        return todas;
    }();
    return defs;
}

} // namespace qrv::app
