// The card confirmation: its texts, and `sn` as the user left the dialog.
#include "cards/dialogs/frmConfirmaCartao.h"
#include "core/prompt.h"
#include "tests/support/uniao_fixture.h"
#include "tests/support/test_app.h"
#include "ui_frmConfirmaCartao.h"

using namespace qrv;
using namespace qrv::cards;

namespace {

class ConfirmaTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        qrv::test::guiApp();
        UniaoTest::SetUp();
    }
};

TEST_F(ConfirmaTest, TextsAndAnswers)
{
    // The region's key is fixed at 77 and may already be in the table, so the insert also accepts
    // an existing row and sets the name the test expects.
    admin().exec(QStringLiteral("INSERT INTO COMUM.Regionais (codReg, nome) VALUES (77, 'OESTE') "
                                "ON DUPLICATE KEY UPDATE nome = 'OESTE'"));
    const auto f = admin()
                       .exec(QStringLiteral("INSERT INTO Portal.Funcionarios (CodStr, Nome, CPF, RG) "
                                            "VALUES (:c, 'PEDRO', '111.444.777-35', '12345')"),
                             {{QStringLiteral("c"), cod}})
                       .insertId;
    // This fixes the clock of this database session only, so leConfirmacao has to read through the
    // same conn to give 05-03-2024.
    conn->exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2024-03-05 10:00:00')"));
    ScriptedPrompt avisos;
    PromptGuard guarda(avisos);
    TfConfirmaCartao d;
    d.dados = leConfirmacao(*conn, cod, QStringLiteral("77"), f);
    int impressos = 0;
    d.imprimeProvisorio = [&] { ++impressos; };
    d.show();
    EXPECT_EQ(d.ui->cNome->text(), QStringLiteral("PEDRO"));
    EXPECT_EQ(d.ui->cCPF->text(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(d.ui->cRG->text(), QStringLiteral("12345"));
    EXPECT_EQ(d.ui->cData->text(), QStringLiteral("05-03-2024"));
    EXPECT_EQ(d.ui->cSTR->text(), QStringLiteral("SINDICATO DOS TRABALHADORES RURAIS"));
    EXPECT_EQ(d.ui->cRegional->text(), QStringLiteral("OESTE"));

    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    avisos.answerNext(Answer::No);
    d.ui->BitBtn1->click();
    // The No refuses the provisional card only; the data still count as confirmed.
    EXPECT_EQ(d.sn, 1);
    EXPECT_EQ(impressos, 0);
    EXPECT_EQ(avisos.questions, QStringList{QString::fromUtf8("Deseja imprimir um cartão Provisório até a chegada do cartão oficial?")});

    // The same dialog is shown again with sn still 1 from the confirmation, so the 0 below proves
    // that cancelling replaces it.
    d.show();
    d.ui->BitBtn2->click();
    EXPECT_EQ(d.sn, 0);

    // Closed with the window's button after a confirmation: a cancel.
    d.show();
    avisos.answerNext(Answer::Yes);
    d.ui->BitBtn1->click();
    EXPECT_EQ(impressos, 1);
    // sn is 1 again here. Closing without either button must not leave that old answer for the
    // opener to read.
    d.show();
    d.close();
    EXPECT_EQ(d.sn, 0);
}

} // namespace
