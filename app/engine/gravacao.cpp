#include "app/engine/gravacao.h"

#include <QRandomGenerator>

namespace qrv::app {

QString nadaFoiGravado()
{
    return QStringLiteral("A conexão com o servidor caiu durante a gravação. Nada foi gravado; tente novamente.");
}

namespace gravacao {

QString novoToken()
{
    quint32 partes[4];
    QRandomGenerator::system()->fillRange(partes);
    QString t;
    for (quint32 p : partes)
        t += QStringLiteral("%1").arg(p, 8, 16, QLatin1Char('0'));
    return t;
}

namespace {

const QString sqlMarca = QStringLiteral("INSERT INTO Gravacoes (token, codstr, acao) VALUES (:token, :codstr, :acao)");

db::Params daMarca(const QString &codStr, const QString &token, const QString &acao)
{
    return {{QStringLiteral("token"), token}, {QStringLiteral("codstr"), codStr}, {QStringLiteral("acao"), acao.left(40)}};
}

} // namespace

void marca(db::Connection &c, const QString &codStr, const QString &token, const QString &acao)
{
    c.exec(sqlMarca, daMarca(codStr, token, acao));
}

void marca(db::Lote &l, const QString &codStr, const QString &token, const QString &acao)
{
    l.faz(sqlMarca, daMarca(codStr, token, acao));
}

bool gravado(db::Connection &c, const QString &token)
{
    // A locking read: while the fallen session still holds its transaction
    // (the server has not yet seen the link fall), this waits for its end.
    return c.scalar(QStringLiteral("SELECT 1 FROM Gravacoes WHERE token = :token LOCK IN SHARE MODE"),
                    {{QStringLiteral("token"), token}})
        .isValid();
}

void limpaAntigas(db::Connection &c, const QString &codStr)
{
    try {
        c.exec(QStringLiteral("DELETE FROM Gravacoes WHERE codstr = :codstr AND momento < NOW() - INTERVAL 7 DAY"),
               {{QStringLiteral("codstr"), codStr}});
    } catch (const db::Error &) {
        // Cleared the next time.
    }
}

} // namespace gravacao

} // namespace qrv::app
