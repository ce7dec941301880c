#include "db/connection.h"

#include "core/cp1252.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

#include <cstring>
#include <exception>
#include <optional>
#include <mutex>
#include <sys/socket.h>
#include <list>
#include <unordered_map>

namespace qrv::db {
namespace {

// One hook serves all connections in the process. Being a function-local static, it is built on
// first use and does not depend on the order in which globals are initialised.
std::function<void(bool)> &busyHook()
{
    static std::function<void(bool)> hook;
    return hook;
}

// Calls the hook with true now and with false on every way out, exceptions included. A copy would
// send a second false, so copying is disabled. The hook must not throw, since the false call is
// made from a destructor.
struct BusyScope {
    BusyScope() { if (busyHook()) busyHook()(true); }
    ~BusyScope() { if (busyHook()) busyHook()(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

void libraryInit()
{
    // mysql_library_init must not run in two threads at once, and connections may be constructed
    // on different threads; call_once makes the later ones wait for the first.
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

struct StmtCloser {
    void operator()(MYSQL_STMT *s) const { if (s) mysql_stmt_close(s); }
};
struct ResCloser {
    void operator()(MYSQL_RES *r) const { if (r) mysql_free_result(r); }
};
using StmtPtr = std::unique_ptr<MYSQL_STMT, StmtCloser>;
using ResPtr = std::unique_ptr<MYSQL_RES, ResCloser>;

// Prepared statements kept per session, so a statement run again costs one
// round trip (execute) instead of three (prepare, execute, close). Bounded:
// the one used longest ago gives way; a quarter of them are given back when
// the server's limit on prepared statements (shared by every workstation)
// is reached.
constexpr std::size_t kStatementCacheSize = 160;

// Runs of a single statement outside a transaction when another session's
// locks make it the victim (the first run included).
constexpr int kConflictRetries = 4;

// Frees the stored rows of a cached statement when its run ends, however it
// ends, so the next execution starts clean.
struct ResultFreer {
    // Borrowed from the statement cache, which must keep the statement open until this object is
    // gone.
    MYSQL_STMT *st;
    ~ResultFreer() { mysql_stmt_free_result(st); }
};

// Authentication methods that never send the password in the clear.
constexpr const char *kAllowedAuth = "mysql_native_password,client_ed25519,caching_sha2_password";

// Picks the column type from the wire type, the unsigned flag, the length and the character set.
// The choice also fixes which ResultSlot member runOnce binds and cellValue reads, so the three
// must change together.
ColumnType columnTypeOf(const MYSQL_FIELD &f)
{
    const bool isUnsigned = f.flags & UNSIGNED_FLAG;
    switch (f.type) {
    case MYSQL_TYPE_TINY:
        // TINYINT(1) arrives with a length of 1 and becomes Bool, so a 5 stored there reads as
        // true. A wider TINYINT, such as TINYINT(4), falls through to the integers.
        if (f.length == 1)
            return ColumnType::Bool;
        [[fallthrough]];
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return isUnsigned ? ColumnType::UInt : ColumnType::Int;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return ColumnType::Decimal;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return ColumnType::Double;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return ColumnType::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return ColumnType::DateTime;
    case MYSQL_TYPE_TIME:
        return ColumnType::Time;
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY:
        return ColumnType::Bytes;
    default:
        // Character set 63 is the binary one. It is what separates BLOB from TEXT and BINARY from
        // CHAR, which share their type codes.
        return f.charsetnr == 63 ? ColumnType::Bytes : ColumnType::Text;
    }
}

// Buffers that must stay put while a statement holds pointers to them.
struct ParamStorage {
    // Each vector is indexed by parameter position and gets its full size before the first
    // bindValue. Growing one later could move the values that the binds point to.
    std::vector<MYSQL_BIND> binds;
    std::vector<QByteArray> bytes;
    std::vector<MYSQL_TIME> times;
    std::vector<long long> ints;
    std::vector<double> doubles;
    std::vector<signed char> tinies;
};

// Fills bind i from the type held in the value and keeps the data in s, because the library reads
// it only at execute. It throws when text or a decimal cannot be sent unchanged; name serves only
// the error message.
void bindValue(ParamStorage &s, std::size_t i, const Value &v, const QString &name)
{
    MYSQL_BIND &b = s.binds[i];
    // Zeroing leaves length and is_null as null pointers, which the library takes as "use
    // buffer_length" and "not NULL".
    std::memset(&b, 0, sizeof b);
    auto bytes = [&](QByteArray data, enum_field_types t) {
        // The data is stored first and its address taken afterwards, so the pointer refers to the
        // copy that outlives this call.
        s.bytes[i] = std::move(data);
        b.buffer_type = t;
        b.buffer = s.bytes[i].data();
        b.buffer_length = static_cast<unsigned long>(s.bytes[i].size());
    };
    auto time = [&](const QDate &d, const QTime &t, enum_field_types ft, enum_mysql_timestamp_type tt) {
        MYSQL_TIME &m = s.times[i];
        // Clears second_part too: only whole seconds are sent, and milliseconds in t are dropped.
        std::memset(&m, 0, sizeof m);
        m.year = unsigned(d.year());
        m.month = unsigned(d.month());
        m.day = unsigned(d.day());
        m.hour = unsigned(t.hour());
        m.minute = unsigned(t.minute());
        m.second = unsigned(t.second());
        m.time_type = tt;
        b.buffer_type = ft;
        b.buffer = &m;
    };
    std::visit(
        [&](const auto &x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                b.buffer_type = MYSQL_TYPE_NULL;
            } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
                // An unsigned value keeps its bits in the signed slot and is_unsigned tells the
                // server how to read them: 18446744073709551615 is held as -1.
                s.ints[i] = static_cast<long long>(x);
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &s.ints[i];
                b.is_unsigned = std::is_same_v<T, std::uint64_t>;
            } else if constexpr (std::is_same_v<T, bool>) {
                s.tinies[i] = x ? 1 : 0;
                b.buffer_type = MYSQL_TYPE_TINY;
                b.buffer = &s.tinies[i];
            } else if constexpr (std::is_same_v<T, Money>) {
                // As a decimal, so the server computes with it exactly.
                bytes(x.toDecimalText().toLatin1(), MYSQL_TYPE_NEWDECIMAL);
            } else if constexpr (std::is_same_v<T, DecimalText>) {
                // This value arrives as free text, so it is checked here, before the server sees
                // it. Money needs no such check because it writes its own digits.
                if (!isDecimalText(x.text))
                    throw Error(ErrorKind::InvalidValue, 0,
                                QStringLiteral("o parâmetro :%1 não é um número decimal (\"%2\")")
                                    .arg(name, x.text));
                bytes(x.text.trimmed().toLatin1(), MYSQL_TYPE_NEWDECIMAL);
            } else if constexpr (std::is_same_v<T, QString>) {
                // Never store a changed text: refuse what cp1252 cannot hold.
                if (!fitsCp1252(x))
                    throw Error(ErrorKind::TextNotStorable, 0,
                                QStringLiteral("parameter :%1 has characters outside cp1252").arg(name));
                bytes(toCp1252(x), MYSQL_TYPE_STRING);
            } else if constexpr (std::is_same_v<T, QDate>) {
                time(x, QTime(0, 0), MYSQL_TYPE_DATE, MYSQL_TIMESTAMP_DATE);
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                time(x.date(), x.time(), MYSQL_TYPE_DATETIME, MYSQL_TIMESTAMP_DATETIME);
            } else if constexpr (std::is_same_v<T, Blob>) {
                // Raw bytes go out without a character set conversion, unlike QString above.
                bytes(x.bytes, MYSQL_TYPE_BLOB);
            } else if constexpr (std::is_same_v<T, double>) {
                s.doubles[i] = x;
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = &s.doubles[i];
            }
        },
        v.storage());
}

// Receives one column of the current row and is reused for the next row. The column type decides
// whether integer, real, time or buffer is filled. The result binds hold the addresses of these
// members, so a slot must not move once it is bound.
struct ResultSlot {
    MYSQL_BIND bind{};
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool error = 0;
    long long integer = 0;
    double real = 0;
    MYSQL_TIME time{};
    QByteArray buffer;
};

// Turns a fetched slot into the QVariant form described for the column type. The buffer is usually
// larger than the value, so text, decimals and bytes are cut at s.length.
QVariant cellValue(const Column &c, ResultSlot &s)
{
    if (s.isNull)
        return QVariant();
    switch (c.type) {
    case ColumnType::Int:
        return QVariant(qlonglong(s.integer));
    case ColumnType::UInt:
        // Undoes the signed storage: a slot holding -1 comes back as 18446744073709551615.
        return QVariant(qulonglong(static_cast<unsigned long long>(s.integer)));
    case ColumnType::Bool:
        return QVariant(s.integer != 0);
    case ColumnType::Double:
        return QVariant(s.real);
    case ColumnType::Date: {
        // A zero date (0000-00-00) is not a valid QDate, so it reaches the caller as an invalid
        // QVariant, just like NULL.
        const QDate d(int(s.time.year), int(s.time.month), int(s.time.day));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ColumnType::DateTime: {
        const QDate d(int(s.time.year), int(s.time.month), int(s.time.day));
        if (!d.isValid())
            return QVariant();
        return QVariant(QDateTime(d, QTime(int(s.time.hour), int(s.time.minute), int(s.time.second))));
    }
    case ColumnType::Time:
        return QVariant(QTime(int(s.time.hour), int(s.time.minute), int(s.time.second)));
    case ColumnType::Decimal:
        return QVariant(QString::fromLatin1(s.buffer.constData(), qsizetype(s.length)));
    case ColumnType::Bytes:
        return QVariant(QByteArray(s.buffer.constData(), qsizetype(s.length)));
    case ColumnType::Text:
        return QVariant(fromCp1252(QByteArray(s.buffer.constData(), qsizetype(s.length))));
    }
    return QVariant();
}

ErrorKind kindOf(unsigned code)
{
    switch (code) {
    case ER_DATA_TOO_LONG:
        return ErrorKind::DataTooLong;
    case ER_LOCK_DEADLOCK:
    case ER_LOCK_WAIT_TIMEOUT:
        return ErrorKind::Conflict;
    case ER_DUP_ENTRY:
    case ER_DUP_ENTRY_WITH_KEY_NAME:
    case ER_BAD_NULL_ERROR:
    case ER_NO_DEFAULT_FOR_FIELD:
    case ER_CONSTRAINT_FAILED:
    case ER_TRUNCATED_WRONG_VALUE_FOR_FIELD:
    case ER_WARN_DATA_OUT_OF_RANGE:
    case ER_TRUNCATED_WRONG_VALUE:
        return ErrorKind::Constraint;
    case ER_TABLEACCESS_DENIED_ERROR:
    case ER_COLUMNACCESS_DENIED_ERROR:
    case ER_DBACCESS_DENIED_ERROR:
    case ER_ACCESS_DENIED_ERROR:
    case ER_PROCACCESS_DENIED_ERROR:
    case ER_SPECIFIC_ACCESS_DENIED_ERROR:
        return ErrorKind::Denied;
    default:
        return ErrorKind::Server;
    }
}

} // namespace

bool isLostLinkError(unsigned code)
{
    switch (code) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_SERVER_LOST_EXTENDED:
    case ER_CONNECTION_KILLED:
    case ER_SERVER_SHUTDOWN:
    case 4031: // ER_CLIENT_INTERACTION_TIMEOUT
    // A cluster node that has left the cluster's primary part, or is still
    // catching up after a rejoin ("WSREP has not yet prepared node for
    // application use"), runs no statement until it is ready: as good as
    // gone; reconnecting may reach another node.
    case ER_UNKNOWN_COM_ERROR:
        return true;
    default:
        return false;
    }
}

struct Connection::Handle {
    MYSQL *mysql = nullptr;
    QString server; // the host (or host:port) this session reached
    // Statement text (as sent) to its prepared statement on this session,
    // and the texts from the most recently used to the least.
    struct Kept {
        StmtPtr stmt;
        std::list<QByteArray>::iterator use;
    };
    std::unordered_map<QByteArray, Kept> statements;
    std::list<QByteArray> uses;

