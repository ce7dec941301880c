// The user's restrictions: each flag with the page or action it guards, its
// message, and nothing written.
#include "tests/support/shell_fixture.h"

#include <QTest>
#include <functional>

namespace qrv::app::teste {

namespace {

struct Restricao {
    const char *nome;
    bool TDM::*flag;
    std::function<void(TfPrincipal &)> acao;
    QString mensagem;
    // What else must hold after the refusal.
    std::function<void(TfPrincipal &)> confere;
};

void vaiPara(TfPrincipal &w, QWidget *pagina)
{
    // From another page, so that the change of tab happens.
    qrv::test::filho<QTabWidget>(w, "PageControl1")->setCurrentWidget(pagina == qrv::test::filho<QWidget>(w, "TabSheet6") ? qrv::test::filho<QWidget>(w, "TabSheet10") : qrv::test::filho<QWidget>(w, "TabSheet6"));
    qrv::test::filho<QTabWidget>(w, "PageControl1")->setCurrentWidget(pagina);
}

} // namespace

TEST_F(Shell, EachRestrictionRefusesWithItsMessageAndWritesNothing)
{
    bool escolheu = false;
    const std::vector<Restricao> casos = {
        {"p1 Sócios", &TDM::p1, [](TfPrincipal &w) { vaiPara(w, qrv::test::filho<QWidget>(w, "TabSheet1")); }, kSemPermissaoAba,
         [](TfPrincipal &w) { EXPECT_FALSE(qrv::test::filho<QWidget>(w, "TabSheet1")->isEnabled()); }},
        {"p2 Mensalidades", &TDM::p2, [](TfPrincipal &w) { vaiPara(w, qrv::test::filho<QWidget>(w, "TabSheet2")); }, kSemPermissaoAba,
         [](TfPrincipal &w) { EXPECT_FALSE(qrv::test::filho<QWidget>(w, "TabSheet2")->isEnabled()); }},
        {"p3 Fluxo de Caixa", &TDM::p3, [](TfPrincipal &w) { vaiPara(w, qrv::test::filho<QWidget>(w, "TabSheet3")); },
         kSemPermissaoAba,
         [](TfPrincipal &w) {
             EXPECT_FALSE(qrv::test::filho<QWidget>(w, "TabSheet3")->isEnabled());
             EXPECT_TRUE(qrv::test::filho<QLabel>(w, "Panel22")->isHidden());
             EXPECT_EQ(qrv::test::filho<QLabel>(w, "nReciboS")->text(), QStringLiteral("000042")); // refreshed before the refusal
             // The panel stays hidden for the run.
             vaiPara(w, qrv::test::filho<QWidget>(w, "TabSheet3"));
             EXPECT_TRUE(qrv::test::filho<QLabel>(w, "Panel22")->isHidden());
         }},
        {"p4 dados do sindicato", &TDM::p4, [](TfPrincipal &w) { qrv::test::filho<QPushButton>(w, "BitBtn11")->click(); }, kSemPermissao, {}},
        {"p4 valores", &TDM::p4,
         [](TfPrincipal &w) {
             qrv::test::filho<QLineEdit>(w, "Edit22")->setText(QStringLiteral("99"));
             qrv::test::filho<QPushButton>(w, "BitBtn2")->click();
         },
         kSemPermissao, {}},
        {"p4 diretoria", &TDM::p4, [](TfPrincipal &w) { qrv::test::filho<QPushButton>(w, "BitBtn80")->click(); }, kSemPermissao, {}},
        {"p4 usuários", &TDM::p4, [](TfPrincipal &w) { qrv::test::filho<QPushButton>(w, "BitBtn3")->click(); }, kSemPermissao, {}},
        {"p5 logotipo", &TDM::p5,
         [](TfPrincipal &w) {
             qrv::test::filho<QTabWidget>(w, "PageControl1")->setCurrentWidget(qrv::test::filho<QWidget>(w, "TabSheet5"));
             QTest::mouseClick(qrv::test::filho<QLabel>(w, "Image2"), Qt::LeftButton);
         },
         kSemPermissao, [&escolheu](TfPrincipal &w) {
             EXPECT_FALSE(escolheu);
             EXPECT_TRUE(w.pagina<PaginaConfiguracoes>()->logo().isNull());
         }},
    };
    for (const Restricao &c : casos) {
        SCOPED_TRACE(c.nome);
        w.reset();
        dm->p1 = dm->p2 = dm->p3 = dm->p4 = dm->p5 = false;
        (*dm).*c.flag = true;
        TfPrincipal &jan = janela();
        jan.pagina<PaginaConfiguracoes>()->setEscolheLogo([&escolheu] {
            escolheu = true;
            return QString();
        });
        qrv::test::filho<QTabWidget>(jan, "PageControl1")->setCurrentWidget(qrv::test::filho<QWidget>(jan, "TabSheet6")); // the first showing lands on a free page
        mostra();
        avisos.messages.clear();
        // Another workstation took an expense number: the refused page
        // still shows the next numbers read anew.
        exec(QStringLiteral("UPDATE SOCIOS2.Config SET reciboS = 42 WHERE codstr = '0301'"));
        const QString antes = retrato();
        c.acao(jan);
        ASSERT_FALSE(avisos.messages.isEmpty());
        EXPECT_EQ(avisos.messages.last(), c.mensagem);
        EXPECT_EQ(retrato(), antes);
        if (c.confere)
            c.confere(jan);

        // The same action without the flag passes the guard: no refusal, and
        // the dialog it opens (closed at once here) or the file choice runs.
        (*dm).*c.flag = false;
        const auto recusas = avisos.messages.count(c.mensagem);
        bool abriuDialogo = false;
        QTimer::singleShot(0, &jan, [&abriuDialogo] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                abriuDialogo = true;
                m->close();
            }
        });
        c.acao(jan);
        QCoreApplication::processEvents();
        EXPECT_EQ(avisos.messages.count(c.mensagem), recusas);
        if (c.flag == &TDM::p5) {
            EXPECT_TRUE(escolheu);
        }
        if (QLatin1String(c.nome) == QLatin1String("p4 diretoria")) {
            EXPECT_TRUE(abriuDialogo);
        }
    }
}

