#pragma once
// The letters stored in the receipts' rows: kind of receipt (Recibos.tipo),
// kind of the other party (Recibos.nome) and way of payment
// (Recibos.pagamento). Every page and engine call names them from here.
#include <QString>

namespace qrv::cashbook {

namespace tipoRecibo {
inline const QString saida = QStringLiteral("S");        // money paid out
inline const QString entrada = QStringLiteral("E");      // money received
inline const QString convenio = QStringLiteral("C");     // agreement payment
inline const QString adiantamento = QStringLiteral("Z"); // advance paid out
inline const QString devolucao = QStringLiteral("F");    // advance repaid
} // namespace tipoRecibo

namespace parte {
inline const QString pessoa = QStringLiteral("P");  // Pessoas
inline const QString socio = QStringLiteral("S");   // DADOS
inline const QString empresa = QStringLiteral("E"); // Empresas
} // namespace parte

namespace pagamento {
inline const QString dinheiro = QStringLiteral("D");
inline const QString pix = QStringLiteral("P");
inline const QString cheque = QStringLiteral("C");
inline const QString transferencia = QStringLiteral("T");
inline const QString boleto = QStringLiteral("B");
inline const QString acumula = QStringLiteral("A");
inline const QString deposito = QStringLiteral("M"); // accumulated, settled by deposit
inline const QString dividido = QStringLiteral("V"); // accumulated, settled by a split
} // namespace pagamento

// The two sides of the cash book.
enum class Lado { Saida, Entrada };

// The side's receipt kind letter ("S" or "E").
inline QString letraDoLado(Lado lado) { return lado == Lado::Saida ? tipoRecibo::saida : tipoRecibo::entrada; }

// The kinds the side's list holds, as an SQL list: expense and advance
// receipts; income, agreement and repayment receipts.
inline QString tiposDoLado(Lado lado)
{
    return lado == Lado::Saida ? QStringLiteral("'S', 'Z'") : QStringLiteral("'E', 'C', 'F'");
}

} // namespace qrv::cashbook
