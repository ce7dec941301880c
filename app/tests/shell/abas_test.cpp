// The user's restrictions: each flag with the page or action it guards, its
// message, and nothing written.
#include "tests/support/shell_fixture.h"

#include <QTest>
#include <functional>

namespace qrv::app::teste {

namespace {

// One row of the refusal table. The loop runs acao twice in the same window, first with the flag
// set and then with it cleared; confere runs after the first pass and may be empty, so it is
// tested before the call.
struct Restricao {
    const char *nome;
    bool Sessao::*flag;
    std::function<void(TfPrincipal &)> acao;
    QString mensagem;
    // What else must hold after the refusal.
    std::function<void(TfPrincipal &)> confere;
};

// From another page, so that the change of tab happens.
void entraEm(TfPrincipal &w, const char *pagina)
{
    // TabSheet6 is the stepping stone, except when it is itself the target; then TabSheet10 takes
    // its place. So entraEm(w, "TabSheet3") goes to TabSheet6 and then to TabSheet3, even when
    // TabSheet3 was already current.
    vaiPara(w, qstrcmp(pagina, "TabSheet6") == 0 ? "TabSheet10" : "TabSheet6");
    vaiPara(w, pagina);
}

} // namespace

TEST_F(Shell, EachRestrictionRefusesWithItsMessageAndWritesNothing)
{
    // Shared by the whole table and never set back to false. That works because the p5 row is last
    // and alone in clicking the logo; another logo row after it would find the flag already true.
    bool escolheu = false;
    const std::vector<Restricao> casos = {
        {"p1 Sócios", &Sessao::p1, [](TfPrincipal &w) { entraEm(w, "TabSheet1"); }, kSemPermissaoAba,
         [](TfPrincipal &w) { EXPECT_FALSE(filho<QWidget>(w, "TabSheet1")->isEnabled()); }},
        {"p2 Mensalidades", &Sessao::p2, [](TfPrincipal &w) { entraEm(w, "TabSheet2"); }, kSemPermissaoAba,
         [](TfPrincipal &w) { EXPECT_FALSE(filho<QWidget>(w, "TabSheet2")->isEnabled()); }},
        {"p3 Fluxo de Caixa", &Sessao::p3, [](TfPrincipal &w) { entraEm(w, "TabSheet3"); },
         kSemPermissaoAba,
         [](TfPrincipal &w) {
             EXPECT_FALSE(filho<QWidget>(w, "TabSheet3")->isEnabled());
             EXPECT_TRUE(filho<QLabel>(w, "Panel22")->isHidden());
             // The loop stored 42 after the window was shown, so this text proves that the refused
             // entry still read the counter again.
             EXPECT_EQ(filho<QLabel>(w, "nReciboS")->text(), QStringLiteral("000042")); // refreshed before the refusal
             // The panel stays hidden for the run.
             entraEm(w, "TabSheet3");
             EXPECT_TRUE(filho<QLabel>(w, "Panel22")->isHidden());
         }},
        {"p4 dados do sindicato", &Sessao::p4, [](TfPrincipal &w) { filho<QPushButton>(w, "BitBtn11")->click(); }, kSemPermissao, {}},
        {"p4 valores", &Sessao::p4,
         [](TfPrincipal &w) {
             // 99 differs from the stored 42, so a save that slipped past the guard would change
             // the counter and show up in the comparison of snapshots.
             filho<QLineEdit>(w, "Edit22")->setText(QStringLiteral("99"));
             filho<QPushButton>(w, "BitBtn2")->click();
         },
         kSemPermissao, {}},
        {"p4 diretoria", &Sessao::p4, [](TfPrincipal &w) { filho<QPushButton>(w, "BitBtn80")->click(); }, kSemPermissao, {}},
        {"p4 usuários", &Sessao::p4, [](TfPrincipal &w) { filho<QPushButton>(w, "BitBtn3")->click(); }, kSemPermissao, {}},
        {"p5 logotipo", &Sessao::p5,
         [](TfPrincipal &w) {
             vaiPara(w, "TabSheet5");
             QTest::mouseClick(filho<QLabel>(w, "Image2"), Qt::LeftButton);
         },
         kSemPermissao, [&escolheu](TfPrincipal &w) {
             // The guard has to act before abreLogo is called; a refusal that came after the
             // choice of a file would leave this true.
             EXPECT_FALSE(escolheu);
             EXPECT_TRUE(w.pagina<PaginaConfiguracoes>()->logo().isNull());
         }},
    };
    for (const Restricao &c : casos) {
        SCOPED_TRACE(c.nome);
        // A refusal leaves its page disabled, and p3 also hides Panel22. Dropping the window gives
        // the next row one without these traces.
        w.reset();
        app::Sessao restrita = dm->sessao();
        // With the other four cleared, the refusal can come from no flag but the row's own.
        restrita.p1 = restrita.p2 = restrita.p3 = restrita.p4 = restrita.p5 = false;
        // The member access binds tighter than the pointer-to-member operator, so this reads as
        // restrita.*(c.flag).
        restrita.*c.flag = true;
        dm->mudaSessao(restrita);
        TfPrincipal &jan = janela();
        // Stands in for the logo dialog, which would wait for a user. It records the call and
        // never answers, so the page gets no picture from it.
        jan.pagina<PaginaConfiguracoes>()->abreLogo = [&escolheu](const QImage &, capture::Resposta) {
            escolheu = true;
        };
        vaiPara(jan, "TabSheet6"); // the first showing lands on a free page
        mostra();
        // Cleared after the window is shown, so that the messages checked below come from the
        // action alone.
        avisos.messages.clear();
        // Another workstation took an expense number: the refused page
        // still shows the next numbers read anew.
        exec(QStringLiteral("UPDATE SOCIOS2.Config SET reciboS = 42 WHERE codstr = '0301'"));
        // Taken after the other workstation's update; taken before it, the snapshot would differ
        // even when the refused action wrote nothing.
        const QString antes = retrato();
        c.acao(jan);
        // An ASSERT, since last() in the next check needs a list that is not empty.
        ASSERT_FALSE(avisos.messages.isEmpty());
        EXPECT_EQ(avisos.messages.last(), c.mensagem);
        EXPECT_EQ(retrato(), antes);
        if (c.confere)
            c.confere(jan);

        // The same action without the flag passes the guard: no refusal, and
        // the dialog it opens (closed at once here) or the file choice runs.
        restrita.*c.flag = false;
        // The window stays the same while the session changes under it, so the guard must look at
        // the current session and not at one kept from when the window was built.
        dm->mudaSessao(restrita);
        // The refusals are counted instead of the list being cleared, because the allowed action
        // may show other messages of its own.
        const auto recusas = avisos.messages.count(c.mensagem);
        bool abriuDialogo = false;
        // Queued before the action: a modal dialog blocks inside acao, and its own event loop is
        // what fires this timer and closes it. Started after acao, the timer would come too late
        // and the test would hang.
        QTimer::singleShot(0, &jan, [&abriuDialogo] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                abriuDialogo = true;
                m->close();
            }
        });
        c.acao(jan);
        // For a row that opens no modal dialog the timer is still pending here. It gets its turn
        // while abriuDialogo, which it holds by reference, is in scope.
        QCoreApplication::processEvents();
        EXPECT_EQ(avisos.messages.count(c.mensagem), recusas);
        if (c.flag == &Sessao::p5) {
            EXPECT_TRUE(escolheu);
        }
        // Four rows share the p4 flag, so this one is picked by name, comparing the text and not
        // the pointers.
        if (QLatin1String(c.nome) == QLatin1String("p4 diretoria")) {
            EXPECT_TRUE(abriuDialogo);
        }
    }
}

