// The 'Relatórios' page offscreen against the real schema: the list's
// choices, its export, the restore of a removed member and the chart print.
#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "core/alterado.h"
#include "core/prompt.h"
#include "tests/support/uniao_gui_fixture.h"
#include "members/pages/pagina_relatorios.h"
#include "spreadsheet/sheet_writer.h"
#include "tests/support/dm_fixture.h"
#include "tests/support/test_app.h"
#include "ui_pagRelatorios.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qrv;
using namespace qrv::members;

namespace {

// The tests write members and their related rows straight to the tables, build the page on them
// and drive its widgets and handlers. Rows go in before the page or list that must show them is
// read, and the messages the page gives are checked through avisos.
class PaginaRelatoriosTest : public qrv::members::test::UniaoGuiTest {
protected:
    // Returns the new row's id, for tests that change or link that member later. Every member gets
    // the same CPF, which is why the card list below expects one number on all its lines.
    std::uint64_t membro(const QString &nome, const QString &status = QStringLiteral("A"), int sexo = 0)
    {
        return admin()
            .exec(QStringLiteral("INSERT INTO DADOS (cod, nome, status, cpf, sexo, inadimplente) "
                                 "VALUES (:c, :n, :s, '111.444.777-35', :x, 1)"),
                  {{QStringLiteral("c"), cod}, {QStringLiteral("n"), nome}, {QStringLiteral("s"), status},
                   {QStringLiteral("x"), sexo}})
            .insertId;
    }
};

TEST_F(PaginaRelatoriosTest, RecordSheetSearchAndNoMember)
{
    // No member has been inserted yet, so both buttons must refuse, each with its own message.
    PaginaRelatorios vazio(ctx);
    dm->abreConsultas();
    vazio.BitBtn6Click();
    vazio.BitBtn21Click();
    EXPECT_EQ(avisos.messages, (QStringList{QString::fromUtf8("Selecione um sócio primeiro!"),
                                            QString::fromUtf8("Selecione um sócio primeiro!")}));
    membro(QStringLiteral("ANA"));
    const auto bia = membro(QStringLiteral("BIA"));
    admin().exec(QStringLiteral("UPDATE DADOS SET matricula = '07' WHERE id = :id"), {{QStringLiteral("id"), bia}});
    // The lists were opened while the table was empty; they are opened again so that the next page
    // finds ANA and BIA.
    dm->abreConsultas();
    PaginaRelatorios p(ctx);
    // The typed text is turned to capitals and moves the current member to the first name that
    // fits, here BIA and not ANA.
    p.ui->Edit11->setText(QStringLiteral("bi"));
    EXPECT_EQ(p.ui->Edit11->text(), QStringLiteral("BI"));
    EXPECT_EQ(p.socioAtual(), bia);
    p.ui->Edit11->clear();
    p.ui->RadioGroup3_2->click();
    EXPECT_EQ(p.ui->Label67->text(), QString::fromUtf8("Digite a Matrícula abaixo para pesquisar"));
    // The first section can't be switched off: the page ticks it again at once, before the next
    // line reads it.
    p.ui->CheckListBox2->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(p.ui->CheckListBox2->item(0)->checkState(), Qt::Checked);
    // Ticking one section must turn on that one alone, so one flag is checked as set and another
    // as still clear.
    p.ui->CheckListBox2->item(7)->setCheckState(Qt::Checked);
    EXPECT_TRUE(p.secoes().financeiro);
    EXPECT_FALSE(p.secoes().posses);
}

TEST_F(PaginaRelatoriosTest, LogFilterForTheMaster)
{
    // Two rows should be found, a and b. The third has the right codstr but dates from 2019, and
    // the fourth has the right date under another codstr; neither may appear in any of the lists
    // below.
    admin().exec(QStringLiteral("INSERT INTO Log (codstr, `user`, `time`, acao, modulo, dados) VALUES "
                                "(:c, 7, '2024-01-02 10:00:00', 'Entrou', 'Login/Logout', 'a'), "
                                "(:c, 7, '2024-01-02 11:00:00', 'Alterou', 'Colaborador', 'b'), "
                                "(:c, 7, '2019-12-31 23:00:00', 'Entrou', 'Login/Logout', 'velho'), "
                                "('0998', 7, '2024-01-02 10:00:00', 'Entrou', 'Login/Logout', 'outra')"),
                 {{QStringLiteral("c"), cod}});
    // The session is copied, marked as master and put back before the page is built, so the page
    // sees a master from its start.
    app::Sessao novaSessao = dm->sessao();
    novaSessao.master = true;
    dm->mudaSessao(novaSessao);
    dm->relLog->setParam(QStringLiteral("codstr"), cod); // as the login leaves it
    PaginaRelatorios p(ctx);
    // Reads the texts in column 4 from the top row down, asking the grid for its model on each
    // call so that the rows are those of the latest choice.
    auto dados = [&] {
        QStringList v;
        auto *m = p.ui->JvDBGrid12->model();
        for (int r = 0; r < m->rowCount(); ++r)
            v << m->index(r, 4).data().toString();
        return v;
    };
    p.ui->RadioGroup14_3->click();
    EXPECT_EQ(dados(), QStringList{QStringLiteral("a")});
    // Neither of the two rows in range fits this option, so the list must become empty and not
    // keep the row of the choice before.
    p.ui->RadioGroup14_0->click();
    EXPECT_TRUE(dados().isEmpty());
    p.ui->RadioGroup14_7->click();
    // Both rows come back newest first: b is from 11:00 and a from 10:00.
    EXPECT_EQ(dados(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

TEST_F(PaginaRelatoriosTest, ListChoicesAndExport)
{
    membro(QStringLiteral("ANA"));
    membro(QStringLiteral("BIA"));
    PaginaRelatorios p(ctx);
    auto *campos = p.ui->CheckListBox3;
    campos->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(campos->item(0)->checkState(), Qt::Checked); // 'Nome' stays
    campos->item(2)->setCheckState(Qt::Checked);           // CPF
    campos->item(10)->setCheckState(Qt::Checked);          // last paid month
    EXPECT_TRUE(avisos.lastText().contains(QStringLiteral("mais lenta")));
    // This box gives a warning of its own, so the last message must have changed from the one
    // about the slower list.
    p.ui->CheckBox25->setChecked(true);
    EXPECT_TRUE(avisos.lastText().contains(QStringLiteral("planilha demora")));

    spreadsheet::SheetRecord falha;
    falha.failWith = QStringLiteral("sem office");
    // The two warnings above are still recorded; without clearing them the count of one below
    // would not hold.
    avisos.messages.clear();
    {
        // The recorder stands in for the spreadsheet program only inside these braces, so the
        // failing one is gone before the recorder of the second export is made.
        spreadsheet::RecordingSheets folhas(falha);
        p.BitBtn24Click();
    }
    ASSERT_EQ(avisos.messages.size(), 1);
    // The cause given by the failing recorder must reach the user inside the message.
    EXPECT_TRUE(avisos.messages[0].contains(QStringLiteral("sem office")));

    spreadsheet::SheetRecord rec;
    avisos.messages.clear();
    {
        spreadsheet::RecordingSheets folhas(rec);
        p.BitBtn24Click();
    }
    // Rows and columns count from 1. Row 1 has the headings and the third ticked field fills
    // column 3; ANA is on row 2, which puts BIA on row 3.
    EXPECT_EQ(rec.cell(1, 3), QStringLiteral("Mensa"));
    EXPECT_EQ(rec.cell(3, 1), QStringLiteral("BIA"));
    EXPECT_EQ(avisos.messages, QStringList{spreadsheet::mensagemPlanilhaAberta()});

    // The chosen filter also refills the box of values, here with the two sexes.
    p.ui->RadioGroup12_2->click();
    EXPECT_EQ(p.ui->ComboBox2->count(), 2);
    EXPECT_EQ(p.escolha().filtro, CampoFiltro::Sexo);
}

TEST_F(PaginaRelatoriosTest, RestoreTheSeenRowOrRefresh)
{
    // Neither member is inserted with status A, so a count of one A at the end can come only from
    // the restore.
    const auto a = membro(QStringLiteral("ALDO"), QStringLiteral("F"));
    membro(QStringLiteral("BETO"), QStringLiteral("M"));
    PaginaRelatorios p(ctx);
    p.atualizaExcluidos();
    ASSERT_EQ(p.ui->JvDBGrid10->model()->rowCount(), 2);
    EXPECT_EQ(p.ui->JvDBGrid10->model()->index(0, 3).data().toString(), QStringLiteral("FALECIDO"));
    p.ui->Edit34->setText(QStringLiteral("be"));
    // The search only moves the selection: BETO is the second row, index 1. With nothing selected,
    // value(0) gives an invalid index whose row is -1, so the check fails instead of reading past
    // the list.
    EXPECT_EQ(p.ui->JvDBGrid10->selectionModel()->selectedRows().value(0).row(), 1);

    // ALDO changed elsewhere: the message, the list read again, nothing written.
    p.ui->JvDBGrid10->selectRow(0);
    // The status changes after the list was read, so the selected row still shows F while the
    // table holds O.
    admin().exec(QStringLiteral("UPDATE DADOS SET status = 'O' WHERE id = :id"), {{QStringLiteral("id"), a}});
    p.BitBtn60Click();
    EXPECT_EQ(avisos.lastText(), textoListaAlterada());
    EXPECT_EQ(p.ui->JvDBGrid10->model()->index(0, 3).data().toString(), QStringLiteral("OUTROS"));
    // The list now shows what the table holds, so the same press restores ALDO. He leaves the list
    // and BETO alone remains.
    p.ui->JvDBGrid10->selectRow(0);
    p.BitBtn60Click();
    EXPECT_EQ(p.ui->JvDBGrid10->model()->rowCount(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DADOS WHERE cod = :cod AND status = 'A'")), 1);
}

TEST_F(PaginaRelatoriosTest, CardListColumnsAndTotal)
{
    const auto a = membro(QStringLiteral("ALICE"));
    const auto b = membro(QStringLiteral("BRUNA"));
    // ALICE gets a signed termo and a card with status 2. BRUNA gets a card with status 0 and no
    // row in ANEXOS, to show that she is still listed.
    admin().exec(QStringLiteral("INSERT INTO ANEXOS (idSocio, foto, termo) VALUES (:a, 0, 1)"), {{QStringLiteral("a"), a}});
    admin().exec(QStringLiteral("INSERT INTO Cartoes (codStr, idSocio, status) VALUES (:c, :a, 2), (:c, :b, 0)"),
                 {{QStringLiteral("c"), cod}, {QStringLiteral("a"), a}, {QStringLiteral("b"), b}});
    PaginaRelatorios p(ctx);
    // Prepares the report afresh on each call and gives the first page as plain lines, joining the
    // filled texts of a line with spaces. The prepared report is kept in a variable because the
    // lines point to its texts.
    auto linhas = [&] {
        QStringList v;
        const report::PreparedReport pronto = p.relatorioCartoesEscolhido().prepare();
        for (const auto &l : pronto.pages.at(0).textLines()) {
            QStringList t;
            for (const auto *i : l)
                if (!i->text.isEmpty())
                    t << i->text;
            v << t.join(QLatin1Char(' '));
        }
        return v;
    };
    // The first choice takes only the card with status 2, so the total is 1.
    EXPECT_EQ(linhas(), (QStringList{"Matricula CPF Nome", "111.444.777-35 ALICE", "Total: 1"}));
    // This choice lists both members, and the box adds the two columns. BRUNA has NAO in both: no
    // termo row and a card still at 0.
    p.ui->optCartao_2->click();
    p.ui->CheckBox24->setChecked(true);
    EXPECT_EQ(linhas(), (QStringList{QString::fromUtf8("Matricula CPF Nome Termo Cartão"), "111.444.777-35 ALICE SIM SIM",
                                     "111.444.777-35 BRUNA NAO NAO", "Total: 2"}));
}

TEST_F(PaginaRelatoriosTest, BarsNameTheirCategoriesAndTheLegendStaysInsideTheChart)
{
    for (int i = 0; i < 3; ++i)
        membro(QStringLiteral("H"), QStringLiteral("A"), 0);
    membro(QStringLiteral("M"), QStringLiteral("A"), 1);
    PaginaRelatorios p(ctx);
    // The legend's geometry means something only once the page has a size and is shown.
    p.resize(900, 600);
    p.show();
    // Finds the sheet that holds the chart by its contents, so the test doesn't depend on the
    // order of the tabs. A chart on a hidden sheet would not be laid out.
    for (int i = 0; i < p.ui->PageControl4->count(); ++i)
        if (p.ui->PageControl4->widget(i)->isAncestorOf(p.ui->ChartHost))
            p.ui->PageControl4->setCurrentIndex(i);
    QCoreApplication::processEvents();
    p.ui->RadioGroup10_1->click();
    p.ui->RadioGroup4_0->click();
    // Three men and one woman make two points, one for each sex and not one for each member.
    ASSERT_EQ(p.grafico().pontos.size(), 2u);
    const auto eixos = p.chart()->axes(Qt::Horizontal);
    ASSERT_EQ(eixos.size(), 1);
    // The cast gives null for any other kind of axis, such as one that shows bare numbers under
    // the bars.
    auto *categorias = qobject_cast<QBarCategoryAxis *>(eixos.front());
    ASSERT_NE(categorias, nullptr);
    // The expected names come from the page's own points, so the axis is compared with the data it
    // was drawn from.
    QStringList esperadas;
    for (const auto &ponto : p.grafico().pontos)
        esperadas << ponto.leg;
    EXPECT_EQ(categorias->categories(), esperadas);
    EXPECT_TRUE(categorias->isVisible());
    for (const int topo : {5, 40, 80}) {
        p.ui->TrackBar1->setValue(topo);
        // After the first round the box is already on and this sends no signal, so the later
        // rounds rely on the slider alone to place the legend.
        p.ui->CheckBox5->setChecked(true);
        // The layout is done in the event loop; the geometry read before it would be the one of
        // the earlier position.
        QCoreApplication::processEvents();
        const QRectF legenda = p.chart()->legend()->geometry();
        EXPECT_TRUE(p.chart()->legend()->isVisible());
        EXPECT_TRUE(p.chart()->rect().contains(legenda)) << topo << ": " << legenda.bottom() << " > "
                                                         << p.chart()->rect().bottom() << " legend " << legenda.x() << "," << legenda.y() << " " << legenda.width() << "x" << legenda.height() << " chart " << p.chart()->rect().width() << "x" << p.chart()->rect().height();
    }
}

TEST_F(PaginaRelatoriosTest, ChartDrawsAndPrintsOneLandscapePage)
{
    for (int i = 0; i < 3; ++i)
        membro(QStringLiteral("H"), QStringLiteral("A"), 0);
    membro(QStringLiteral("M"), QStringLiteral("A"), 1);
    PaginaRelatorios p(ctx);
    p.resize(900, 600);
    p.ui->RadioGroup10_1->click(); // no option yet: empty
    EXPECT_TRUE(p.grafico().pontos.empty());
    p.ui->RadioGroup4_0->click();
    ASSERT_EQ(p.grafico().pontos.size(), 2u);
    EXPECT_EQ(p.chart()->title(), QStringLiteral("Homens X Mulheres"));
    p.ui->RadioGroup10_0->click(); // the pie, its points labelled

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("grafico.pdf"));
    {
        // The braces end the writer before pdfinfo opens the file, so the file is closed and
        // complete by then.
        QPdfWriter pdf(arquivo);
        p.imprimeGrafico(pdf);
    }
    // The checks on the points and the title have already run; only the reading of the PDF depends
    // on the tool.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {arquivo});
    info.waitForFinished(20000);
    const QString saida = QString::fromUtf8(info.readAllStandardOutput());
    // The word boundary keeps 10 or 12 pages from passing as 1.
    EXPECT_TRUE(saida.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << saida.toStdString();
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(saida);
    ASSERT_TRUE(m.hasMatch());
    // Width greater than height is what makes the page landscape, whatever the paper size.
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
    texto.waitForFinished(20000);
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(t.contains(QStringLiteral("Homens X Mulheres"))) << t.toStdString();
    // The label of a pie slice is found as text, so the points were printed along with the title.
    EXPECT_TRUE(t.contains(QStringLiteral("HOMEM"))) << t.toStdString();
}

} // namespace
