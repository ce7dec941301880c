#pragma once
// The named queries of the data module: each subsystem's own lists, in the
// catalogue's fixed order.
#include "app/engine/consulta.h"

#include <vector>

namespace qrv::app {

const std::vector<QueryDef> &queryCatalogue();

} // namespace qrv::app
