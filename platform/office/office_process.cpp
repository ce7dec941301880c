/*
 * Finds the office program, judges whether it can show windows, and starts and ends processes by
 * their id. Ending asks first with SIGTERM, polls until the process and its group are gone, and
 * turns to SIGKILL when they are not. The group is left out when it is this program's own, so that
 * ending a child never hits the caller.
 */
#include "office/office_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace qrv::office {

QString findOfficeProgram(const QString &setting)
{
    if (setting.isEmpty())
        return {};
    // A slash marks a path, which is taken or refused as it stands, with no search elsewhere.
    if (setting.contains(QLatin1Char('/'))) {
        const QFileInfo fi(setting);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    QString found = QStandardPaths::findExecutable(setting);
    if (!found.isEmpty())
        return found;
    QStringList dirs{QStringLiteral("/usr/lib/libreoffice/program")};
    for (const QFileInfo &d : QDir(QStringLiteral("/opt")).entryInfoList({QStringLiteral("libreoffice*")}, QDir::Dirs))
        dirs << d.absoluteFilePath() + QStringLiteral("/program");
    return QStandardPaths::findExecutable(setting, dirs);
}

QString officeProgramDir(const QString &program)
{
    // Links are resolved first: /usr/bin/soffice linking to /usr/lib/libreoffice/program/soffice
    // gives /usr/lib/libreoffice/program.
    return QFileInfo(QFileInfo(program).canonicalFilePath()).absolutePath();
}

QString cannotShowWindows(const QString &program)
{
    // Either variable is enough; both must be unset or empty to refuse.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("no display to show the office on");
    const QDir dir(officeProgramDir(program));
    if (!dir.exists(QStringLiteral("soffice.bin"))
        || dir.entryList({QStringLiteral("libvclplug_*")}, QDir::Files).isEmpty())
        return QStringLiteral("the office at %1 has no window system").arg(dir.path());
    return {};
}

pid_t startDetached(const QString &program, const QStringList &args)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(program, args, QString(), &pid))
        return 0;
    return static_cast<pid_t>(pid);
}

bool processAlive(pid_t pid)
{
    // Signal 0 only tests for existence. EPERM means the process exists but belongs to someone
    // else. Ids of 0 and below are refused because kill would take them as groups.
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM))
        return false;
    // An ended process not yet collected by its parent is gone too.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter follows the name in parentheses, and the name may itself contain a
    // parenthesis, hence the last one. In "812 (soffice.bin) Z 1" it is at index 16 and the state
    // at 18.
    const int close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

namespace {

// The group of the started process, when it is not this program's own.
pid_t ownGroup(pid_t pid)
{
    const pid_t g = ::getpgid(pid);
    return g > 0 && g != ::getpgrp() ? g : 0;
}

bool signalAll(pid_t pid, pid_t group, int sig)
{
    bool any = false;
    // A negative id addresses the whole group.
    if (group > 0 && ::kill(-group, sig) == 0)
        any = true;
    if (::kill(pid, sig) == 0)
        any = true;
    return any;
}

bool waitGone(pid_t pid, pid_t group, int ms)
{
    // With 3000 ms this makes 60 checks, 50 ms apart.
    for (int waited = 0; waited < ms; waited += 50) {
        const bool groupGone = group <= 0 || ::kill(-group, 0) != 0;
        if (!processAlive(pid) && groupGone)
            return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace

void endProcess(pid_t pid)
{
    if (pid <= 0)
        return;
    // Read before any signal, since the group can no longer be looked up once the process is gone.
    const pid_t group = ownGroup(pid);
    // No signal delivered means there is nothing to wait for.
    if (!signalAll(pid, group, SIGTERM))
        return;
    if (!waitGone(pid, group, 3000)) {
        signalAll(pid, group, SIGKILL);
        waitGone(pid, group, 3000);
    }
}

QString acceptArgument(const QString &pipe)
{
    // Pipe "p1" gives "--accept=pipe,name=p1;urp;StarOffice.ComponentContext".
    return QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe);
}

} // namespace qrv::office
