// The user's restrictions: each flag with the page or action it guards, its
// message, and nothing written.
#include "app/tests/shell/shell_fixture.h"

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
    w.ui->PageControl1->setCurrentWidget(pagina == w.ui->TabSheet6 ? w.ui->TabSheet10 : w.ui->TabSheet6);
    w.ui->PageControl1->setCurrentWidget(pagina);
}

} // namespace

TEST_F(Shell, EachRestrictionRefusesWithItsMessageAndWritesNothing)
{
    bool escolheu = false;
    const std::vector<Restricao> casos = {
        {"p1 Sócios", &TDM::p1, [](TfPrincipal &w) { vaiPara(w, w.ui->TabSheet1); }, kSemPermissaoAba,
         [](TfPrincipal &w) { EXPECT_FALSE(w.ui->TabSheet1->isEnabled()); }},
        {"p2 Mensalidades", &TDM::p2, [](TfPrincipal &w) { vaiPara(w, w.ui->TabSheet2); }, kSemPermissaoAba,
         [](TfPrincipal &w) { EXPECT_FALSE(w.ui->TabSheet2->isEnabled()); }},
        {"p3 Fluxo de Caixa", &TDM::p3, [](TfPrincipal &w) { vaiPara(w, w.ui->TabSheet3); },
         kSemPermissaoAba,
         [](TfPrincipal &w) {
             EXPECT_FALSE(w.ui->TabSheet3->isEnabled());
             EXPECT_TRUE(w.ui->Panel22->isHidden());
             EXPECT_EQ(w.ui->nReciboS->text(), QStringLiteral("000042")); // refreshed before the refusal
             // The panel stays hidden for the run.
             vaiPara(w, w.ui->TabSheet3);
             EXPECT_TRUE(w.ui->Panel22->isHidden());
         }},
        {"p4 dados do sindicato", &TDM::p4, [](TfPrincipal &w) { w.ui->BitBtn11->click(); }, kSemPermissao, {}},
        {"p4 valores", &TDM::p4,
         [](TfPrincipal &w) {
             w.ui->Edit22->setText(QStringLiteral("99"));
             w.ui->BitBtn2->click();
         },
         kSemPermissao, {}},
        {"p4 diretoria", &TDM::p4, [](TfPrincipal &w) { w.ui->BitBtn80->click(); }, kSemPermissao, {}},
        {"p4 usuários", &TDM::p4, [](TfPrincipal &w) { w.ui->BitBtn3->click(); }, kSemPermissao, {}},
        {"p5 logotipo", &TDM::p5,
         [](TfPrincipal &w) {
             w.ui->PageControl1->setCurrentWidget(w.ui->TabSheet5);
             QTest::mouseClick(w.ui->Image2, Qt::LeftButton);
         },
         kSemPermissao, [&escolheu](TfPrincipal &w) {
             EXPECT_FALSE(escolheu);
             EXPECT_TRUE(w.logo().isNull());
         }},
    };
    for (const Restricao &c : casos) {
        SCOPED_TRACE(c.nome);
        w.reset();
        dm->p1 = dm->p2 = dm->p3 = dm->p4 = dm->p5 = false;
        (*dm).*c.flag = true;
        TfPrincipal &jan = janela();
        jan.setEscolheLogo([&escolheu] {
            escolheu = true;
            return QString();
        });
        jan.ui->PageControl1->setCurrentWidget(jan.ui->TabSheet6); // the first showing lands on a free page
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
        // The same action without the flag passes the guard.
        (*dm).*c.flag = false;
    }
}

TEST_F(Shell, AUserWithoutRestrictionsEntersEveryPageWithoutAMessage)
{
    TfPrincipal &jan = mostra();
    for (QWidget *p : {jan.ui->TabSheet2, jan.ui->TabSheet4, jan.ui->TabSheet3, jan.ui->TabSheet10,
                       jan.ui->TabSheet5, jan.ui->TabSheet6, jan.ui->TabSheet1}) {
        jan.ui->PageControl1->setCurrentWidget(p);
        EXPECT_TRUE(p->isEnabled()) << p->objectName().toStdString();
    }
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    EXPECT_FALSE(jan.ui->Panel22->isHidden());
}

TEST_F(Shell, P1ShowsTheMessageAsSoonAsTheWindowOpensOnSocios)
{
    dm->p1 = true;
    TfPrincipal &jan = mostra();
    EXPECT_EQ(avisos.messages, QStringList{kSemPermissaoAba});
    EXPECT_FALSE(jan.ui->TabSheet1->isEnabled());
    EXPECT_EQ(jan.ui->PageControl1->currentWidget(), jan.ui->TabSheet1);
}

TEST_F(Shell, OnlyTheMasterSeesTheSystemLog)
{
    for (bool master : {false, true}) {
        w.reset();
        dm->master = master;
        TfPrincipal &jan = mostra();
        jan.ui->PageControl1->setCurrentWidget(jan.ui->TabSheet4);
        EXPECT_EQ(jan.ui->PageControl4->isTabVisible(jan.ui->PageControl4->indexOf(jan.ui->TabSheet38)), master);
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
        vistas << jan.ui->PageControl1->tabText(jan.ui->PageControl1->indexOf(p));
    EXPECT_EQ(vistas, esperadas);
    EXPECT_FALSE(jan.ui->PageControl1->isTabVisible(jan.ui->PageControl1->indexOf(jan.ui->TabSheet22)));
}

} // namespace qrv::app::teste
