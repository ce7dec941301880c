// The database layer against a real server.
#include "db/connection.h"
#include "db/query.h"
#include "tests/support/test_server.h"
#include "db/transaction.h"
#include "db/acao.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <chrono>
#include <optional>
#include <utility>
#include <gtest/gtest.h>
#include <thread>

using namespace qrv;
using namespace qrv::db;
using qrv::test::sharedServer;

namespace {

class Db : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sharedServer().exec(QStringLiteral(
            "CREATE DATABASE IF NOT EXISTS qrvtest CHARACTER SET latin1;"
            "CREATE TABLE IF NOT EXISTS qrvtest.t (id INT UNSIGNED AUTO_INCREMENT PRIMARY KEY,"
            " nome VARCHAR(10) NULL, valor DECIMAL(10,2) NULL, ativo TINYINT(1) NOT NULL DEFAULT 0,"
            " dia DATE NULL, quando DATETIME NULL, foto MEDIUMBLOB NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1;"
            "CREATE TABLE IF NOT EXISTS qrvtest.datado (dia DATE NOT NULL, taxa DECIMAL(6,3) NULL) ENGINE=InnoDB;"
            "CREATE TABLE IF NOT EXISTS qrvtest.contador (n INT NOT NULL) ENGINE=InnoDB;"
            "CREATE TABLE IF NOT EXISTS qrvtest.dl (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB;"
            "GRANT SELECT, INSERT, UPDATE, DELETE ON qrvtest.* TO 'socios'@'127.0.0.1';"));
    }
    void SetUp() override
    {
        sharedServer().exec(QStringLiteral("DELETE FROM qrvtest.t; DELETE FROM qrvtest.contador; DELETE FROM qrvtest.datado;"
                                           "INSERT INTO qrvtest.contador VALUES (0);"
                                           "DELETE FROM qrvtest.dl; INSERT INTO qrvtest.dl VALUES (1, 0), (2, 0);"));
        c.setParams(sharedServer().appParams());
        c.connect();
    }
    int count(const QString &where = QStringLiteral("1"))
    {
        return sharedServer().admin().scalar(QStringLiteral("SELECT COUNT(*) FROM qrvtest.t WHERE ") + where).toInt();
    }
    Connection c{QStringLiteral("Socios")};
};

} // namespace

TEST_F(Db, AccentsRoundTripByteExactAndValuesStayLiteral)
{
    const QString accents = QString::fromUtf8("çãéº€");
    const QString nasty = QStringLiteral("a'b\\\"c;--");
    const auto r1 = c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), accents}});
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), nasty}});
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"),
           {{QStringLiteral("n"), QStringLiteral("x'); DROP TABLE qrvtest.t; --").left(10)}});
    EXPECT_GT(r1.insertId, 0u);
    // The bytes on the server are the cp1252 ones.
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT HEX(nome) FROM qrvtest.t WHERE id=%1").arg(r1.insertId)).toString(),
              QStringLiteral("E7E3E9BA80"));
    Query q(c, QStringLiteral("q"), QStringLiteral("SELECT nome FROM qrvtest.t WHERE nome = :n"));
    q.setParam(QStringLiteral("n"), accents).open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("nome")).asString(), accents);
    q.setParam(QStringLiteral("n"), nasty).open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("nome")).asString(), nasty);
    EXPECT_EQ(count(), 3);
}

