#pragma once
// The named queries of the member subsystem, in the catalogue's order.
#include "app/engine/consulta.h"

namespace qrv::members {

// The member register, its details and lists.
const std::vector<app::QueryDef> &consultasSocios();
// The dues.
const std::vector<app::QueryDef> &consultasMensalidades();
// The member reports.
const std::vector<app::QueryDef> &consultasRelatorios();

} // namespace qrv::members
