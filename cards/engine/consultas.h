#pragma once
// The named queries of the cards, in the catalogue's order.
#include "app/engine/consulta.h"

namespace qrv::cards {

// The card lists.
const std::vector<app::QueryDef> &consultas();

} // namespace qrv::cards