TEST_F(Db, MoneyIsDecimalOnTheServerAndUnstorableTextIsRefused)
{
    Query q(c, QStringLiteral("q"), QStringLiteral("SELECT 0.10 + :m AS s"));
    q.setParam(QStringLiteral("m"), Money::fromCents(20)).open();
    EXPECT_EQ(q.field(QStringLiteral("s")).column().type, ColumnType::Decimal);
    EXPECT_EQ(q.field(QStringLiteral("s")).asMoney().cents(), 30);
    EXPECT_EQ(q.field(QStringLiteral("s")).asString().left(4), QStringLiteral("0.30"));
    try {
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), QString::fromUtf8("a→b")}});
        FAIL() << "stored a changed text";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::TextNotStorable);
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(Db, OverlongTextIsRefusedAndWritesNothing)
{
    try {
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), QStringLiteral("12345678901")}});
        FAIL() << "accepted an over-long text";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::DataTooLong);
        EXPECT_TRUE(e.userMessage().contains(QStringLiteral("\"nome\""))) << e.userMessage().toStdString();
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(Db, TypedFieldsAndNewIdFromTheInsertItself)
{
    QByteArray jpeg(70000, '\xFF');
    jpeg[5] = '\0';
    const auto r = c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome, valor, ativo, dia, quando, foto) "
                                         "VALUES (:n, :v, :a, :d, :q, :f)"),
                          {{QStringLiteral("n"), QStringLiteral("x")}, {QStringLiteral("v"), Money::fromCents(123456)},
                           {QStringLiteral("a"), true}, {QStringLiteral("d"), QDate(2026, 2, 28)},
                           {QStringLiteral("q"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))},
                           {QStringLiteral("f"), Blob{jpeg}}});
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('y')"));
    Query q(c, QStringLiteral("q"), QStringLiteral("SELECT * FROM qrvtest.t WHERE id = :id"));
    q.setParam(QStringLiteral("id"), static_cast<unsigned long long>(r.insertId)).open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("valor")).asMoney().cents(), 123456);
    EXPECT_EQ(q.field(QStringLiteral("valor")).asString(), QStringLiteral("1234.56"));
    EXPECT_EQ(q.field(QStringLiteral("ativo")).asString(), QStringLiteral("True"));
    EXPECT_EQ(q.field(QStringLiteral("dia")).asString(), QStringLiteral("28/02/2026"));
    EXPECT_EQ(q.field(QStringLiteral("quando")).asString(), QStringLiteral("02/01/2026 03:04:05"));
    EXPECT_EQ(q.field(QStringLiteral("foto")).asBytes(), jpeg);
    q.setParam(QStringLiteral("id"), static_cast<unsigned long long>(r.insertId + 1)).open();
    EXPECT_EQ(q.field(QStringLiteral("ativo")).asString(), QStringLiteral("False"));
    EXPECT_TRUE(q.field(QStringLiteral("dia")).isNull());
    EXPECT_TRUE(q.field(QStringLiteral("valor")).asMoney().isZero());
}

TEST_F(Db, RefreshKeepsTheCurrentRow)
{
    for (const char *n : {"b", "a", "c"})
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), n}});
    Query q(c, QStringLiteral("q"), QStringLiteral("SELECT id, nome FROM qrvtest.t ORDER BY nome"));
    q.open();
    ASSERT_TRUE(q.locate(QStringLiteral("nome"), QStringLiteral("b")));
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('0')"));
    q.refresh();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.field(QStringLiteral("nome")).asString(), QStringLiteral("b"));
    // The same with rows read elsewhere (in a block with other statements).
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('1')"));
    const auto antes = c.roundTrips();
    q.atualizaCom(c.select(q.sql()));
    EXPECT_EQ(c.roundTrips() - antes, 1u);
    EXPECT_EQ(q.recordCount(), 5);
    EXPECT_EQ(q.field(QStringLiteral("nome")).asString(), QStringLiteral("b"));
}

TEST_F(Db, ANameListSortedOnTheWorkstationReadsAsTheServerOrdersIt)
{
    // Names of one length class (the column holds ten characters), with
    // accents, both cases, trailing blanks and a repeated name.
    const char *const nomes[] = {"JOSÉ",  "JOÃO",  "JOAO",   "josé",  "José", "ÁLVARO", "ALVARO", "ANA",
                                 "ÂNGELA", "ÇAIO",  "CAIO",   "CÉLIA", "ÉRICA", "EDU",   "ÑANDU",  "NUNO",
                                 "ÖRJAN",  "ÅSA",   "ÄNNE",   "ZECA",  "ÜRSULA", "YARA", "JOSE ",  "JOÃO",
                                 "Ó BRIAN", "O-BRI", "MARIA ", "MARIA", "maria",  "OTÁVIO", "OTAVIO", "ÍRIS"};
    for (const char *n : nomes)
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)"), {{QStringLiteral("n"), QString::fromUtf8(n)}});
    Query servidor(c, QStringLiteral("s"), QStringLiteral("SELECT id, nome FROM qrvtest.t ORDER BY nome, id"));
    servidor.open();
    Query local(c, QStringLiteral("l"), QStringLiteral("SELECT id, nome FROM qrvtest.t ORDER BY id DESC"));
    local.open();
    local.setIndexFieldNames(QStringLiteral("nome"));
    ASSERT_EQ(local.recordCount(), servidor.recordCount());
    QStringList ordemServidor, ordemLocal;
    for (servidor.first(); !servidor.eof(); servidor.next())
        ordemServidor << servidor.field(QStringLiteral("id")).asString() + QLatin1Char(':') + servidor.field(QStringLiteral("nome")).asString();
    for (local.first(); !local.eof(); local.next())
        ordemLocal << local.field(QStringLiteral("id")).asString() + QLatin1Char(':') + local.field(QStringLiteral("nome")).asString();
    EXPECT_EQ(ordemLocal, ordemServidor);
}

