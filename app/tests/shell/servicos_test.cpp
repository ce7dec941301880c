// The shell's services: styles, the internet watch, the mouse wheel, the
// enlarge button, the tutorials and the list of unions.
#include "app/funcoes/estilos.h"
#include "app/forms/frmtutoriais.h"
#include "app/login/login.h"
#include "app/shell/tarefa_inicial.h"
#include "app/shell/texto_versao.h"
#include "app/shell/vigia_internet.h"
#include "tests/support/shell_fixture.h"
#include "ui_frmtutoriais.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <utility>

namespace qrv::app::teste {

namespace {

// These tests drive each service through its replaceable part instead of the real outside world:
// the internet watch gets a probe that reads a local variable, the tutorials form gets a function
// that collects addresses, and wheel events are sent straight to the widgets. The watch is checked
// by calling it by hand after changing the variable, so a change of state happens exactly when a
// test wants it. Tests without a session only start the application object; the others use the
// main window from the fixture.
const QString kInternet =
    QStringLiteral("Sua internet caiu! Verifique a conexão ou aguarde um momento até voltar para evitar erros.");

// A message box that stays open, while the event loop goes on, until `aberto`
// has run.
class AvisoAberto : public Prompt {
public:
    void message(const QString &text) override
    {
        messages << text;
        // The function is taken out before it runs, so a message that arrives during the call, or
        // any later one, is only recorded and doesn't start it again.
        if (auto f = std::exchange(aberto, {}))
            f();
    }
    Answer ask(const QString &, const QString &, Buttons, Severity) override { return Answer::No; }
    std::function<void()> aberto;
    QStringList messages;
};

// An address as the user reads it.
QString texto(const QUrl &u)
{
    // Without this an empty address would read "://" and never equal the empty text expected for
    // an unusable host.
    if (u.isEmpty())
        return QString();
    // Fully decoded, so spaces and accents compare as written and not as percent codes. A port or
    // a fragment would not show in the text.
    return u.scheme() + QStringLiteral("://") + u.host() + u.path(QUrl::FullyDecoded)
           + (u.hasQuery() ? QLatin1Char('?') + u.query(QUrl::FullyDecoded) : QString());
}

// One notch of the wheel towards the user: -120 is 15 degrees in Qt's eighths of a degree. On a
// combo that normally means the next item.
void roda(QWidget *alvo)
{
    const QPointF p(5, 5);
    QWheelEvent e(p, alvo->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(alvo, &e);
}

} // namespace

TEST(Estilos, EightStylesByIndexAndAnIndexOutsideAppliesNothing)
{
    guiApp();
    EXPECT_EQ(nomesEstilos(), (QStringList{QStringLiteral("Windows"), QStringLiteral("Amethyst Kamri"),
                                           QStringLiteral("Aqua Light Slate"), QStringLiteral("Cyan Dusk"),
                                           QStringLiteral("Emerald Light Slate"), QStringLiteral("Iceberg Classico"),
                                           QStringLiteral("Sapphire Kamri"), QStringLiteral("Turquoise Gray")}));
    EXPECT_EQ(legendasEstilos(), (QStringList{QStringLiteral("Original"), QStringLiteral("Ametista"),
                                              QStringLiteral("Acizentado"), QStringLiteral("Oceano"),
                                              QStringLiteral("Acizentado 2"), QStringLiteral("Azul bebê"),
                                              QStringLiteral("Lavanda"), QStringLiteral("Fumegado")}));
    QSet<QRgb> janelas;
    for (int i = 0; i < 8; ++i) {
        aplicaEstilo(i);
        EXPECT_EQ(estiloAtual(), i);
        janelas.insert(QApplication::palette().color(QPalette::Window).rgb());
    }
    EXPECT_GE(janelas.size(), 7); // two light slates may share the window colour
    aplicaEstilo(3);
    const QRgb oceano = QApplication::palette().color(QPalette::Window).rgb();
    // One below the range, one just past its end and one far outside; style 3 and its window
    // colour must survive all three.
    for (int fora : {-1, 8, 99}) {
        aplicaEstilo(fora);
        EXPECT_EQ(estiloAtual(), 3);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), oceano);
    }
    // The style belongs to the whole application, so it goes back to the first one for the tests
    // that follow.
    aplicaEstilo(0);
}

TEST(Versao, DigitsSeparatedByDots)
{
    // Each decimal digit becomes one part: 4042 gives 4, 0, 4 and 2.
    EXPECT_EQ(textoVersao(4042), QStringLiteral("4.0.4.2"));
    EXPECT_EQ(textoVersao(4043), QStringLiteral("4.0.4.3"));
}

