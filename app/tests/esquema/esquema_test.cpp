// The schema check of the login and the upgrade script, against real
// servers: one made from today's db/ (the shared test server), one made
// from the schema files as they stood at commit ea736b6 (kept beside this
// test, ea736b6/), and one holding only the tables and columns the program
// started from, without the keys and columns this project added.
#include "app/engine/esquema.h"
#include "app/forms/frmLogin.h"
#include "app/forms/frmPrincipal.h"
#include "app/programa.h"
#include "core/registry.h"
#include "tests/support/dm_fixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <memory>

using namespace qrv;
using namespace qrv::app;
using namespace qrv::test;

namespace {

// Tests what the login finds missing in a server's schema and how the upgrade script repairs it.
// The first tests need no server: they parse schema text and compare the expected schema with a
// made-up catalogue. The others take a server, ask for its gaps with the workstation's account,
// run the script twice and compare the full catalogue with the shared server's, as text. Tests
// that damage a schema start a server of their own, because the shared one is the reference for a
// correct result.
QString ligado(const db::ResultSet &r)
{
    QStringList linhas;
    for (const auto &l : r.rows) {
        QStringList campos;
        // Null gets its own mark so that it differs from an empty text, which matters for column
        // defaults and collations.
        for (const QVariant &v : l)
            campos << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('\n'));
}

// Everything of the three databases the comparison covers: tables, columns
// in their order with their full definition, keys with their columns, and
// the server functions with their bodies.
std::map<QString, QString> esquemaDe(db::Connection &c)
{
    const QString em = QStringLiteral(" IN ('SOCIOS2', 'COMUM', 'Portal') ");
    // The fixed sort order makes the texts of two servers comparable. Column position is among the
    // fields, so a column added in another place counts as a difference; keys sort by their fifth
    // field, the sequence, to keep their columns in order. Row counts and next automatic numbers
    // are left out, as they depend on the data.
    const std::map<QString, QString> consultas = {
        {QStringLiteral("tabelas"),
         QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
                        "WHERE TABLE_SCHEMA") + em + QStringLiteral("ORDER BY 1, 2")},
        {QStringLiteral("colunas"),
         QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, "
                        "COLUMN_DEFAULT, EXTRA, GENERATION_EXPRESSION, COLLATION_NAME FROM information_schema.COLUMNS "
                        "WHERE TABLE_SCHEMA") + em + QStringLiteral("ORDER BY 1, 2, 3")},
        {QStringLiteral("chaves"),
         QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME, SUB_PART "
                        "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA") + em + QStringLiteral("ORDER BY 1, 2, 3, 5")},
        {QStringLiteral("funcoes"),
         QStringLiteral("SELECT ROUTINE_SCHEMA, ROUTINE_NAME, ROUTINE_TYPE, DTD_IDENTIFIER, IS_DETERMINISTIC, "
                        "SQL_DATA_ACCESS, ROUTINE_DEFINITION FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA") +
             em + QStringLiteral("ORDER BY 1, 2")},
    };
    std::map<QString, QString> out;
    // One entry per kind, so a failed comparison shows whether tables, columns, keys or functions
    // differ.
    for (const auto &[nome, sql] : consultas)
        out[nome] = ligado(c.select(sql));
    return out;
}

// Rows of every table, by name.
std::map<QString, int> linhasDe(db::Connection &c)
{
    std::map<QString, int> out;
    // Base tables only, since a view holds no rows of its own.
    const db::ResultSet t = c.select(QStringLiteral(
        "SELECT TABLE_SCHEMA, TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA IN ('SOCIOS2', 'COMUM', "
        "'Portal') AND TABLE_TYPE = 'BASE TABLE'"));
    for (const auto &l : t.rows) {
        const QString nome = QStringLiteral("`%1`.`%2`").arg(l[0].toString(), l[1].toString());
        // Counted exactly, because the row figure in information_schema is only an estimate for
        // InnoDB tables.
        out[nome] = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + nome).toInt();
    }
    return out;
}

// The script's exit code, or -1 when it did not end normally, with everything it printed on both
// output streams.
struct Saida {
    int codigo;
    QString texto;
};

