#include "cards/engine/cartao.h"
#include "tests/support/shell_fixture.h"

using namespace qrv;
using namespace qrv::app;
using namespace qrv::app::teste;

TEST_F(Shell, CardTokenAndLinkComeFromTheSharedKey)
{
    // Known answers computed apart from this code, with
    //   printf 123 | openssl dgst -sha256 -hmac chave-de-teste
    // whose first 8 bytes, 48449fb0f4cf655c, read as a number give the token.
    qrv::MachineSettings settings = dm->settings();
    settings.cardCheckKey = QStringLiteral("chave-de-teste");
    settings.cardCheckHost = QStringLiteral("cartoes.exemplo.org");
    const QString token123 = QStringLiteral("05207462651517429084");
    EXPECT_EQ(cards::tokenDoCartao(settings, QStringLiteral("123")).valor(), token123);
    EXPECT_EQ(cards::tokenDoCartao(settings, QStringLiteral("124")).valor(), QStringLiteral("16686511816643443472"));
    // The main window's forwarders give the same, from the data module's settings.
    TfPrincipal &w = janela();
    {
        TDM comChave(settings, false);
        EXPECT_EQ(w.monta(QStringLiteral("123")), QStringLiteral("05207462651517429084"));
        EXPECT_EQ(w.monta(QStringLiteral("124")), QStringLiteral("16686511816643443472"));
        EXPECT_EQ(w.linkCartao(QStringLiteral("123")),
                  QStringLiteral("cartoes.exemplo.org/ConsultaQRSocio.dll?eave=05207462651517429084&ogico=123&ipo=020"));
    }
    DM = dm.get();
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
}

TEST_F(Shell, CardTokenAndLinkAreRefusedWithoutTheKey)
{
    TfPrincipal &w = janela();
    const QString semChave = QStringLiteral("A chave de verificação dos cartões não está configurada.");
    qrv::MachineSettings settings = dm->settings();
    settings.cardCheckKey.clear();
    {
        TDM semChaveDm(settings, false);
        EXPECT_EQ(w.monta(QStringLiteral("123")), QString());
        EXPECT_EQ(avisos.messages, QStringList{semChave});
        EXPECT_EQ(w.linkCartao(QStringLiteral("123")), QString());
        EXPECT_EQ(avisos.messages, (QStringList{semChave, semChave}));
    }
    DM = dm.get();

    // an id that is not decimal digits
    avisos.messages.clear();
    const QString idInvalido = QStringLiteral("O código do titular do cartão deve ter só algarismos: 12a.");
    EXPECT_EQ(w.monta(QStringLiteral("12a")), QString());
    EXPECT_EQ(w.linkCartao(QStringLiteral("12a")), QString());
    EXPECT_EQ(avisos.messages, (QStringList{idInvalido, idInvalido}));
}
