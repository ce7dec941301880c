/*
 * Builds the audit row's INSERT and its parameters in one place, then sends them either straight
 * over a connection or as a statement of a block.
 */
#include "app/engine/log.h"

namespace qrv::app {

namespace {

// `dados` here is SQL text spliced in as the last value, not the data itself: the placeholder
// :dados or an expression around it.
QString sqlLog(const QString &dados)
{
    return QStringLiteral("INSERT INTO Log (codstr, `user`, `time`, acao, modulo, dados) "
                          "VALUES (:codstr, :user, NOW(), :acao, :modulo, ") +
           dados + QStringLiteral(")");
}

db::Params doLog(const QString &codstr, int user, const QString &acao, const QString &modulo, const QString &dados)
{
    return {{QStringLiteral("codstr"), codstr},
            {QStringLiteral("user"), user},
            {QStringLiteral("acao"), acao.left(20)},
            {QStringLiteral("modulo"), modulo.left(20)},
            {QStringLiteral("dados"), dados.left(100)}};
}

} // namespace

void gravaLog(db::Connection &c, const QString &codstr, int user, const QString &acao,
              const QString &modulo, const QString &dados)
{
    c.exec(sqlLog(QStringLiteral(":dados")), doLog(codstr, user, acao, modulo, dados));
}

void gravaLog(db::Lote &l, const Sessao &s, const QString &acao, const QString &modulo, const QString &dados,
              const QString &numero)
{
    // With `numero` "@n" the value is LEFT(CONCAT(:dados, @n), 100). The text was already cut
    // before binding; the server cuts again because the number lengthens it.
    l.faz(sqlLog(numero.isEmpty() ? QStringLiteral(":dados")
                                  : QStringLiteral("LEFT(CONCAT(:dados, ") + numero + QStringLiteral("), 100)")),
          doLog(s.codStr, s.usa, acao, modulo, dados));
}

} // namespace qrv::app
