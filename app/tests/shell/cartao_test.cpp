#include "cards/card_link.h"
#include "tests/support/shell_fixture.h"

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
    EXPECT_EQ(token, qrv::cardToken(QStringLiteral("123"), dm->settings().cardCheckKey.toUtf8()).value_or(QString()));
    EXPECT_EQ(w.linkCartao(QStringLiteral("123")),
              dm->settings().cardCheckHost + QStringLiteral("/ConsultaQRSocio.dll?eave=") + token
                  + QStringLiteral("&ogico=123&ipo=020"));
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
