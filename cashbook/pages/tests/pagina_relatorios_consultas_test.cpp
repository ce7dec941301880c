// The 'Relatórios e Consultas' page over the data module and the real
// server: what each button shows, prints and stores.
#include "tests/support/dm_fixture.h"
#include "cashbook/pages/pagina_relatorios_consultas.h"
#include "cashbook/frmVCaixa.h"
#include "cashbook/pages/pagina_fluxo.h"
#include "app/abas/contexto.h"
#include "cashbook/engine/tests/registros.h"

#include "app/caixa/caixa.h"
#include "app/caixa/saldo_diario.h"
#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTabWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

using namespace qrv;
using namespace qrv::cashbook;
using namespace qrv::test;

namespace {

// Drives the page through its click handlers and child controls against a real connection, then
// checks what was printed, what was prompted and which balances were left. sessao() comes first in
// each test: it sets the session code, writes the balances and only then builds and enters the
// page, so the page starts on known rows. The page works through the data module, while Registros
// reads and writes through a connection of its own, so a balance checked there has really reached
// the server. Prompts and previews go to recorders, and no test waits for a person.
const QDate hoje = QDate::currentDate();

class PaginaRelatoriosConsultasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before a widget is built, so this precedes the page made
        // in sessao().
        guiApp();
        c = conecta();
        dm = qrv::test::dmDeTeste();
        app::setPainelCaixa([this](const QString &t) { painel = t; });
    }
    // The callback set in SetUp captures this fixture; the empty one replaces it so that no later
    // panel update reaches a destroyed object.
    void TearDown() override { app::setPainelCaixa({}); }

    // The union of the session, with balance rows from D−2 to today.
    Registros sessao(const QString &cod, double saldo)
    {
        // The session is changed as a whole: copy, edit, hand back. This must come before the page
        // is built, and the code must equal the one given to Registros, or the page and the checks
        // would look at different rows.
        app::Sessao novaSessao = dm->sessao();
        novaSessao.codStr = cod;
        novaSessao.sindicato = QStringLiteral("ITAPEVA");
        dm->mudaSessao(novaSessao);
        Registros r(*c, cod);
        // Eight rows, from seven days ago to today, all with the same balance. A later difference
        // between two days therefore comes from the test's own steps.
        for (int i = -7; i <= 0; ++i)
            r.saldo(hoje.addDays(i), saldo);
        // The history query is shared through the data module. Closing it drops rows read earlier,
        // so the page shows those of the new code.
        db::Query &q = *dm->query(QStringLiteral("qryVCaixa"));
        q.close();
        pagina = std::make_unique<PaginaRelatoriosConsultas>();
        // Takes the place of the preview. impressos grows with each report, while textos holds
        // only the texts of the last one.
        pagina->setMostraRelatorio([this](const report::PreparedReport &rel, const QString &titulo) {
            impressos << titulo;
            textos = rel.texts();
        });
        pagina->entra();
        return r;
    }
    // Finds a control by its object name and its type together; both must match what the page
    // creates.
    template <class T> T *ctl(const char *nome) { return pagina->findChild<T *>(QLatin1String(nome)); }

    std::unique_ptr<db::Connection> c;
    std::unique_ptr<app::TDM> dm;
    // Declared after c and dm so that it is destroyed before them, while the connection and the
    // data module still exist.
    std::unique_ptr<PaginaRelatoriosConsultas> pagina;
    QString painel;
    QStringList impressos, textos;
    ScriptedPrompt avisos;
    // Built from avisos, so it must stay declared after it: members are built in order and
    // destroyed in reverse.
    PromptGuard guarda{avisos};
};

