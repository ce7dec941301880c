/*
 * Keeps the payroll list and turns selected rows of it into salary payments. A run is checked
 * first, then its amounts are read from Folha, and only then are the cheque, the Salarios rows and
 * the cash posting written, all in one transaction. Deleting a cash payment posts the opposite
 * entry on the payment's own date, so the two functions must stay mirror images. The functions
 * ending in UmaVez hold the work, and the public ones pass them to a wrapper. Every query on Folha
 * or Salarios carries the session's codStr, so an id from another union matches nothing.
 */
#include "cashbook/engine/folha.h"

#include "app/engine/gravacao.h"
#include "cashbook/engine/baixas.h"
#include "cashbook/engine/da_uniao.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/lancamento.h"
#include "cashbook/engine/letras.h"
#include "cashbook/engine/notas.h"
#include "core/alterado.h"
#include "db/acao.h"
#include "db/transaction.h"

namespace qrv::cashbook {

namespace {

// Longest name written to Folha.nome; incluiNaFolhaUmaVez cuts longer ones instead of refusing
// them.
constexpr int larguraNome = 50;

// Zero and negative amounts become an empty value, so a person with one salary has the other
// column empty and not 0,00. With salario1 1500,00 and salario2 0,00 only the first is stored.
db::Value seMaior(Money m)
{
    return m > Money() ? db::Value(m) : db::Value();
}

// Checks a run before its transaction opens, and the first failing check gives the message. What
// is required depends on the payment: a cheque needs an account of the union and a valid number, a
// transfer needs only the account, and cash needs neither, so idConta and numeroCheque are then
// ignored.
Resultado<> conferePagamento(db::Connection &c, const app::Sessao &s, const PagamentoFolha &f)
{
    if (!daUniao(c, s, Registro::RubricaSaida, f.rubrica))
        return recusa(QStringLiteral("A Rubrica escolhida para pagamento de salário em branco ou é inválida!"));
    if (f.pagamento == pagamento::cheque) {
        if (f.idConta <= 0)
            return recusa(QStringLiteral("A conta do cheque escolhida esta em branco ou é inválida!"));
        if (const QString m = recusaNumeroCheque(f.numeroCheque, QStringLiteral("O numero do cheque deve ser informado!"));
            !m.isEmpty())
            return recusa(m);
        if (!daUniao(c, s, Registro::Conta, f.idConta))
            return recusa(QStringLiteral("A conta do cheque escolhida esta em branco ou é inválida!"));
    } else if (f.pagamento == pagamento::transferencia) {
        if (!daUniao(c, s, Registro::Conta, f.idConta))
            return recusa(QStringLiteral("A conta escolhida esta em branco ou é inválida!"));
    } else if (f.pagamento != pagamento::dinheiro) {
        // Reached by an empty payment type and by one the payroll doesn't take, such as
        // pagamento::pix.
        return recusa(QStringLiteral("Escolha o tipo do pagamento!"));
    }
    if (f.linhas.empty())
        return recusa(QStringLiteral("Selecione ao menos uma pessoa da Folha de Pagamento!"));
    if (f.mes < 1 || f.mes > 12 || f.ano <= 0)
        return recusa(QStringLiteral("A competência informada é inválida!"));
    if (const QString motivo = recusaDataPagamento(c, f.data); !motivo.isEmpty())
        return recusa(motivo);
    return Feito{};
}

} // namespace

static Resultado<> incluiNaFolhaUmaVez(db::Connection &c, const app::Sessao &s, int pessoa, const QString &nome, Money salario1,
                          Money salario2)
{
    if (!daUniao(c, s, Registro::Pessoa, pessoa))
        return recusa(QStringLiteral("Você deve selecionar uma pessoa ou a pessoa informada não esta cadastrada!"));
    // One positive amount is enough; the refusal needs both to be zero or less.
    if (salario1 <= Money() && salario2 <= Money())
        return recusa(QStringLiteral("Você deve informar ao menos algum Salário!"));
    db::Transaction tx(c);
    // The count is a locking read in the same transaction as the insert, so rows it finds can't
    // change before the decision is taken. The refusal returns before anything has been written.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Folha WHERE codStr = :codStr AND pessoa = :pessoa FOR UPDATE"),
                 {{QStringLiteral("codStr"), s.codStr}, {QStringLiteral("pessoa"), pessoa}})
            .toLongLong() > 0)
        return recusa(QStringLiteral("Esta pessoa ja esta cadastrada na Folha de Pagamento!"));
    c.exec(QStringLiteral("INSERT INTO Folha (codStr, pessoa, nome, salario1, salario2, sel) "
                          "VALUES (:codStr, :pessoa, :nome, :s1, :s2, 0)"),
           {{QStringLiteral("codStr"), s.codStr},
            {QStringLiteral("pessoa"), pessoa},
            {QStringLiteral("nome"), nome.left(larguraNome)},
            {QStringLiteral("s1"), seMaior(salario1)},
            {QStringLiteral("s2"), seMaior(salario2)}});
    tx.commit();
    return Feito{};
}

Resultado<> incluiNaFolha(db::Connection &c, const app::Sessao &s, int pessoa, const QString &nome, Money salario1,
                          Money salario2)
{
    return db::acao(c, [&] { return incluiNaFolhaUmaVez(c, s, pessoa, nome, salario1, salario2); });
}