TEST(VigiaInternet, ReportsEveryChangeOnce)
{
    guiApp();
    bool online = true;
    VigiaInternet v;
    v.setSonda([&] { return online; });
    QList<bool> mudancas;
    QObject::connect(&v, &VigiaInternet::mudou, [&](bool o) { mudancas << o; });
    v.verifica();
    online = false;
    v.verifica();
    v.verifica();
    online = true;
    v.verifica();
    // Four checks give two reports. The first finds the computer online and says nothing, and the
    // third finds it still offline, which is no change.
    EXPECT_EQ(mudancas, (QList<bool>{false, true}));
}

TEST(TarefaInicial, StoppingWhenIdleDoesNothing)
{
    TarefaInicial t;
    t.para(); // nothing runs: nothing to do
    EXPECT_FALSE(t.emExecucao());
}

TEST_F(Shell, TheInternetWarningShowsWhenTheComputerGoesOffLine)
{
    TfPrincipal &jan = mostra();
    bool online = true;
    jan.vigiaInternet()->setSonda([&] { return online; });
    EXPECT_TRUE(jan.vigiaInternet()->ligado());
    online = false;
    jan.vigiaInternet()->verifica();
    EXPECT_EQ(avisos.messages, QStringList{kInternet});
    online = true;
    jan.vigiaInternet()->verifica();
    // Still one message: coming back online is a change too, but it shows nothing to the user.
    EXPECT_EQ(avisos.messages.size(), 1);

    // Back and gone again while the warning is open: no second one over it.
    AvisoAberto caixa;
    // From here the messages go to this box and not to the fixture's prompt. It is declared after
    // the box, so it is destroyed first and never refers to a dead one.
    PromptGuard aberta(caixa);
    // Runs inside the first message. The watch sees two more changes here, online and offline,
    // while the warning is still up.
    caixa.aberto = [&] {
        online = true;
        jan.vigiaInternet()->verifica();
        online = false;
        jan.vigiaInternet()->verifica();
    };
    online = false;
    jan.vigiaInternet()->verifica();
    EXPECT_EQ(caixa.messages, QStringList{kInternet});
    // Once it is closed, the next drop warns again.
    online = true;
    jan.vigiaInternet()->verifica();
    online = false;
    jan.vigiaInternet()->verifica();
    EXPECT_EQ(caixa.messages.size(), 2);
}

TEST_F(Shell, TheWheelMovesNoComboAndNoListWhileTheWindowLives)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três")});
    QListWidget lista;
    for (int i = 0; i < 200; ++i)
        lista.addItem(QString::number(i));
    lista.resize(100, 100);
    combo.show();
    lista.show();
    // Without the main window the wheel works as usual.
    roda(&combo);
    // Proves that the made-up event really moves a combo; without that, the unchanged index
    // further down would mean nothing.
    ASSERT_EQ(combo.currentIndex(), 1);
    combo.setCurrentIndex(0);
    janela();
    roda(&combo);
    // Goes to the viewport, because that is where a scroll area gets its wheel events.
    roda(lista.viewport());
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(lista.verticalScrollBar()->value(), 0);
    EXPECT_EQ(lista.currentRow(), -1);
}

TEST_F(Shell, EnlargingTwiceReturnsTheWindowToItsSize)
{
    TfPrincipal &jan = mostra();
    const QSize antes = jan.size();
    EXPECT_EQ(jan.font().pixelSize(), 13);
    EXPECT_EQ(filho<QToolButton>(jan, "SpeedButton1")->toolTip(), QStringLiteral("Maximiza/Minimiza "));
    const QRect tela = jan.screen()->geometry();
    // The smaller of the two ratios, so that both sides fit. On a 1920 × 1080 screen they are
    // 1.929 and 1.479, and k is 1.479.
    const double k = std::min(tela.width() / 995.0, tela.height() / 730.0);
    filho<QToolButton>(jan, "SpeedButton1")->click();
    EXPECT_EQ(jan.wStado(), 2);
    // The factor is cut to whole hundredths before the font is scaled: 1.479 becomes 147 / 100,
    // and 13 × 1.47 = 19.11 rounds to 19.
    EXPECT_EQ(jan.font().pixelSize(), int(std::lround(13 * std::trunc(100 * k) / 100)));
    // At the top, centred, never left of the screen's edge.
    EXPECT_EQ(jan.y(), tela.y());
    // A frame wider than the screen would give a negative half, which max raises to 0.
    EXPECT_EQ(jan.x(), tela.x() + std::max(0, (tela.width() - jan.frameGeometry().width()) / 2));
    filho<QToolButton>(jan, "SpeedButton1")->click();
    EXPECT_EQ(jan.wStado(), 1);
    // Scaling up and back down goes through whole pixels, so the sides may differ by up to 2; the
    // font size has to return exactly.
    EXPECT_LE(std::abs(jan.width() - antes.width()), 2);
    EXPECT_LE(std::abs(jan.height() - antes.height()), 2);
    EXPECT_EQ(jan.font().pixelSize(), 13);
}