TEST_F(Db, TransactionIsAllOrNothingAndInnerFailureRollsBackTheOuter)
{
    {
        Transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('um')"));
        EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('longo demais!')")), Error);
        // no commit: the exception left the action
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction outer(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('um')"));
        try {
            Transaction inner(c);
            EXPECT_FALSE(inner.isOuter());
            c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('dois')"));
            throw std::runtime_error("posting failed");
        } catch (const std::runtime_error &) {
        }
        // A step that refused is not a lost link.
        try {
            outer.commit();
            ADD_FAILURE() << "committed after a refused step";
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), ErrorKind::StepRefused);
            EXPECT_FALSE(e.userMessage().contains(QStringLiteral("conexão"))) << e.userMessage().toStdString();
        }
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction outer(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('um')"));
        {
            Transaction inner(c);
            c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('dois')"));
            inner.commit();
        }
        EXPECT_EQ(count(), 0); // not visible before the outer commit
        outer.commit();
    }
    EXPECT_EQ(count(), 2);
}

// A transaction of its own level starts in one trip, and the level holds
// for it alone: read committed sees another session's commit at its next
// read, the session's level (repeatable read) keeps its first snapshot.
TEST_F(Db, ATransactionOfItsOwnLevelStartsInOneTripAndKeepsItToItself)
{
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome, valor) VALUES ('um', 1.00)"));
    const QString le = QStringLiteral("SELECT valor FROM qrvtest.t WHERE nome = 'um'");
    const struct {
        Isolation nivel;
        bool veOutro;
    } casos[] = {{Isolation::ReadCommitted, true}, {Isolation::Session, false}, {Isolation::ReadCommitted, true}};
    int valor = 1;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.veOutro);
        const auto antes = c.roundTrips();
        Transaction tx(c, k.nivel);
        EXPECT_EQ(c.roundTrips() - antes, 1u);
        EXPECT_TRUE(c.inTransaction());
        EXPECT_EQ(c.scalar(le).toString(), QStringLiteral("%1.00").arg(valor));
        sharedServer().admin().exec(QStringLiteral("UPDATE qrvtest.t SET valor = valor + 1"));
        ++valor;
        EXPECT_EQ(c.scalar(le).toString(), QStringLiteral("%1.00").arg(k.veOutro ? valor : valor - 1));
        tx.commit();
    }
    // Joining an open transaction keeps the level it started with.
    Transaction fora(c);
    c.scalar(le);
    {
        Transaction dentro(c, Isolation::ReadCommitted);
        sharedServer().admin().exec(QStringLiteral("UPDATE qrvtest.t SET valor = valor + 1"));
        EXPECT_EQ(c.scalar(le).toString(), QStringLiteral("%1.00").arg(valor));
        dentro.commit();
    }
    fora.commit();
}

