#pragma once
// The named queries of the application core, in the catalogue's order.
#include "app/engine/consulta.h"

namespace qrv::app {

// Scratch queries, and those of the session and the settings.
const std::vector<QueryDef> &consultasSessao();

} // namespace qrv::app
