#pragma once
// A cash-book page on the test server, offscreen: the union's fixture with
// the widget application, and the lookup of a page's control by name.
#include "tests/support/livro_caixa_fixture.h"
#include "tests/support/test_app.h"

#include <QWidget>

namespace qrv::cashbook::teste {

class PaginaNoServidor : public LivroCaixa {
protected:
    void SetUp() override
    {
        qrv::test::guiApp();
        LivroCaixa::SetUp();
    }
    template <class W> W *em(QWidget &p, const char *nome)
    {
        W *w = p.findChild<W *>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
};

} // namespace qrv::cashbook::teste
