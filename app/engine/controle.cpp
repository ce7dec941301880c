/*
 * Keeps the union's CONTROLE row at entry and exit. The end of a session stamps the exit and logs
 * it in one transaction, then clears old traces outside it.
 */
#include "app/engine/controle.h"

#include "app/engine/gravacao.h"
#include "app/engine/log.h"
#include "db/acao.h"
#include "db/connection.h"
#include "db/transaction.h"

namespace qrv::app {

void registraEntrada(db::Connection &c, const QString &codstr, int versao)
{
    // Needs a unique key on codstr to find the existing row. An entry that meets vezes 2 leaves 3,
    // and saida keeps the previous exit.
    c.exec(QStringLiteral("INSERT INTO CONTROLE (codstr, entrada, vezes, versao) VALUES (:codstr, NOW(), 1, :versao) "
                          "ON DUPLICATE KEY UPDATE entrada = VALUES(entrada), vezes = COALESCE(vezes, 0) + 1, "
                          "versao = VALUES(versao)"),
           {{QStringLiteral("codstr"), codstr}, {QStringLiteral("versao"), versao}});
}

void registraSaida(db::Connection &c, const QString &codstr)
{
    c.exec(QStringLiteral("UPDATE CONTROLE SET saida = NOW() WHERE codstr = :codstr"),
           {{QStringLiteral("codstr"), codstr}});
}

static void encerraSessaoUmaVez(db::Connection &c, const Sessao &s)
{
    db::Transaction tx(c);
    registraSaida(c, s.codStr);
    gravaLog(c, s, QStringLiteral("Logout"), QStringLiteral("Login/Logout"), QStringLiteral("Saiu do sistema"));
    tx.commit();
}

void encerraSessao(db::Connection &c, const Sessao &s)
{
    db::acao(c, [&] { encerraSessaoUmaVez(c, s); });
    // Runs after the commit, so a failure here cannot undo the recorded exit.
    gravacao::limpaAntigas(c, s.codStr);
}

} // namespace qrv::app
