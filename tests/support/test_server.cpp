/*
 * Runs a throwaway MariaDB server for the tests: a template data directory is copied into a
 * temporary one, scripts/mariadb.sh starts a server on it, and the workstation account is created.
 * Tests reach it as the administrator over the Unix socket or as that account over TCP. kill(),
 * pause() and resume() find the process through its pid file, so they need a started server.
 * sharedServer() creates one instance on first use, and a GoogleTest environment destroys it after
 * the last test.
 */
#include "tests/support/test_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace qrv::test {
namespace {

unsigned freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname() then tells which port it took.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(a.sin_port);
}

// Letters and digits only, so the result can stand between SQL quotes unescaped, as
// createAccount() does. Look-alikes such as l, I, O, 0 and 1 are left out.
QString randomText(int n)
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString s;
    // sizeof counts the closing NUL and bounded() excludes its limit, so the minus one keeps the
    // NUL from being drawn.
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]);
    return s;
}

// Blocks for up to five minutes. A timeout, a crash or a non-zero exit throws with the command and
// its output; the channels are merged so that error messages are included.
void run(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("command failed: bash " + args.join(QLatin1Char(' ')) + "\n"
                                  + QString::fromLocal8Bit(p.readAll())).toStdString());
}

QString script() { return TestServer::sourceDir() + QStringLiteral("/scripts/mariadb.sh"); }

} // namespace

QString TestServer::sourceDir()
{
    const QByteArray env = qgetenv("QRV_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(QRV_DEFAULT_SOURCE_DIR) : QString::fromLocal8Bit(env);
}

QString TestServer::binaryDir()
{
    const QByteArray env = qgetenv("QRV_BINARY_DIR");
    return env.isEmpty() ? QStringLiteral(QRV_DEFAULT_BINARY_DIR) : QString::fromLocal8Bit(env);
}

TestServer::TestServer(Tls tls) : tls_(tls == Tls::On)
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary directory");
    if (tls_)
        run({script(), QStringLiteral("cert"), dir_.filePath(QStringLiteral("tls"))});
    const QString tmpl = binaryDir() + QStringLiteral("/db-template");
    run({script(), QStringLiteral("template"), tmpl});
    // With bash -c the words after the command become $0 and $1, here the template and the
    // temporary directory. Quoting them there keeps paths with spaces whole.
    run({QStringLiteral("-c"), QStringLiteral("cp -a \"$0/data\" \"$1/data\""), tmpl, dir_.path()});
    appPassword_ = randomText(20);
    passwordKey_ = randomText(16);
    accessCode_ = randomText(8);
    // The free port is released before the server binds it; another test
    // program may take it first, so try again with another one.
    for (int attempt = 0;; ++attempt) {
        port_ = freePort();
        try {
            start();
            break;
        } catch (const std::runtime_error &) {
            // Attempts count from 0, so the fifth failure is the one passed on to the caller.
            if (attempt == 4)
                throw;
        }
    }
    createAccount();
}

TestServer::~TestServer()
{
    admin_.reset();
    // An exception leaving a destructor would end the test program, so a failed stop is ignored.
    try {
        stop();
    } catch (...) {
    }
}

void TestServer::start()
{
    // Set in this process's environment so that the script inherits it.
    qputenv("QRV_OWNER_PID", QByteArray::number(qint64(::getpid())));
    QStringList args{script(), QStringLiteral("start"), dir_.filePath(QStringLiteral("data")),
                     dir_.filePath(QStringLiteral("run")), QString::number(port_)};
    if (tls_)
        args << dir_.filePath(QStringLiteral("tls"));
    run(args);
    // Reached only when the script succeeded; after a failed start, stop() has nothing to do.
    running_ = true;
}

void TestServer::stop()
{
    if (!running_)
        return;
    // Throwaway data: no orderly shutdown to wait for.
    run({script(), QStringLiteral("kill"), dir_.filePath(QStringLiteral("run"))});
    running_ = false;
}

QString TestServer::caFile() const
{
    return tls_ ? dir_.filePath(QStringLiteral("tls/ca.pem")) : QString();
}

