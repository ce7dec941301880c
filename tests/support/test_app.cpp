#include "tests/support/test_app.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

namespace qrv::test {
namespace {

int g_argc = 1;
char g_name[] = "quorvane_tests";
char *g_argv[] = {g_name, nullptr};

} // namespace

// The application objects are never destroyed: input devices registered by
// simulated clicks and wheel turns are torn down with the process, after it.
QApplication &guiApp()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return *app;
    if (QCoreApplication::instance()) {
        std::fputs("a test program asked for widgets after creating a core application\n", stderr);
        std::abort();
    }
    return *new QApplication(g_argc, g_argv);
}

QCoreApplication &coreApp()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        return *app;
    return *new QCoreApplication(g_argc, g_argv);
}

bool espera(const std::function<bool()> &cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

} // namespace qrv::test
