#pragma once
// The dues receipt's report rpRecibo, filled by name and prepared.
#include "members/engine/recibo_mensalidade.h"
#include "report/prepared_report.h"

#include <QString>

namespace qrv::members {

// The main window's report templates (report/modelos.h).
QString arquivoRelatorios();

// The copies by band visibility, the logo when there is one, every data
// memo shrunk to fit its box.
report::PreparedReport preparaRpRecibo(const DadosRecibo &d, Vias vias);

} // namespace qrv::members
