/*
 * Gives tests short calls that insert rows with plain SQL and, where a later row needs it, return
 * the new id. A scenario is built from the bottom up: accounts, people and rubrics first, then the
 * receipts, bills and salaries that refer to them by id. Registros keeps one connection and one
 * union code for all its calls. The engine's checks do not run on these inserts, so the caller
 * must keep the rows consistent. The balance can be written and read back per day, and the PrintTo
 * overloads make failed comparisons readable.
 */
#pragma once
// Fixture rows written straight into the registers the cash flow reads, on
// the program's own account, each test under a union code of its own.
#include "cashbook/engine/fluxo.h"
#include "app/engine/sessao.h"
#include "db/connection.h"
#include "tests/support/test_app.h"
#include "tests/support/test_server.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace qrv {
// GoogleTest finds PrintTo by the namespace of the argument's type, so each overload must sit
// beside its type; otherwise a failure may show only raw bytes.
inline void PrintTo(const Money &m, std::ostream *os) { *os << m.toDecimalText().toStdString(); }
} // namespace qrv
namespace qrv::cashbook {
// The text fields `rubrica`, `chequeDoc` and `nome` are quoted so that an empty one or a stray
// blank is visible in a failed comparison.
inline void PrintTo(const LinhaFluxo &l, std::ostream *os)
{
    *os << "{" << l.caixa.toStdString() << ", " << l.es << ", " << l.data.toString(Qt::ISODate).toStdString()
        << ", " << l.id << ", \"" << l.rubrica.toStdString() << "\", \"" << l.chequeDoc.toStdString() << "\", \""
        << l.nome.toStdString() << "\", " << l.valor.toDecimalText().toStdString() << "}";
}
} // namespace qrv::cashbook

namespace qrv::test {

inline Money rs(double v) { return Money::fromDouble(v); }

// The caller owns the connection and must keep it alive for as long as a Registros uses it.
inline std::unique_ptr<db::Connection> conecta()
{
    coreApp();
    auto c = std::make_unique<db::Connection>();
    c->setParams(sharedServer().appParams());
    c->connect();
    return c;
}

// One line of a receipt or bill. `valor` is the price of one unit, so {r, 10.0, 3} is worth 30.00.
struct Item {
    qint64 rubrica;
    double valor;
    int quantidade = 1;
};

class Registros {
public:
    Registros(db::Connection &c, QString cod) : c_(c), cod_(std::move(cod)) {}
    const QString &cod() const { return cod_; }
    // Only the union code is set; the other session fields keep their defaults.
    app::Sessao sessao() const
    {
        app::Sessao s;
        s.codStr = cod_;
        return s;
    }

    // The result is the id the server generated for the row, which is what links rows between the
    // tables; the helpers that return nothing drop it.
    qint64 insere(const QString &sql, const db::Params &p) { return qint64(c_.exec(sql, p).insertId); }

