// The entry counter, the showing once per real showing, the exit, and the
// start-up task's thread.
#include "tests/support/shell_fixture.h"

#include <QShowEvent>
#include <QThread>
#include <atomic>
#include <chrono>
#include <variant>

namespace qrv::app::teste {

namespace {

// These tests follow one window from its first showing to its exit and read the results back from
// the database: the row in CONTROLE, the log rows and a text snapshot of the union's tables. A
// snapshot before and after an action proves that it wrote nothing. The last two give the start-up
// task a job of their own, which has to be set between creating the window and showing it, because
// the showing starts the task. Closing the window then has to end the job within a time limit.
int vezes() { return valor(QStringLiteral("SELECT vezes FROM SOCIOS2.CONTROLE WHERE codstr = :c")).toInt(); }

} // namespace

TEST_F(Shell, FirstShowingCreatesTheCounterAndTheNextLoginAddsOne)
{
    ASSERT_FALSE(valor(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.CONTROLE WHERE codstr = :c")).toInt());
    TfPrincipal &jan = mostra();
    EXPECT_EQ(vezes(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT versao FROM SOCIOS2.CONTROLE WHERE codstr = :c")).toInt(), 4042);
    EXPECT_TRUE(valor(QStringLiteral("SELECT entrada FROM SOCIOS2.CONTROLE WHERE codstr = :c")).isValid());
    EXPECT_FALSE(valor(QStringLiteral("SELECT saida FROM SOCIOS2.CONTROLE WHERE codstr = :c")).isValid());
    EXPECT_EQ(jan.codSTR, kUniao);
    EXPECT_EQ(jan.windowTitle(), QStringLiteral("Quorvane - Tarvenna V.4.0.4.2 - (Usuário: MARIA)"));
    EXPECT_EQ(jan.inicio, 1);
    // The cash balance carried forward to today, the system log on the members' module.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.vCaixa WHERE codstr = :c AND data = CURDATE()"))
                  .toInt(),
              1);
    const db::Value modulo = dm->relLog->param(QStringLiteral("modulo"));
    ASSERT_TRUE(std::holds_alternative<QString>(modulo.storage()));
    EXPECT_EQ(std::get<QString>(modulo.storage()), QStringLiteral("Sócios"));
    EXPECT_FALSE(dm->relLog->isActive()); // read when its sheet is shown

    jan.close();
    EXPECT_TRUE(valor(QStringLiteral("SELECT saida FROM SOCIOS2.CONTROLE WHERE codstr = :c")).isValid());
    EXPECT_EQ(logs(QStringLiteral("Saiu do sistema")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(acao, '/', modulo, '/', `user`) FROM SOCIOS2.Log "
                                   "WHERE codstr = :c AND dados = 'Saiu do sistema'"))
                  .toString(),
              QStringLiteral("Logout/Login/Logout/%1").arg(dm->sessao().usa));

    // The next login: a new window, shown once.
    w.reset();
    mostra();
    EXPECT_EQ(vezes(), 2);
}

TEST_F(Shell, RestoringFromMinimisedRunsNoShowingSteps)
{
    TfPrincipal &jan = mostra();
    ASSERT_EQ(vezes(), 1);
    // Taken after the first showing, so what that showing wrote is already part of the text being
    // compared.
    const QString antes = retrato();
    jan.showMinimized();
    QCoreApplication::processEvents();
    jan.showNormal();
    QCoreApplication::processEvents();
    // A show event while the window is already showing (as the window
    // system sends on a restore) is no new showing either.
    QShowEvent evento;
    QCoreApplication::sendEvent(&jan, &evento);
    QCoreApplication::processEvents();
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(vezes(), 1);
}

TEST_F(Shell, TheExitTabClosesTheWindowAndRecordsTheExit)
{
    TfPrincipal &jan = mostra();
    ASSERT_TRUE(jan.isVisible());
    vaiPara(jan, "TabSheet7");
    EXPECT_FALSE(jan.isVisible());
    EXPECT_TRUE(valor(QStringLiteral("SELECT saida FROM SOCIOS2.CONTROLE WHERE codstr = :c")).isValid());
    EXPECT_EQ(logs(QStringLiteral("Saiu do sistema")), 1);
    // Closing again writes nothing more.
    jan.close();
    EXPECT_EQ(logs(QStringLiteral("Saiu do sistema")), 1);
}

TEST_F(Shell, ClosingWithTheConnectionClosedWritesNothing)
{
    TfPrincipal &jan = mostra();
    dm->Socios.disconnect();
    const QString antes = retrato();
    // Called directly, with no click or tab change. The window still has to close, without an
    // error message about the missing connection.
    jan.Terminar();
    EXPECT_FALSE(jan.isVisible());
    EXPECT_EQ(retrato(), antes);
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
}

TEST_F(Shell, TheStartUpTaskRunsOnItsOwnConnectionAndStopsWhenTheWindowCloses)
{
    // The worker's job writes these and the main thread reads them, hence the atomics. The job
    // captures them by reference, so it has to end before the test returns; closing the window
    // sees to that.
    std::atomic<int> vistos{0};
    std::atomic<bool> parou{false};
    std::atomic<bool> outraThread{false};
    QThread *principal = QThread::currentThread();
    TfPrincipal &jan = janela();
    jan.tarefaInicial().setJob([&](db::Connection &sociosT, const std::atomic<bool> &parar) {
        outraThread = QThread::currentThread() != principal;
        EXPECT_EQ(sociosT.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        // One member after the other, until asked to stop.
        while (!parar.load()) {
            ++vistos;
            QThread::msleep(2);
        }
        parou = true;
    });
    mostra();
    // The worker needs a moment to start, so this waits in steps of 5 ms, at most 500 × 5 ms = 2.5
    // s, and leaves the loop at the first pass counted.
    for (int i = 0; i < 500 && vistos.load() == 0; ++i)
        QThread::msleep(5);
    ASSERT_GT(vistos.load(), 0);
    EXPECT_TRUE(jan.tarefaInicial().emExecucao());
    const auto inicio = std::chrono::steady_clock::now();
    jan.close();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
    // Set after the job's loop, so true here means that the job saw the stop request and left the
    // loop before close() returned.
    EXPECT_TRUE(parou.load());
    EXPECT_TRUE(outraThread.load());
    EXPECT_FALSE(jan.tarefaInicial().emExecucao());
    EXPECT_FALSE(dm->SociosT.isConnected());
}

TEST_F(Shell, AStopRequestEndsAPendingLostConnectionQuestionOfTheWorker)
{
    // The worker asks on the main thread and waits; closing the window
    // (which blocks the main thread in the join) must not hang.
    TfPrincipal &jan = janela();
    std::atomic<bool> perguntou{false};
    jan.tarefaInicial().setJob([&](db::Connection &sociosT, const std::atomic<bool> &) {
        // Set just before the question, so the wait below ends when the worker is about to ask.
        // The main thread only sleeps there and runs no events, so nothing answers the question
        // before the window closes.
        perguntou = true;
        dm->SociosRecover(sociosT, db::Error(db::ErrorKind::ConnectionLost, 0, QStringLiteral("perdida")));
    });
    mostra();
    for (int i = 0; i < 500 && !perguntou.load(); ++i)
        QThread::msleep(5);
    ASSERT_TRUE(perguntou.load());
    const auto inicio = std::chrono::steady_clock::now();
    jan.close();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(3));
    EXPECT_FALSE(jan.tarefaInicial().emExecucao());
}

} // namespace qrv::app::teste