// Lost links. The server process is killed and started again; the recover
// handler plays the user's answer.
TEST_F(Db, ReconnectRepeatsReadsOnlyAndNeverAWriteOrATransaction)
{
    std::atomic<int> asked{0};
    bool answer = true;
    c.setRecoverHandler([&](Connection &, const Error &) {
        ++asked;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return answer;
    });
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('antes')"));

    // A read after "Sim" succeeds on the new connection.
    sharedServer().kill();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM qrvtest.t")).toInt(), 1);
    EXPECT_GE(asked.load(), 1);

    // A write cut off in flight is reported and not sent again.
    std::thread killer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        sharedServer().kill();
    });
    try {
        c.exec(QStringLiteral("UPDATE qrvtest.contador SET n = n + 1 + SLEEP(3) * 0"));
        ADD_FAILURE() << "a cut-off write reported success";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::WriteInterrupted);
    }
    killer.join();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT n FROM qrvtest.contador")).toInt(), 0);

    // A transaction is lost with the link, reported, and nothing of it stays.
    try {
        Transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('tx')"));
        sharedServer().kill();
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('tx2')"));
        tx.commit();
        ADD_FAILURE() << "a lost transaction reported success";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::TransactionLost);
    }
    EXPECT_EQ(count(QStringLiteral("nome LIKE 'tx%'")), 0);

    // "Não": the statement fails with ConnectionLost.
    answer = false;
    sharedServer().kill();
    try {
        c.scalar(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "no error after giving up";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost);
    }
    EXPECT_FALSE(c.isConnected());
}

// A deadlock makes the server roll the whole transaction back: what the
// action does next must not slip through in autocommit.
TEST_F(Db, AfterADeadlockTheRestOfTheActionIsRefused)
{
    Connection other(QStringLiteral("other"));
    other.setParams(sharedServer().appParams());
    other.connect();
    std::atomic<int> victims{0};
    auto side = [&](Connection &conn, int first, int second, int delayMs) {
        try {
            Transaction tx(conn);
            conn.exec(QStringLiteral("UPDATE qrvtest.dl SET n = n + 1 WHERE id = :i"), {{QStringLiteral("i"), first}});
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            try {
                conn.exec(QStringLiteral("UPDATE qrvtest.dl SET n = n + 1 WHERE id = :i"), {{QStringLiteral("i"), second}});
            } catch (const Error &) {
                ++victims;
                // The action carries on regardless: nothing of it may stand.
                EXPECT_THROW(conn.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('depois')")), Error);
            }
            tx.commit();
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), ErrorKind::TransactionLost);
        }
    };
    std::thread t([&] { side(other, 2, 1, 400); });
    side(c, 1, 2, 150);
    t.join();
    EXPECT_EQ(victims.load(), 1);
    EXPECT_EQ(count(), 0);
    // The winner's two updates stand, the victim's none.
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT SUM(n) FROM qrvtest.dl")).toInt(), 2);
    // The connection works again for the next action.
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('ok')"));
    EXPECT_EQ(count(), 1);
}

// Two actions that lock the same rows in opposite orders: the one the
// server picks as the victim runs again inside db::acao, and both stand.
TEST_F(Db, AnActionThatLostADeadlockRunsAgainAndStands)
{
    Connection other(QStringLiteral("other"));
    other.setParams(sharedServer().appParams());
    other.connect();
    std::atomic<int> runs{0};
    auto side = [&](Connection &conn, int first, int second, int delayMs) {
        acao(conn, [&] {
            ++runs;
            Transaction tx(conn);
            conn.exec(QStringLiteral("UPDATE qrvtest.dl SET n = n + 1 WHERE id = :i"), {{QStringLiteral("i"), first}});
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            conn.exec(QStringLiteral("UPDATE qrvtest.dl SET n = n + 1 WHERE id = :i"), {{QStringLiteral("i"), second}});
            conn.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('par')"));
            tx.commit();
        });
    };
    const int antes = sharedServer().admin().scalar(QStringLiteral("SELECT SUM(n) FROM qrvtest.dl")).toInt();
    std::thread t([&] { side(other, 2, 1, 400); });
    side(c, 1, 2, 150);
    t.join();
    EXPECT_EQ(runs.load(), 3); // one of the two ran twice
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT SUM(n) FROM qrvtest.dl")).toInt(), antes + 4);

    // An action that keeps losing gives up after three more runs, with the
    // conflict's own message; other errors are never run again.
    int vezes = 0;
    try {
        acao(c, [&] { ++vezes; throw Error(ErrorKind::Conflict, 1213, QStringLiteral("Deadlock found")); });
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::Conflict);
        EXPECT_TRUE(e.userMessage().startsWith(QStringLiteral("Outra estação")));
    }
    EXPECT_EQ(vezes, 1 + kAcaoRepeticoes);
    EXPECT_EQ(vezesDaUltimaAcao(), 1 + kAcaoRepeticoes);
    vezes = 0;
    EXPECT_THROW(acao(c, [&] { ++vezes; throw Error(ErrorKind::Constraint, 1062, QStringLiteral("dup")); }), Error);
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(vezesDaUltimaAcao(), 1);
}

