/*
 * Adds the widget application and a data module on the union's session to UniaoTest, and makes
 * small photos in memory.
 */
#include "tests/support/uniao_gui_fixture.h"

#include "tests/support/dm_fixture.h"
#include "tests/support/test_app.h"

#include <QBuffer>
#include <QImage>

namespace qrv::members::test {

QByteArray jpeg(Qt::GlobalColor cor)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    return b;
}

void UniaoGuiTest::SetUp()
{
    // Must come before UniaoTest::SetUp(): its coreApp() would otherwise create a core
    // application, and guiApp() aborts when it finds one.
    qrv::test::guiApp();
    UniaoTest::SetUp();
    dm = qrv::test::dmDeTeste();
    dm->mudaSessao(sessao);
}

} // namespace qrv::members::test
