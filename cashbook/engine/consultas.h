#pragma once
// The named queries of the cash book, in the catalogue's order.
#include "app/engine/consulta.h"

namespace qrv::cashbook {

// The cash book: rubrics, people and firms, receipts, bills, payroll,
// advances, transfers and orders.
const std::vector<app::QueryDef> &consultas();

} // namespace qrv::cashbook
