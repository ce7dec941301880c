/*
 * Times calls and prepares what they run against. One helper opens both the administrator's and
 * the workstations' connections, which differ only in their parameters. The tab walk leaves the
 * timing to its two callbacks, and the build prints each statement's time as it ends.
 */
#include "tests/support/bench_support.h"

#include "tests/support/test_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <cstdio>

namespace qrv::test {

namespace {

std::unique_ptr<db::Connection> conecta(const db::ConnectionParams &p)
{
    auto c = std::make_unique<db::Connection>();
    c->setParams(p);
    c->connect();
    return c;
}

} // namespace

double segundos(const std::function<void()> &f)
{
    // A steady clock, so a change of the system time cannot distort a measure.
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double milissegundos(const std::function<void()> &f) { return segundos(f) * 1000.0; }

ServidorDeBench::ServidorDeBench()
{
    db::ConnectionParams p = servidor_.adminParams();
    p.readTimeoutSeconds = 900;
    admin_ = conecta(p);
    admin_->execScript(QStringLiteral("SET GLOBAL innodb_buffer_pool_size = 1024 * 1024 * 1024"));
}

std::unique_ptr<db::Connection> ServidorDeBench::estacao() { return conecta(servidor_.appParams()); }

ProgramaDeBench::ProgramaDeBench()
{
    guiApp();
    // dir is a member, so its folder already exists when this body runs.
    qputenv("QRV_REGISTRY_FILE", dir.filePath(QStringLiteral("reg.ini")).toLocal8Bit());
}

void assenta(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending; the pause keeps the loop from
        // spinning.
        QThread::msleep(1);
    }
}

void percorreAbas(QTabWidget &abas, const std::function<void(const QString &passo)> &antes,
                  const std::function<void()> &depois)
{
    const int primeira = abas.currentIndex();
    for (int k = 1; k <= abas.count(); ++k) {
        // With 4 tabs and tab 2 showing, k = 1 to 4 gives 3, 0, 1, 2.
        const int i = (primeira + k) % abas.count();
        if (!abas.isTabEnabled(i) || !abas.isTabVisible(i))
            continue;
        antes(QStringLiteral("tab '%1'").arg(abas.tabText(i).remove(QLatin1Char('&'))));
        abas.setCurrentIndex(i);
        QCoreApplication::processEvents();
        depois();
    }
}

double constroi(db::Connection &c, const QStringList &passos)
{
    return segundos([&] {
        for (const QString &p : passos) {
            const double t = segundos([&] { c.execScript(p); });
            // Sections 0 to 2 are the statement's first three words.
            std::printf("  %5.1f s  %s\n", t, qPrintable(p.section(QLatin1Char(' '), 0, 2)));
            std::fflush(stdout);
        }
    });
}

} // namespace qrv::test