    MYSQL_STMT *find(const QByteArray &text)
    {
        const auto it = statements.find(text);
        if (it == statements.end())
            return nullptr;
        uses.splice(uses.begin(), uses, it->second.use);
        return it->second.stmt.get();
    }
    void keep(const QByteArray &text, StmtPtr st)
    {
        while (statements.size() >= kStatementCacheSize)
            forgetOldest();
        uses.push_front(text);
        statements.emplace(text, Kept{std::move(st), uses.begin()});
    }
    void forget(const QByteArray &text)
    {
        const auto it = statements.find(text);
        if (it == statements.end())
            return;
        uses.erase(it->second.use);
        statements.erase(it);
    }
    void forgetOldest()
    {
        if (uses.empty())
            return;
        const QByteArray oldest = uses.back();
        forget(oldest);
    }
    ~Handle()
    {
        statements.clear(); // closed before their session
        if (mysql)
            mysql_close(mysql);
    }
};

Connection::Connection(QString name) : name_(std::move(name)) { libraryInit(); }

// Defaulted here because destroying the unique_ptr needs the complete Handle type.
Connection::~Connection() = default;

// Replaces the hook for all connections; an empty function turns it off.
void Connection::setBusyHook(std::function<void(bool)> hook) { busyHook() = std::move(hook); }

bool Connection::isConnected() const { return h_ && h_->mysql; }

// Counts as losing the link: a transaction still open is marked dead.
void Connection::disconnect() { dropLink(); }

void Connection::closeHandle()
{
    // The socket is forgotten under the lock before it is closed, so
    // shutdownLink() on another thread never reaches a reused descriptor.
    std::unique_ptr<Handle> old;
    {
        // The old handle is declared outside this block, so mysql_close runs after the lock is
        // released and shutdownLink does not wait for it.
        std::lock_guard lock(socketMutex_);
        socket_ = -1;
        old = std::move(h_);
    }
}

// Meant for another thread while this connection is busy. It leaves the handle alone and only
// shuts the socket down, which makes a blocked read or write fail as a lost link. With closing_
// set, recoverLink then gives up without asking.
void Connection::shutdownLink()
{
    // Set before the lock is taken. If connect has not published its socket yet, it finds this
    // flag right after doing so.
    closing_ = true;
    std::lock_guard lock(socketMutex_);
    if (socket_ >= 0)
        ::shutdown(socket_, SHUT_RDWR);
}

void Connection::dropLink()
{
    closeHandle();
    // Whatever the old session held is gone. Callers that need to know about it must read
    // sessionState_ before calling this.
    sessionState_ = false;
    // The server rolled back whatever was open; the Transaction objects
    // still in scope see it as lost.
    if (txDepth_ > 0)
        txDead_ = true;
}

namespace {

// "host" or "host:port" (port defaults to the connection's own).
std::pair<QString, unsigned> hostAndPort(const QString &server, unsigned port)
{
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && server.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const unsigned p = server.mid(colon + 1).toUInt(&ok);
        if (ok && p > 0 && p < 65536)
            return {server.left(colon).trimmed(), p};
    }
    return {server.trimmed(), port};
}

} // namespace

QString Connection::server() const { return h_ ? h_->server : QString(); }

void Connection::connect()
{
    disconnect();
    closing_ = false;
    // The main server first, then the others in their order; the first that
    // answers and is ready serves the session.
    QStringList servers{params_.host};
    if (params_.unixSocket.isEmpty())
        for (const QString &other : params_.otherHosts)
            if (!other.trimmed().isEmpty())
                servers << other.trimmed();
    std::optional<Error> last;
    for (const QString &server : servers) {
        try {
            connectTo(server, servers.size() > 1);
            return;
        } catch (const Error &e) {
            if (closing_ || e.kind() != ErrorKind::Connect)
                throw;
            last = e;
        }
    }
    throw *last;
}

void Connection::connectTo(const QString &server, bool checkReady)
{
    auto h = std::make_unique<Handle>();
    h->mysql = mysql_init(nullptr);
    if (!h->mysql)
        throw Error(ErrorKind::Connect, 0, QStringLiteral("mysql_init failed"));
    my_bool off = 0;
    mysql_options(h->mysql, MYSQL_OPT_RECONNECT, &off);
    mysql_options(h->mysql, MYSQL_SET_CHARSET_NAME, "latin1");
    const unsigned timeout = params_.connectTimeoutSeconds;
    mysql_options(h->mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    const unsigned readTimeout = params_.readTimeoutSeconds;
    const unsigned writeTimeout = params_.writeTimeoutSeconds;
    if (readTimeout)
        mysql_options(h->mysql, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    if (writeTimeout)
        mysql_options(h->mysql, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
    const bool viaSocket = !params_.unixSocket.isEmpty();
    // Over TCP the link is encrypted whenever the server offers it; with a
    // CA file the server must prove itself against it; with tls required a
    // server without TLS, or one that cannot be verified, is refused.
    my_bool on = 1;
    const QByteArray ca = params_.tlsCa.toLocal8Bit();
    if (!viaSocket) {
        mysql_ssl_set(h->mysql, nullptr, nullptr, ca.isEmpty() ? nullptr : ca.constData(), nullptr, nullptr);
        if (params_.tls)
            mysql_options(h->mysql, MYSQL_OPT_SSL_ENFORCE, &on);
        if (params_.tls || !ca.isEmpty())
            mysql_options(h->mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
        else
            mysql_options(h->mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &off);
    }
    // No authentication method that would send the password as it is.
    mysql_options(h->mysql, MYSQL_ENABLE_CLEARTEXT_PLUGIN, &off);
    mysql_options(h->mysql, MARIADB_OPT_RESTRICTED_AUTH, kAllowedAuth);
    const auto [hostName, port] = hostAndPort(server, params_.port);
    const QByteArray host = hostName.toUtf8();
    const QByteArray user = params_.user.toUtf8();
    const QByteArray pass = toCp1252(params_.password);
    const QByteArray db = params_.database.toUtf8();
    const QByteArray sock = params_.unixSocket.toLocal8Bit();
    if (!mysql_real_connect(h->mysql, viaSocket ? "localhost" : host.constData(), user.constData(),
                            pass.constData(), db.isEmpty() ? nullptr : db.constData(),
                            viaSocket ? 0 : port, viaSocket ? sock.constData() : nullptr,
                            CLIENT_FOUND_ROWS)) {
        const unsigned code = mysql_errno(h->mysql);
        const QString text = QString::fromUtf8(mysql_error(h->mysql));
        throw Error(ErrorKind::Connect, code, text);
    }
    if (params_.tls && !viaSocket && !mysql_get_ssl_cipher(h->mysql))
        throw Error(ErrorKind::Connect, 0, QStringLiteral("the server did not encrypt the link"));
    static const char *init =
        "SET SESSION sql_mode='STRICT_TRANS_TABLES,STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
        "NO_ENGINE_SUBSTITUTION', NAMES latin1";
    if (mysql_real_query(h->mysql, init, std::strlen(init))) {
        const unsigned code = mysql_errno(h->mysql);
        throw Error(ErrorKind::Connect, code, QString::fromUtf8(mysql_error(h->mysql)));
    }
    if (checkReady) {
        // One of several servers (the nodes of a cluster): a node that is
        // still joining accepts the link but runs no statement; try the next.
        static const char ready[] =
            "SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.GLOBAL_VARIABLES "
            "WHERE VARIABLE_NAME = 'WSREP_ON' UNION ALL SELECT VARIABLE_NAME, VARIABLE_VALUE "
            "FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'WSREP_READY'";
        if (mysql_real_query(h->mysql, ready, sizeof ready - 1))
            throw Error(ErrorKind::Connect, mysql_errno(h->mysql), QString::fromUtf8(mysql_error(h->mysql)));
        ResPtr r(mysql_store_result(h->mysql));
        bool cluster = false, isReady = false;
        while (MYSQL_ROW row = r ? mysql_fetch_row(r.get()) : nullptr) {
            const bool yes = row[1] && std::strcmp(row[1], "ON") == 0;
            if (row[0] && std::strcmp(row[0], "WSREP_ON") == 0)
                cluster = yes;
            else
                isReady = yes;
        }
        if (cluster && !isReady)
            throw Error(ErrorKind::Connect, ER_UNKNOWN_COM_ERROR,
                        QStringLiteral("%1 is not ready (cluster node still joining)").arg(server));
        // A read on a cluster node waits until the node has applied what
        // the others committed before it: a workstation that moved to this
        // node sees what it was told was saved on the one it left.
        static const char causal[] = "SET SESSION wsrep_sync_wait = 1";
        if (cluster && mysql_real_query(h->mysql, causal, sizeof causal - 1))
            throw Error(ErrorKind::Connect, mysql_errno(h->mysql), QString::fromUtf8(mysql_error(h->mysql)));
    }
    h->server = server;
    {
        std::lock_guard lock(socketMutex_);
        socket_ = int(mysql_get_socket(h->mysql));
        h_ = std::move(h);
    }
    sessionState_ = false;
    ++generation_;
    if (closing_) { // shut down while connecting
        closeHandle();
        throw Error(ErrorKind::ConnectionLost, CR_SERVER_LOST, QStringLiteral("shut down (%1)").arg(name_));
    }
}

QByteArray Connection::statementBytes(const QString &sql) const
{
    // A character the single-byte wire cannot carry would reach the server
    // as '?' and change what the statement does or stores.
    if (!fitsCp1252(sql))
        throw Error(ErrorKind::TextNotStorable, 0,
                    QStringLiteral("statement text has characters outside cp1252 (%1)").arg(name_));
    return toCp1252(sql);
}

void Connection::throwLast(unsigned code, const char *text, const QString &context)
{
    lastCode_ = code;
    QString msg = QString::fromUtf8(text);
    if (!context.isEmpty())
        msg += QStringLiteral(" [") + context + QLatin1Char(']');
    throw Error(kindOf(code), code, msg);
}

Connection::Outcome Connection::runOnce(const QString &sql, const Params &params, Stage &stage,
                                        bool checksTransaction)
{
    stage = Stage::Prepare;
    if (!isConnected())
        throw Error(ErrorKind::ConnectionLost, CR_SERVER_GONE_ERROR,
                    QStringLiteral("not connected (%1)").arg(name_));
    MYSQL *m = h_->mysql;
    const PositionalSql ps = toPositional(sql);
    const QByteArray text = statementBytes(ps.sql);
    const bool inTx = txDepth_ > 0;
    MYSQL_STMT *st = h_->find(text);
    StmtPtr fresh;
    const auto newHandle = [&] {
        fresh.reset(mysql_stmt_init(m));
        if (!fresh)
            throwLast(mysql_errno(m), mysql_error(m), QString());
        // Longest value of each column, so the buffers fit the whole result.
        my_bool updateMax = 1;
        mysql_stmt_attr_set(fresh.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &updateMax);
        st = fresh.get();
    };
    if (!st)
        newHandle();
    // Prepared together with its execute (one trip): a first run outside a
    // transaction only. Inside one, a prepare a cluster node aborted without
    // a word would let the execute that follows it run on its own, and run
    // the session's previously prepared statement in its place.
    const bool direct = fresh && !inTx;
    // A statement kept stays kept after an error of its own; a failure of
    // the link or of the statement handle makes it prepared again, and so
    // does an error that came while its result was being read (a stored
    // function that failed after the columns were sent): run again, such a
    // handle loses the link.
    struct KeepUnlessBroken {
        Handle &h;
        const QByteArray &key;
        MYSQL_STMT *&st;
        bool kept;
        const unsigned &lastCode;
        bool readingResult = false;
        ~KeepUnlessBroken()
        {
            if (!kept || !std::uncaught_exceptions())
                return;
            // The code of the error thrown (freeing the result clears the
            // statement's own).
            const unsigned code = lastCode;
            if (readingResult || code >= CR_MIN_ERROR || code == ER_UNKNOWN_STMT_HANDLER || code == ER_NEED_REPREPARE)
                h.forget(key);
        }
    } keepUnlessBroken{*h_, text, st, !fresh, lastCode_};
    lastCode_ = 0;

    const auto count = std::size_t(ps.names.size());
    if (!fresh && mysql_stmt_param_count(st) != count)
        throw Error(ErrorKind::Usage, 0, QStringLiteral("parameter count mismatch in: %1").arg(sql));
    ParamStorage store;
    store.binds.resize(count);
    store.bytes.resize(count);
    store.times.resize(count);
    store.ints.resize(count);
    store.doubles.resize(count);
    store.tinies.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const QString &n = ps.names.at(qsizetype(i));
        if (!params.contains(n))
            throw Error(ErrorKind::Usage, 0, QStringLiteral("parameter :%1 not set").arg(n));
        bindValue(store, i, params.value(n), n);
    }
    const auto bind = [&] {
        if (!count)
            return;
        if (direct) {
            unsigned int n = unsigned(count);
            mysql_stmt_attr_set(st, STMT_ATTR_PREBIND_PARAMS, &n);
        }
        if (mysql_stmt_bind_param(st, store.binds.data()))
            throwLast(mysql_stmt_errno(st), mysql_stmt_error(st), QString());
    };
    const auto makeRoom = [&] {
        for (std::size_t i = 0, n = std::max<std::size_t>(1, h_->statements.size() / 4); i < n; ++i)
            h_->forgetOldest();
    };

    if (fresh && !direct) {
        ++roundTrips_;
        int failed = mysql_stmt_prepare(st, text.constData(), static_cast<unsigned long>(text.size()));
        if (failed && mysql_stmt_errno(st) == ER_MAX_PREPARED_STMT_COUNT_REACHED && !h_->statements.empty()) {
            makeRoom();
            ++roundTrips_;
            failed = mysql_stmt_prepare(st, text.constData(), static_cast<unsigned long>(text.size()));
        }
        if (failed)
            throwLast(mysql_stmt_errno(st), mysql_stmt_error(st), QString());
        h_->keep(text, std::move(fresh));
        keepUnlessBroken.kept = true;
        if (mysql_stmt_param_count(st) != count)
            throw Error(ErrorKind::Usage, 0, QStringLiteral("parameter count mismatch in: %1").arg(sql));
        // The prepare may have been where a cluster node aborted the
        // transaction, without a word: ask before anything runs outside it
        // (a block asks the server itself, as its first step).
        if (!checksTransaction)
            confirmTransaction();
    }
    bind();

    stage = Stage::Execute;
    ++roundTrips_;
    ResultFreer freer{st};
    if (direct) {
        int failed = mariadb_stmt_execute_direct(st, text.constData(), std::size_t(text.size()));
        if (failed && mysql_stmt_errno(st) == ER_MAX_PREPARED_STMT_COUNT_REACHED && !h_->statements.empty()) {
            // Refused at its prepare: nothing ran.
            makeRoom();
            newHandle();
            bind();
            freer.st = st;
            ++roundTrips_;
            failed = mariadb_stmt_execute_direct(st, text.constData(), std::size_t(text.size()));
        }
        if (failed)
            throwLast(mysql_stmt_errno(st), mysql_stmt_error(st), QString());
    } else if (mysql_stmt_execute(st)) {
        throwLast(mysql_stmt_errno(st), mysql_stmt_error(st), QString());
    }

    Outcome out;
    // A block sends one result set per statement that gives rows, then the
    // block's own status.
    for (;;) {
    if (mysql_stmt_field_count(st) > 0) {
        out.hasResult = true;
        keepUnlessBroken.readingResult = true;
        ResultSet set;
        if (mysql_stmt_store_result(st))
            throwLast(mysql_stmt_errno(st), mysql_stmt_error(st), QString());
        ResPtr meta(mysql_stmt_result_metadata(st));
        if (!meta)
            throwLast(mysql_stmt_errno(st), mysql_stmt_error(st), QString());
        const unsigned ncol = mysql_num_fields(meta.get());
        MYSQL_FIELD *fields = mysql_fetch_fields(meta.get());
        std::vector<ResultSlot> cells(ncol);
        std::vector<MYSQL_BIND> binds(ncol);
        set.columns.resize(ncol);
        for (unsigned c = 0; c < ncol; ++c) {
            Column &col = set.columns[c];
            col.name = fromCp1252(QByteArray(fields[c].name, qsizetype(fields[c].name_length)));
            col.type = columnTypeOf(fields[c]);
            col.length = static_cast<unsigned>(fields[c].length);
            col.decimals = fields[c].decimals;
            ResultSlot &s = cells[c];
            MYSQL_BIND &b = binds[c];
            std::memset(&b, 0, sizeof b);
            b.length = &s.length;
            b.is_null = &s.isNull;
            b.error = &s.error;
            switch (col.type) {
            case ColumnType::Int:
            case ColumnType::UInt:
            case ColumnType::Bool:
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &s.integer;
                b.is_unsigned = col.type == ColumnType::UInt;
                break;
            case ColumnType::Double:
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = &s.real;
                break;
            case ColumnType::Date:
            case ColumnType::DateTime:
            case ColumnType::Time:
                b.buffer_type = fields[c].type == MYSQL_TYPE_TIME ? MYSQL_TYPE_TIME : MYSQL_TYPE_DATETIME;
                b.buffer = &s.time;
                break;
            default: {
                const unsigned long cap = std::max<unsigned long>(fields[c].max_length, 80) + 1;
                s.buffer.resize(qsizetype(cap));
                b.buffer_type = col.type == ColumnType::Bytes ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
                b.buffer = s.buffer.data();
                b.buffer_length = cap;
                break;
            }
            }
        }
        if (ncol && mysql_stmt_bind_result(st, binds.data()))
            throwLast(mysql_stmt_errno(st), mysql_stmt_error(st), QString());
        set.rows.reserve(std::size_t(mysql_stmt_num_rows(st)));
        for (;;) {
            const int rc = mysql_stmt_fetch(st);
            if (rc == MYSQL_NO_DATA)
                break;
            if (rc == 1)
                throwLast(mysql_stmt_errno(st), mysql_stmt_error(st), QString());
            std::vector<QVariant> row(ncol);
            for (unsigned c = 0; c < ncol; ++c) {
                ResultSlot &s = cells[c];
                if (rc == MYSQL_DATA_TRUNCATED && !s.isNull && !s.buffer.isEmpty()
                    && s.length > binds[c].buffer_length) {
                    // A value longer than the column's longest seen: fetch it whole.
                    QByteArray whole(qsizetype(s.length), Qt::Uninitialized);
                    MYSQL_BIND one;
                    std::memset(&one, 0, sizeof one);
                    one.buffer_type = binds[c].buffer_type;
                    one.buffer = whole.data();
                    one.buffer_length = s.length;
                    unsigned long len = 0;
                    one.length = &len;
                    if (mysql_stmt_fetch_column(st, &one, c, 0))
                        throwLast(mysql_stmt_errno(st), mysql_stmt_error(st), QString());
                    s.buffer = whole;
                    binds[c].buffer = s.buffer.data();
                    binds[c].buffer_length = s.length;
                    mysql_stmt_bind_result(st, binds.data());
                }
                row[c] = cellValue(set.columns[c], s);
            }
            set.rows.push_back(std::move(row));
        }
        out.sets.push_back(std::move(set));
    }
    out.exec.affectedRows = mysql_stmt_affected_rows(st);
    out.exec.insertId = mysql_stmt_insert_id(st);
    if (!mysql_stmt_more_results(st))
        break;
    const int next = mysql_stmt_next_result(st);
    if (next > 0)
        throwLast(mysql_stmt_errno(st), mysql_stmt_error(st), QString());
    if (next < 0)
        break;
    }
    if (!out.sets.empty())
        out.result = out.sets.front();
    // Every answer says whether a transaction is open. Inside one, an
    // answer without it means the server ended the transaction without an
    // error (a cluster node's abort): nothing more of it is sent.
    if (inTx && !(m->server_status & SERVER_STATUS_IN_TRANS)) {
        txDead_ = true;
        rollbackQuietly();
        throw Error(ErrorKind::Conflict, ER_LOCK_DEADLOCK,
                    QStringLiteral("the server ended the open transaction (another session's write came first); "
                                   "nothing more of it was sent"));
    }
    if (out.exec.affectedRows == static_cast<my_ulonglong>(-1))
        out.exec.affectedRows = 0;
    if (fresh) {
        h_->keep(text, std::move(fresh));
        keepUnlessBroken.kept = true;
    }
    return out;
}

// Asks the recover_ handler and reconnects until that works, the handler declines or shutdownLink
// was called. Without a handler it returns false at once. It only restores the link; whether to
// send anything again is left to the caller.
bool Connection::recoverLink(const Error &cause)
{
    for (;;) {
        if (closing_)
            return false; // shut down on purpose: nobody is asked
        bool retry = false;
        if (recover_) {
            // No hourglass over the question.
            if (busyHook())
                busyHook()(false);
            retry = recover_(*this, cause);
            // Callers hold a BusyScope, so the hook must be back at true before that scope sends
            // its false.
            if (busyHook())
                busyHook()(true);
        }
        if (!retry)
            return false;
        try {
            connect();
            return true;
        } catch (const Error &) {
            // Still no server: ask again.
        }
    }
}

Connection::Outcome Connection::run(const QString &sql, const Params &params, const Bloco *bloco)
{
    BusyScope busy;
    int conflicts = 0;
    int reprepared = 0;
    for (;;) {
        if (txDead_)
            throw Error(ErrorKind::TransactionLost, 0,
                        QStringLiteral("the open transaction was lost; statement not sent"));
        Stage stage = Stage::Prepare;
        try {
            Outcome out = runOnce(sql, params, stage, bloco && bloco->checksTransaction);
            if (leavesSessionState(sql))
                sessionState_ = true;
            return out;
        } catch (const Error &e) {
            if (!isLostLinkError(e.code())) {
                // A statement of its own (no transaction open) that lost a
                // lock conflict was undone whole by the server: run it again.
                if (e.kind() == ErrorKind::Conflict && txDepth_ == 0 && ++conflicts < kConflictRetries)
                    continue;
                // The server no longer knows the kept statement (a cluster
                // node can drop one whose prepare it aborted): nothing ran;
                // it is prepared afresh (a few times at most).
                if (e.code() == ER_UNKNOWN_STMT_HANDLER && ++reprepared < kConflictRetries)
                    continue;
                checkTransactionAfterError();
                throw;
            }
            const bool hadTransaction = txDepth_ > 0;
            const bool hadSessionState = sessionState_;
            dropLink();
            if (!recoverLink(e))
                throw Error(ErrorKind::ConnectionLost, e.code(), e.text());
            if (hadTransaction)
                throw Error(ErrorKind::TransactionLost, e.code(), e.text());
            if (stage == Stage::Execute && !(bloco ? bloco->readOnly : isReadOnlyStatement(sql)))
                throw Error(ErrorKind::WriteInterrupted, e.code(), e.text());
            if (hadSessionState || usesSessionState(sql))
                throw Error(ErrorKind::SessionLost, e.code(), e.text());
            // A read, or a statement the server never ran: run it again.
        }
    }
}

ResultSet Connection::select(const QString &sql, const Params &params)
{
    ResultSet r = run(sql, params).result;
    anotaAlteracao(sql);
    return r;
}

ExecResult Connection::exec(const QString &sql, const Params &params)
{
    const ExecResult r = run(sql, params).exec;
    anotaAlteracao(sql);
    return r;
}

void Connection::anotaAlteracao(const QString &sql)
{
    alteracoes_.anota(sql);
    if (txDepth_ == 0)
        alteracoes_.confirma();
}

// Returns an invalid QVariant both when there is no row and when the value is NULL, so the caller
// cannot tell the two apart.
QVariant Connection::scalar(const QString &sql, const Params &params)
{
    const ResultSet r = select(sql, params);
    if (r.rows.empty() || r.rows.front().empty())
        return QVariant();
    return r.rows.front().front();
}

// Sends text as it is, with no parameters, no statement cache and no recovery. A lost link leaves
// here as an ordinary Error, and the caller must test its code and drop the link.
void Connection::runDirect(const QString &sql)
{
    if (!isConnected())
        throw Error(ErrorKind::ConnectionLost, CR_SERVER_GONE_ERROR,
                    QStringLiteral("not connected (%1)").arg(name_));
    MYSQL *m = h_->mysql;
    const QByteArray text = statementBytes(sql);
    ++roundTrips_;
    if (mysql_real_query(m, text.constData(), static_cast<unsigned long>(text.size())))
        throwLast(mysql_errno(m), mysql_error(m), QString());
    if (leavesSessionState(sql))
        sessionState_ = true;
    // Drain every result of a multi-statement text.
    for (;;) {
        // Null for a statement without rows, which ResPtr accepts. Results left unread would make
        // the next command on this session fail as out of sync.
        ResPtr r(mysql_store_result(m));
        const int next = mysql_next_result(m);
        // An error in a later statement of the text shows up only here, when the earlier ones have
        // already run.
        if (next > 0)
            throwLast(mysql_errno(m), mysql_error(m), QString());
        if (next < 0)
            break;
    }
}

void Connection::execScript(const QString &sql)
{
    BusyScope busy;
    if (!isConnected())
        throw Error(ErrorKind::ConnectionLost, CR_SERVER_GONE_ERROR, QStringLiteral("not connected"));
    // A text without ';' is one statement: it needs no leave for several,
    // whose asking and taking back cost a trip each.
    if (!sql.contains(QLatin1Char(';'))) {
        runDirect(sql);
        return;
    }
    const auto multi = [this](enum_mysql_set_option o) {
        ++roundTrips_;
        mysql_set_server_option(h_->mysql, o);
    };
    multi(MYSQL_OPTION_MULTI_STATEMENTS_ON);
    try {
        runDirect(sql);
    } catch (...) {
        if (isConnected())
            multi(MYSQL_OPTION_MULTI_STATEMENTS_OFF);
        throw;
    }
    multi(MYSQL_OPTION_MULTI_STATEMENTS_OFF);
}

void Connection::beginTransaction(Isolation nivel)
{
    if (txDepth_ == 0) {
        BusyScope busy;
        // A level of its own is set for the next transaction and the
        // transaction started in one statement, so in one trip.
        const QString inicio = nivel == Isolation::ReadCommitted
            ? QStringLiteral("BEGIN NOT ATOMIC SET TRANSACTION ISOLATION LEVEL READ COMMITTED; START TRANSACTION; END")
            : QStringLiteral("START TRANSACTION");
        for (int vez = 0;; ++vez) {
            try {
                runDirect(inicio);
                // The answer says whether a transaction is open; a start a
                // pending abort swallowed is undone and made again.
                if (!(h_->mysql->server_status & SERVER_STATUS_IN_TRANS)) {
                    rollbackQuietly();
                    if (vez < 2)
                        continue;
                    throw Error(ErrorKind::Conflict, ER_LOCK_DEADLOCK,
                                QStringLiteral("the server did not open the transaction"));
                }
                break;
            } catch (const Error &e) {
                if (!isLostLinkError(e.code()))
                    throw;
                dropLink();
                // Nothing has been done yet: reconnecting and starting again is safe.
                if (!recoverLink(e))
                    throw Error(ErrorKind::ConnectionLost, e.code(), e.text());
            }
        }
        rollbackOnly_ = false;
        txDead_ = false;
    }
    ++txDepth_;
}

void Connection::confirmTransaction()
{
    MYSQL *m = h_->mysql;
    static const char probe[] = "SELECT @@in_transaction";
    ++roundTrips_;
    if (mysql_real_query(m, probe, sizeof probe - 1) != 0)
        throwLast(mysql_errno(m), mysql_error(m), QString());
    ResPtr r(mysql_store_result(m));
    MYSQL_ROW row = r ? mysql_fetch_row(r.get()) : nullptr;
    if (row && row[0] && row[0][0] != '0')
        return;
    txDead_ = true;
    // The abort the server did not report may still be pending on the
    // session: end whatever it holds, so the next transaction starts clean.
    rollbackQuietly();
    throw Error(ErrorKind::Conflict, ER_LOCK_DEADLOCK,
                QStringLiteral("the server ended the open transaction (another session's write came first); "
                               "nothing more of it was sent"));
}

void Connection::checkTransactionAfterError()
{
    if (txDepth_ == 0 || txDead_ || !isConnected())
        return;
    // Some errors (a deadlock) make the server roll the whole transaction
    // back, and an error packet does not say so: ask. Without it, what the
    // action does next would run in autocommit.
    MYSQL *m = h_->mysql;
    static const char probe[] = "SELECT @@in_transaction";
    ++roundTrips_;
    if (mysql_real_query(m, probe, sizeof probe - 1) != 0) {
        if (isLostLinkError(mysql_errno(m)))
            dropLink();
        txDead_ = true;
        return;
    }
    ResPtr r(mysql_store_result(m));
    MYSQL_ROW row = r ? mysql_fetch_row(r.get()) : nullptr;
    if (!row || !row[0] || row[0][0] == '0')
        txDead_ = true;
}

// Used where the transaction is ending anyway, so a failure is not reported. If the link is gone,
// the server rolls back by itself and only the handle has to be dropped.
void Connection::rollbackQuietly()
{
    if (!isConnected())
        return;
    try {
        runDirect(QStringLiteral("ROLLBACK"));
    } catch (const Error &e) {
        if (isLostLinkError(e.code()))
            dropLink();
    }
}

void Connection::commitTransaction()
{
    if (txDepth_ == 0)
        throw Error(ErrorKind::Usage, 0, QStringLiteral("commit without a transaction"));
    if (--txDepth_ > 0) {
        if (txDead_)
            throw Error(ErrorKind::TransactionLost, 0, QStringLiteral("the open transaction was lost"));
        return;
    }
    if (txDead_) {
        txDead_ = false;
        rollbackOnly_ = false;
        alteracoes_.descarta();
        throw Error(ErrorKind::TransactionLost, 0, QStringLiteral("the transaction was lost before its commit"));
    }
    if (rollbackOnly_) {
        rollbackOnly_ = false;
        alteracoes_.descarta();
        rollbackQuietly();
        throw Error(ErrorKind::StepRefused, 0,
                    QStringLiteral("an inner step ended without its commit; the transaction was rolled back"));
    }
    BusyScope busy;
    try {
        runDirect(QStringLiteral("COMMIT"));
    } catch (const Error &e) {
        alteracoes_.descarta();
        if (isLostLinkError(e.code())) {
            dropLink();
            txDead_ = false;
            recoverLink(e);
            throw Error(ErrorKind::CommitUnknown, e.code(), e.text());
        }
        rollbackQuietly();
        throw;
    }
    alteracoes_.confirma();
}

void Connection::rollbackTransaction()
{
    if (txDepth_ == 0)
        return;
    if (--txDepth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    rollbackOnly_ = false;
    alteracoes_.descarta();
    if (txDead_) {
        txDead_ = false; // the server already rolled back
        return;
    }
    rollbackQuietly();
}

} // namespace qrv::db