Resultado<> excluiDaFolha(db::Connection &c, const app::Sessao &s, int idFolha)
{
    // A single statement, so it needs no transaction of its own. An id that is gone and an id of
    // another union both affect 0 rows and get the same message.
    if (c.exec(QStringLiteral("DELETE FROM Folha WHERE id = :id AND codStr = :codStr"),
               {{QStringLiteral("id"), idFolha}, {QStringLiteral("codStr"), s.codStr}})
            .affectedRows != 1)
        return recusa(textoListaAlterada());
    return Feito{};
}

static Resultado<int> pagaFolhaUmaVez(db::Connection &c, const app::Sessao &s, const PagamentoFolha &f)
{
    if (auto ok = conferePagamento(c, s, f); !ok)
        return recusa(ok.mensagem());
    db::Transaction tx(c);
    std::vector<std::pair<int, Money>> pagamentos;
    // All amounts are read before the first insert. If the third of five rows has left the list,
    // the run is refused with no cheque or salary written, and nobody is paid in part.
    for (const int linha : f.linhas) {
        const db::ResultSet r = c.select(QStringLiteral("SELECT pessoa, salario1, salario2 FROM Folha WHERE id = :id AND codStr = :codStr"),
                                         {{QStringLiteral("id"), linha}, {QStringLiteral("codStr"), s.codStr}});
        if (r.rows.empty())
            return recusa(textoListaAlterada());
        // Column 1 is salario1 and column 2 is salario2, in the order of the SELECT. The amount
        // comes from the table and not from the caller, so the run pays what the list holds now.
        pagamentos.emplace_back(r.rows[0][0].toInt(), dinheiro(r.rows[0][f.salario2 ? 2 : 1]));
    }
    // The meaning of idPagamento follows the payment type: the new cheque's id for a cheque, the
    // account's id for a transfer, 0 for cash. The cheque is inserted once, before the loop,
    // because all rows of the run refer to it.
    int idPagamento = 0;
    if (f.pagamento == pagamento::cheque)
        idPagamento = insereCheque(c, s.codStr, f.idConta, f.numeroCheque);
    else if (f.pagamento == pagamento::transferencia)
        idPagamento = f.idConta;
    Money total;
    for (const auto &[pessoa, valor] : pagamentos) {
        // Salarios.nome receives the person's id, not the name. tipoSal records which amount was
        // paid: 0 for salario1, 1 for salario2.
        c.exec(QStringLiteral("INSERT INTO Salarios (codStr, nome, salario, tipoSal, mes, ano, data, pagamento, idPagamento, rubrica) "
                              "VALUES (:codStr, :nome, :salario, :tipoSal, :mes, :ano, :data, :pagamento, :idPagamento, :rubrica)"),
               {{QStringLiteral("codStr"), s.codStr},
                {QStringLiteral("nome"), pessoa},
                {QStringLiteral("salario"), valor},
                {QStringLiteral("tipoSal"), f.salario2 ? 1 : 0},
                {QStringLiteral("mes"), f.mes},
                {QStringLiteral("ano"), f.ano},
                {QStringLiteral("data"), f.data},
                {QStringLiteral("pagamento"), f.pagamento},
                {QStringLiteral("idPagamento"), idPagamento},
                {QStringLiteral("rubrica"), f.rubrica}});
        total += valor;
    }
    // Cash goes out as one posting for the whole run: 1500,00 and 800,00 give a single "D" of
    // 2300,00. A run made up only of empty amounts totals zero and posts nothing, though its
    // Salarios rows are still written.
    if (f.pagamento == pagamento::dinheiro && total > Money())
        lancaNoCaixa(c, s.codStr, QStringLiteral("D"), total, f.data);
    tx.commit();
    return int(pagamentos.size());
}

Resultado<int> pagaFolha(db::Connection &c, const app::Sessao &s, const PagamentoFolha &f)
{
    return app::gravaUmaVez<int>(
        c, s, QStringLiteral("Folha"), [&] { return pagaFolhaUmaVez(c, s, f); },
        [](const int &) { return QString::fromUtf8("O pagamento da folha foi salvo."); });
}

// Reads the payment under a lock before deleting it, because its type, amount and date are needed
// afterwards for the cash posting. If the read finds nothing, the DELETE isn't sent.
static Resultado<> excluiSalarioUmaVez(db::Connection &c, const app::Sessao &s, int idSalario)
{
    const db::Params p{{QStringLiteral("id"), idSalario}, {QStringLiteral("codStr"), s.codStr}};
    db::Transaction tx(c);
    const db::ResultSet r =
        c.select(QStringLiteral("SELECT pagamento, salario, data FROM Salarios WHERE id = :id AND codStr = :codStr FOR UPDATE"), p);
    if (r.rows.empty() || c.exec(QStringLiteral("DELETE FROM Salarios WHERE id = :id AND codStr = :codStr"), p).affectedRows != 1)
        return recusa(textoListaAlterada());
    const auto &row = r.rows[0];
    // Undoes this payment's share of the run's "D" posting: from a run of 2300,00, deleting the
    // 800,00 payment posts a "C" of 800,00. The condition matches the one in pagaFolhaUmaVez, so
    // payments that never touched the cash box give nothing back.
    if (row[0].toString() == pagamento::dinheiro && dinheiro(row[1]) > Money())
        lancaNoCaixa(c, s.codStr, QStringLiteral("C"), dinheiro(row[1]), row[2].toDate());
    tx.commit();
    return Feito{};
}

Resultado<> excluiSalario(db::Connection &c, const app::Sessao &s, int idSalario)
{
    return db::acao(c, [&] { return excluiSalarioUmaVez(c, s, idSalario); });
}

} // namespace qrv::cashbook
