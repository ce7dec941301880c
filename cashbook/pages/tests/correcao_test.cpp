// The correction dialog over the real server: what it shows, what 'Salvar'
// and 'Cancelar' store, a posting made while it is open.
#include "cashbook/frmVCaixa.h"
#include "cashbook/engine/tests/registros.h"

#include "app/caixa/saldo_diario.h"
#include "core/prompt.h"
#include "gui/money_edit.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace qrv;
using namespace qrv::cashbook;
using namespace qrv::test;

namespace {

// Taken once for the whole run, so the rows inserted and the days checked agree.
const QDate hoje = QDate::currentDate();

class CorrecaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        c = conecta();
    }
    // While the dialog is open: `antes` runs, then the value is typed and
    // the button pressed.
    std::optional<Money> corrige(Registros &r, const QDate &dia, const QString &digitado, const char *botao,
                                 const std::function<void()> &antes = {})
    {
        TfVCaixa dlg;
        // Queued before corrige() blocks in the dialog's own event loop, which then runs it.
        // Without it nobody would press a button and the test would hang.
        QTimer::singleShot(0, &dlg, [&] {
            mostrou = dlg.findChild<QLabel *>(QStringLiteral("lblDia"))->text();
            auto *ed = dlg.findChild<gui::MoneyEdit *>(QStringLiteral("edCaixa"));
            inicial = ed->text();
            if (antes)
                antes();
            // A null string means nothing is typed, and the value shown is saved as it is.
            if (!digitado.isNull())
                ed->setText(digitado);
            dlg.findChild<QPushButton *>(QLatin1String(botao))->click();
        });
        return dlg.corrige(*c, r.sessao(), dia);
    }
    std::unique_ptr<db::Connection> c;
    QString mostrou, inicial;
    // Declared before `guarda`, which is built from it; members are destroyed in reverse order, so
    // the guard goes first.
    ScriptedPrompt avisos;
    PromptGuard guarda{avisos};
};

TEST_F(CorrecaoTest, SavingSetsTheDayShownOnlyAndCancelKeepsIt)
{
    Registros r(*c, QStringLiteral("0601"));
    // Three days with the same balance, so a correction that reached a neighbouring day would be
    // noticed.
    for (int i = -2; i <= 0; ++i)
        r.saldo(hoje.addDays(i), 321.12);
    // BitBtn1 cancels and BitBtn2 saves: the same typed value is first dropped, then stored.
    EXPECT_EQ(corrige(r, hoje, QStringLiteral("300,00"), "BitBtn1"), std::nullopt);
    EXPECT_EQ(r.saldoDe(hoje), rs(321.12));
    EXPECT_EQ(inicial, Money::fromDouble(321.12).toDisplay());

    EXPECT_EQ(corrige(r, hoje, QStringLiteral("300,00"), "BitBtn2"), rs(300));
    EXPECT_EQ(mostrou, QStringLiteral("Dia: ") + hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(r.saldoDe(hoje), rs(300));
    EXPECT_EQ(r.saldoDe(hoje.addDays(-1)), rs(321.12));
    EXPECT_TRUE(avisos.messages.isEmpty());

    // An earlier day: that day only. Saving what is shown changes nothing.
    EXPECT_EQ(corrige(r, hoje.addDays(-2), QStringLiteral("10"), "BitBtn2"), rs(10));
    EXPECT_EQ(corrige(r, hoje.addDays(-1), QString(), "BitBtn2"), rs(321.12));
    EXPECT_EQ(r.saldoDe(hoje.addDays(-2)), rs(10));
    EXPECT_EQ(r.saldoDe(hoje), rs(300));
    // None of these corrections leaves a row in Log for this union.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = '0601'")).toInt(), 0);
}

TEST_F(CorrecaoTest, APostingWhileTheDialogIsOpenStaysCounted)
{
    Registros r(*c, QStringLiteral("0602"));
    r.saldo(hoje, 321.12);
    // The typed value means 300,00 - 321,12 = -21,12. The posting lifts the stored balance to
    // 371,12, and the correction brings it to 350,00, not to the 300,00 typed.
    const auto saldo = corrige(r, hoje, QStringLiteral("300,00"), "BitBtn2", [&] {
        // A second connection plays another workstation posting while the dialog waits.
        auto outro = conecta();
        app::lancaCaixa(*outro, r.cod(), QStringLiteral("C"), rs(50), hoje);
    });
    EXPECT_EQ(saldo, rs(350));
    EXPECT_EQ(r.saldoDe(hoje), rs(350));
    EXPECT_EQ(avisos.messages,
              QStringList{QString::fromUtf8("O saldo de %1 mudou enquanto o valor era digitado; com a correção ele é R$ 350,00.")
                              .arg(hoje.toString(QStringLiteral("dd/MM/yyyy")))});
}

TEST_F(CorrecaoTest, ADayWithoutABalanceRowIsRefusedBeforeOpening)
{
    // No balance is inserted for this union. No button press is queued either, because the refusal
    // must come before the dialog opens.
    Registros r(*c, QStringLiteral("0603"));
    TfVCaixa dlg;
    EXPECT_EQ(dlg.corrige(*c, r.sessao(), hoje), std::nullopt);
    EXPECT_EQ(avisos.messages.size(), 1);
}

} // namespace
