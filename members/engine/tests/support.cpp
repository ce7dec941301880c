/*
 * Gives the member tests their fixtures: connections and a row count that go through the shared
 * test server, and a session and a picture built in memory.
 */
#include "members/engine/tests/support.h"

#include <QBuffer>
#include <QImage>

namespace qrv::members::test {

std::unique_ptr<db::Connection> estacao()
{
    auto c = std::make_unique<db::Connection>();
    c->setParams(qrv::test::sharedServer().appParams());
    c->connect();
    return c;
}

app::Sessao sessao(const QString &codStr)
{
    app::Sessao s;
    s.codStr = codStr;
    s.usa = 7;
    s.sindicato = QStringLiteral("VILA NOVA");
    return s;
}

QByteArray jpeg()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return out;
}

int conta(const QString &tabela, const QString &condicao)
{
    // Both arguments go into the SQL as written, so condicao must be a complete expression; the
    // default "1" counts the whole table.
    return qrv::test::sharedServer()
        .admin()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE ") + condicao)
        .toInt();
}

} // namespace qrv::members::test
