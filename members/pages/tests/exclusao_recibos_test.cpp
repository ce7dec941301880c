// The Delete key on the dues grid and the sheet of deleted receipts,
// offscreen against the real schema.
#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "db/query.h"
#include "tests/support/uniao_gui_fixture.h"
#include "members/pages/pagina_mensalidades.h"
#include "tests/support/dm_fixture.h"
#include "tests/support/test_app.h"
#include "ui_pagMensalidades.h"

#include <QTest>

using namespace qrv;
using namespace qrv::members;

namespace {

// Each test starts with 21 days of cash rows at 100.00, a three-month receipt and a one-month
// receipt, and the page already open on their member. Deletions go in as key presses on the grid,
// and their effect is read back from the grid and the database.
class ExclusaoNaGradeTest : public qrv::members::test::UniaoGuiTest {
protected:
    void SetUp() override
    {
        UniaoGuiTest::SetUp();
        membro = socio(0);
        // One row a day from 20 days ago to today. The receipts are dated 15 days back, so every
        // day from theirs on has a balance that a deletion can lower.
        for (int d = 20; d >= 0; --d)
            admin().exec(QStringLiteral("INSERT INTO vCaixa (codstr, data, caixa) VALUES (:c, :d, 100.00)"),
                         {{QStringLiteral("c"), cod}, {QStringLiteral("d"), QDate::currentDate().addDays(-d)}});
        // Month 4 stays unpaid between the two receipts. Both go in before the page loads its
        // grid.
        recibo(1, {1, 2, 3});
        recibo(2, {5});
        dm->abreConsultas();
        pagina = std::make_unique<PaginaMensalidades>(ctx);
        pagina->entraNaAba();
        pagina->chamaFinanceiro();
    }
    // Writes one row per month, joined by the same agrupador. Total repeats the whole receipt on
    // each row: three months give 20 x 3 = 60.
    void recibo(int numero, std::initializer_list<int> meses)
    {
        for (int m : meses)
            admin().exec(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, tipoPag, Total, "
                                        "agrupador, str) VALUES (:s, 2024, :m, 20.00, :d, 0, :t, :n, :cod)"),
                         {{QStringLiteral("s"), membro},
                          {QStringLiteral("m"), m},
                          {QStringLiteral("d"), QDate::currentDate().addDays(-15)},
                          {QStringLiteral("t"), Money::fromReais(20) * std::int64_t(meses.size())},
                          {QStringLiteral("n"), numero},
                          {QStringLiteral("cod"), cod}});
    }
    void apaga(int mes)
    {
        // Column 0 holds the year, so a month's number is also its column.
        pagina->ui->sg->setCurrentCell(0, mes);
        QTest::keyClick(pagina->ui->sg, Qt::Key_Delete);
    }
    qlonglong excluidas() { return conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod AND deletado = 1")); }
    std::unique_ptr<PaginaMensalidades> pagina;
    std::uint64_t membro = 0;
};

TEST_F(ExclusaoNaGradeTest, CancelOrNoChangeNothingAndYesDeletesTheWholeReceipt)
{
    ASSERT_TRUE(pagina->ui->sg->item(0, 2));
    apaga(2);  // Cancel in the reason box
    EXPECT_EQ(avisos.textQuestions, QStringList{QString::fromUtf8("Motivo|Qual o motivo da exclusão?|100")});
    avisos.answerTextNext(QStringLiteral("DUPLICADO"));
    avisos.answerNext(Answer::No);
    apaga(2);
    // The cancelled reason ended the first press before this question; only the second press
    // reached it.
    EXPECT_EQ(avisos.questions.size(), 1);
    EXPECT_EQ(excluidas(), 0);
    apaga(4);  // an unpaid month asks nothing
    EXPECT_EQ(avisos.textQuestions.size(), 2);

    avisos.answerTextNext(QStringLiteral("DUPLICADO"));
    avisos.answerNext(Answer::Yes);
    apaga(2);
    // The key was pressed on month 2 alone, but months 1 to 3 share receipt 1 and go together.
    EXPECT_EQ(excluidas(), 3);
    EXPECT_EQ(saldo(QDate::currentDate()), Money::fromReais(40)); // 100 less the receipt's 60
    for (int m : {1, 2, 3})
        EXPECT_TRUE(!pagina->ui->sg->item(0, m) || pagina->ui->sg->item(0, m)->text().isEmpty());
    ASSERT_TRUE(pagina->ui->sg->item(0, 5));
    // The history sheet lists it, for the union and for the member.
    auto *grade = pagina->ui->JvDBGrid25;
    // One row for the receipt, not one for each of its three months.
    ASSERT_EQ(grade->model()->rowCount(), 1);
    EXPECT_EQ(grade->model()->index(0, 0).data().toString(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(grade->model()->index(0, 1).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(grade->model()->index(0, 3).data().toString(), QStringLiteral("DUPLICADO"));
    pagina->ui->RadioGroup331->click();
    EXPECT_EQ(grade->model()->rowCount(), 1);
    // Id 0 is no member here, so the second click on the same option must read the list again and
    // find nothing.
    ctx.setIdSocioFin(QStringLiteral("0"));
    pagina->ui->RadioGroup331->click();
    EXPECT_EQ(grade->model()->rowCount(), 0);
}

TEST_F(ExclusaoNaGradeTest, AOneMonthReceiptAsksOnlyTheReasonAndEndsItsEdit)
{
    pagina->ui->sg->setCurrentCell(0, 5);
    pagina->sgDblClick();
    // The receipt is number 2 and the value is still 1: it marks the edit mode, not the receipt.
    ASSERT_EQ(pagina->editandoFin, 1);
    avisos.answerTextNext(QString());
    apaga(5);
    EXPECT_TRUE(avisos.questions.isEmpty());
    EXPECT_EQ(excluidas(), 1);
    EXPECT_EQ(pagina->editandoFin, 0);
    // COALESCE turns a NULL into a visible word, so a NULL reason can't pass for an empty text.
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(motivo, 'NULL') FROM HistoricoDelete WHERE CodStr = :cod")).toString(),
              QString());
}

} // namespace
