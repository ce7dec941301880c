// The removal and services dialogs offscreen against the real schema; the
// services statement printed to PDF and read back.
#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "db/query.h"
#include "tests/support/uniao_gui_fixture.h"
#include "members/frmExclusao.h"
#include "members/frmServicos.h"
#include "report/painter_backend.h"
#include "tests/support/dm_fixture.h"
#include "tests/support/test_app.h"
#include "ui_frmExclusao.h"
#include "ui_frmServicos.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qrv;
using namespace qrv::members;

namespace {

// Gives UniaoGuiTest the suite name DialogosTest within this file's unnamed namespace, which keeps
// it a different type from the class of the same name in qrv::members::test.
class DialogosTest : public qrv::members::test::UniaoGuiTest {};

// Takes one dialog through a cancelled removal, one refused for lack of a date and one that
// succeeds. The same object is used throughout, so the state each attempt leaves behind is tested
// as well.
TEST_F(DialogosTest, RemovalNeedsAReasonAndADateAndLeavesTheSearch)
{
    const std::uint64_t id = socio(0);
    dm->abreConsultas();
    db::Query &busca = *dm->query(QStringLiteral("qryConsulta"));
    // Exactly one row has to be there beforehand, or the count of 0 after the removal would prove
    // nothing.
    ASSERT_EQ(busca.recordCount(), 1);
    TfExclusao d;
    d.idSocio = QString::number(id);
    d.nome = QStringLiteral("JOSE DA SILVA ");
    int depois = 0;
    // Counts the calls over all three attempts; the total of 1 checked at the end shows that
    // neither the cancel nor the refusal ran the callback.
    d.aposExcluir = [&] { ++depois; };
    d.show();
    EXPECT_EQ(d.ui->edExclusao->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(d.ui->BitBtn2->isEnabled());
    d.ui->RadioGroup11->click();
    EXPECT_TRUE(d.ui->BitBtn2->isEnabled());
    d.ui->BitBtn1->click();  // Cancel clears the reason
    EXPECT_FALSE(d.ui->BitBtn2->isEnabled());
    EXPECT_EQ(d.motivo(), -1);
    // Cancelling must leave the stored row alone: the status is still A.
    EXPECT_EQ(valor(QStringLiteral("SELECT status FROM DADOS WHERE cod = :cod")).toString(), QStringLiteral("A"));

    // The reason has to be picked again because Cancel cleared it. The date is then emptied by
    // hand, since showing the dialog fills in today.
    d.show();
    d.ui->RadioGroup11->click();
    d.ui->edExclusao->clear();
    d.ui->BitBtn2->click();
    EXPECT_EQ(avisos.lastText(), QString::fromUtf8("Informe a data da exclusão!"));
    EXPECT_TRUE(d.isVisible());
    // The refusal kept the dialog open with its reason, so supplying the date is enough for the
    // next click to go through.
    d.ui->edExclusao->setText(QStringLiteral("15/03/2024"));
    d.ui->BitBtn2->click();
    // Joining both columns checks status and date in a single read: 15/03/2024 as typed is stored
    // as 2024-03-15 at midnight.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(status, ' ', modificacao) FROM DADOS WHERE cod = :cod")).toString(),
              QStringLiteral("M 2024-03-15 00:00:00"));
    EXPECT_EQ(depois, 1);
    // The search is not reopened by the test, so the removal itself has to take the member out of
    // it.
    EXPECT_EQ(busca.recordCount(), 0);
    EXPECT_FALSE(d.ui->BitBtn2->isEnabled());
    EXPECT_FALSE(d.isVisible());
}

// The steps build on each other: the three services stored first feed the filter, the filtered
// list feeds the statement, and the period left in the edits decides what the later openings show.
TEST_F(DialogosTest, ServicesFilterKeepsItsPeriodAndPrints)
{
    const std::uint64_t id = socio(0);
    const std::uint64_t outro = socio(0);
    const std::uint64_t tipo =
        admin().exec(QStringLiteral("INSERT INTO TipoServicos (servico, status) VALUES ('AAA ORIENTACAO', 0)")).insertId;
    // The union uses the federation's logo.
    QImage azul(40, 40, QImage::Format_RGB32);
    // A solid blue is easy to find again in the rendered page, which is how the test knows that
    // the logo was printed.
    azul.fill(Qt::blue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    azul.save(&buf, "PNG");
    // The upsert works whether or not the row already exists; the one bound blob serves both the
    // insert and the update.
    admin().exec(QStringLiteral("INSERT INTO Config (codstr, logo) VALUES ('9999', :l) ON DUPLICATE KEY UPDATE logo = :l"),
                 {{QStringLiteral("l"), db::Blob{png}}});
    admin().exec(QStringLiteral("UPDATE Config SET usaTarvenna = 1 WHERE codstr = :c"), {{QStringLiteral("c"), cod}});
    dm->abreConsultas();

    TfServicos d;
    d.abre(int(id), QStringLiteral("77"), QStringLiteral("JOSE DA SILVA"));
    d.show();
    const int indice = d.ui->ComboBox4->findData(QVariant::fromValue(tipo));
    // Above 0 rules out findData's -1 for a missing entry as well as the first entry of the box.
    ASSERT_GT(indice, 0);
    // Clicked before a service is chosen, so it must be refused; the count of 3 further down
    // confirms that nothing was stored here.
    d.ui->btNovo->click();
    EXPECT_EQ(avisos.lastText(), QString::fromUtf8("Você deve selecionar um Serviço!"));
    d.ui->ComboBox4->setCurrentIndex(indice);
    // Two dated services on consecutive days and one with an empty date. The undated one is stored
    // too, but must stay out of the filtered lists.
    for (const auto &[dia, hora] : {std::pair{"05/03/2024", QTime(10, 0)}, std::pair{"06/03/2024", QTime(9, 0)},
                                    std::pair{"", QTime(8, 0)}}) {
        d.ui->DateTimePicker1->setText(QString::fromLatin1(dia));
        d.ui->JvTimeEdit1->setTime(hora);
        d.ui->Edit2->setText(QStringLiteral("PAPELADA"));
        d.ui->btNovo->click();
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Servicos WHERE codStr = :cod")), 3);
    // The date and time edits end up in one column: 05/03/2024 and 10:00 give 2024-03-05 10:00.
    EXPECT_EQ(valor(QStringLiteral("SELECT data FROM Servicos WHERE codStr = :cod ORDER BY id LIMIT 1")).toDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    auto linhas = [&] { return d.ui->DBGrid1->model()->rowCount(); };
    EXPECT_EQ(linhas(), 3);
    // A start date alone selects just that day: 1 row, although the service of 6 March is later.
    d.ui->Data1->setText(QStringLiteral("05/03/2024"));
    d.ui->BitBtn3->click();
    EXPECT_EQ(linhas(), 1);
    // With both ends given, the last day counts in full, so the service at 09:00 on 6 March is
    // included and the list has 2 rows.
    d.ui->Data2->setText(QStringLiteral("06/03/2024"));
    d.ui->BitBtn3->click();
    EXPECT_EQ(linhas(), 2);

    // The statement of the filtered list.
    QTemporaryDir dir;
    QString texto;
    bool temAzul = false;
    // Receives the prepared report when the print button is clicked. A failed ASSERT in here
    // leaves only the lambda; the checks after the click still run and then fail on the empty
    // text.
    d.setMostra([&](const report::PreparedReport &r) {
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        ASSERT_TRUE(report::writePdf(r, pdf));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished();
        // The layout option pads columns with spaces and breaks lines, so each run of whitespace
        // becomes one space before phrases are searched for.
        texto = QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("\\s+")),
                                                                     QStringLiteral(" "));
        QProcess img;
        // With -singlefile only the first page is rendered and the name gets no page number, hence
        // p.png below.
        img.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"),
                                               QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("p"))});
        img.waitForFinished();
        const QImage pagina(dir.filePath(QStringLiteral("p.png")));
        // Only the top fifth and left quarter are searched, where the logo belongs. If rendering
        // failed, the image is null with height 0, the loop never runs and temAzul stays false.
        for (int y = 0; y < pagina.height() / 5 && !temAzul; ++y)
            for (int x = 0; x < pagina.width() / 4 && !temAzul; ++x)
            {
                const QColor c = pagina.pixelColor(x, y);
                // The margins tolerate colours blended by scaling. White paper has blue 255 too,
                // but its red of 255 rules it out.
                temAzul = c.blue() > 180 && c.red() < 80 && c.green() < 80;
            }
    });
    d.ui->BitBtn7->click();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Relatório de Serviços Prestados"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("05 de março de 2024, às 10:00h"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Total de serviços prestados no período: 2"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("SINDICATO DOS TRABALHADORES RURAIS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ 12.345.678/0001-95")));
    EXPECT_TRUE(texto.contains(QStringLiteral("JOSE DA SILVA")));
    EXPECT_TRUE(temAzul);

    // The next member's list holds the same period.
    d.abre(int(outro), QStringLiteral("78"), QStringLiteral("JOAO"));
    // 1 April lies outside 5 to 6 March, so the list stays empty only if the period survived the
    // change of member; without it there would be 1 row.
    admin().exec(QStringLiteral("INSERT INTO Servicos (idSocio, idServico, data, codStr) VALUES (:s, :t, '2024-04-01', :c)"),
                 {{QStringLiteral("s"), outro}, {QStringLiteral("t"), tipo}, {QStringLiteral("c"), cod}});
    d.abre(int(outro), QStringLiteral("78"), QStringLiteral("JOAO"));
    EXPECT_EQ(linhas(), 0);

    // Deleting asks first.
    d.abre(int(id), QStringLiteral("77"), QStringLiteral("JOSE DA SILVA"));
    // No answer is queued, so the scripted prompt says No and both rows must remain. The queued
    // Yes then lets the second call delete one.
    d.BitBtn41Click();
    EXPECT_EQ(avisos.questions.last(), QString::fromUtf8("Você deseja excluir o Serviço AAA ORIENTACAO?"));
    EXPECT_EQ(linhas(), 2);
    avisos.answerNext(Answer::Yes);
    d.BitBtn41Click();
    EXPECT_EQ(linhas(), 1);
}

} // namespace
