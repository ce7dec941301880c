/*
 * Runs a separate office with its own temporary profile and pipe. Construction prepares the
 * profile with a first short run, starts the listening office, and tries to connect until it
 * answers, ends or time is up. Stopping asks the office to terminate, waits briefly, then ends the
 * process by its id. Process ids are also kept in a shared set, so that an exit handler can end
 * offices whose objects were never destroyed.
 */
#include "office/private_office.h"

#include "office/office_process.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <cstdlib>
#include <mutex>
#include <set>

namespace qrv::office {
namespace {

// Offices still running when the process exits are ended then.
std::mutex g_mutex;
std::set<pid_t> g_running;

void endAllAtExit()
{
    std::set<pid_t> left;
    {
        // The set is emptied under the lock, but the ending is done outside it, because each one
        // can wait for seconds.
        std::lock_guard<std::mutex> lock(g_mutex);
        left.swap(g_running);
    }
    for (pid_t p : left)
        endProcess(p);
}

} // namespace

PrivateOffice::PrivateOffice(bool withWindows)
{
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(endAllAtExit); });

    settings_.program.clear(); // only connect
    // Process id and object address together keep the pipe names of live objects apart, within one
    // process and between several.
    settings_.pipe = QStringLiteral("qrv_office_%1_%2").arg(::getpid()).arg(reinterpret_cast<quintptr>(this), 0, 16);
    const QString program = findOfficeProgram(QStringLiteral("soffice"));
    if (program.isEmpty()) {
        error_ = QStringLiteral("LibreOffice (soffice) not found");
        return;
    }
    const QStringList common{QStringLiteral("--nologo"), QStringLiteral("--norestore"), QStringLiteral("--nodefault"),
                             QStringLiteral("--nolockcheck"),
                             QStringLiteral("-env:UserInstallation=")
                                 + QUrl::fromLocalFile(dir_.path() + QStringLiteral("/profile")).toString()};
    // Started before the preparation, so both startMs_ and the 90 second limit below include it.
    QElapsedTimer t;
    t.start();
    // A new profile makes the office restart itself once it is set up; it
    // is set up first, so the office that listens stays.
    {
        QProcess prepare;
        prepare.start(program, common + QStringList{QStringLiteral("--headless"), QStringLiteral("--invisible"),
                                                    QStringLiteral("--terminate_after_init")});
        // A preparation that hangs is killed and collected; the listening office is started in
        // either case.
        if (!prepare.waitForFinished(90000)) {
            prepare.kill();
            prepare.waitForFinished();
        }
    }
    QStringList args = common;
    args << acceptArgument(settings_.pipe);
    if (!withWindows)
        args << QStringLiteral("--headless") << QStringLiteral("--invisible");
    pid_ = startDetached(program, args);
    if (pid_ == 0) {
        error_ = QStringLiteral("%1 could not be started").arg(program);
        return;
    }
    {
        // Entered before the wait for the connection, so an exit during that wait still ends the
        // office.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_running.insert(pid_);
    }
    do {
        office_ = connectOffice(settings_, &error_);
        if (office_)
            break;
        // An office that has already ended stops the loop early instead of using up the time.
        QThread::msleep(200);
    } while (t.elapsed() < 90000 && processAlive(pid_));
    startMs_ = t.elapsed();
    if (!office_)
        stop();
}

void PrivateOffice::stop()
{
    if (office_) {
        office_->terminate();
        office_.reset();
    }
    // terminate ends it within moments; what is left goes by its id.
    for (int i = 0; i < 40 && processAlive(pid_); ++i)
        QThread::msleep(50);
    endProcess(pid_);
    std::lock_guard<std::mutex> lock(g_mutex);
    // Taken out so that the exit handler does not signal an id that is no longer this office's.
    g_running.erase(pid_);
}

PrivateOffice::~PrivateOffice()
{
    stop();
}

} // namespace qrv::office
