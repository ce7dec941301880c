/*
 * Connects to an office through a module loaded at run time. A connection attempt first gets the
 * module's entry function, then calls it with the bootstrap file and the pipe name. Reaching an
 * office adds the steps around that: check the program and display, load the module, start the
 * process, and repeat the attempt until it succeeds or time runs out. Failures come back as null,
 * with a text if the caller gave a place for it.
 */
#include "office/office_link.h"

#include "office/office_process.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QThread>
#include <mutex>

namespace qrv::office {
namespace {

// The module stays loaded for the rest of the program: the office's
// runtime cannot be unloaded safely.
ConnectFn loadModule(const QString &path, QString *why)
{
    static std::mutex mutex;
    static QString loadedPath;
    static ConnectFn fn = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    // The cached function serves only the path it came from; another path is loaded anew and takes
    // its place.
    if (fn && loadedPath == path)
        return fn;
    auto *lib = new QLibrary(path);
    // Resolving all symbols at load makes a missing one show up here as an error text instead of
    // in a later call.
    lib->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    auto f = reinterpret_cast<ConnectFn>(lib->resolve(kConnectSymbol));
    if (!f) {
        if (why)
            *why = lib->errorString();
        delete lib;
        return nullptr;
    }
    // Stored only after success, so a failed load is tried again at the next call.
    fn = f;
    loadedPath = path;
    return fn;
}

QString fundamentalrc(const OfficeSettings &s)
{
    const QString program = findOfficeProgram(s.program);
    return program.isEmpty() ? QString() : officeProgramDir(program) + QStringLiteral("/fundamentalrc");
}

} // namespace

std::shared_ptr<Office> connectOffice(const OfficeSettings &settings, QString *why)
{
    const ConnectFn connect = loadModule(settings.modulePath(), why);
    if (!connect)
        return nullptr;
    std::string error;
    // The temporary byte arrays live until the end of this full expression, so both pointers stay
    // valid during the call.
    Office *o = connect(fundamentalrc(settings).toUtf8().constData(), settings.pipeName().toUtf8().constData(), &error);
    if (!o && why)
        *why = QString::fromStdString(error);
    return std::shared_ptr<Office>(o);
}

std::shared_ptr<Office> reachOffice(const OfficeSettings &settings, QString *why)
{
    // Without a program there is nothing to wait for: one attempt decides.
    if (settings.program.isEmpty())
        return connectOffice(settings, why);
    const QString program = findOfficeProgram(settings.program);
    if (program.isEmpty()) {
        if (why)
            *why = QStringLiteral("office program %1 not found").arg(settings.program);
        return nullptr;
    }
    if (const QString no = cannotShowWindows(program); !no.isEmpty()) {
        if (why)
            *why = no;
        return nullptr;
    }
    // Fails early when the module cannot load, before anything is started.
    if (!loadModule(settings.modulePath(), why))
        return nullptr;
    const pid_t pid = startDetached(program, {QStringLiteral("--nologo"), QStringLiteral("--norestore"),
                                              QStringLiteral("--nodefault"), acceptArgument(settings.pipeName())});
    if (pid == 0) {
        if (why)
            *why = QStringLiteral("%1 could not be started").arg(program);
        return nullptr;
    }
    QElapsedTimer t;
    t.start();
    QString last;
    // The first attempt is made even with a timeout of 0. Time is checked between attempts, and
    // the process is not watched, because a start taken over by a running office may end while
    // that office opens the pipe.
    do {
        if (auto o = connectOffice(settings, &last))
            return o;
        QThread::msleep(200);
    } while (t.elapsed() < settings.connectTimeoutMs);
    // Only the process started above is ended.
    endProcess(pid);
    if (why)
        *why = QStringLiteral("no answer from %1: %2").arg(program, last);
    return nullptr;
}

} // namespace qrv::office