    qint64 conta(const QString &numero)
    {
        return insere(QStringLiteral("INSERT INTO Contas (conta, codStr) VALUES (:n, :c)"),
                      {{QStringLiteral("n"), numero}, {QStringLiteral("c"), cod_}});
    }
    // `cod` puts the cheque under another union while it still points to the given account; empty
    // means the fixture's own union.
    qint64 cheque(qint64 conta, qint64 numero, const QString &cod = QString())
    {
        return insere(QStringLiteral("INSERT INTO Cheques (codStr, idConta, numero) VALUES (:c, :a, :n)"),
                      {{QStringLiteral("c"), cod.isEmpty() ? cod_ : cod}, {QStringLiteral("a"), conta},
                       {QStringLiteral("n"), numero}});
    }
    // Splits one payment into cash, cheque and account parts. A zero amount or id is stored as
    // NULL, meaning the part is absent: divide(30, 0, 0, 5, 70) writes 30.00 in cash, no cheque,
    // and 70.00 on account 5. The row carries no union code.
    qint64 divide(double dinheiro, qint64 cheque, double valorCheque, qint64 conta, double valorConta)
    {
        // Because zero turns into NULL, a part of exactly 0.00 cannot be written through this
        // helper.
        const auto opt = [](double v) { return v == 0 ? db::Value() : db::Value(rs(v)); };
        return insere(QStringLiteral("INSERT INTO Divide (dinheiro, idCheque, valorCheque, valorConta, idConta)"
                                     " VALUES (:d, :ic, :vc, :vt, :it)"),
                      {{QStringLiteral("d"), opt(dinheiro)},
                       {QStringLiteral("ic"), cheque ? db::Value(cheque) : db::Value()},
                       {QStringLiteral("vc"), opt(valorCheque)},
                       {QStringLiteral("vt"), opt(valorConta)},
                       {QStringLiteral("it"), conta ? db::Value(conta) : db::Value()}});
    }
    qint64 transAcu(qint64 conta)
    {
        return insere(QStringLiteral("INSERT INTO TransAcu (idConta) VALUES (:a)"), {{QStringLiteral("a"), conta}});
    }
    // `chart` is the table name, RubricaE or RubricaS. It goes into the SQL text because a table
    // name cannot be a bound parameter, so pass only a literal.
    qint64 rubrica(const char *chart, qint64 pai, const QString &descricao)
    {
        return insere(QStringLiteral("INSERT INTO %1 (codstr, pai, rubrica, descricao) VALUES (:c, :p, :r, :d)")
                          .arg(QLatin1String(chart)),
                      {{QStringLiteral("c"), cod_}, {QStringLiteral("p"), pai}, {QStringLiteral("r"), descricao.left(12)},
                       {QStringLiteral("d"), descricao}});
    }
    qint64 pessoa(const QString &nome)
    {
        return insere(QStringLiteral("INSERT INTO Pessoas (codStr, nome) VALUES (:c, :n)"),
                      {{QStringLiteral("c"), cod_}, {QStringLiteral("n"), nome}});
    }
    qint64 empresa(const QString &nome)
    {
        return insere(QStringLiteral("INSERT INTO Empresas (codStr, nome) VALUES (:c, :n)"),
                      {{QStringLiteral("c"), cod_}, {QStringLiteral("n"), nome}});
    }
    // This table calls the union column `cod`, unlike the people and companies above.
    qint64 socio(const QString &nome)
    {
        return insere(QStringLiteral("INSERT INTO DADOS (cod, nome) VALUES (:c, :n)"),
                      {{QStringLiteral("c"), cod_}, {QStringLiteral("n"), nome}});
    }
    // Writes the header and then its items. `pessoa` goes into idNome with the name kind fixed at
    // 'P'; `cod` works as in cheque.
    qint64 recibo(const QString &tipo, int numero, const QString &pagamento, qint64 idPagamento, const QDate &data,
                  qint64 pessoa, const std::vector<Item> &itens, const QDate &quitacao = QDate(), int status = 0,
                  const QString &cod = QString())
    {
        // The header's value is computed from the items so that both agree: {a, 10.0, 3} and {b,
        // 5.0} give 35.00. Each price becomes Money before it is multiplied, which keeps the sum
        // out of floating point.
        Money total;
        for (const Item &i : itens)
            total += rs(i.valor) * i.quantidade;
        const qint64 id = insere(
            QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, idPagamento, data,"
                           " valor, status, dataQuitacao) VALUES (:c, :n, :t, 'P', :p, :pg, :ip, :d, :v, :s, :q)"),
            {{QStringLiteral("c"), cod.isEmpty() ? cod_ : cod}, {QStringLiteral("n"), numero},
             {QStringLiteral("t"), tipo}, {QStringLiteral("p"), pessoa}, {QStringLiteral("pg"), pagamento},
             {QStringLiteral("ip"), idPagamento}, {QStringLiteral("d"), data}, {QStringLiteral("v"), total},
             {QStringLiteral("s"), status}, {QStringLiteral("q"), quitacao}});
        // The items need the header's id, so they can only be inserted after it.
        for (const Item &i : itens)
            insere(QStringLiteral("INSERT INTO Produtos (idRec, quantidade, valor, idRubrica) VALUES (:r, :q, :v, :ru)"),
                   {{QStringLiteral("r"), id}, {QStringLiteral("q"), i.quantidade}, {QStringLiteral("v"), rs(i.valor)},
                    {QStringLiteral("ru"), i.rubrica}});
        return id;
    }
    // Unlike recibo, the header insert sets no value; the amounts are only in the items.
    qint64 nota(const QString &nDoc, const QString &pagamento, qint64 idPagamento, const QDate &data, qint64 empresa,
                const std::vector<Item> &itens, const QDate &quitacao = QDate())
    {
        const qint64 id = insere(
            QStringLiteral("INSERT INTO Notas (codStr, status, idEmpresa, pagamento, idPagamento, data, nDoc,"
                           " dataQuitacao) VALUES (:c, 0, :e, :pg, :ip, :d, :n, :q)"),
            {{QStringLiteral("c"), cod_}, {QStringLiteral("e"), empresa},
             {QStringLiteral("pg"), pagamento.isNull() ? db::Value() : db::Value(pagamento)},
             {QStringLiteral("ip"), idPagamento}, {QStringLiteral("d"), data}, {QStringLiteral("n"), nDoc},
             {QStringLiteral("q"), quitacao}});
        for (const Item &i : itens)
            insere(QStringLiteral("INSERT INTO ProdutosN (idNota, quantidade, valor, idRubrica) VALUES (:r, :q, :v, :ru)"),
                   {{QStringLiteral("r"), id}, {QStringLiteral("q"), i.quantidade}, {QStringLiteral("v"), rs(i.valor)},
                    {QStringLiteral("ru"), i.rubrica}});
        return id;
    }
    // The year is fixed at 2024 whatever `data` says, so `mes` alone chooses the month being paid.
    // The union code goes into `str`, and `total` is a separate amount that is stored as 0.00 when
    // not given.
    void mensalidade(qint64 socio, int agrupador, const QDate &data, double valor, int tipoPag, int mes,
                     bool retificador = false, bool deletado = false, double total = 0)
    {
        insere(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, tipoPag, deletado, retificador,"
                              " agrupador, str, Total) VALUES (:s, 2024, :m, :v, :d, :t, :del, :ret, :a, :c, :tot)"),
               {{QStringLiteral("s"), socio}, {QStringLiteral("m"), mes}, {QStringLiteral("v"), rs(valor)},
                {QStringLiteral("d"), data}, {QStringLiteral("t"), tipoPag}, {QStringLiteral("del"), deletado},
                {QStringLiteral("ret"), retificador}, {QStringLiteral("a"), agrupador}, {QStringLiteral("c"), cod_},
                {QStringLiteral("tot"), rs(total)}});
    }
    // An account id of 0 becomes NULL, for a movement that has only one side. `cheque` is
    // different: its 0 is stored as 0.
    void movimento(int tipo, qint64 contaO, qint64 contaD, const QDate &data, double valor, int cheque = 0)
    {
        insere(QStringLiteral("INSERT INTO Movimentacao (codstr, tipo, contaO, contaD, data, valor, cheque)"
                              " VALUES (:c, :t, :o, :d, :dt, :v, :ch)"),
               {{QStringLiteral("c"), cod_}, {QStringLiteral("t"), tipo},
                {QStringLiteral("o"), contaO ? db::Value(contaO) : db::Value()},
                {QStringLiteral("d"), contaD ? db::Value(contaD) : db::Value()}, {QStringLiteral("dt"), data},
                {QStringLiteral("v"), rs(valor)}, {QStringLiteral("ch"), cheque}});
    }
    // The `nome` column takes the person's id, not a text. `mes` and `ano` are stored apart from
    // `data`, so a salary can be paid in a later month than the one it is for.
    void salario(qint64 pessoa, double valor, int mes, int ano, const QDate &data, const QString &pagamento,
                 qint64 idPagamento, qint64 rubrica)
    {
        insere(QStringLiteral("INSERT INTO Salarios (codStr, nome, salario, tipoSal, mes, ano, data, pagamento,"
                              " idPagamento, rubrica) VALUES (:c, :n, :v, 0, :m, :a, :d, :p, :ip, :r)"),
               {{QStringLiteral("c"), cod_}, {QStringLiteral("n"), pessoa}, {QStringLiteral("v"), rs(valor)},
                {QStringLiteral("m"), mes}, {QStringLiteral("a"), ano}, {QStringLiteral("d"), data},
                {QStringLiteral("p"), pagamento}, {QStringLiteral("ip"), idPagamento}, {QStringLiteral("r"), rubrica}});
    }
    // Writing the same day again replaces the balance instead of adding a row; this relies on a
    // unique key over union and day.
    void saldo(const QDate &dia, double valor)
    {
        c_.exec(QStringLiteral("INSERT INTO vCaixa (codstr, data, caixa) VALUES (:c, :d, :v)"
                               " ON DUPLICATE KEY UPDATE caixa = VALUES(caixa)"),
                {{QStringLiteral("c"), cod_}, {QStringLiteral("d"), dia}, {QStringLiteral("v"), rs(valor)}});
    }
    // Returns nullopt when the query yields no value, so a test can tell a day without a balance
    // from a day at 0.00.
    std::optional<Money> saldoDe(const QDate &dia)
    {
        const QVariant v = c_.scalar(QStringLiteral("SELECT caixa FROM vCaixa WHERE codstr = :c AND data = :d"),
                                     {{QStringLiteral("c"), cod_}, {QStringLiteral("d"), dia}});
        if (!v.isValid())
            return std::nullopt;
        // The amount is parsed from decimal text, so it never passes through a double.
        return Money::fromDecimalText(v.toString());
    }

private:
    // A reference, not owned: the connection must outlive this object.
    db::Connection &c_;
    QString cod_;
};

} // namespace qrv::test
