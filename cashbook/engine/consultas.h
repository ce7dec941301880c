#pragma once
// The named queries of the cash book, in the catalogue's order.
#include "app/engine/consulta.h"

#include <QString>

namespace qrv::cashbook {

// The cash book: rubrics, people and firms, receipts, bills, payroll,
// advances, transfers and orders.
const std::vector<app::QueryDef> &consultas();

// The statement of one of them by name; empty when there is none.
QString sqlConsulta(const char *nome);

} // namespace qrv::cashbook