TEST_F(Shell, AUserWithoutRestrictionsEntersEveryPageWithoutAMessage)
{
    TfPrincipal &jan = mostra();
    // TabSheet1 comes last because the window opens on it; put first, setting it would change no
    // tab and test nothing.
    for (QWidget *p : {filho<QWidget>(jan, "TabSheet2"), filho<QWidget>(jan, "TabSheet4"), filho<QWidget>(jan, "TabSheet3"), filho<QWidget>(jan, "TabSheet10"),
                       filho<QWidget>(jan, "TabSheet5"), filho<QWidget>(jan, "TabSheet6"), filho<QWidget>(jan, "TabSheet1")}) {
        filho<QTabWidget>(jan, "PageControl1")->setCurrentWidget(p);
        EXPECT_TRUE(p->isEnabled()) << p->objectName().toStdString();
    }
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    EXPECT_FALSE(filho<QLabel>(jan, "Panel22")->isHidden());
}

TEST_F(Shell, P1ShowsTheMessageAsSoonAsTheWindowOpensOnSocios)
{
    app::Sessao novaSessao = dm->sessao();
    novaSessao.p1 = true;
    dm->mudaSessao(novaSessao);
    TfPrincipal &jan = mostra();
    // The whole list is compared, so opening the window must give the message exactly once.
    EXPECT_EQ(avisos.messages, QStringList{kSemPermissaoAba});
    EXPECT_FALSE(filho<QWidget>(jan, "TabSheet1")->isEnabled());
    // The refusal disables the page but does not move the user to another one.
    EXPECT_EQ(filho<QTabWidget>(jan, "PageControl1")->currentWidget(), filho<QWidget>(jan, "TabSheet1"));
}

