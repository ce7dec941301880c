// The program's environment on a 1400x900 screen of a machine set to English.
#include "app/forms/frmDiretoria.h"
#include "app/shell/ambiente.h"
#include "tests/support/shell_fixture.h"

#include <QDialogButtonBox>
#include <QFontInfo>
#include <QMessageBox>

namespace qrv::app::teste {

namespace {

// Adds the translations and the program's font to the shell fixture; when the translations are
// missing, the assertion in SetUp keeps the test body from running.
class Ambiente : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        // The static runs preparaAmbiente() once per process, so repeated tests do not stack
        // translators on the shared application.
        static const bool traduzido = preparaAmbiente(guiApp());
        ASSERT_TRUE(traduzido) << "Qt's Portuguese translations are missing (qt6-translations-l10n)";
    }
};

} // namespace

TEST_F(Ambiente, StandardButtonsSpeakPortugueseWhateverTheMachinesLanguage)
{
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("Confirma"), QStringLiteral("Deseja sair?"),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Button texts may carry a '&' that marks the shortcut letter; it is removed so that only the
    // word is compared.
    const auto texto = [&](QMessageBox::StandardButton b) { return caixa.button(b)->text().remove(QLatin1Char('&')); };
    EXPECT_EQ(texto(QMessageBox::Yes), QStringLiteral("Sim"));
    EXPECT_EQ(texto(QMessageBox::No), QStringLiteral("Não"));
    EXPECT_EQ(texto(QMessageBox::Cancel), QStringLiteral("Cancelar"));
}

TEST_F(Ambiente, EveryWindowUsesTheProgramsFont)
{
    TfDiretoria dialogo;
    TfPrincipal &jan = janela();
    for (QWidget *janelaDoPrograma : {static_cast<QWidget *>(&dialogo), static_cast<QWidget *>(&jan)}) {
        SCOPED_TRACE(janelaDoPrograma->metaObject()->className());
        // QFontInfo tells the font really in use, while font().family() would repeat the requested
        // Calibri. The check therefore needs a machine with Carlito and without Calibri.
        EXPECT_EQ(QFontInfo(janelaDoPrograma->font()).family(), QStringLiteral("Carlito"));
    }
}

TEST_F(Ambiente, TheEnlargedWindowStaysOnTheScreen)
{
    TfPrincipal &jan = mostra();
    const QRect livre = jan.screen()->availableGeometry();
    // The sizes below rest on this screen: 900/730 is smaller than 1400/995, so the height sets
    // the factor 1.23, and 13 * 1.23 = 15.99 gives the 16 px font.
    ASSERT_EQ(livre.size(), QSize(1400, 900));
    EXPECT_TRUE(livre.contains(jan.frameGeometry())); // shown centred
    const QSize antes = jan.size();
    auto *botao = filho<QToolButton>(jan, "SpeedButton1");
    botao->click();
    ASSERT_EQ(jan.wStado(), 2);
    // The scale factor stands: 13 px by trunc(100 * min(1400/995, 900/730)) / 100 = 1.23.
    EXPECT_EQ(jan.font().pixelSize(), 16);
    EXPECT_TRUE(livre.contains(jan.frameGeometry())) << jan.frameGeometry().x() << ',' << jan.frameGeometry().y()
                                                     << ' ' << jan.frameGeometry().width() << 'x'
                                                     << jan.frameGeometry().height();
    // The first tab and the restore button are on the screen.
    auto *abas = filho<QTabWidget>(jan, "PageControl1");
    // tabRect() is in the tab bar's own coordinates, so its corner is mapped to the screen before
    // the comparison.
    const QRect primeira(abas->tabBar()->mapToGlobal(abas->tabBar()->tabRect(0).topLeft()),
                         abas->tabBar()->tabRect(0).size());
    EXPECT_TRUE(livre.contains(primeira));
    EXPECT_TRUE(livre.contains(QRect(botao->mapToGlobal(QPoint(0, 0)), botao->size())));
    // A second click on the same button must bring back state 1 and the exact size noted before
    // enlarging.
    botao->click();
    EXPECT_EQ(jan.wStado(), 1);
    EXPECT_EQ(jan.size(), antes);
    EXPECT_TRUE(livre.contains(jan.frameGeometry()));
}

} // namespace qrv::app::teste
