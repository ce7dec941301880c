// The data module against the real schema.
#include "app/dm/catalogue.h"
#include "tests/support/dm_fixture.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace qrv;
using namespace qrv::app;
using qrv::test::sharedServer;

namespace {

using qrv::test::coreApp;

// Runs the data module against the shared test server and checks the results through the server's
// own connection. Before each test, SetUp() builds a module, puts union 0042 in its session,
// empties the log and writes two Config rows with known counters. The tests then open the module's
// queries, compare two views on one data source, write to the log and draw receipt numbers from
// competing threads. The last two break the connection and answer the reconnect question, first on
// the main thread, then for a worker that depends on the main thread's events.
class DmTest : public qrv::test::DmFixture {
protected:
    void SetUp() override
    {
        DmFixture::SetUp();
        criaDM();
        // The session is copied, changed and handed back through mudaSessao(), so only the union
        // code differs from what criaDM() left.
        app::Sessao novaSessao = dm->sessao();
        novaSessao.codStr = QStringLiteral("0042");
        dm->mudaSessao(novaSessao);
        // The whole log is emptied because a later test expects exactly one row in it. Union 0043
        // starts its counters at 500 and 7 for the receipt test, while 0042 stays at 1 to show
        // that another union is untouched.
        sharedServer().exec(QStringLiteral("DELETE FROM SOCIOS2.Log; DELETE FROM SOCIOS2.Config WHERE codstr IN ('0042','0043');"
                                           "INSERT INTO SOCIOS2.Config (codstr, nome, reciboS, reciboE) VALUES "
                                           "('0042', 'STR A', 1, 1), ('0043', 'STR B', 500, 7);"));
    }
};

} // namespace

TEST_F(DmTest, EveryWrittenQueryOpensAgainstTheSchema)
{
    int opened = 0;
    for (db::Query *q : dm->queries()) {
        if (!q->hasStatement())
            continue;
        // Only null parameters are filled, so a value set by the module itself survives until the
        // check on relLog below.
        for (const QString &p : q->paramNames())
            if (q->param(p).isNull())
                q->setParam(p, QStringLiteral("0042"));
        // Queries tied to the worker's connection are moved to the main one, so that every
        // statement opens there.
        if (&q->connection() == &dm->SociosT)
            q->setConnection(dm->Socios);
        EXPECT_NO_THROW(q->open()) << q->name().toStdString();
        ++opened;
    }
    // A lower bound on the count, since a catalogue without statements would pass the loop with
    // nothing tested.
    EXPECT_GE(opened, 7);
    // The catalogue keeps its names and data sources.
    EXPECT_NE(dm->query(QStringLiteral("qryconsulta")), nullptr);
    EXPECT_NE(dm->dataSource(QStringLiteral("dtsUsuarios")), nullptr);
    EXPECT_NE(dm->memTable(QStringLiteral("mtProdutosE")), nullptr);
    // Had modulo been null, the loop would have put 0042 in it; "%" therefore proves a value
    // preset by the module.
    EXPECT_EQ(dm->query(QStringLiteral("relLog"))->param(QStringLiteral("modulo")).debugText(), QStringLiteral("%"));
}

