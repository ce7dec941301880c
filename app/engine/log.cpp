/*
 * Inserts one Log row, stamped by the database's clock, with its texts cut to length first.
 */
#include "app/engine/log.h"

namespace qrv::app {

void gravaLog(db::Connection &c, const QString &codstr, int user, const QString &acao,
              const QString &modulo, const QString &dados)
{
    // The longest dados built in contas.cpp is a prefix of 20 characters plus the name, so a name
    // of 50 gives 70.
    c.exec(QStringLiteral("INSERT INTO Log (codstr, `user`, `time`, acao, modulo, dados) "
                          "VALUES (:codstr, :user, NOW(), :acao, :modulo, :dados)"),
           {{QStringLiteral("codstr"), codstr},
            {QStringLiteral("user"), user},
            {QStringLiteral("acao"), acao.left(20)},
            {QStringLiteral("modulo"), modulo.left(20)},
            {QStringLiteral("dados"), dados.left(100)}});
}

} // namespace qrv::app