TEST_F(PaginaRelatoriosConsultasTest, DailyReportAndTheDayButtons)
{
    Registros r = sessao(QStringLiteral("0701"), 250);
    const QDate D = hoje.addDays(-5);
    // Starts one day late so that a single step back must land on D.
    ctl<QDateEdit>("JvDateEdit7")->setDate(D.addDays(1));
    pagina->BitBtn47Click();
    EXPECT_EQ(ctl<QDateEdit>("JvDateEdit7")->date(), D);
    // One step forward and one back leave the date on D, the day all the reports below are run
    // for.
    pagina->BitBtn48Click();
    pagina->BitBtn47Click();

    // An empty day: the balance carried, the message, no preview.
    r.saldo(D, 400);
    // The 400 just written on D is replaced: the day before holds 250 and D has no entries, so the
    // report stores 250 + 0 = 250.
    pagina->BitBtn46Click();
    EXPECT_EQ(r.saldoDe(D), rs(250));
    EXPECT_EQ(avisos.messages, QStringList{QString::fromUtf8("Não há lançamentos neste dia!")});
    EXPECT_TRUE(impressos.isEmpty());

    const qint64 re = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
    r.recibo("E", 1, "D", 0, D, r.pessoa("Ana"), {{re, 10}});
    // The same day now has one receipt of 10, so the report is printed and the balance becomes 250
    // + 10 = 260.
    pagina->BitBtn46Click();
    EXPECT_EQ(impressos, QStringList{QStringLiteral("Fluxo de Caixa")});
    EXPECT_TRUE(textos.contains(QStringLiteral("Data:") + D.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(r.saldoDe(D), rs(260));

    // Monthly refusals come before anything is written.
    avisos.messages.clear();
    ctl<QCheckBox>("CheckBox27")->setChecked(true);
    ctl<QSpinBox>("SpinEdit9")->setValue(2016);
    pagina->BitBtn46Click();
    // The recorder was cleared above, so comparing the whole list also proves that this was the
    // one message shown.
    EXPECT_EQ(avisos.messages,
              QStringList{QString::fromUtf8("Informe um ano válido referente ao mês do relatorio mensal!")});
}

// The office's step, on the page's own session: the report of today run
// and its preview made, the balance panel and the history following the
// written balance (both read in the report's last trip). The first run in
// the session prepares what it sends.
TEST_F(PaginaRelatoriosConsultasTest, TheDaysReportTakesAFewRoundTripsThroughThePage)
{
    Registros r = sessao(QStringLiteral("0706"), 100);
    const qint64 re = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
    for (int i = 1; i <= 3; ++i)
        r.recibo("E", i, "D", 0, hoje, r.pessoa("Ana"), {{re, 10}});
    ctl<QDateEdit>("JvDateEdit7")->setDate(hoje);
    const auto viagens = [&] {
        impressos.clear();
        // Only trips on the data module's connection are counted; the rows written through the
        // fixture's own connection do not enter the difference.
        const auto antes = dm->Socios.roundTrips();
        pagina->BitBtn46Click();
        EXPECT_EQ(impressos, QStringList{QStringLiteral("Fluxo de Caixa")});
        return dm->Socios.roundTrips() - antes;
    };
    // The two calls must stay in this order, since the lower ceiling holds only once the first run
    // has prepared its statements.
    EXPECT_LE(viagens(), 6u);
    EXPECT_LE(viagens(), 4u);
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.messages.join(QLatin1Char('|')).toStdString();
    // The report has run twice and the result is still 100 + 3 × 10 = 130, not 160: the balance is
    // worked out anew from the day before, not added to.
    EXPECT_EQ(r.saldoDe(hoje), rs(130));
    EXPECT_EQ(painel, QStringLiteral("R$ 130") + systemDecimalSeparator() + QStringLiteral("00"));
    // The history stands on the panel's day, with the balance written.
    db::Query &q = *dm->query(QStringLiteral("qryVCaixa"));
    EXPECT_EQ(q.field(QStringLiteral("data")).asDate(), hoje);
    EXPECT_EQ(q.field(QStringLiteral("caixa")).asMoney(), rs(130));
}

TEST_F(PaginaRelatoriosConsultasTest, AfterAReportOfAnEarlierDayThePanelStillCorrectsToday)
{
    Registros r = sessao(QStringLiteral("0702"), 321.12);
    ctl<QDateEdit>("JvDateEdit7")->setDate(hoje.addDays(-5));
    pagina->BitBtn46Click();
    // The correction dialog blocks its caller, so the answer is queued beforehand and runs inside
    // the dialog's own event loop. Queued after the double click, it would never be reached.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dlg = qobject_cast<TfVCaixa *>(w); dlg && dlg->isVisible()) {
                dlg->findChild<QLineEdit *>(QStringLiteral("edCaixa"))->setText(QStringLiteral("300,00"));
                dlg->BitBtn2Click();
            }
    });
    QString texto;
    Panel22DblClick(nullptr, [&](const QString &t) { texto = t; });
    EXPECT_EQ(texto, QStringLiteral("R$ 300") + systemDecimalSeparator() + QStringLiteral("00"));
    EXPECT_EQ(r.saldoDe(hoje), rs(300));
    // Yesterday keeps 321.12: the correction writes today's row and leaves the earlier ones alone.
    EXPECT_EQ(r.saldoDe(hoje.addDays(-1)), rs(321.12));
}

