/*
 * Finds the receipt that paid a month and deletes a whole receipt. The deletion locks the member,
 * marks the receipt's rows, reverses its cash, recomputes the good-standing flag and writes the
 * history and audit rows, all before one commit. The order matters, since the flag is counted from
 * the rows still live.
 */
#include "members/engine/historico_mensalidades.h"

#include "app/caixa/saldo_diario.h"
#include "app/engine/log.h"
#include "core/money.h"
#include "db/acao.h"
#include "db/transaction.h"
#include "members/engine/inadimplencia.h"

namespace qrv::members {

namespace {
using P = db::Params;
}

std::optional<ReciboDoMes> reciboDoMes(db::Connection &c, std::uint64_t idSocio, int ano, int mes)
{
    // The newest live row of the month names the receipt, and the inner count covers all of its
    // live rows, whatever their month. A receipt that paid January to March gives linhas = 3 when
    // asked for any of those months.
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT f.agrupador, (SELECT COUNT(*) FROM FINANCEIRO g WHERE g.idSocio = f.idSocio "
                       "AND g.agrupador = f.agrupador AND g.deletado = 0) FROM FINANCEIRO f "
                       "WHERE f.idSocio = :socio AND f.ano = :ano AND f.mes = :mes AND f.deletado = 0 "
                       "ORDER BY f.id DESC LIMIT 1"),
        P{{QStringLiteral("socio"), idSocio}, {QStringLiteral("ano"), ano}, {QStringLiteral("mes"), mes}});
    if (r.rows.empty())
        return std::nullopt;
    return ReciboDoMes{r.rows[0][0].toInt(), r.rows[0][1].toInt()};
}

QString perguntaVariosMeses()
{
    return QString::fromUtf8("Este mês foi pago em um recibo com mais meses selecionados. Se você excluir este mês, "
                             "o recibo e todos meses pagos juntos serão excluídos. Deseja realmente excluir?");
}

static Resultado<> excluiReciboMensalidadeUmaVez(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, int recibo,
                                    const QString &motivo, const QDateTime &momento)
{
    // Checked before the transaction opens, so a long reason takes no lock.
    if (motivo.size() > 100)
        return recusa(QString::fromUtf8("O motivo aceita até 100 caracteres."));
    const QString jaExcluido = QString::fromUtf8("Este recibo já foi excluído.");
    // agrupador is always paired with idSocio here, so only this member's rows of the receipt are
    // marked.
    const P chave{{QStringLiteral("socio"), idSocio}, {QStringLiteral("recibo"), recibo}};
    db::Transaction tx(c);
    // The member's row is the lock every payment and deletion of this member
    // queues on; only a member of the session's union.
    if (!c.scalar(QStringLiteral("SELECT id FROM DADOS WHERE id = :socio AND cod = :cod FOR UPDATE"),
                  {{QStringLiteral("socio"), idSocio}, {QStringLiteral("cod"), s.codStr}})
             .isValid())
        return recusa(jaExcluido);
    // Locks the live rows and reads what the reversal needs before they are marked.
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT Total, tipoPag, retificador, data FROM FINANCEIRO WHERE idSocio = :socio "
                       "AND agrupador = :recibo AND deletado = 0 FOR UPDATE"),
        chave);
    if (r.rows.empty())
        return recusa(jaExcluido);
    // The receipt's Total is taken from one row and reversed once, not summed: three rows that
    // each hold 90 give back 90, not 270.
    const Money total = dinheiro(r.rows[0][0]);
    const int tipoPag = r.rows[0][1].toInt();
    const int retificador = r.rows[0][2].toInt();
    const QDate pagoEm = r.rows[0][3].toDate();
    // Each row goes from 0 to 1 and so counts as affected; the total must equal the number of rows
    // just locked, or nothing is committed.
    if (c.exec(QStringLiteral("UPDATE FINANCEIRO SET deletado = 1 WHERE idSocio = :socio AND agrupador = :recibo "
                              "AND deletado = 0"),
               chave)
            .affectedRows != r.rows.size())
        return recusa(jaExcluido);
    // The balance goes back to what it would be had the receipt never been paid.
    if (tipoPag == 0 && retificador == 0 && !total.isZero())
        if (app::lancaCaixa(c, s.codStr, QStringLiteral("D"), total, pagoEm) == 0)
            throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the cash reversal reached no balance row"));
    // Has to follow the marking, because it counts the rows with deletado = 0. AposExclusao sets
    // the flag to 0 when none is left, whatever the tolerance.
    recalculaSocio(c, Momento::AposExclusao, idSocio, toleranciaMeses(c, s.codStr));
    // The reason is kept here and not on the FINANCEIRO rows; the receipt's number links the two.
    c.exec(QStringLiteral("INSERT INTO HistoricoDelete (CodStr, tipo, recibo, data, motivo) "
                          "VALUES (:codstr, 0, :recibo, :momento, :motivo)"),
           {{QStringLiteral("codstr"), s.codStr},
            {QStringLiteral("recibo"), recibo},
            {QStringLiteral("momento"), momento},
            {QStringLiteral("motivo"), motivo}});
    app::gravaLog(c, s, QStringLiteral("Excluiu"), QStringLiteral("Mensalidades"),
                  QStringLiteral("Recibo Mensalidade: ") + QString::number(recibo));
    tx.commit();
    return Feito{};
}

Resultado<> excluiReciboMensalidade(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, int recibo,
                                    const QString &motivo, const QDateTime &momento)
{
    // The work sits in its own function so that db::acao receives it whole, with its transaction
    // opened and ended inside the call.
    return db::acao(c, [&] { return excluiReciboMensalidadeUmaVez(c, s, idSocio, recibo, motivo, momento); });
}

} // namespace qrv::members
