#include "test_app.h"

#include <QElapsedTimer>

namespace qrv::test {

QApplication &guiApp()
{
    static int argc = 1;
    static char name[] = "quorvane_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: input devices registered by simulated clicks and
    // wheel turns are torn down with the process, after it.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

QCoreApplication &coreApp() { return guiApp(); }

bool espera(const std::function<bool()> &cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

} // namespace qrv::test
