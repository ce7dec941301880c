/*
 * Resets one union's data before each test and gives the tests short ways to write and read it.
 * The shared server's administrator connection does the seeding and checking, while conn and
 * novaConexao() use the application's own parameters, as the code under test would. The receipt
 * and advance builders only fill in structures; nothing reaches the database until a test uses
 * them.
 */
#include "tests/support/livro_caixa_fixture.h"

#include "tests/support/test_app.h"
#include "tests/support/test_server.h"

using qrv::test::sharedServer;

namespace qrv {
void PrintTo(const Money &m, std::ostream *os) { *os << m.toDecimalText().toStdString(); }
} // namespace qrv
void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }

namespace qrv::cashbook::teste {

// The text must be a valid decimal, since the result is dereferenced without a test.
Money reais(const char *texto)
{
    return *Money::fromDecimalText(QLatin1String(texto));
}

NovoRecibo reciboDeDez(int idNome, Lado lado)
{
    NovoRecibo r;
    r.lado = lado;
    r.parte = parte::pessoa;
    r.idNome = idNome;
    // hoje is set once when the program starts, so a run that passes midnight keeps one date
    // throughout.
    r.data = hoje;
    r.pagamento = pagamento::dinheiro;
    ItemRecibo i;
    i.valor = reais("10.00");
    // Rubric 3 is among those SetUp() puts in both charts.
    i.idRubrica = 3;
    r.itens.push_back(i);
    return r;
}

Adiantamento adiantamentoDeDez(int idNome, int rubrica)
{
    Adiantamento a;
    a.idNome = idNome;
    a.valor = reais("10.00");
    a.data = hoje;
    a.rubrica = rubrica;
    return a;
}

void LivroCaixa::SetUp()
{
    // The base comes first: it creates the application object, the settings and the prompt. It
    // makes no data module; a test that needs one calls criaDM().
    test::DmFixture::SetUp();
    // Each test starts from the same rows whatever the one before left, the falhaAdicional trigger
    // included. Divide, TransAcu and Produtos are emptied for all unions, so tests on this server
    // must not run side by side. People and companies of 0302 go too, for tests that use a second
    // union.
    sql(QStringLiteral(
        "DELETE FROM Config WHERE codstr = '0301';"
        "INSERT INTO Config (codstr, nome, endereco, cep, municipio, cnpj, reciboS, reciboE, mesmo) VALUES "
        "('0301', 'STR DE VILA NOVA', 'RUA A, 1', '85900-000', 'VILA NOVA', '12.345.678/0001-95', 100, 500, 0);"
        "DELETE FROM Recibos WHERE codStr = '0301';"
        "DELETE FROM Cheques WHERE codStr = '0301';"
        "DELETE FROM Adicional WHERE codstr = '0301';"
        "DELETE FROM HistoricoDelete WHERE CodStr = '0301';"
        "DELETE FROM Log WHERE codstr = '0301';"
        "DELETE FROM Pessoas WHERE codStr IN ('0301', '0302');"
        "DELETE FROM Empresas WHERE codStr IN ('0301', '0302');"
        "DELETE FROM Contas WHERE codStr = '0301';"
        "DELETE FROM Divide; DELETE FROM TransAcu; DELETE FROM Produtos;"
        "DELETE FROM vCaixa WHERE codstr = '0301';"
        "DROP TRIGGER IF EXISTS falhaAdicional;"));
    // The shared rubrics the tests book on (a test of the charts may have
    // removed them).
    QStringList rubricas;
    // Builds 14 rows; id 2 gives (2, '9999', 1, '002', 'RUBRICA 2'), the code padded to three
    // digits.
    for (int id = 2; id <= 15; ++id)
        rubricas << QStringLiteral("(%1, '9999', 1, '%2', 'RUBRICA %1')").arg(id).arg(id, 3, 10, QLatin1Char('0'));
    // IGNORE leaves rows that already exist as they are and adds only those missing.
    for (const char *chart : {"RubricaS", "RubricaE"})
        sql(QStringLiteral("INSERT IGNORE INTO %1 (id, codstr, pai, rubrica, descricao) VALUES %2;")
                .arg(QLatin1String(chart), rubricas.join(QStringLiteral(", "))));
    sessao.codStr = uniao;
    sessao.usa = 7;
    sessao.nomeUsr = QStringLiteral("MARIA");
    sessao.sindicato = QStringLiteral("STR DE VILA NOVA");
    conn = novaConexao();
}

std::unique_ptr<db::Connection> LivroCaixa::novaConexao() const
{
    auto c = std::make_unique<db::Connection>();
    c->setParams(sharedServer().appParams());
    c->connect();
    return c;
}

void LivroCaixa::sql(const QString &script) const
{
    sharedServer().exec(QStringLiteral("USE SOCIOS2;") + script);
}

QVariant LivroCaixa::valor(const QString &select) const
{
    sharedServer().exec(QStringLiteral("USE SOCIOS2"));
    return sharedServer().admin().scalar(select);
}

// The default condition, 1, is true for every row, so it counts the whole table.
long long LivroCaixa::conta(const QString &tabela, const QString &onde) const
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, onde)).toLongLong();
}

