/*
 * Finds what a cheque of the union paid, from its account and number. The cheque's row is looked
 * up first, and its id is then searched among the receipts and, failing that, among the bills. Bad
 * input and an unknown cheque are refusals; a cheque that paid neither gives an empty text.
 */
#include "cashbook/engine/consulta_cheque.h"

#include "cashbook/engine/emissao.h"

namespace qrv::cashbook {

Resultado<QString> consultaCheque(db::Connection &c, const app::Sessao &sessao, qint64 idConta,
                                  const QString &numero)
{
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return recusa(QString::fromUtf8("O número do cheque deve ser informado!"));
    if (idConta <= 0)
        return recusa(QString::fromUtf8("A conta do cheque escolhida esta em branco ou é inválida!"));
    // The digits 0-9 only: no sign, no blank inside, no other script's digits.
    if (const QString m = recusaNumeroCheque(n, QString()); !m.isEmpty())
        return recusa(m);
    bool ok = false;
    // The number is compared as a number, so "007" finds cheque 7. Digits that do not fit 64 bits
    // are answered as not found.
    const qulonglong valor = n.toULongLong(&ok);
    const QString naoEncontrado = QString::fromUtf8("Cheque não encontrado!");
    if (!ok)
        return recusa(naoEncontrado);
    const db::Params p{{QStringLiteral("c"), sessao.codStr}, {QStringLiteral("conta"), idConta},
                       {QStringLiteral("numero"), valor}};
    // If the account has the same number twice, the lowest id is taken.
    const QVariant id = c.scalar(QStringLiteral("SELECT id FROM Cheques WHERE codStr = :c AND idConta = :conta"
                                                " AND numero = :numero ORDER BY id LIMIT 1"),
                                 p);
    if (!id.isValid())
        return recusa(naoEncontrado);
    // Only the union's cheque payments: an agreement receipt keeps an
    // account id under the same letter.
    const db::Params q{{QStringLiteral("c"), sessao.codStr}, {QStringLiteral("id"), id.toULongLong()}};
    const QVariant recibo = c.scalar(QStringLiteral("SELECT nRecibo FROM Recibos WHERE codStr = :c AND tipo IN ('S', 'Z')"
                                                    " AND pagamento = 'C' AND idPagamento = :id ORDER BY id LIMIT 1"),
                                     q);
    if (recibo.isValid())
        return QString::fromUtf8("Pago o recibo Nº: ") + recibo.toString();
    // COALESCE turns a missing document number into an empty text, so the bill still counts as
    // found and the message simply ends without a number.
    const QVariant nota = c.scalar(QStringLiteral("SELECT COALESCE(nDoc, '') FROM Notas WHERE codStr = :c AND pagamento = 'C'"
                                                  " AND idPagamento = :id ORDER BY id LIMIT 1"),
                                   q);
    if (nota.isValid())
        return QString::fromUtf8("Pago a Nota Nº: ") + nota.toString();
    return QString();
}

} // namespace qrv::cashbook
