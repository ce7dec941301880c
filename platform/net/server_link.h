#pragma once
// The text link to the server module on the database host: connect, send
// "Oi", then read lines on a thread of its own. Lines end with CR LF and are
// delivered without their end, as single-byte (cp1252) text.
//
// The signals are emitted from the reader thread; receivers on the main
// thread get them queued, so the reader never touches the user interface.
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

class QTcpSocket;

namespace qrv::net {

class ServerLink : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kPortaPadrao = 20010;
    // The line by which the server says that its module is closed.
    static QString servidorFechado();

    explicit ServerLink(QObject *parent = nullptr);
    ~ServerLink() override;
    ServerLink(const ServerLink &) = delete;
    ServerLink &operator=(const ServerLink &) = delete;

    // Connects (closing an open link first), sends "Oi" and starts the
    // reader. False when connecting or sending fails; nothing runs then.
    bool open(const QString &host, quint16 port, int timeoutMs = 5000);
    // Stops the reader and closes the link; safe to call more than once.
    void close();
    bool isOpen() const { return socket_ != nullptr; }

signals:
    void lineReceived(const QString &line);
    // A line equal to servidorFechado() arrived.
    void serverClosed();

private:
    void readLines();

    QThread thread_;
    std::unique_ptr<QObject> context_; // lives in thread_ while the link is open
    QTcpSocket *socket_ = nullptr;     // child of context_, used only on thread_
    QByteArray pending_;               // a line not yet ended
};

} // namespace qrv::net