// Runs the upgrade script as the server's administrator over its socket. The option --no-defaults
// keeps the machine's own client settings out and stands first, where the database clients require
// it.
Saida atualiza(TestServer &s)
{
    const db::ConnectionParams a = s.adminParams();
    QProcess p;
    // Error output is merged in, so a failed run can show its reason in the test's message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {TestServer::sourceDir() + QStringLiteral("/scripts/upgrade-schema.sh"),
                                     QStringLiteral("--no-defaults"), QStringLiteral("-S"), a.unixSocket,
                                     QStringLiteral("-u"), a.user});
    // Two minutes in place of Qt's default of 30 seconds, as the script works through whole
    // databases.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Replaces the three databases with those of the schema files in `pasta`. All three must exist
// beforehand, since the drops have no IF EXISTS, and every row in them is lost; use it only on a
// server the test owns.
void recriaBases(TestServer &s, const QString &pasta)
{
    s.exec(QStringLiteral("DROP DATABASE SOCIOS2; DROP DATABASE COMUM; DROP DATABASE Portal;"));
    const QDir d(pasta);
    // Takes files that begin with two digits and a hyphen, sorted by name, so the number sets the
    // loading order.
    for (const QString &f : d.entryList({QStringLiteral("[0-9][0-9]-*.sql")}, QDir::Files, QDir::Name))
        s.loadFile(d.filePath(f));
    // The seed is today's even when the schema is older, so it must also fit the older tables.
    s.loadFile(TestServer::sourceDir() + QStringLiteral("/db/05-seed.sql"));
}

// Connects with the workstation's account instead of the administrator's. information_schema shows
// an account only what it has rights on, so a missing grant would appear here as a missing table
// or function, just as at a real login. The caller owns the connection.
std::unique_ptr<db::Connection> conectaComoEstacao(TestServer &s)
{
    auto c = std::make_unique<db::Connection>();
    c->setParams(s.appParams());
    c->connect();
    return c;
}

class Esquema : public DmFixture {
protected:
    void SetUp() override
    {
        // Comes first because the forms are widgets and need the GUI application, and Qt allows a
        // single application object per process.
        guiApp();
        DmFixture::SetUp();
    }
};

TEST(LeEsquema, TablesColumnsKeysAndFunctionsOfTheFiles)
{
    // The text holds traps for the parser: a table inside a comment, the words PRIMARY KEY after a
    // column's comment mark, a generated column, and a function body with semicolons under another
    // delimiter. The second text changes database, so its table must not be filed under A.
    const EsquemaEsperado e = leEsquema({QStringLiteral(
        "CREATE DATABASE `A` CHARACTER SET latin1;\nUSE `A`;\n"
        "-- CREATE TABLE `Comentada` (\n"
        "CREATE TABLE `T` (\n"
        "  `id`   INT UNSIGNED NOT NULL AUTO_INCREMENT,  -- PRIMARY KEY in a comment\n"
        "  `nome` VARCHAR(10) NULL,\n"
        "  `gerada` INT AS (`id` + 1) PERSISTENT INVISIBLE,\n"
        "  PRIMARY KEY (`id`),\n"
        "  UNIQUE KEY `uq_t_nome` (`nome`),\n"
        "  KEY `ix_t` (`nome`, `id`)\n"
        ") ENGINE=InnoDB;\n"
        "DELIMITER //\nCREATE FUNCTION `f`(p INT) RETURNS INT\nBEGIN\n  RETURN p;\nEND//\nDELIMITER ;\n"),
        QStringLiteral("CREATE DATABASE `B`;\nUSE `B`;\nCREATE TABLE `U` (\n  `x` INT NOT NULL\n);\n")});
    ASSERT_EQ(e.tabelas.size(), 2u);
    EXPECT_EQ(e.tabelas[0].base, QStringLiteral("A"));
    EXPECT_EQ(e.tabelas[0].nome, QStringLiteral("T"));
    EXPECT_EQ(e.tabelas[0].colunas, (QStringList{"id", "nome", "gerada"}));
    // The primary key has no name in the SQL and is listed as PRIMARY, the name the server's
    // catalogue gives it.
    EXPECT_EQ(e.tabelas[0].chaves, (QStringList{"PRIMARY", "uq_t_nome", "ix_t"}));
    EXPECT_EQ(e.tabelas[1].base, QStringLiteral("B"));
    EXPECT_EQ(e.tabelas[1].colunas, QStringList{"x"});
    ASSERT_EQ(e.funcoes.size(), 1u);
    EXPECT_EQ(e.funcoes[0].base, QStringLiteral("A"));
    EXPECT_EQ(e.funcoes[0].nome, QStringLiteral("f"));
    EXPECT_EQ(e.bases(), (QStringList{"A", "B"}));
}