Money LivroCaixa::saldo(const QDate &dia) const
{
    const QVariant v = sharedServer().admin().scalar(
        QStringLiteral("SELECT caixa FROM SOCIOS2.vCaixa WHERE codstr = :c AND data = :d"),
        {{QStringLiteral("c"), uniao}, {QStringLiteral("d"), dia}});
    // A value that does not parse as money reads as -999999 cents, that is -9999.99, which stands
    // out from the balances a test would set.
    return Money::fromDecimalText(v.toString()).value_or(Money::fromCents(-999999));
}

// Both ends are included: the 1st to the 3rd writes three rows, and a desde after ate writes none.
// It is a plain INSERT, so it does not update a day already there.
void LivroCaixa::poeSaldo(const QDate &desde, const QDate &ate, Money v) const
{
    for (QDate d = desde; d <= ate; d = d.addDays(1))
        sharedServer().admin().exec(QStringLiteral("INSERT INTO SOCIOS2.vCaixa (codstr, data, caixa) VALUES (:c, :d, :v)"),
                                    {{QStringLiteral("c"), uniao}, {QStringLiteral("d"), d}, {QStringLiteral("v"), v}});
}

// Returns the new row's id, for use as the idNome of a receipt or an advance.
int LivroCaixa::novaPessoa(const QString &nome, const QString &cpf) const
{
    return int(sharedServer()
                   .admin()
                   .exec(QStringLiteral("INSERT INTO SOCIOS2.Pessoas (codStr, nome, abrev, cpf, status) VALUES (:c, :n, '', :cpf, 0)"),
                         {{QStringLiteral("c"), uniao}, {QStringLiteral("n"), nome}, {QStringLiteral("cpf"), cpf}})
                   .insertId);
}

int LivroCaixa::novaEmpresa(const QString &nome) const
{
    return int(sharedServer()
                   .admin()
                   .exec(QStringLiteral("INSERT INTO SOCIOS2.Empresas (codStr, nome, status) VALUES (:c, :n, 0)"),
                         {{QStringLiteral("c"), uniao}, {QStringLiteral("n"), nome}})
                   .insertId);
}

int LivroCaixa::novaContaBancaria(const QString &numero) const
{
    return int(sharedServer()
                   .admin()
                   .exec(QStringLiteral("INSERT INTO SOCIOS2.Contas (conta, ag, banco, codStr, status) VALUES (:n, '1', 'B', :c, 0)"),
                         {{QStringLiteral("c"), uniao}, {QStringLiteral("n"), numero}})
                   .insertId);
}

} // namespace qrv::cashbook::teste
