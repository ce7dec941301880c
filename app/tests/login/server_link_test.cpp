// The server link against a local server on loopback.
#include "tests/support/test_app.h"
#include "net/server_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>

using qrv::net::ServerLink;

namespace {

// Keeps a reference to the shared application object, which the event loop and the queued signals
// of these tests depend on.
QCoreApplication &coreApp()
{
    static auto &a = qrv::test::coreApp();
    return a;
}

using qrv::test::espera;

class Link : public ::testing::Test {
protected:
    void SetUp() override
    {
        coreApp();
        ASSERT_TRUE(modulo.listen(QHostAddress::LocalHost, 0));
    }
    // The server's end of the link, after the greeting.
    QTcpSocket *aceita()
    {
        // A null return means that nobody connected in time, so callers assert on it. The socket
        // belongs to the listening server and is not deleted by the tests.
        if (!espera([&] { return modulo.hasPendingConnections(); }))
            return nullptr;
        QTcpSocket *s = modulo.nextPendingConnection();
        // The greeting gathers in a member, so a test that accepts twice must empty it in between.
        espera([&] {
            saudacao += s->readAll();
            return saudacao.endsWith('\n');
        });
        return s;
    }
    QTcpServer modulo;
    QByteArray saudacao;
};

} // namespace

TEST_F(Link, GreetsAndDeliversLinesOffTheMainThread)
{
    ServerLink link;
    QStringList linhas;
    int fechados = 0;
    QThread *leitor = nullptr;
    // The link lives in the main thread, so a signal emitted by the reading thread is queued and
    // this runs only while events are processed.
    QObject::connect(&link, &ServerLink::lineReceived, &link, [&](const QString &l) { linhas << l; });
    QObject::connect(&link, &ServerLink::serverClosed, &link, [&] {
        ++fechados;
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    });
    // A direct connection runs in the thread that emits, so this records who reads the socket.
    QObject::connect(
        &link, &ServerLink::lineReceived, &link, [&](const QString &) { leitor = QThread::currentThread(); },
        Qt::DirectConnection);
    ASSERT_TRUE(link.open(QStringLiteral("127.0.0.1"), modulo.serverPort()));
    EXPECT_TRUE(link.isOpen());
    QTcpSocket *s = aceita();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(saudacao, QByteArray("Oi\r\n"));

    // Lines in pieces, one without CR, an accented one, then the closing line.
    s->write("Bem-vindo\r\nServidor ");
    s->flush();
    espera([] { return false; }, 100);
    // The two escaped bytes are ç and ã in the single-byte code page. The final "meia" has no line
    // end and must not be delivered, which leaves five lines, two of them closing ones.
    s->write("Fechado!\r\nsem cr\n\xe7\xe3o\r\nServidor Fechado!\r\nmeia");
    s->flush();
    // Each closing line brings its own signal, queued after the line's.
    ASSERT_TRUE(espera([&] { return linhas.size() == 5 && fechados == 2; }));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Bem-vindo"), QStringLiteral("Servidor Fechado!"),
                                   QStringLiteral("sem cr"), QString::fromUtf8("ção"),
                                   QStringLiteral("Servidor Fechado!")}));
    EXPECT_EQ(fechados, 2);
    ASSERT_NE(leitor, nullptr);
    EXPECT_NE(leitor, QCoreApplication::instance()->thread());

    link.close();
    EXPECT_FALSE(link.isOpen());
    // The short wait lets this end of the socket notice that the other side has closed.
    EXPECT_TRUE(espera([&] { return s->state() == QAbstractSocket::UnconnectedState || s->waitForDisconnected(10); }));
    link.close(); // twice is harmless
}

TEST_F(Link, RefusedConnectionFails)
{
    // Read before closing, because a closed server reports port 0.
    const quint16 porta = modulo.serverPort();
    modulo.close();
    ServerLink link;
    EXPECT_FALSE(link.open(QStringLiteral("127.0.0.1"), porta, 2000));
    EXPECT_FALSE(link.isOpen());
}

TEST_F(Link, ReopeningReplacesTheLink)
{
    ServerLink link;
    ASSERT_TRUE(link.open(QStringLiteral("127.0.0.1"), modulo.serverPort()));
    QTcpSocket *primeiro = aceita();
    ASSERT_NE(primeiro, nullptr);
    // Without this the old greeting would end the wait in aceita at once, and the comparison could
    // see both greetings joined.
    saudacao.clear();
    ASSERT_TRUE(link.open(QStringLiteral("127.0.0.1"), modulo.serverPort()));
    QTcpSocket *segundo = aceita();
    ASSERT_NE(segundo, nullptr);
    EXPECT_EQ(saudacao, QByteArray("Oi\r\n"));
    // Opening again has to close the first connection, not leave it beside the second.
    EXPECT_TRUE(espera([&] { return primeiro->state() == QAbstractSocket::UnconnectedState || primeiro->waitForDisconnected(10); }));
}
