// The consent term and the raffle cards as printed: previews in order, PDF
// read back.
#include "members/frmSorteio.h"
#include "report/painter_backend.h"
#include "members/tests/dialogos_fixture.h"

#include <QCheckBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qrv;
using qrv::test::filho;
using qrv::test::sharedServer;

namespace {

// One captured preview: the file name offered for it and what its PDF held once read back.
struct Previa {
    QString pdfName;
    QString texto;   // pdftotext, blanks folded
    int paginas;
};

// Runs the dialog against the shared server and takes its previews through a callback. Each
// preview a button click produces therefore lands in previas, in the order it was shown.
class SorteioDialogTest : public qrv::members::test::DialogosTest {
protected:
    void SetUp() override
    {
        DialogosTest::SetUp();
        // Old rows go first because the server is shared and the inserts use fixed keys. TRUNCATE
        // also restarts an AUTO_INCREMENT counter in MariaDB, and the tests expect cards numbered
        // from 000001.
        sharedServer().exec(QStringLiteral(
            "TRUNCATE SOCIOS2.INCSORTEIO; DELETE FROM SOCIOS2.DADOS WHERE id = 70;"
            "DELETE FROM SOCIOS2.Config WHERE codstr = '0042';"
            "INSERT INTO SOCIOS2.Config (codstr, nome, cnpj) VALUES ('0042', 'STR DE VILA NOVA', '11.222.333/0001-81');"
            "INSERT INTO SOCIOS2.DADOS (id, cod, nome, cpf, ci, endereco, localidade, cidade, matricula) VALUES "
            "(70, '0042', 'JOSE DA SILVA', '529.982.247-25', '1234', 'RUA A, 10', 'SITIO B', 'VILA NOVA', '77')"));
        settings.federationState = QStringLiteral("TV");
        settings.confederationName = QStringLiteral("CONFEDERAÇÃO NACIONAL");
        entra(QStringLiteral("VILA NOVA"));
        dialogo = std::make_unique<members::TfSorteio>();
        dialogo->idSocio = 70;
        // A fixed day, so the term's "05 de março de 2024" does not depend on when the test runs.
        dialogo->setHoje(QDate(2024, 3, 5));
        // An ASSERT in here leaves only the callback, so a PDF that fails to write also shows up
        // as a missing entry in previas.
        dialogo->setMostra([this](const report::PreparedReport &r, const report::PreviewOptions &o) {
            const QString pdf = dir.filePath(QString::number(previas.size()) + QStringLiteral(".pdf"));
            ASSERT_TRUE(report::writePdf(r, pdf));
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            p.waitForFinished();
            QString t = QString::fromUtf8(p.readAllStandardOutput());
            // pdftotext ends each page with a form feed. The count has to come before the folding
            // below, since \s matches form feeds too.
            const int paginas = int(t.count(QLatin1Char('\f')));
            t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
            previas.push_back({o.pdfFileName, t, paginas});
        });
    }
    void marca(bool balcao, bool sindical, bool termo)
    {
        filho<QCheckBox>(*dialogo, "CheckBox1")->setChecked(balcao);
        filho<QCheckBox>(*dialogo, "CheckBox2")->setChecked(sindical);
        filho<QCheckBox>(*dialogo, "CheckBox3")->setChecked(termo);
    }
    // Declared before dialogo and so destroyed after it: the callback's directory exists as long
    // as the dialog does.
    QTemporaryDir dir;
    std::unique_ptr<members::TfSorteio> dialogo;
    std::vector<Previa> previas;
};

TEST_F(SorteioDialogTest, TermReadsItsTextsUnderAnyLocale)
{
    const QLocale antes;
    // A month name taken from the C locale would be English, so "março" must not depend on the
    // default. The old locale is restored before the first ASSERT, which may return early.
    QLocale::setDefault(QLocale::c());
    dialogo->BitBtn1Click();
    QLocale::setDefault(antes);
    ASSERT_EQ(previas.size(), 1u);
    EXPECT_EQ(previas[0].pdfName, QStringLiteral("Termo JOSE DA SILVA.pdf"));
    const QString &t = previas[0].texto;
    for (const char *trecho : {"TERMO DE CONSENTIMENTO PARA TRATAMENTO DE DADOS PESSOAIS",
                               "Através do presente instrumento, eu JOSE DA SILVA, inscrito(a) no CPF sob n° 529.982.247-25",
                               "VILA NOVA-TV, 05 de março de 2024", "na sede do STR DE VILA NOVA",
                               "FEDERAÇÃO DOS TRABALHADORES RURAIS DE TARVENNA", "CONFEDERAÇÃO NACIONAL"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(trecho))) << trecho << "\n" << t.toStdString();
    EXPECT_EQ(previas[0].paginas, 1);
}

TEST_F(SorteioDialogTest, CardsPrintAfterTheTermOnOnePageAndCancellingPrintsNone)
{
    marca(true, true, true);
    dialogo->BitBtn6Click();
    ASSERT_EQ(previas.size(), 2u);
    EXPECT_EQ(previas[0].pdfName, QStringLiteral("Termo JOSE DA SILVA.pdf"));
    EXPECT_EQ(previas[1].pdfName, QStringLiteral("Cartela JOSE DA SILVA.pdf"));
    const QString &t = previas[1].texto;
    EXPECT_EQ(previas[1].paginas, 1);
    ASSERT_TRUE(t.contains(QStringLiteral("000001")) && t.contains(QStringLiteral("000002"))) << t.toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("Mensalidade/Anuidade")), t.indexOf(QStringLiteral("Contribuição Sindical")));
    EXPECT_TRUE(t.contains(QStringLiteral("STR DE VILA NOVA")));

    previas.clear();
    marca(true, false, false);
    // The card exists from the first click, and this Yes makes the second click cancel it instead
    // of printing.
    prompts.answerNext(Answer::Yes);
    dialogo->BitBtn6Click();
    EXPECT_TRUE(previas.empty());
    EXPECT_EQ(prompts.messages.last(), QStringLiteral("Cartela Sócio Balcão excluída!"));

    // With the card cancelled, the same tick prints one again. It bears 000001 as before, and
    // 000002 stays out because CheckBox2 is unticked.
    dialogo->BitBtn6Click();
    ASSERT_EQ(previas.size(), 1u);
    EXPECT_TRUE(previas[0].texto.contains(QStringLiteral("000001")));
    EXPECT_FALSE(previas[0].texto.contains(QStringLiteral("000002")));
}

TEST_F(SorteioDialogTest, NothingTickedKeepsTheDialogOpen)
{
    dialogo->show();
    // The term alone is no card type, so the click stops at the message and the ticked term is not
    // previewed either.
    marca(false, false, true);
    dialogo->BitBtn6Click();
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Você deve escolher um tipo de cartela!")});
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_TRUE(previas.empty());
    EXPECT_EQ(dialogo->size(), QSize(419, 107));
    EXPECT_EQ(dialogo->focusWidget(), filho<QCheckBox>(*dialogo, "CheckBox1"));
}

} // namespace