TEST_F(Shell, OnlyTheMasterSeesTheSystemLogReadAnewWhenShown)
{
    for (bool master : {false, true}) {
        SCOPED_TRACE(master);
        w.reset();
        app::Sessao novaSessao = dm->sessao();
        novaSessao.master = master;
        dm->mudaSessao(novaSessao);
        TfPrincipal &jan = mostra();
        const int antes = dm->relLog->recordCount();
        // Puts a row in the table while the log sheet is not shown; the loaded relLog must not
        // grow yet.
        dm->gravaLog(kUniao, dm->sessao().usa, QStringLiteral("Alterou"), QStringLiteral("Sócios"), QStringLiteral("teste"));
        EXPECT_EQ(dm->relLog->recordCount(), antes);
        auto *abas = filho<QTabWidget>(jan, "PageControl1");
        auto *relatorios = filho<QTabWidget>(jan, "PageControl4");
        abas->setCurrentWidget(filho<QWidget>(jan, "TabSheet4"));
        EXPECT_EQ(relatorios->isTabVisible(relatorios->indexOf(filho<QWidget>(jan, "TabSheet38"))), master);
        // Entering the tab reads no log; showing its sheet does, the master's
        // only, and then with every row of the module.
        EXPECT_EQ(dm->relLog->recordCount(), antes);
        if (master)
            relatorios->setCurrentWidget(filho<QWidget>(jan, "TabSheet38"));
        const int gravados =
            valor(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log WHERE codstr = :c AND modulo = 'Sócios'")).toInt();
        // Makes the next check meaningful: if the table held no more rows than relLog already had
        // loaded, a missing read could not be told from a fresh one.
        ASSERT_GT(gravados, antes);
        EXPECT_EQ(dm->relLog->recordCount(), master ? gravados : antes);
        // A row stored while the sheet is shown shows at once.
        if (master) {
            dm->gravaLog(kUniao, dm->sessao().usa, QStringLiteral("Alterou"), QStringLiteral("Sócios"), QStringLiteral("outro"));
            EXPECT_EQ(dm->relLog->recordCount(), gravados + 1);
            relatorios->setCurrentIndex(0);
        }
    }
    EXPECT_TRUE(avisos.messages.isEmpty());
}

TEST_F(Shell, TabsInTheirOrderWithTheRafflePageHidden)
{
    TfPrincipal &jan = janela();
    const QStringList esperadas = {QStringLiteral("Sócios"),        QStringLiteral("Mensalidades"),
                                   QStringLiteral("Relatórios"),    QStringLiteral("Fluxo de Caixa"),
                                   QStringLiteral("Convênios"),     QStringLiteral("Configurações"),
                                   QStringLiteral("Informações"),   QStringLiteral("Sair")};
    auto *abas = filho<QTabWidget>(jan, "PageControl1");
    QStringList vistas;
    // i counts visible pages, not tab indexes, so the caption is looked up through indexOf. A null
    // page after the last visible one ends the loop.
    for (int i = 0; QWidget *p = jan.paginaVisivel(i); ++i)
        vistas << abas->tabText(abas->indexOf(p));
    EXPECT_EQ(vistas, esperadas);
    EXPECT_FALSE(abas->isTabVisible(abas->indexOf(filho<QWidget>(jan, "TabSheet22"))));
}

} // namespace qrv::app::teste

namespace qrv::app::teste {

TEST_F(Shell, ThePagesShareTheOpenMemberAndTheSessionThroughTheContext)
{
    TfPrincipal &jan = janela();
    Contexto &ctx = jan.contexto();
    EXPECT_EQ(contexto(), &ctx);
    EXPECT_EQ(ctx.idSocio(), QStringLiteral("0"));
    EXPECT_EQ(ctx.idSocioFin(), QStringLiteral("0"));
    QStringList mudancas;
    QObject::connect(&ctx, &Contexto::idSocioMudou, &jan, [&](const QString &id) { mudancas << id; });
    ctx.setIdSocio(QStringLiteral("17"));
    ctx.setIdSocio(QStringLiteral("17")); // no change, no signal
    EXPECT_EQ(mudancas, QStringList{QStringLiteral("17")});
    // The session is the data module's, read when asked.
    app::Sessao novaSessao = dm->sessao();
    // Changed after ctx was obtained, so a context holding its own copy of the session would still
    // answer false.
    novaSessao.p3 = true;
    dm->mudaSessao(novaSessao);
    EXPECT_TRUE(ctx.sessao().p3);
    EXPECT_EQ(ctx.sessao().codStr, kUniao);
    // The total of members reaches the 'Sócios' page.
    jan.mostraTotalCadastros(42);
    EXPECT_EQ(filho<QLabel>(jan, "Label16")->text(), QStringLiteral("42"));
    // The context goes away with its window, and contexto() must then give null. jan and ctx refer
    // to destroyed objects from here on.
    w.reset();
    EXPECT_EQ(contexto(), nullptr);
}

} // namespace qrv::app::teste
