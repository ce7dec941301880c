#pragma once
// The A4 receipt (rpSaida or rpEntrada): two framed copies filled with the
// receipt's texts, every item printed.
#include "cashbook/engine/impressao.h"
#include "report/prepared_report.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace qrv::cashbook {

// The report's file, built into the program.
QString arquivoRelatoriosFluxo();

// Fills the template `relatorio` and lays it out. Items beyond the sixth line
// go into the last one, which grows; the second copy is left out unless
// `duasVias`. An empty or unreadable logo leaves the pictures empty.
report::PreparedReport preparaRecibo(const QString &relatorio, const TextosRelatorio &t, bool duasVias, const QByteArray &logo);

// The prepared receipt in the preview, from which the user prints it.
void mostraRecibo(const report::PreparedReport &r, const QString &titulo, QWidget *parent);

} // namespace qrv::cashbook