TEST_F(PaginaRelatoriosConsultasTest, ADayPickedInTheHistoryIsNotWhatThePanelCorrects)
{
    Registros r = sessao(QStringLiteral("0705"), 321.12);
    // Puts both the panel's day and the history query on today, the starting point from which the
    // two are then made to differ.
    app::mostraCaixa();
    EXPECT_EQ(app::diaDoPainelCaixa(), hoje);
    EXPECT_EQ(dm->query(QStringLiteral("qryVCaixa"))->field(QStringLiteral("data")).asDate(), hoje);
    // The user picks an earlier day in the history; the panel still shows today's.
    QTableView *grid = ctl<QTableView>("JvDBGrid15");
    // Choosing a grid row also moves the shared query to that row. Rows run from the oldest day,
    // so row 2 is five days ago.
    grid->setCurrentIndex(grid->model()->index(2, 1));
    // Without this the test could pass for the wrong reason, with the query still standing on
    // today.
    ASSERT_NE(dm->query(QStringLiteral("qryVCaixa"))->field(QStringLiteral("data")).asDate(), hoje);
    const QDate escolhido = dm->query(QStringLiteral("qryVCaixa"))->field(QStringLiteral("data")).asDate();
    QString dia;
    // dia is captured by reference, which holds because the timer fires while the double click
    // below is still waiting for the dialog.
    QTimer::singleShot(0, [&dia] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dlg = qobject_cast<TfVCaixa *>(w); dlg && dlg->isVisible()) {
                dia = dlg->findChild<QLabel *>(QStringLiteral("lblDia"))->text();
                dlg->findChild<QLineEdit *>(QStringLiteral("edCaixa"))->setText(QStringLiteral("300,00"));
                dlg->BitBtn2Click();
            }
    });
    QString texto;
    Panel22DblClick(nullptr, [&](const QString &t) { texto = t; });
    // The dialog's label must name the panel's day, not the day the query stands on.
    EXPECT_EQ(dia, QStringLiteral("Dia: ") + hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(texto, QStringLiteral("R$ 300") + systemDecimalSeparator() + QStringLiteral("00"));
    EXPECT_EQ(r.saldoDe(hoje), rs(300));
    EXPECT_EQ(r.saldoDe(escolhido), rs(321.12));
}

TEST_F(PaginaRelatoriosConsultasTest, HistoryGridEditsValuesOnlyAndEnterShowsTheLatestDay)
{
    Registros r = sessao(QStringLiteral("0703"), 100);
    QTableView *grid = ctl<QTableView>("JvDBGrid15");
    QAbstractItemModel *m = grid->model();
    ASSERT_EQ(m->rowCount(), 8);
    // Row 2 is today − 5, as the rows begin at today − 7. Column 0 is the date and column 1 the
    // balance, the only one of the two that can be edited.
    const QModelIndex data = m->index(2, 0), caixa = m->index(2, 1);
    EXPECT_FALSE(m->flags(data) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(caixa) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->setData(data, QDate(2000, 1, 1), Qt::EditRole));
    EXPECT_FALSE(m->insertRows(0, 1));
    EXPECT_FALSE(m->removeRows(0, 1));

    // Another workstation posts 5,00 on that day while the value is typed.
    const QDate dia = hoje.addDays(-5);
    {
        // A second connection plays the other workstation. The grid is not read again, so it still
        // shows 100 for a day that now holds 105.
        auto outro = conecta();
        app::lancaCaixa(*outro, r.cod(), QStringLiteral("C"), rs(5), dia);
    }
    EXPECT_TRUE(m->setData(caixa, QStringLiteral("90,00"), Qt::EditRole));
    // The typed value counts as a change against the value shown: 90 − 100 = −10, applied to the
    // stored 105, gives 95. Writing 90 as it stands would lose the other workstation's 5.
    EXPECT_EQ(r.saldoDe(dia), rs(95));
    // The next day has the posting, 100 + 5 = 105, but not the −10: a correction is not carried
    // forward.
    EXPECT_EQ(r.saldoDe(dia.addDays(1)), rs(105));
    EXPECT_EQ(avisos.messages.size(), 1);
    // After the edit the cell shows what was stored, 95,00, and not what was typed.
    EXPECT_EQ(m->data(caixa, Qt::DisplayRole).toString(), QStringLiteral("95,00"));
    EXPECT_EQ(m->rowCount(), 8);

    // Written behind the page's back, so the panel can show 77 only if Enter reads the balance
    // again.
    r.saldo(hoje, 77);
    pagina->JvDBGrid15KeyPress(13);
    EXPECT_EQ(painel, QStringLiteral("R$ 77") + systemDecimalSeparator() + QStringLiteral("00"));
    EXPECT_EQ(dm->query(QStringLiteral("qryVCaixa"))->field(QStringLiteral("data")).asDate(), hoje);
}