// A kept statement whose stored function failed while its result was being
// read (the columns already sent) is prepared again: run once more on the
// same session, inside an action that runs again, it answers.
TEST_F(Db, AStatementWhoseFunctionFailedMidResultRunsAgain)
{
    sharedServer().exec(QStringLiteral(
        "DROP FUNCTION IF EXISTS qrvtest.incRecTeste;"
        "CREATE FUNCTION qrvtest.incRecTeste(x INT) RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA "
        "BEGIN IF x = 1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF; "
        "UPDATE qrvtest.contador SET n = n + 1; RETURN x; END;"
        "GRANT EXECUTE ON FUNCTION qrvtest.incRecTeste TO 'socios'@'127.0.0.1';"));
    // The counter functions' shape: a write, so prepared apart and kept.
    const QString sql = QStringLiteral("SELECT qrvtest.incRecTeste(:x) AS n");
    for (int x : {0, 1, 0, 1, 0}) {
        SCOPED_TRACE(x);
        Transaction tx(c);
        if (x == 1) {
            EXPECT_THROW(c.scalar(sql, {{QStringLiteral("x"), x}}), Error);
            continue;
        }
        EXPECT_EQ(c.scalar(sql, {{QStringLiteral("x"), x}}).toInt(), 0);
        tx.commit();
    }
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT n FROM qrvtest.contador")).toInt(), 3);
}

// A server that stops answering (a cut cable) is a lost link after the read
// timeout; a COMMIT caught by it is reported as uncertain, never as undone.
TEST_F(Db, SilentServerTimesOutAndAnUncertainCommitIsSaidSo)
{
    ConnectionParams p = sharedServer().appParams();
    p.readTimeoutSeconds = 1;
    p.writeTimeoutSeconds = 1;
    c.setParams(p);
    c.connect();
    int asked = 0;
    c.setRecoverHandler([&](Connection &, const Error &) {
        ++asked;
        sharedServer().resume();
        return true;
    });
    sharedServer().pause();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT 7")).toInt(), 7); // a read: retried after reconnecting
    EXPECT_EQ(asked, 1);

    Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('talvez')"));
    sharedServer().pause();
    try {
        tx.commit();
        ADD_FAILURE() << "an unanswered commit reported success";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::CommitUnknown);
        EXPECT_TRUE(e.userMessage().contains(QStringLiteral("Confira"))) << e.userMessage().toStdString();
    }
    sharedServer().resume();
    EXPECT_EQ(asked, 2);
}

