/*
 * Runs a line-based text connection on a thread of its own. Opening creates a helper object on
 * that thread, and the socket is made, used and destroyed there through blocking calls, so the
 * caller waits for each result. Arriving bytes gather in a buffer, are cut at line feeds and go
 * out as signals from the reader thread. Closing undoes this in reverse: socket, helper's thread,
 * thread, helper.
 */
#include "net/server_link.h"

#include "core/cp1252.h"

#include <QMetaObject>
#include <QTcpSocket>

namespace qrv::net {

namespace {
// A line longer than this is no line of the protocol; it is dropped.
constexpr qsizetype kMaxLine = 64 * 1024;
} // namespace

QString ServerLink::servidorFechado() { return QStringLiteral("Servidor Fechado!"); }

ServerLink::ServerLink(QObject *parent) : QObject(parent)
{
    thread_.setObjectName(QStringLiteral("ServerLink"));
}

ServerLink::~ServerLink() { close(); }

bool ServerLink::open(const QString &host, quint16 port, int timeoutMs)
{
    close();
    context_ = std::make_unique<QObject>();
    context_->moveToThread(&thread_);
    thread_.start();
    bool ok = false;
    // The caller sleeps until the lambda is done, which is why it may capture locals by reference.
    // Calling this from the reader thread itself would deadlock.
    QMetaObject::invokeMethod(
        context_.get(),
        [&] {
            pending_.clear();
            auto *s = new QTcpSocket(context_.get());
            s->connectToHost(host, port);
            ok = s->waitForConnected(timeoutMs);
            if (ok) {
                static const QByteArray hello("Oi\r\n");
                ok = s->write(hello) == hello.size() && (s->bytesToWrite() == 0 || s->waitForBytesWritten(timeoutMs));
            }
            if (!ok) {
                delete s;
                return;
            }
            socket_ = s;
            // The helper as receiver makes the lambda run on the reader thread.
            connect(s, &QTcpSocket::readyRead, context_.get(), [this] { readLines(); });
            // readyRead announces only new data, so bytes buffered during the waits above would
            // otherwise lie until more came. Lines can thus be emitted before open() returns.
            readLines(); // what came with the connection
        },
        Qt::BlockingQueuedConnection);
    if (!ok)
        close();
    return ok;
}

void ServerLink::close()
{
    if (!context_)
        return;
    if (thread_.isRunning()) {
        QThread *home = thread();
        QMetaObject::invokeMethod(
            context_.get(),
            [this, home] {
                delete socket_; // aborts the link
                socket_ = nullptr;
                // An object can only be moved away by the thread it lives on; this must happen
                // before quit() so that the helper can be destroyed by the caller.
                context_->moveToThread(home);
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    context_.reset();
}

void ServerLink::readLines()
{
    if (!socket_)
        return;
    pending_ += socket_->readAll();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = fromCp1252(line);
        emit lineReceived(text);
        if (text == servidorFechado())
            emit serverClosed();
    }
    // Checked after the complete lines are taken out, so only an unended rest counts; this bounds
    // the buffer when no line feed comes.
    if (pending_.size() > kMaxLine)
        pending_.clear();
}

} // namespace qrv::net