TEST_F(Shell, TheUnionsListIsFilledAtCreation)
{
    TfPrincipal &jan = janela();
    EXPECT_GE(filho<QComboBox>(jan, "cbMunicipio")->findText(QStringLiteral("STR DE SERRA ALTA")), 0);
    const int i = filho<QComboBox>(jan, "cbMunicipio")->findText(QStringLiteral("STR DE SERRA ALTA"));
    EXPECT_EQ(filho<QComboBox>(jan, "cbMunicipio")->itemData(i).toInt(), 301);
}

TEST_F(Shell, TheInformationPageCarriesItsNotesAndTheTutorialsButton)
{
    TfPrincipal &jan = janela();
    EXPECT_TRUE(filho<QPlainTextEdit>(jan, "Memo1")->isReadOnly());
    EXPECT_TRUE(filho<QPlainTextEdit>(jan, "Memo1")->toPlainText().startsWith(QStringLiteral("Atualizações 4.0.3.9:\n\n- Correção")));
    EXPECT_EQ(filho<QPushButton>(jan, "Button2")->text(), QStringLiteral("Vídeo Tutoriais"));
}

TEST(Site, TheDownloadPageAndTheVideosReadTheHostSettingAlike)
{
    guiApp();
    struct Caso {
        const char *host;
        const char *base; // the site as both addresses start
    };
    const Caso casos[] = {
        {"site.invalid", "http://site.invalid"},
        {" site.invalid/ ", "http://site.invalid"},
        {"http://site.invalid", "http://site.invalid"},
        {"https://site.invalid/", "https://site.invalid"},
        {"site.invalid/tarvenna", "http://site.invalid/tarvenna"},
        {"", ""},
        {"http://", ""},
    };
    TfTutoriais t;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.host);
        const QString base = QString::fromUtf8(c.base);
        const QString host = QString::fromUtf8(c.host);
        EXPECT_EQ(texto(login::paginaDownload(host)), base.isEmpty() ? QString() : base + QStringLiteral("/?page_id=39"));
        // The same form is filled again for each host, so an address left from the previous case
        // would show up here, above all in the two empty ones.
        t.preenche(host);
        EXPECT_EQ(texto(t.endereco(1)),
                  base.isEmpty() ? QString()
                                 : base + QStringLiteral("/Videos/Parte 1 - Instalação e Atualização do Sistema.mp4"));
    }
}

TEST_F(Shell, TutorialLinksOpenTheVideoOrSayItIsBeingUpdated)
{
    TfTutoriais t;
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Vídeo tutoriais"));
    QList<QUrl> abertos;
    t.setAbreEndereco([&](const QUrl &u) { abertos << u; });
    int links = 0, atualizando = 0, cabecalhos = 0;
    int primeira = -1, segunda = -1;
    QTableWidget *g = t.ui->StringGrid1;
    for (int r = 0; r < g->rowCount(); ++r) {
        const QTableWidgetItem *cel = g->item(r, 1);
        // A row with no cell in the second column is a section heading, and has no link to count.
        if (!cel) {
            ++cabecalhos;
            continue;
        }
        if (cel->text() == QStringLiteral("Link do Vídeo"))
            ++links;
        else if (cel->text() == QStringLiteral("Em Atualização..."))
            ++atualizando;
        if (g->item(r, 0)->text().startsWith(QStringLiteral("Parte 01 ")))
            primeira = r;
        if (g->item(r, 0)->text().startsWith(QStringLiteral("Parte 02 ")))
            segunda = r;
    }
    EXPECT_EQ(cabecalhos, 7);
    EXPECT_EQ(links, 15);
    EXPECT_EQ(atualizando, 4);
    // Both must be found before the clicks, or -1 would be passed on as a row.
    ASSERT_GE(primeira, 0);
    ASSERT_GE(segunda, 0);

    t.cellClick(primeira, 1);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0].scheme(), QStringLiteral("http"));
    EXPECT_EQ(abertos[0].host(), QStringLiteral("site.invalid"));
    EXPECT_EQ(abertos[0].path(), QStringLiteral("/Videos/Parte 1 - Instalação e Atualização do Sistema.mp4"));
    EXPECT_TRUE(avisos.messages.isEmpty());

    t.cellClick(segunda, 1);
    // Still the one address from the first click: a video being updated gives the message and
    // opens nothing.
    EXPECT_EQ(abertos.size(), 1);
    EXPECT_EQ(avisos.messages, QStringList{QStringLiteral("O Vídeo desse tutorial esta em atualização!")});
}

} // namespace qrv::app::teste