// Simulates a server crash and restart. The data directory and port stay the same, so parameters
// handed out earlier remain valid, while open connections are lost.
void TestServer::kill()
{
    QFile pidFile(dir_.filePath(QStringLiteral("run/mysqld.pid")));
    if (!pidFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("no pid file");
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
    ::kill(pid, SIGKILL);
    // Signal 0 only asks whether the process still exists. The wait lasts at most about 5 seconds
    // (100 times 50 ms), so that the new server does not meet the old one on the same data and
    // port.
    for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
        QThread::msleep(50);
    QFile::remove(pidFile.fileName());
    running_ = false;
    // The old session died with the server; admin() reconnects on its next call and references to
    // the connection stay valid.
    if (admin_)
        admin_->disconnect();
    start();
}

qint64 TestServer::serverPid() const
{
    QFile pidFile(dir_.filePath(QStringLiteral("run/mysqld.pid")));
    if (!pidFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("no pid file");
    return pidFile.readAll().trimmed().toLongLong();
}

namespace {

// Whether every thread of the process is stopped (all) or none is (!all),
// read from each thread's state letter in /proc.
bool threadsStopped(qint64 pid, bool all)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // No threads means no such process; that counts as neither state, so signalAndWait() ends in
    // its exception.
    if (ids.isEmpty())
        return false;
    for (const QString &id : ids) {
        QFile stat(tasks.filePath(id + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // the thread has ended
        const QByteArray text = stat.readAll();
        // The command name stands in parentheses and may itself contain spaces or a closing one,
        // so the search runs from the end. In "123 (mysqld) S 1" the parenthesis is at 11 and the
        // state letter at 13.
        const qsizetype close = text.lastIndexOf(')');
        const char state = close >= 0 && close + 2 < text.size() ? text.at(close + 2) : '?';
        const bool stopped = state == 'T' || state == 't';
        if (stopped != all)
            return false;
    }
    return true;
}

// A signal is delivered asynchronously: on a loaded machine the server may
// still answer a query after kill() returned. Wait until it has taken hold.
void signalAndWait(qint64 pid, int sig, bool stop)
{
    ::kill(pid_t(pid), sig);
    // At least 2 seconds in all (1000 times 2 ms) before giving up.
    for (int i = 0; i < 1000; ++i) {
        if (threadsStopped(pid, stop))
            return;
        QThread::msleep(2);
    }
    throw std::runtime_error("the server process did not change state");
}

} // namespace

// A stopped server keeps its connections open but answers nothing, so a query sent now, through
// admin() too, waits until resume().
void TestServer::pause() { signalAndWait(serverPid(), SIGSTOP, true); }

void TestServer::resume() { signalAndWait(serverPid(), SIGCONT, false); }

db::ConnectionParams TestServer::adminParams() const
{
    db::ConnectionParams p;
    p.unixSocket = dir_.filePath(QStringLiteral("run/mysqld.sock"));
    p.user = QString::fromLocal8Bit(qgetenv("USER"));
    // The login carries no password and names the system user running the tests. An effective root
    // is always "root", whatever USER says.
    if (p.user.isEmpty() || ::geteuid() == 0)
        p.user = ::geteuid() == 0 ? QStringLiteral("root") : p.user;
    p.database = QStringLiteral("SOCIOS2");
    return p;
}

db::ConnectionParams TestServer::appParams() const
{
    db::ConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = port_;
    p.user = QStringLiteral("socios");
    p.password = appPassword_;
    p.database = QStringLiteral("SOCIOS2");
    return p;
}

MachineSettings TestServer::machineSettings() const
{
    MachineSettings m;
    m.defaultServer = QStringLiteral("127.0.0.1");
    m.dbUser = QStringLiteral("socios");
    m.dbPassword = appPassword_;
    m.passwordKey = passwordKey_;
    m.accessCode = accessCode_;
    // Drawn anew on each call, unlike the password, key and access code, so two results differ
    // here; keep one copy when the value must match.
    m.cardCheckKey = randomText(24);
    // Names under .invalid are reserved and never resolve, so a test that forgets to set a host
    // cannot reach a real service.
    m.siteHost = QStringLiteral("site.invalid");
    m.portalHost = QStringLiteral("portal.invalid");
    m.cardCheckHost = QStringLiteral("cartao.invalid");
    m.webSystemHost = QStringLiteral("web.invalid");
    return m;
}

db::Connection &TestServer::admin()
{
    if (!admin_) {
        admin_ = std::make_unique<db::Connection>(QStringLiteral("admin"));
        admin_->setParams(adminParams());
    }
    // Also covers a connection dropped by kill(), so call admin() afresh rather than keep the
    // reference across a restart.
    if (!admin_->isConnected())
        admin_->connect();
    return *admin_;
}

void TestServer::createAccount()
{
    // The workstation account: rows only, no schema changes.
    const QString pw = appPassword_;
    QString sql;
    // The server may see a loopback client under its address or, after name lookup, as localhost,
    // and accounts are matched by host; both get the same password and rights.
    for (const char *host : {"127.0.0.1", "localhost"}) {
        const QString who = QStringLiteral("'socios'@'%1'").arg(QLatin1String(host));
        sql += QStringLiteral("CREATE USER %1 IDENTIFIED BY '%2';").arg(who, pw);
        for (const char *schema : {"SOCIOS2", "COMUM", "Portal"})
            sql += QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE, CREATE TEMPORARY TABLES, "
                                  "LOCK TABLES ON `%1`.* TO %2;")
                       .arg(QLatin1String(schema), who);
    }
    exec(sql);
}

void TestServer::loadFile(const QString &path)
{
    run({script(), QStringLiteral("load"), dir_.filePath(QStringLiteral("run")), path});
}

namespace {

std::unique_ptr<TestServer> &shared()
{
    // A local static is built on first use, so it does not depend on the order in which globals
    // are initialised.
    static std::unique_ptr<TestServer> s;
    return s;
}

class SharedServerEnvironment : public ::testing::Environment {
public:
    // Stops the server while the program is still whole, instead of during static destruction.
    void TearDown() override { shared().reset(); }
};

// Registered before main() runs. GoogleTest owns the object and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment *const g_env =
    ::testing::AddGlobalTestEnvironment(new SharedServerEnvironment);

} // namespace

TestServer &sharedServer()
{
    // A program that never asks for the server does not pay for starting one.
    if (!shared())
        shared() = std::make_unique<TestServer>();
    return *shared();
}

} // namespace qrv::test