TEST_F(PaginaRelatoriosConsultasTest, AccountantCodeStatementAndChequeLookup)
{
    Registros r = sessao(QStringLiteral("0704"), 0);
    pagina->BitBtn83Click();
    pagina->BitBtn83Click();
    // The code is made of the first three letters of ITAPEVA and the session code 0704, and is the
    // same on each click.
    EXPECT_EQ(avisos.questions, QStringList(2, QStringLiteral("Informe esse código para o seu contador: ITA0704")));

    avisos.messages.clear();
    // Each click gets one check further than the last: no type, then no dates, then no rubric. The
    // order of the messages is thus the order of the checks.
    pagina->BitBtn45Click();
    pagina->TipoClick(1);
    pagina->BitBtn45Click();
    ctl<QDateEdit>("JvDateEdit4")->setDate(QDate(2024, 5, 1));
    ctl<QDateEdit>("JvDateEdit12")->setDate(QDate(2024, 5, 31));
    pagina->BitBtn45Click();
    EXPECT_EQ(avisos.messages, (QStringList{QStringLiteral("Selecione um Tipo!"),
                                            QStringLiteral("Informe um intervalo de datas!"),
                                            QStringLiteral("Selecione uma Rubrica!")}));

    // The expense chart's rubrics, as the lookup shows them; the statement
    // prints the chosen one's text.
    const qint64 luz = r.insere(QStringLiteral("INSERT INTO RubricaS (codstr, pai, rubrica, descricao) "
                                               "VALUES (:c, 1, '003.004.', 'Luz')"),
                                {{QStringLiteral("c"), r.cod()}});
    r.recibo("S", 60, "D", 0, QDate(2024, 5, 3), r.pessoa(QStringLiteral("Bia")), {{luz, 12.5}});
    // The type is chosen again because the rubric was inserted after the list was last filled. The
    // stored '003.004.' appears there as '3.4.', without the leading zeros.
    pagina->TipoClick(1);
    auto *rubricas = ctl<QComboBox>("ComboBox23");
    const int i = rubricas->findText(QStringLiteral("3.4. Luz"));
    ASSERT_GE(i, 0);
    // Refilling the list selects nothing, so a statement cannot be printed for a rubric the user
    // did not choose.
    EXPECT_EQ(rubricas->currentIndex(), -1);
    rubricas->setCurrentIndex(i);
    pagina->BitBtn45Click();
    EXPECT_EQ(impressos, QStringList{QStringLiteral("Relatorio de Plano de Contas")});
    EXPECT_TRUE(textos.contains(QStringLiteral("3.4. Luz"))) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textos.contains(QString::fromUtf8("De 01/05/2024 até 31/05/2024")));
    EXPECT_TRUE(textos.contains(QStringLiteral("R$ 12,50")));

    const qint64 conta = r.conta(QStringLiteral("55-0"));
    const qint64 ch = r.cheque(conta, 1001);
    // Receipt 77 is paid with cheque 1001, which links the cheque number to the text expected in
    // the memo.
    r.recibo("S", 77, "C", ch, QDate(2024, 5, 2), r.pessoa(QStringLiteral("Ana")), {});
    // A second account makes the selection check below meaningful: with just one in the list,
    // falling back to the first entry would look the same.
    r.conta(QStringLiteral("11-1"));
    pagina->entra();
    auto *contas = ctl<QComboBox>("ComboBox24");
    contas->setCurrentIndex(contas->findText(QStringLiteral("55-0")));
    pagina->entra(); // back from another sub-page: the account picked stays
    EXPECT_EQ(contas->currentText(), QStringLiteral("55-0"));
    ctl<QLineEdit>("Edit21")->setText(QStringLiteral("1001"));
    // Each successful lookup adds a line to the memo, so two clicks give the same line twice. The
    // failed one for 1002 shows a message and leaves the memo as it was.
    pagina->BitBtn50Click();
    pagina->BitBtn50Click();
    ctl<QLineEdit>("Edit21")->setText(QStringLiteral("1002"));
    avisos.messages.clear();
    pagina->BitBtn50Click();
    EXPECT_EQ(ctl<QPlainTextEdit>("Memo3")->toPlainText(),
              QString::fromUtf8("Pago o recibo Nº: 77\nPago o recibo Nº: 77"));
    EXPECT_EQ(avisos.messages, QStringList{QString::fromUtf8("Cheque não encontrado!")});
}

