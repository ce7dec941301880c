#include "app/engine/controle.h"

#include "db/connection.h"

#include <QDateTime>

namespace qrv::app {

void registraEntrada(db::Connection &c, const QString &codstr, int versao)
{
    c.exec(QStringLiteral("INSERT INTO CONTROLE (codstr, entrada, vezes, versao) VALUES (:codstr, :agora, 1, :versao) "
                          "ON DUPLICATE KEY UPDATE entrada = VALUES(entrada), vezes = COALESCE(vezes, 0) + 1, "
                          "versao = VALUES(versao)"),
           {{QStringLiteral("codstr"), codstr},
            {QStringLiteral("agora"), QDateTime::currentDateTime()},
            {QStringLiteral("versao"), versao}});
}

void registraSaida(db::Connection &c, const QString &codstr)
{
    c.exec(QStringLiteral("UPDATE CONTROLE SET saida = :agora WHERE codstr = :codstr"),
           {{QStringLiteral("agora"), QDateTime::currentDateTime()}, {QStringLiteral("codstr"), codstr}});
}

} // namespace qrv::app
