/*
 * Gives each test a fresh union code on the shared server, with helpers that seed and read its
 * rows as the administrator. SetUp() inserts the settings and main member type before it opens
 * `conn`, the workstation connection under the program's own account. Rows are left behind at the
 * end, and the new code keeps tests apart; triggers act on whole tables, so TearDown() drops them.
 */
#include "tests/support/uniao_fixture.h"

#include "tests/support/test_app.h"

namespace qrv {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of Money.
void PrintTo(const Money &m, std::ostream *os) { *os << m.toDecimalText().toStdString(); }
} // namespace qrv

namespace qrv::members::test {

namespace {
// Never reset, so no two tests of one program run get the same number.
int proximo = 100;
}

void UniaoTest::SetUp()
{
    qrv::test::coreApp();
    // Padded to four digits: 100 gives "0100", the next test "0101".
    cod = QStringLiteral("%1").arg(proximo++, 4, 10, QLatin1Char('0'));
    sessao.codStr = cod;
    sessao.usa = 7;
    sessao.nomeUsr = QStringLiteral("MARIA");
    admin().exec(QStringLiteral("INSERT INTO Config (codstr, nome, endereco, cep, municipio, cnpj, meses, recibo, social) "
                                "VALUES (:c, 'SINDICATO DOS TRABALHADORES RURAIS', 'RUA A, 10', '85900-000', "
                                "'TOLEDO', '12.345.678/0001-95', 2, 1, 30.00)"),
                 {{QStringLiteral("c"), cod}});
    admin().exec(QStringLiteral("INSERT INTO wTipoSocio (codStr, status, master) VALUES (:c, 0, 1)"),
                 {{QStringLiteral("c"), cod}});
    conn = conecta();
}

void UniaoTest::TearDown()
{
    for (const QString &g : gatilhos)
        admin().execScript(QStringLiteral("DROP TRIGGER IF EXISTS ") + g);
}

std::unique_ptr<db::Connection> UniaoTest::conecta()
{
    auto c = std::make_unique<db::Connection>();
    c->setParams(qrv::test::sharedServer().appParams());
    c->connect();
    return c;
}

std::uint64_t UniaoTest::socio(int tipo, int mesesAtras, const QString &status, const QString &outro)
{
    // The current month counts as one of the months: with mesesAtras 10 the date is nine months
    // back, so in October the member dates from January. A value of 1 gives today.
    const QDate desde = QDate::currentDate().addMonths(-(mesesAtras - 1));
    return admin()
        .exec(QStringLiteral("INSERT INTO DADOS (cod, matricula, nome, cpf, tipoSocio, status, associacao, nascimento, "
                             "inadimplente) VALUES (:cod, '77', 'JOSE DA SILVA', '111.444.777-35', :tipo, :status, "
                             ":desde, '1970-01-01', 5)"),
              {{QStringLiteral("cod"), outro.isEmpty() ? cod : outro},
               {QStringLiteral("tipo"), tipo},
               {QStringLiteral("status"), status},
               {QStringLiteral("desde"), desde}})
        .insertId;
}

// Fills consecutive months from January of anoInicial. With n = 14 and 2000, i = 11 is 12/2000, i
// = 12 is 1/2001 and the last row is 2/2001.
void UniaoTest::pagos(std::uint64_t id, int n, int anoInicial)
{
    for (int i = 0; i < n; ++i)
        admin().exec(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, Total, agrupador, str) "
                                    "VALUES (:id, :ano, :mes, 10.00, CURDATE(), 10.00, 0, :cod)"),
                     {{QStringLiteral("id"), id},
                      {QStringLiteral("ano"), anoInicial + i / 12},
                      {QStringLiteral("mes"), i % 12 + 1},
                      {QStringLiteral("cod"), cod}});
}

int UniaoTest::flag(std::uint64_t id)
{
    return admin().scalar(QStringLiteral("SELECT inadimplente FROM DADOS WHERE id = :id"), {{QStringLiteral("id"), id}}).toInt();
}

void UniaoTest::poeFlag(std::uint64_t id, int v)
{
    admin().exec(QStringLiteral("UPDATE DADOS SET inadimplente = :v WHERE id = :id"),
                 {{QStringLiteral("v"), v}, {QStringLiteral("id"), id}});
}

qlonglong UniaoTest::conta(const QString &sql) { return valor(sql).toLongLong(); }

// The statement names the union as :cod, unlike the shell fixture's :c.
QVariant UniaoTest::valor(const QString &sql)
{
    return admin().scalar(sql, {{QStringLiteral("cod"), cod}});
}

Money UniaoTest::saldo(const QDate &dia)
{
    const QVariant v = admin().scalar(QStringLiteral("SELECT caixa FROM vCaixa WHERE codstr = :cod AND data = :d"),
                                      {{QStringLiteral("cod"), cod}, {QStringLiteral("d"), dia}});
    // Text that does not parse as an amount gives a default Money instead of an error, so the
    // result alone does not show that a balance was found.
    return Money::fromDecimalText(v.toString()).value_or(Money());
}

// The count is kept in @falha_n, a session variable, so each connection counts its own rows. With
// n = 3, rows one and two pass, the third raises the error and a fourth passes again. A rollback
// does not reset the count, so a retry on the same connection goes on from there. The name holds
// only table and union, so one test can have one such trigger per table.
void UniaoTest::falhaNaLinha(const QString &tabela, const QString &evento, int n, const QString &condicao)
{
    const QString nome = QStringLiteral("falha_%1_%2").arg(tabela, cod);
    // Noted before the CREATE; the DROP has IF EXISTS, so a trigger that was never made does no
    // harm.
    gatilhos << nome;
    admin().execScript(
        QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW "
                       "IF %5 (@falha_n := COALESCE(@falha_n, 0) + 1) = %4 THEN "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha injetada'; END IF")
            .arg(nome, evento, tabela)
            .arg(n)
            .arg(condicao.isEmpty() ? QString() : condicao + QStringLiteral(" AND ")));
}

} // namespace qrv::members::test