TEST(LeEsquema, TheProgramCarriesTodaysSchemaFiles)
{
    const EsquemaEsperado &e = esquemaDoPrograma();
    EXPECT_EQ(e.bases(), (QStringList{"SOCIOS2", "COMUM", "Portal"}));
    // Null when the table is not in the schema, so callers must check before reading its columns
    // or keys.
    const auto tabela = [&e](const char *base, const char *nome) -> const TabelaEsperada * {
        for (const TabelaEsperada &t : e.tabelas)
            if (t.base == QLatin1String(base) && t.nome == QLatin1String(nome))
                return &t;
        return nullptr;
    };
    // ASSERT and not EXPECT, because the next line follows the pointer.
    ASSERT_NE(tabela("SOCIOS2", "Recibos"), nullptr);
    EXPECT_TRUE(tabela("SOCIOS2", "Recibos")->colunas.contains(QStringLiteral("dataQuitacao")));
    ASSERT_NE(tabela("SOCIOS2", "Fluxo"), nullptr);
    EXPECT_TRUE(tabela("SOCIOS2", "Fluxo")->chaves.contains(QStringLiteral("PRIMARY")));
    ASSERT_NE(tabela("SOCIOS2", "ANEXOS"), nullptr);
    EXPECT_TRUE(tabela("SOCIOS2", "ANEXOS")->chaves.contains(QStringLiteral("uq_anexos_one_photo")));
    EXPECT_NE(tabela("Portal", "Funcionarios"), nullptr);
    EXPECT_NE(tabela("COMUM", "dbasico"), nullptr);
    QStringList funcoes;
    for (const RotinaEsperada &f : e.funcoes)
        funcoes << f.base + QLatin1Char('.') + f.nome;
    // The full list in file order is compared, so a function added to the schema must be added
    // here as well.
    EXPECT_EQ(funcoes, (QStringList{"SOCIOS2.proxMatricula", "SOCIOS2.ePraTer", "SOCIOS2.incRecS", "SOCIOS2.incRecE",
                                    "SOCIOS2.incRecM"}));
    // Every table has a primary key.
    for (const TabelaEsperada &t : e.tabelas)
        EXPECT_TRUE(t.chaves.contains(QStringLiteral("PRIMARY"))) << (t.base + QLatin1Char('.') + t.nome).toStdString();
}

TEST(FaltasNoCatalogo, AServerKeepingNamesInLowerCaseLacksNothing)
{
    // The catalogue of a server with lower_case_table_names = 1: every
    // database and table in lower case.
    const EsquemaEsperado &e = esquemaDoPrograma();
    // Each row has four fields: the kind (C column, K key, F function), the database, the table
    // and the name. A function leaves the table empty. Only database and table are lowered;
    // column, key and function names stay as written.
    std::vector<std::vector<QVariant>> linhas;
    for (const TabelaEsperada &t : e.tabelas) {
        for (const QString &c : t.colunas)
            linhas.push_back({QStringLiteral("C"), t.base.toLower(), t.nome.toLower(), c});
        for (const QString &k : t.chaves)
            linhas.push_back({QStringLiteral("K"), t.base.toLower(), t.nome.toLower(), k});
    }
    for (const RotinaEsperada &f : e.funcoes)
        linhas.push_back({QStringLiteral("F"), f.base.toLower(), QString(), f.nome});
    // With true, names of databases and tables match whatever their case, so SOCIOS2.Recibos is
    // found as socios2.recibos. The same rows with false must report that table as missing.
    EXPECT_EQ(faltasNoCatalogo(linhas, e, true), QStringList());
    // A server that keeps names as given and has them in lower case lacks
    // the program's tables.
    EXPECT_TRUE(faltasNoCatalogo(linhas, e, false).contains(QStringLiteral("tabela SOCIOS2.Recibos")));
}

TEST_F(Esquema, TodaysServerLacksNothingForTheWorkstationsAccount)
{
    const auto c = conectaComoEstacao(sharedServer());
    // Comparing with an empty list, and not just its size, makes a failure print what is missing.
    EXPECT_EQ(faltasNoServidor(*c, esquemaDoPrograma()), QStringList());
    EXPECT_TRUE(verificaEsquema(*c).ok());
}

