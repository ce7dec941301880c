// The detailed card list dialog: its order kept between showings and its export.
#include "cards/dialogs/frmRelacaoCartao.h"
#include "core/prompt.h"
#include "tests/support/uniao_fixture.h"
#include "spreadsheet/sheet_writer.h"
#include "tests/support/test_app.h"

#include <QRadioButton>
#include <QTableView>

using namespace qrv;
using namespace qrv::cards;

namespace {

class RelacaoTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        qrv::test::guiApp();
        UniaoTest::SetUp();
        // The rows are chosen so that the two orders are opposite: by name ANA, BRUNO, CARLA, and
        // by status CARLA (1), BRUNO (2), ANA (4). The insertion order matches neither.
        for (auto [nome, status] : std::vector<std::pair<const char *, int>>{{"BRUNO", 2}, {"ANA", 4}, {"CARLA", 1}}) {
            const auto id = admin()
                                .exec(QStringLiteral("INSERT INTO DADOS (cod, nome) VALUES (:c, :n)"),
                                      {{QStringLiteral("c"), cod}, {QStringLiteral("n"), QString::fromLatin1(nome)}})
                                .insertId;
            admin().exec(QStringLiteral("INSERT INTO Cartoes (codStr, idSocio, status, tipo, data) "
                                        "VALUES (:c, :id, :s, 5, '2024-03-05 14:07:09')"),
                         {{QStringLiteral("c"), cod}, {QStringLiteral("id"), id}, {QStringLiteral("s"), status}});
        }
    }
    QStringList nomes(TfRelacaoCartao &d)
    {
        QStringList n;
        // The names are read from the grid's model, where they are in column 2; in the rows of
        // RelacaoCartoes they have index 3.
        auto *m = d.findChild<QTableView *>(QStringLiteral("DBGrid10"))->model();
        for (int r = 0; r < m->rowCount(); ++r)
            n << m->index(r, 2).data().toString();
        return n;
    }
    TfRelacaoCartao::Fonte fonte()
    {
        // The function captures the fixture and reads conn and cod at each call, so the dialog
        // must not outlive the test.
        return [this] { return std::pair<db::Connection *, QString>(conn.get(), cod); };
    }
};

TEST_F(RelacaoTest, OrderSurvivesReopeningAndExportCloses)
{
    ScriptedPrompt avisos;
    PromptGuard guarda(avisos);
    TfRelacaoCartao d(nullptr, fonte());
    d.show();
    EXPECT_EQ(nomes(d), (QStringList{"ANA", "BRUNO", "CARLA"}));
    // The second choice of the group orders by situation. The click alone must read the list
    // again, with no new showing.
    d.findChild<QRadioButton *>(QStringLiteral("RadioGroup1_1"))->click();
    EXPECT_EQ(nomes(d), (QStringList{"CARLA", "BRUNO", "ANA"}));
    d.hide();
    d.show();
    EXPECT_EQ(nomes(d), (QStringList{"CARLA", "BRUNO", "ANA"}));

    spreadsheet::SheetRecord rec;
    {
        // The recorder has to exist while BitBtn2Click makes its sheet, so the click stays inside
        // this block.
        spreadsheet::RecordingSheets folhas(rec);
        d.BitBtn2Click();
    }
    // Cells count from 1 and row 1 holds the header, so row 2 is the first card in the order
    // chosen on screen.
    EXPECT_EQ(rec.cell(2, 4), QStringLiteral("CARLA"));
    EXPECT_EQ(rec.cell(2, 2), QStringLiteral("Assalariado"));
    EXPECT_TRUE(rec.keptAlive);
    // value(0) gives an empty text when there was no message, so a missing message fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(avisos.messages.value(0), spreadsheet::mensagemPlanilhaAberta());
    EXPECT_FALSE(d.isVisible());

    // A sheet that cannot be made: only its error, and the dialog still closes.
    d.show();
    avisos.messages.clear();
    spreadsheet::SheetRecord falha;
    falha.failWith = QStringLiteral("sem planilha");
    {
        spreadsheet::RecordingSheets folhas(falha);
        d.BitBtn2Click();
    }
    // Exactly one message means that the message about the open sheet did not follow the error.
    // The ASSERT also protects the index below.
    ASSERT_EQ(avisos.messages.size(), 1);
    EXPECT_TRUE(avisos.messages[0].contains(QStringLiteral("sem planilha")));
    EXPECT_FALSE(d.isVisible());
}

} // namespace
