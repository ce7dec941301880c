#pragma once
// The data module of union 0042 logged in, for the dialogs' tests.
#include "tests/support/dm_fixture.h"

namespace qrv::members::test {

class DialogosTest : public qrv::test::DmFixture {
protected:
    void SetUp() override
    {
        qrv::test::guiApp();
        DmFixture::SetUp();
    }
    // Creates the data module (after `settings` is adjusted) and opens the
    // session of union 0042, whose municipality is `sindicato`.
    void entra(const QString &sindicato = QString())
    {
        criaDM();
        app::Sessao s;
        s.codStr = QStringLiteral("0042");
        s.sindicato = sindicato;
        dm->abreSessao(s);
    }
};

} // namespace qrv::members::test