// A server of the older schema: the login names what is missing and opens
// no page; two runs of the upgrade bring it to today's schema with every
// row kept, and the login then goes on.
TEST_F(Esquema, AServerOfCommitEa736b6IsNamedAtLoginAndUpgradedTwice)
{
    // A server of its own, since recriaBases() drops the databases and the shared server must stay
    // intact for the comparison.
    TestServer antigo;
    recriaBases(antigo, TestServer::sourceDir() + QStringLiteral("/app/tests/esquema/ea736b6"));
    // Rows chosen to show damage by the upgrade: accented names, amounts with cents, and two
    // identical cash-flow rows that a new key must tell apart. Member 7 has one photo and two
    // attachments, so the unique key for photos has no reason to remove a row.
    antigo.exec(QString::fromUtf8(
        "INSERT INTO SOCIOS2.Config (codstr, nome) VALUES ('0042', 'STR DE TESTE');"
        "INSERT INTO SOCIOS2.Pessoas (codStr, nome, status) VALUES ('0042', 'JOÃO', 1), ('0042', 'MARIA', 0);"
        "INSERT INTO SOCIOS2.Recibos (codStr, tipo, nRecibo, nome, idNome, pagamento, data, valor, status) "
        "  VALUES ('0042', 'E', 1, 'P', 1, 'D', '2024-01-02', 10.50, 0), "
        "         ('0042', 'S', 2, 'E', 2, 'C', '2024-01-03', 99.99, 1);"
        "INSERT INTO SOCIOS2.Notas (codStr, status, valor) VALUES ('0042', 0, 12.34);"
        "INSERT INTO SOCIOS2.Fluxo (codStr, Caixa, ES, ID, Valor) VALUES ('0042', 'Caixa', 0, 1, 5), "
        "  ('0042', 'Caixa', 0, 1, 5), ('0043', 'Caixa', 1, 1, 7);"
        "INSERT INTO SOCIOS2.ANEXOS (idSocio, foto, anexo) VALUES (7, 1, 'jpeg'), (7, 2, 'pdf'), (7, 2, 'pdf2');"));

    {
        const auto c = conectaComoEstacao(antigo);
        const QStringList faltas = faltasNoServidor(*c, esquemaDoPrograma());
        // Checks for presence only, as the list may name further gaps. A primary key is reported
        // by its table alone, other keys by their own name.
        for (const char *f : {"coluna SOCIOS2.Recibos.dataQuitacao", "chave SOCIOS2.Recibos.ix_recibos_quitacao",
                              "coluna SOCIOS2.Notas.dataQuitacao", "chave SOCIOS2.Notas.ix_notas_quitacao",
                              "coluna SOCIOS2.Fluxo.idFluxo", "chave primária SOCIOS2.Fluxo"})
            EXPECT_TRUE(faltas.contains(QString::fromUtf8(f))) << f;
    }

    // The login: the message names the missing column and the script; the
    // dialog closes as it opens and the main window never shows.
    QTemporaryDir pasta;
    // The variable points to the same temporary file that entra() opens, so both ways to the
    // settings lead to one place.
    qputenv("QRV_REGISTRY_FILE", pasta.filePath(QStringLiteral("registro.ini")).toLocal8Bit());
    // Goes through the program's start up to the login and returns whether the login closed
    // itself. It runs once before and once after the upgrade, each time with a new Programa, so
    // nothing found by the first login carries over.
    const auto entra = [&] {
        MachineSettings s = antigo.machineSettings();
        s.dbSocket.clear();
        Registry registro(pasta.filePath(QStringLiteral("registro.ini")));
        Programa p(s, registro);
        p.escreveRegistro();
        // Created without connecting, so that the test can point the connection at the old server
        // first. It must be open before criaFormularios(), because the login's verdict is read as
        // soon as the forms exist.
        p.criaDM(false);
        p.dm()->Socios.setParams(antigo.appParams());
        p.dm()->Socios.connect();
        p.dm()->setServidor(antigo.appParams().host, QString::number(antigo.port()), QStringLiteral("SOCIOS2"));
        p.dm()->setVer(4042);
        // Cleared just before the forms are created, so the counts below cover only what this
        // login said.
        prompts.messages.clear();
        p.criaFormularios();
        EXPECT_NE(fLogin, nullptr);
        // Copied into a local because the form belongs to this run and may be gone once `p` is
        // destroyed.
        const bool fecha = fLogin && fLogin->fechar;
        // A dialog that stays open would wait for the user: only the closing
        // one is run.
        if (fecha) {
            EXPECT_FALSE(p.executaLogin());
        }
        EXPECT_FALSE(fPrincipal && fPrincipal->isVisible());
        return fecha;
    };
    // The old schema must close the login with one message that names a gap, the script to run and
    // the consequence, not with one message per gap.
    EXPECT_TRUE(entra());
    ASSERT_EQ(prompts.messages.size(), 1) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("coluna SOCIOS2.Recibos.dataQuitacao")))
        << prompts.messages[0].toStdString();
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("upgrade-schema.sh")));
    EXPECT_TRUE(prompts.messages[0].contains(QString::fromUtf8("nenhuma página será aberta")));

    // Taken before the script runs, as the measure for every table's rows afterwards.
    const std::map<QString, int> antes = linhasDe(antigo.admin());
    const Saida primeira = atualiza(antigo);
    // Stops the test on failure, since the checks below mean nothing for a schema left half
    // upgraded.
    ASSERT_EQ(primeira.codigo, 0) << primeira.texto.toStdString();
    EXPECT_TRUE(primeira.texto.contains(QStringLiteral("SOCIOS2.Recibos: coluna dataQuitacao acrescentada")))
        << primeira.texto.toStdString();
    EXPECT_TRUE(primeira.texto.contains(QStringLiteral("SOCIOS2.Fluxo: chave PRIMARY acrescentada")));
    // A second run on an upgraded server must end well and find nothing to do, so the script can
    // be repeated.
    const Saida segunda = atualiza(antigo);
    ASSERT_EQ(segunda.codigo, 0) << segunda.texto.toStdString();
    EXPECT_TRUE(segunda.texto.contains(QStringLiteral("nada a mudar"))) << segunda.texto.toStdString();

    // Equal text means equal definitions, column order, keys and function bodies, so an upgraded
    // server and a new one cannot be told apart by these queries.
    EXPECT_EQ(esquemaDe(antigo.admin()), esquemaDe(sharedServer().admin()));
    // Every table of before keeps its rows (the tables added since are new).
    const std::map<QString, int> depois = linhasDe(antigo.admin());
    // Walks the old tables only, so new ones are allowed. A table that vanished counts as -1,
    // which no row count equals, and fails under its own name.
    for (const auto &[tabela, linhas] : antes)
        EXPECT_EQ(depois.count(tabela) ? depois.at(tabela) : -1, linhas) << tabela.toStdString();
    EXPECT_EQ(ligado(antigo.admin().select(QStringLiteral(
                  "SELECT nome, status FROM SOCIOS2.Pessoas WHERE codStr = '0042' ORDER BY nome"))),
              QString::fromUtf8("JOÃO|1\nMARIA|0"));
    // Old receipts keep their cents, and the added column stays null for them instead of getting
    // an invented date.
    EXPECT_EQ(ligado(antigo.admin().select(QStringLiteral(
                  "SELECT nRecibo, valor, dataQuitacao FROM SOCIOS2.Recibos WHERE codStr = '0042' ORDER BY 1"))),
              QStringLiteral("1|10.50|<null>\n2|99.99|<null>"));
    // Three rows went in, two of them identical; three distinct values show that every row got its
    // own number.
    EXPECT_EQ(antigo.admin().scalar(QStringLiteral("SELECT COUNT(DISTINCT idFluxo) FROM SOCIOS2.Fluxo")).toInt(), 3);
    // The scratch databases of the reference are gone.
    EXPECT_EQ(antigo.admin().scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE 'qrv\\_upgrade\\_%'")).toInt(),
              0);

    // Asked again with the workstation's account, so what the script added must be visible to that
    // account and not just to the administrator.
    const auto c = conectaComoEstacao(antigo);
    EXPECT_EQ(faltasNoServidor(*c, esquemaDoPrograma()), QStringList());
    // False means the login would now stay open for the user, so entra() does not run it.
    EXPECT_FALSE(entra());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
}

