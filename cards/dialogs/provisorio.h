#pragma once
// The provisional employee card: the card drawing of the report
// "Provisorio" filled with the employee's data, photo and verification QR
// code, shown in its preview for the user to print.
#include "cards/engine/confirmacao.h"
#include "core/machine_settings.h"
#include "core/resultado.h"
#include "report/report.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <functional>

namespace qrv::cards {

struct CartaoProvisorio {
    DadosConfirmacao dados;  // name, CPF, RG and the union's name
    QImage foto;             // the photo shown in the employees register
    QString ogico;           // the employee's id, decimal text
    QDate hoje;              // the day of issue: the server's today
};

// The card of the union's employee idFunc, read by key as the card
// confirmation reads it, with the photo given.
CartaoProvisorio leCartaoProvisorio(db::Connection &c, const QString &codStr, const QString &codReg, std::uint64_t idFunc,
                                    const QImage &foto);

// The report filled for that employee on the day given, or why it cannot
// be: no link for the id (the card engine's message) or a link the QR code
// cannot carry.
Resultado<report::Report> relatorioProvisorio(const MachineSettings &s, const CartaoProvisorio &c, const QDate &hoje);

// Prepares the card of its day and hands it to mostra (by default the modal
// preview); a refusal is shown through the prompt and nothing is shown.
// Returns whether the card was shown.
using MostraCartao = std::function<void(const report::PreparedReport &)>;
bool imprimeProvisorioColabora(const MachineSettings &s, const CartaoProvisorio &c, const MostraCartao &mostra = {});

} // namespace qrv::cards
