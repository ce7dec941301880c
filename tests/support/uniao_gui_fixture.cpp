#include "tests/support/uniao_gui_fixture.h"

#include "tests/support/dm_fixture.h"
#include "tests/support/test_app.h"

namespace qrv::members::test {

void UniaoGuiTest::SetUp()
{
    qrv::test::guiApp();
    UniaoTest::SetUp();
    dm = qrv::test::dmDeTeste();
    dm->mudaSessao(sessao);
}

} // namespace qrv::members::test