TEST_F(PaginaRelatoriosConsultasTest, TheCashTabHostsThePageCorrectsFromItsPanelAndFillsEmptyFieldsOnAPageChange)
{
    Registros r = sessao(QStringLiteral("0705"), 321.12);
    app::Contexto ctx;
    // The tab builds a reports page of its own; the fixture's page is not the one tested here.
    PaginaFluxo fluxo(ctx);
    auto *pc = filho<QTabWidget>(fluxo, "PageControl9");
    auto *relatorios = filho<PaginaRelatoriosConsultas>(fluxo, "PaginaRelatoriosConsultas");
    EXPECT_EQ(pc->tabText(pc->indexOf(relatorios)), QString::fromUtf8("Relatórios e Consultas"));

    // Fields of the salaries and advances pages: empty ones get today.
    fluxo.registro().primeiraExibicao();
    // An empty date edit of these pages shows their lowest date.
    auto *pagamento = filho<QDateEdit>(fluxo, "JvDateEdit6");
    pagamento->setDate(pagamento->minimumDate());
    auto *adiantamento = filho<QDateEdit>(fluxo, "JvDateEdit10");
    adiantamento->setDate(QDate(2024, 2, 3));
    auto *devolucao = filho<QDateEdit>(fluxo, "JvDateEdit11");
    devolucao->setDate(devolucao->minimumDate());
    auto *mes = filho<QSpinBox>(fluxo, "SpinEdit7");
    mes->setValue(5);
    auto *ano = filho<QSpinBox>(fluxo, "SpinEdit8");
    // Zero stands for an empty year, as the lowest date does for an empty date.
    ano->setValue(0);
    // A tab widget signals only a real change of page, so the test leaves for the first tab before
    // it selects the reports.
    pc->setCurrentIndex(0);
    pc->setCurrentWidget(relatorios);
    EXPECT_EQ(pagamento->date(), hoje);
    EXPECT_EQ(adiantamento->date(), QDate(2024, 2, 3));
    EXPECT_EQ(devolucao->date(), hoje);
    EXPECT_EQ(mes->value(), 5);
    EXPECT_EQ(ano->value(), hoje.year());
    // A year already filled in survives the next page change; only empty fields are given today's
    // values.
    ano->setValue(2020);
    pc->setCurrentIndex(0);
    pc->setCurrentWidget(relatorios);
    EXPECT_EQ(ano->value(), 2020);
    auto *painel = filho<QLabel>(fluxo, "Panel22");
    EXPECT_EQ(painel->text(), app::textoCaixa(rs(321.12)));

    // The panel's double click corrects the history's current day.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dlg = qobject_cast<TfVCaixa *>(w); dlg && dlg->isVisible()) {
                dlg->findChild<QLineEdit *>(QStringLiteral("edCaixa"))->setText(QStringLiteral("300,00"));
                dlg->BitBtn2Click();
            }
    });
    // Sent straight to the label, the event is handled before sendEvent returns, dialog included.
    // That is why the timer above had to be set first.
    QMouseEvent duplo(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(painel, &duplo);
    EXPECT_EQ(painel->text(), QStringLiteral("R$ 300") + systemDecimalSeparator() + QStringLiteral("00"));
    EXPECT_EQ(r.saldoDe(hoje), rs(300));
}

} // namespace