// Values that would otherwise be changed on their way in: a statement text
// the single-byte wire cannot carry, a decimal that is no number, the
// no-date value of an empty date edit.
TEST_F(Db, ValuesThatWouldBeChangedAreRefusedOrBoundAsNull)
{
    const auto kindOf = [&](const QString &sql, const Params &p) -> std::optional<ErrorKind> {
        try {
            c.exec(sql, p);
            return std::nullopt;
        } catch (const Error &e) {
            return e.kind();
        }
    };
    const QString intoT = QStringLiteral("INSERT INTO qrvtest.t (nome, dia) VALUES (:n, :d)");
    const QString intoDatado = QStringLiteral("INSERT INTO qrvtest.datado (dia, taxa) VALUES (:d, :x)");
    const QDate day(2026, 3, 1);
    struct Case {
        const char *what;
        QString sql;
        Params params;
        std::optional<ErrorKind> kind;
    } cases[] = {
        {"text outside cp1252 in the statement", QString::fromUtf8("INSERT INTO qrvtest.t (nome) VALUES ('a→b')"), {},
         ErrorKind::TextNotStorable},
        {"decimal text that is no number", intoDatado, {{QStringLiteral("d"), day}, {QStringLiteral("x"), DecimalText{QStringLiteral("1,5")}}},
         ErrorKind::InvalidValue},
        {"decimal text with a statement in it", intoDatado,
         {{QStringLiteral("d"), day}, {QStringLiteral("x"), DecimalText{QStringLiteral("1); DROP TABLE x")}}}, ErrorKind::InvalidValue},
        {"a decimal", intoDatado, {{QStringLiteral("d"), day}, {QStringLiteral("x"), DecimalText{QStringLiteral("-12.345")}}}, std::nullopt},
        {"no date where one is required", intoDatado, {{QStringLiteral("d"), nullDate()}, {QStringLiteral("x"), nullptr}},
         ErrorKind::Constraint},
        {"no date where none is required", intoT, {{QStringLiteral("n"), QStringLiteral("semdata")}, {QStringLiteral("d"), nullDate()}},
         std::nullopt},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(kindOf(k.sql, k.params), k.kind);
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("nome = 'semdata' AND dia IS NULL")), 1);
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT GROUP_CONCAT(taxa) FROM qrvtest.datado")).toString(),
              QStringLiteral("-12.345"));
}

// After "Sim" to the lost-link question, a statement that reads the old
// session's state is not run again on the new one: it would answer 0 or
// NULL without an error. The id of an insert is its own handle's.
TEST_F(Db, SessionBoundStatementsAreNotRepeatedOnANewSession)
{
    int asked = 0;
    c.setRecoverHandler([&](Connection &, const Error &) {
        ++asked;
        return true;
    });
    Connection other(QStringLiteral("other"));
    other.setParams(sharedServer().appParams());
    other.connect();
    const auto mine = c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('meu')"));
    other.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('outro')"));
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT nome FROM qrvtest.t WHERE id = %1").arg(mine.insertId)).toString(),
              QStringLiteral("meu"));

    const QString sessionBound[] = {
        QStringLiteral("SELECT LAST_INSERT_ID()"),
        QStringLiteral("SELECT FOUND_ROWS()"),
        QStringLiteral("SELECT @pai"),
        QStringLiteral("SELECT @@identity"),
    };
    // The server is killed and restarted once; for the other cases the
    // server ends the session (as an administrator's KILL does).
    bool restart = true;
    const auto cutLink = [&] {
        if (std::exchange(restart, false))
            sharedServer().kill();
        else
            sharedServer().exec(QStringLiteral("KILL CONNECTION %1").arg(c.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong()));
    };
    for (const QString &sql : sessionBound) {
        SCOPED_TRACE(sql.toStdString());
        c.scalar(sql); // prepared and cached on this session
        cutLink();
        try {
            c.scalar(sql);
            ADD_FAILURE() << "repeated on a new session";
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), ErrorKind::SessionLost);
            EXPECT_FALSE(e.userMessage().isEmpty());
        }
        EXPECT_TRUE(c.isConnected()); // the new session is there for the next action
    }
    EXPECT_EQ(asked, 4);

    // A session holding a temporary table: nothing of it is repeated,
    // even a plain read.
    c.exec(QStringLiteral("CREATE TEMPORARY TABLE tmp (n INT)"));
    cutLink();
    EXPECT_THROW(c.scalar(QStringLiteral("SELECT 1")), Error);
    // A plain read on a plain session is repeated as before.
    cutLink();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM qrvtest.t")).toInt(), 2);
    // Text in quotes or comments is no session state.
    EXPECT_FALSE(usesSessionState(QStringLiteral("SELECT 'a@b' /* LAST_INSERT_ID() */, @@version")));
    EXPECT_TRUE(leavesSessionState(QStringLiteral("SELECT @n := 1")));
}