TEST_F(DmTest, TwoViewsOnOneDataSourceShowTheirOwnColumnsOfTheSameRows)
{
    QObject dono;
    db::DataSetModel *grade = dm->view(QStringLiteral("dtsUsuarios"), &dono);
    db::DataSetModel *lista = dm->view(QStringLiteral("dtsUsuarios"), &dono);
    ASSERT_TRUE(grade && lista);
    EXPECT_NE(grade, lista);
    EXPECT_EQ(dm->view(QStringLiteral("dtsNenhum"), &dono), nullptr);
    // The views differ in both column count and heading for the same field, so settings leaking
    // from one view to the other would show.
    grade->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), {}}, {QStringLiteral("master"), QStringLiteral("Master"), {}}});
    lista->setColumns({{QStringLiteral("nome"), QStringLiteral("Usuário"), {}}});
    sharedServer().exec(QStringLiteral("DELETE FROM SOCIOS2.Usa WHERE codStr = '0042';"
                                       "INSERT INTO SOCIOS2.Usa (codStr, nome, master) VALUES ('0042', 'ANA', 1), ('0042', 'BIA', 0);"));
    db::Query *usuarios = dm->query(QStringLiteral("qryUsuarios"));
    usuarios->setParam(QStringLiteral("codStr"), QStringLiteral("0042"));
    usuarios->open();
    EXPECT_EQ(grade->columnCount(), 2);
    EXPECT_EQ(lista->columnCount(), 1);
    EXPECT_EQ(grade->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(lista->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Usuário"));
    // Column 0 is nome in both views, so the same index must give BIA, the second row, in each.
    for (db::DataSetModel *m : {grade, lista}) {
        ASSERT_EQ(m->rowCount(), 2);
        EXPECT_EQ(m->data(m->index(1, 0)).toString(), QStringLiteral("BIA"));
    }
    // The shared data source keeps every field.
    EXPECT_GT(dm->dataSource(QStringLiteral("dtsUsuarios"))->columnCount(), 2);
}

TEST_F(DmTest, GravaLogCutsTheDataTextAndLeavesTheLogViewUnread)
{
    // Opened before the write, so a count that is still 0 after gravaLog() shows the view was not
    // read again.
    dm->relLog->setParam(QStringLiteral("codstr"), QStringLiteral("0042"));
    dm->relLog->open();
    EXPECT_EQ(dm->relLog->recordCount(), 0);
    // 95 letters and 8 more characters make 103; the cut at 100 keeps "çãéº€" and drops "xyz". In
    // UTF-8 those five characters take 11 bytes, so a cut counted in bytes would fall short of the
    // expected text.
    const QString longo = QString(95, QLatin1Char('a')) + QString::fromUtf8("çãéº€xyz");
    dm->gravaLog(QStringLiteral("0042"), 7, QStringLiteral("Alterou"), QString::fromUtf8("Configurações"), longo);
    // No second round trip for the view: it is read again when it is shown.
    EXPECT_EQ(dm->relLog->recordCount(), 0);
    const auto r = sharedServer().admin().select(
        QStringLiteral("SELECT codstr, `user`, acao, modulo, dados FROM SOCIOS2.Log"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][1].toInt(), 7);
    EXPECT_EQ(r.rows[0][3].toString(), QString::fromUtf8("Configurações"));
    EXPECT_EQ(r.rows[0][4].toString(), longo.left(100));
}

TEST_F(DmTest, ReceiptCountersNeverHandOutANumberTwice)
{
    for (const char *fn : {"incRecS", "incRecE"}) {
        // The function returns the counter as it stood before the increment: from 500, a thousand
        // calls must give 500 to 1499.
        const int start = sharedServer().admin().scalar(
            QStringLiteral("SELECT %1 FROM SOCIOS2.Config WHERE codstr='0043'")
                .arg(QLatin1String(fn) == QLatin1String("incRecS") ? QStringLiteral("reciboS") : QStringLiteral("reciboE"))).toInt();
        // Sized before the threads start, and each thread appends only to its own element, so no
        // lock is needed.
        std::vector<std::vector<int>> got(8);
        std::vector<std::thread> workers;
        for (int w = 0; w < 8; ++w)
            workers.emplace_back([&, w] {
                // One connection per thread, so that the calls compete inside the server instead
                // of queueing on a shared connection.
                db::Connection c;
                c.setParams(sharedServer().appParams());
                c.connect();
                for (int i = 0; i < 125; ++i)
                    got[std::size_t(w)].push_back(
                        c.scalar(QStringLiteral("SELECT %1(:c) AS recibo").arg(QLatin1String(fn)),
                                 {{QStringLiteral("c"), QStringLiteral("0043")}}).toInt());
            });
        for (auto &t : workers)
            t.join();
        // The set drops repeats: 8 threads of 125 calls give 1000 members only if no number came
        // twice. The loop after it also rules out gaps.
        QSet<int> all;
        for (const auto &v : got)
            for (int n : v)
                all.insert(n);
        EXPECT_EQ(all.size(), 1000) << fn;
        for (int n = start; n < start + 1000; ++n)
            EXPECT_TRUE(all.contains(n)) << fn << " missing " << n;
    }
    // The other union's counters did not move.
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT reciboS FROM SOCIOS2.Config WHERE codstr='0042'")).toInt(), 1);
}

TEST_F(DmTest, LostConnectionQuestionNoEndsTheProgramAndFailsTheStatement)
{
    ScriptedPrompt p;
    PromptGuard guard(p);
    int terminated = 0;
    // Counts the call in place of ending the program, which would take the test process with it.
    dm->setTerminateAction([&] { ++terminated; });
    // Queued before the connection breaks, because the question comes up inside the next
    // statement.
    p.answerNext(Answer::No);
    sharedServer().kill();
    EXPECT_THROW(dm->Socios.scalar(QStringLiteral("SELECT 1")), db::Error);
    EXPECT_EQ(terminated, 1);
    ASSERT_EQ(p.questions.size(), 1);
    EXPECT_EQ(p.questions[0], QString::fromUtf8(
        "Conexão com o banco de dados perdida, verifique sua rede/internet. Tentar reconectar?"));
}

TEST_F(DmTest, WorkerQuestionIsAskedOnTheMainThreadAndWorkerUsesTheSameServer)
{
    ScriptedPrompt p;
    PromptGuard guard(p);
    // The login's server-settings mode points Socios elsewhere; the worker
    // follows it when it starts.
    dm->repoint(QStringLiteral("127.0.0.1"), QString::number(sharedServer().port()), QStringLiteral("SOCIOS2"));
    // Shows that repoint() left the worker's settings alone; otherwise the equalities below would
    // prove nothing about prepareWorkerConnection().
    EXPECT_NE(dm->SociosT.params().port, dm->Socios.params().port);
    dm->prepareWorkerConnection();
    const db::ConnectionParams &w = dm->SociosT.params();
    const db::ConnectionParams &m = dm->Socios.params();
    EXPECT_EQ(w.host, m.host);
    EXPECT_EQ(w.port, m.port);
    EXPECT_EQ(w.database, m.database);
    EXPECT_EQ(w.user, m.user);
    EXPECT_EQ(w.password, m.password);
    EXPECT_EQ(w.unixSocket, m.unixSocket);
    EXPECT_EQ(w.tls, m.tls);
    // Connected before the kill, so the worker's statement meets a lost connection and not one
    // that was never opened.
    dm->SociosT.connect();
    sharedServer().kill();
    p.answerNext(Answer::Yes);
    std::atomic<bool> done{false};
    int value = 0;
    QThread *asker = nullptr;
    std::thread worker([&] {
        value = dm->SociosT.scalar(QStringLiteral("SELECT 41 + 1")).toInt();
        done = true;
    });
    // The main thread keeps serving events while the worker waits.
    while (!done) {
        // The question is put on this thread, so its events must be served here; joining the
        // worker at once would leave both threads waiting for each other.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!p.questions.isEmpty() && !asker)
            asker = QThread::currentThread();
    }
    worker.join();
    EXPECT_EQ(value, 42);
    EXPECT_EQ(p.questions.size(), 1);
    EXPECT_EQ(asker, coreApp().thread());
}
