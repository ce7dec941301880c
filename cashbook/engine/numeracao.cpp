/*
 * Reads receipt numbers from the union's settings row and draws new ones through SQL counter
 * functions. A caller finds out with mesmaSequencia whether both sides share a sequence, then
 * passes that answer to proximoRecibo, which runs at once or adds a statement to a batch.
 * reciboSeguinte only looks at the stored counters, so the number it shows is not reserved.
 */
#include "cashbook/engine/numeracao.h"

namespace qrv::cashbook {

bool mesmaSequencia(db::Connection &c, const QString &codStr)
{
    return c.scalar(QStringLiteral("SELECT mesmo FROM Config WHERE codstr = :codStr"), {{QStringLiteral("codStr"), codStr}})
        .toInt() != 0;
}

namespace {

// The counter of the side's sequence.
QString contador(Lado lado, bool mesmo)
{
    // Only income with its own sequence uses incRecE; with mesmo set, both sides draw from
    // incRecS.
    return lado == Lado::Entrada && !mesmo ? QStringLiteral("incRecE(:codStr)") : QStringLiteral("incRecS(:codStr)");
}

} // namespace

std::optional<unsigned> proximoRecibo(db::Connection &c, const QString &codStr, Lado lado, bool mesmo)
{
    const QVariant n = c.scalar(QStringLiteral("SELECT ") + contador(lado, mesmo) + QStringLiteral(" AS recibo"),
                                {{QStringLiteral("codStr"), codStr}});
    if (!n.isValid() || n.isNull())
        return std::nullopt;
    return n.toUInt();
}

void proximoRecibo(db::Lote &l, const QString &variavel, const QString &codStr, Lado lado, bool mesmo)
{
    // The variable's name becomes part of the SQL text, so it must come from code and not from
    // typed input; the union code is bound.
    l.faz(QStringLiteral("SET ") + variavel + QStringLiteral(" = ") + contador(lado, mesmo), {{QStringLiteral("codStr"), codStr}});
}

QString formataRecibo(unsigned numero)
{
    // Pads but does not cut: 42 gives "000042", while 1234567 keeps its seven digits.
    return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

QString formataRecibo(const QString &numero)
{
    bool ok = false;
    const unsigned n = numero.trimmed().toUInt(&ok);
    // Text that is not a plain number, the empty one included, comes back as it was; " 42 " gives
    // "000042".
    return ok ? formataRecibo(n) : numero;
}

QString reciboSeguinte(db::Connection &c, const QString &codStr, Lado lado)
{
    const db::ResultSet r = c.select(QStringLiteral("SELECT reciboS, reciboE, mesmo FROM Config WHERE codstr = :codStr"),
                                     {{QStringLiteral("codStr"), codStr}});
    if (r.rows.empty())
        return QString();
    const auto &row = r.rows[0];
    // Same choice of side as in contador, made here on the columns: reciboE only for income with
    // mesmo at 0.
    const bool daEntrada = lado == Lado::Entrada && row[2].toInt() == 0;
    return formataRecibo(row[daEntrada ? 1 : 0].toUInt());
}

} // namespace qrv::cashbook
