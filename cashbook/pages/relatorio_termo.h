#pragma once
// The agreement order's debt declaration (rpTermo of the main window's
// templates), filled with the declaration's texts.
#include "cashbook/engine/convenios.h"
#include "report/prepared_report.h"

#include <QString>

namespace qrv::cashbook {

QString arquivoRelatoriosPrincipal();

report::PreparedReport preparaTermo(const Termo &t);

} // namespace qrv::cashbook
