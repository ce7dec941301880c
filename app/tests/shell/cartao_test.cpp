#include "card_link.h"
#include "shell_fixture.h"

using namespace qrv::app;
using namespace qrv::app::teste;

TEST_F(Shell, CardTokenAndLinkComeFromTheSharedKey)
{
    TfPrincipal &w = janela();
    const QString token = w.monta(QStringLiteral("123"));
    EXPECT_EQ(token.size(), 20);
    EXPECT_TRUE(std::all_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); }));
    EXPECT_EQ(w.monta(QStringLiteral("123")), token);
    EXPECT_NE(w.monta(QStringLiteral("124")), token);
    EXPECT_EQ(token, qrv::cardToken(QStringLiteral("123"), dm->settings().cardCheckKey.toUtf8()));
    EXPECT_EQ(w.linkCartao(QStringLiteral("123")),
              dm->settings().cardCheckHost + QStringLiteral("/ConsultaQRSocio.dll?eave=") + token
                  + QStringLiteral("&ogico=123&ipo=020"));
}