TEST_F(Shell, AUserWithoutRestrictionsEntersEveryPageWithoutAMessage)
{
    TfPrincipal &jan = mostra();
    for (QWidget *p : {qrv::test::filho<QWidget>(jan, "TabSheet2"), qrv::test::filho<QWidget>(jan, "TabSheet4"), qrv::test::filho<QWidget>(jan, "TabSheet3"), qrv::test::filho<QWidget>(jan, "TabSheet10"),
                       qrv::test::filho<QWidget>(jan, "TabSheet5"), qrv::test::filho<QWidget>(jan, "TabSheet6"), qrv::test::filho<QWidget>(jan, "TabSheet1")}) {
        qrv::test::filho<QTabWidget>(jan, "PageControl1")->setCurrentWidget(p);
        EXPECT_TRUE(p->isEnabled()) << p->objectName().toStdString();
    }
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    EXPECT_FALSE(qrv::test::filho<QLabel>(jan, "Panel22")->isHidden());
}

TEST_F(Shell, P1ShowsTheMessageAsSoonAsTheWindowOpensOnSocios)
{
    dm->p1 = true;
    TfPrincipal &jan = mostra();
    EXPECT_EQ(avisos.messages, QStringList{kSemPermissaoAba});
    EXPECT_FALSE(qrv::test::filho<QWidget>(jan, "TabSheet1")->isEnabled());
    EXPECT_EQ(qrv::test::filho<QTabWidget>(jan, "PageControl1")->currentWidget(), qrv::test::filho<QWidget>(jan, "TabSheet1"));
}

TEST_F(Shell, OnlyTheMasterSeesTheSystemLogReadAnewWhenShown)
{
    for (bool master : {false, true}) {
        SCOPED_TRACE(master);
        w.reset();
        dm->master = master;
        TfPrincipal &jan = mostra();
        const int antes = dm->relLog->recordCount();
        dm->gravaLog(kUniao, dm->usa, QStringLiteral("Alterou"), QStringLiteral("Sócios"), QStringLiteral("teste"));
        EXPECT_EQ(dm->relLog->recordCount(), antes);
        auto *abas = qrv::test::filho<QTabWidget>(jan, "PageControl1");
        auto *relatorios = qrv::test::filho<QTabWidget>(jan, "PageControl4");
        abas->setCurrentWidget(qrv::test::filho<QWidget>(jan, "TabSheet4"));
        EXPECT_EQ(relatorios->isTabVisible(relatorios->indexOf(qrv::test::filho<QWidget>(jan, "TabSheet38"))), master);
        // Only the master's view is read, and then with every row of the module.
        const int gravados =
            valor(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log WHERE codstr = :c AND modulo = 'Sócios'")).toInt();
        ASSERT_GT(gravados, antes);
        EXPECT_EQ(dm->relLog->recordCount(), master ? gravados : antes);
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
    QStringList vistas;
    for (int i = 0; QWidget *p = jan.paginaVisivel(i); ++i)
        vistas << qrv::test::filho<QTabWidget>(jan, "PageControl1")->tabText(qrv::test::filho<QTabWidget>(jan, "PageControl1")->indexOf(p));
    EXPECT_EQ(vistas, esperadas);
    EXPECT_FALSE(qrv::test::filho<QTabWidget>(jan, "PageControl1")->isTabVisible(qrv::test::filho<QTabWidget>(jan, "PageControl1")->indexOf(qrv::test::filho<QWidget>(jan, "TabSheet22"))));
}

} // namespace qrv::app::teste