// A statement's first run sends its prepare and its execute in one trip, a
// repeat only the execute; a reconnect starts afresh.
TEST_F(Db, RepeatedStatementsArePreparedOncePerSession)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM qrvtest.t WHERE nome = :n");
    const auto trips = [&] {
        const auto before = c.roundTrips();
        c.scalar(sql, {{QStringLiteral("n"), QStringLiteral("x")}});
        return c.roundTrips() - before;
    };
    EXPECT_EQ(trips(), 1u);
    EXPECT_EQ(trips(), 1u);
    c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('x')"));
    EXPECT_EQ(c.scalar(sql, {{QStringLiteral("n"), QStringLiteral("x")}}).toInt(), 1);
    c.connect();
    EXPECT_EQ(trips(), 1u);
    // A failed run leaves a statement that works next time.
    const QString insert = QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES (:n)");
    EXPECT_THROW(c.exec(insert, {{QStringLiteral("n"), QStringLiteral("longo demais!")}}), Error);
    EXPECT_GT(c.exec(insert, {{QStringLiteral("n"), QStringLiteral("curto")}}).insertId, 0u);
}

// Closing the window: a read blocked on a server that stopped answering
// returns at once when another thread shuts the link down, and nobody is
// asked to reconnect.
TEST_F(Db, AShutDownLinkEndsABlockedReadAtOnce)
{
    int asked = 0;
    c.setRecoverHandler([&](Connection &, const Error &) {
        ++asked;
        return true;
    });
    EXPECT_EQ(c.params().readTimeoutSeconds, 30u);
    sharedServer().pause();
    std::optional<ErrorKind> kind;
    std::chrono::steady_clock::duration took{};
    std::thread worker([&] {
        const auto start = std::chrono::steady_clock::now();
        try {
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM qrvtest.t"));
        } catch (const Error &e) {
            kind = e.kind();
        }
        took = std::chrono::steady_clock::now() - start;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    c.shutdownLink();
    worker.join();
    sharedServer().resume();
    EXPECT_EQ(kind, ErrorKind::ConnectionLost);
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(c.isConnected());
    c.connect(); // usable again once connected anew
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

// The login's secrets travel encrypted: over TCP TLS is used whenever the
// server offers it, verified against the CA file when one is set; a link
// that must be encrypted is refused by a server without TLS.
TEST(Tls, TheLinkIsEncryptedWheneverTheServerOffersIt)
{
    qrv::test::TestServer withCert(qrv::test::TestServer::Tls::On);
    const auto cipher = [](ConnectionParams p) {
        Connection conn(QStringLiteral("tls"));
        conn.setParams(p);
        conn.connect();
        const ResultSet r = conn.select(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
        return r.rows.empty() ? QString() : r.rows.front().at(1).toString();
    };
    ConnectionParams p = withCert.appParams();
    EXPECT_FALSE(cipher(p).isEmpty()) << "offered TLS not used";
    p.tls = true;
    p.tlsCa = withCert.caFile();
    EXPECT_FALSE(cipher(p).isEmpty()) << "verified TLS not used";

    // Another CA does not vouch for this server.
    QTemporaryDir other;
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {qrv::test::TestServer::sourceDir() + QStringLiteral("/scripts/mariadb.sh"),
                                                         QStringLiteral("cert"), other.filePath(QStringLiteral("tls"))}),
              0);
    ConnectionParams wrongCa = withCert.appParams();
    wrongCa.tlsCa = other.filePath(QStringLiteral("tls/ca.pem"));
    EXPECT_THROW(cipher(wrongCa), Error);

    ConnectionParams plain = sharedServer().appParams();
    EXPECT_TRUE(cipher(plain).isEmpty()); // no TLS offered, none required: still works
    plain.tls = true;
    try {
        cipher(plain);
        ADD_FAILURE() << "a link without TLS was accepted where TLS is required";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::Connect);
    }
}

// A status column holds a state, not a flag: it reads as an integer, so a
// combo's skip value ("1", "2"…) can match it.
TEST_F(Db, StatusColumnsReadAsIntegers)
{
    for (const char *table : {"RubricaE", "RubricaS", "Pessoas"}) {
        SCOPED_TRACE(table);
        const ResultSet r = c.select(QStringLiteral("SELECT status FROM SOCIOS2.%1 LIMIT 0").arg(QLatin1String(table)));
        ASSERT_EQ(r.columns.size(), 1u);
        EXPECT_EQ(r.columns[0].type, ColumnType::Int);
    }
}

// A statement stays prepared after an error of its own; inside a
// transaction a statement prepared there runs only once the server has said
// the transaction still stands, and an answer that shows no transaction
// open ends the action.
TEST_F(Db, StatementsPreparedInsideATransactionRunOnlyWhileItStands)
{
    const auto trips = [&](const std::function<void()> &f) {
        const auto before = c.roundTrips();
        f();
        return c.roundTrips() - before;
    };
    const QString insert = QStringLiteral("INSERT INTO qrvtest.dl (id, n) VALUES (:i, 0)");
    EXPECT_THROW(c.exec(insert, {{QStringLiteral("i"), 1}}), Error); // duplicate key, prepared with it
    EXPECT_EQ(trips([&] { EXPECT_THROW(c.exec(insert, {{QStringLiteral("i"), 2}}), Error); }), 1u);
    EXPECT_EQ(trips([&] { c.exec(insert, {{QStringLiteral("i"), 3}}); }), 1u);

    {
        Transaction tx(c);
        // A new write: prepare, the question, execute.
        EXPECT_EQ(trips([&] { c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('um')")); }), 3u);
        // A new read the same way; the commit is one trip.
        EXPECT_EQ(trips([&] { c.scalar(QStringLiteral("SELECT COUNT(*) FROM qrvtest.t WHERE nome = 'um'")); }), 3u);
        EXPECT_EQ(trips([&] { tx.commit(); }), 1u);
    }
    EXPECT_EQ(count(QStringLiteral("nome = 'um'")), 1);
    {
        // Kept statements: one trip each, no question.
        Transaction tx(c);
        EXPECT_EQ(trips([&] { c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('um')")); }), 1u);
        EXPECT_EQ(trips([&] { tx.commit(); }), 1u);
    }

    // The server ends the transaction without an error (as a cluster node
    // aborting it during a prepare does; here a ROLLBACK the layer does not
    // see): nothing that follows runs on its own, and the commit fails.
    const auto perdida = [&](const std::function<void()> &depois) {
        try {
            Transaction tx(c);
            c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('um')"));
            c.exec(QStringLiteral("ROLLBACK"));
            depois();
            tx.commit();
            ADD_FAILURE() << "a lost transaction reported success";
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), ErrorKind::Conflict);
            EXPECT_TRUE(e.userMessage().startsWith(QStringLiteral("Outra estação")));
        }
    };
    perdida([&] { c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('dois')")); });
    perdida([&] {
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM qrvtest.t WHERE nome = 'dois'"));
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('tres')")); // kept, asked first
    });
    perdida([&] { c.scalar(QStringLiteral("SELECT MAX(id) FROM qrvtest.t WHERE nome = 'dois'")); });
    EXPECT_EQ(count(QStringLiteral("nome <> 'um'")), 0);
    EXPECT_EQ(count(QStringLiteral("nome = 'um'")), 2);
    // The next action runs normally.
    acao(c, [&] {
        Transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO qrvtest.t (nome) VALUES ('dois')"));
        tx.commit();
    });
    EXPECT_EQ(count(QStringLiteral("nome = 'dois'")), 1);
}

// Several servers: the first that answers serves the session, at the
// connect and at every reconnect; a cluster node still joining counts as
// gone.
TEST_F(Db, TheOtherServersAreTriedInOrder)
{
    EXPECT_TRUE(isLostLinkError(1047)); // "WSREP has not yet prepared node for application use"
    ConnectionParams p = sharedServer().appParams();
    const QString real = QStringLiteral("127.0.0.1:%1").arg(p.port);
    p.host = QStringLiteral("127.0.0.1:1"); // nobody listens there
    p.otherHosts = {QStringLiteral(" "), real};
    c.setParams(p);
    c.connect();
    EXPECT_EQ(c.server(), real);
    int asked = 0;
    c.setRecoverHandler([&](Connection &, const Error &) { return ++asked < 5; });
    sharedServer().exec(QStringLiteral("KILL CONNECTION %1").arg(c.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong()));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT 7")).toInt(), 7);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c.server(), real);
    p.otherHosts.clear();
    c.setParams(p);
    EXPECT_THROW(c.connect(), Error);
}