// A server with only what the program started from: no invisible photo
// column and its unique key (so one member has several photo rows), no key
// on the cash-flow table, a missing function, table and database.
TEST_F(Esquema, AServerWithoutTheAdditionsKeepsTheLatestPhotoOfEachMember)
{
    TestServer s;
    // Without the unique key the table accepts several photos (foto = 1) per member: a, b, c for
    // member 1, x and y for member 2, z for member 3. The rows with foto = 2 are attachments,
    // which may repeat. The two cash-flow rows are identical on purpose.
    s.exec(QStringLiteral(
        "ALTER TABLE SOCIOS2.ANEXOS DROP KEY uq_anexos_one_photo, DROP COLUMN fotoDe;"
        "ALTER TABLE SOCIOS2.Fluxo DROP PRIMARY KEY, DROP COLUMN idFluxo;"
        "ALTER TABLE SOCIOS2.Recibos DROP KEY ix_recibos_quitacao, DROP COLUMN dataQuitacao;"
        "DROP FUNCTION SOCIOS2.incRecM; DROP TABLE COMUM.Regionais; DROP DATABASE Portal;"
        "INSERT INTO SOCIOS2.ANEXOS (idSocio, foto, anexo) VALUES (1, 1, 'a'), (1, 1, 'b'), (2, 1, 'x'),"
        "  (1, 1, 'c'), (1, 2, 'anexo'), (1, 2, 'outro'), (2, 1, 'y'), (3, 1, 'z');"
        "INSERT INTO SOCIOS2.Fluxo (codStr, Caixa, ES, ID, Valor) VALUES ('0042', 'Caixa', 0, 1, 5), "
        "  ('0042', 'Caixa', 0, 1, 5);"));
    {
        const auto c = conectaComoEstacao(s);
        const QStringList faltas = faltasNoServidor(*c, esquemaDoPrograma());
        // A database that is missing altogether is reported through its tables, as with
        // Portal.Funcionarios.
        for (const char *f : {"chave SOCIOS2.ANEXOS.uq_anexos_one_photo", "coluna SOCIOS2.ANEXOS.fotoDe",
                              "função SOCIOS2.incRecM", "tabela COMUM.Regionais", "tabela Portal.Funcionarios"})
            EXPECT_TRUE(faltas.contains(QString::fromUtf8(f))) << f;
        // The login's own check must fail on the same gaps and carry them in its message.
        const Resultado<> r = verificaEsquema(*c);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.mensagem().contains(QString::fromUtf8("função SOCIOS2.incRecM")));
    }
    const Saida primeira = atualiza(s);
    ASSERT_EQ(primeira.codigo, 0) << primeira.texto.toStdString();
    // Three rows go: a and b for member 1, who keeps c, and x for member 2, who keeps y. Member 3
    // has a single photo and loses none.
    EXPECT_TRUE(primeira.texto.contains(QStringLiteral(
        "SOCIOS2.ANEXOS: 3 linha(s) removida(s) que repetiam a chave única uq_anexos_one_photo")))
        << primeira.texto.toStdString();
    const Saida segunda = atualiza(s);
    EXPECT_TRUE(segunda.texto.contains(QStringLiteral("nada a mudar"))) << segunda.texto.toStdString();
    // Restoring the dropped function, table and database must give the same definitions as a new
    // server, not merely the same names.
    EXPECT_EQ(esquemaDe(s.admin()), esquemaDe(sharedServer().admin()));
    // The latest photo of each member stays, and every attachment.
    EXPECT_EQ(ligado(s.admin().select(QStringLiteral("SELECT idSocio, foto, anexo FROM SOCIOS2.ANEXOS ORDER BY id"))),
              QStringLiteral("1|1|c\n1|2|anexo\n1|2|outro\n2|1|y\n3|1|z"));
    // Unlike repeated photos, repeated cash-flow rows are both kept: the new key numbers them, so
    // neither is a duplicate.
    EXPECT_EQ(s.admin().scalar(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Fluxo")).toInt(), 2);
    const auto c = conectaComoEstacao(s);
    EXPECT_TRUE(verificaEsquema(*c).ok());
    // Calls the restored function as a workstation, which also needs the right to run it. It
    // returns the number to use and leaves the next in the column: a result of 5 leaves 6.
    const int numero = c->scalar(QStringLiteral("SELECT incRecM('9999')")).toInt();
    EXPECT_EQ(s.admin().scalar(QStringLiteral("SELECT recibo FROM SOCIOS2.Config WHERE codstr = '9999'")).toInt(),
              numero + 1);
}

} // namespace
