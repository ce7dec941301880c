// The attachment dialogs over the real schema and the portal's stand-in.
#include "members/frmAnexos.h"
#include "members/frmAnexosFunc.h"
#include "db/query.h"
#include "members/tests/dialogos_fixture.h"
#include "tests/support/test_portal.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace qrv;
using namespace qrv::members;
using qrv::test::filho;
using qrv::test::sharedServer;
using qrv::test::TestPortal;

namespace {

// Month, day, minute and second have one digit here, so the expected file names show that these
// parts are not padded with zeros.
const QDateTime kMomento(QDate(2024, 3, 5), QTime(14, 7, 9, 123));

// The dialogs run against a database and a portal that records each upload and download, while the
// clock, the file chooser and the opening of files are replaced by the fixture. A test sets
// escolhido, calls a button's handler and then compares three places: the rows, the portal's
// requests and the local folder of copies. prepara must run before abre, so that the dialog never
// works with its own folder or clock.
class AnexosDialogTest : public qrv::members::test::DialogosTest {
protected:
    void SetUp() override
    {
        DialogosTest::SetUp();
        // The server is shared between tests, so leftovers are deleted before the fixed ids are
        // inserted again. Two employees are needed so that the list can stand on one while the
        // dialog belongs to the other.
        sharedServer().exec(QStringLiteral(
            "DELETE FROM SOCIOS2.ANEXOS; DELETE FROM Portal.ANEXOS; DELETE FROM SOCIOS2.DADOS WHERE id = 80;"
            "INSERT INTO SOCIOS2.DADOS (id, cod, nome) VALUES (80, '0042', 'JOSE DA SILVA');"
            "DELETE FROM Portal.Funcionarios WHERE id IN (81, 82);"
            "INSERT INTO Portal.Funcionarios (id, CodStr, Nome, Status) VALUES (81, '0042', 'MARIA', 0), "
            "(82, '0042', 'ANA', 0)"));
        entra();
    }
    // A template serves both the member and the employee dialog. The lambdas read the fixture's
    // fields when called, so a test can change escolhido between clicks.
    template <class D> void prepara(D &d)
    {
        d.pastaAnexos = dir.filePath(QStringLiteral("AnexosQuorvane"));
        d.setPortal(portal.config());
        // Each reading of the clock is one millisecond later than the last, which keeps the names
        // of successive uploads apart: 123 for the first, 124 for the second.
        d.setRelogio([this] { return kMomento.addMSecs(vezes++); });
        d.setEscolheArquivo([this] { return escolhido; });
        d.setAbreArquivo([this](const QString &f) { abertos << f; });
    }
    // The extension decides the content, whatever its case: a one-page PDF, a 40 by 30 picture, or
    // a scrap of text for the rest.
    QString arquivo(const QString &nome)
    {
        const QString caminho = dir.filePath(nome);
        if (nome.endsWith(QStringLiteral("pdf"), Qt::CaseInsensitive)) {
            QPdfWriter w(caminho);
            // Declared after the writer, the painter is destroyed first and so finishes its
            // drawing while the writer still exists.
            QPainter p(&w);
            p.drawText(100, 100, QStringLiteral("contrato"));
        } else if (nome.endsWith(QStringLiteral("jpg"), Qt::CaseInsensitive)) {
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(Qt::red);
            img.save(caminho, "JPG");
        } else {
            QFile f(caminho);
            f.open(QIODevice::WriteOnly);
            f.write("<kml/>");
        }
        return caminho;
    }
    int linhas(const char *q) { return dm->query(QLatin1String(q))->recordCount(); }
    // The click handler takes no row number and works on the query's current row, so the query is
    // moved first.
    void clica(DialogoAnexos &d, int linha, db::Query *q)
    {
        q->moveTo(linha);
        d.DBGrid1CellClick();
    }

    QTemporaryDir dir;
    TestPortal portal;
    QString escolhido;
    QStringList abertos;
    int vezes = 0;
};

TEST_F(AnexosDialogTest, MemberFilesGoUpAndPreviewByType)
{
    TfAnexos d;
    prepara(d);
    d.abre(80, QStringLiteral("JOSE DA SILVA"), false);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Controle de Anexos de JOSE DA SILVA"));
    auto *descricao = filho<QLineEdit>(d, "Edit1");

    struct Caso {
        const char *arquivo;
        int tipo;
        const char *previa;
    };
    // The mixed case in the extensions checks that the type is found regardless of case. Upload
    // order is also row order, so casos[i] belongs to row i below.
    const std::vector<Caso> casos{{"Contrato.PDF", 3, "pdf"}, {"Mapa.KML", 6, "geral"}, {"Foto.Jpg", 2, "imagem"}};
    for (const Caso &caso : casos) {
        escolhido = arquivo(QLatin1String(caso.arquivo));
        descricao->setText(QLatin1String(caso.arquivo));
        d.BitBtn2Click();
        // The description is emptied only after a successful upload, so this also shows that the
        // file went up.
        EXPECT_TRUE(descricao->text().isEmpty());
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('|')).toStdString();
    const auto reqs = portal.requests();
    ASSERT_EQ(reqs.size(), 3u);
    db::Query *q = dm->query(QStringLiteral("qryAnexos"));
    ASSERT_EQ(q->recordCount(), 3);
    q->moveTo(0);
    // The name is made of the union code, the moment, an S with the row's id, and the extension in
    // its original case.
    EXPECT_EQ(reqs[0][QStringLiteral("filename")].toString(),
              QStringLiteral("0042-2024-3-5-14-7-9-123-S%1.PDF").arg(q->field(QStringLiteral("id")).asInt()));
    EXPECT_EQ(reqs[0][QStringLiteral("contentType")].toString(), QStringLiteral("application/octet-stream"));

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(casos[i].arquivo);
        clica(d, i, q);
        EXPECT_EQ(q->field(QStringLiteral("foto")).asInt(), casos[i].tipo);
        EXPECT_EQ(d.previa(), QLatin1String(casos[i].previa));
    }
    // The loop ended on row 2, the picture, so its size can be checked without another click.
    EXPECT_EQ(d.imagemMostrada().size(), QSize(40, 30));
    clica(d, 0, q);
    EXPECT_EQ(d.paginasPdf(), 1);

    // A double click opens the cached copy in its application.
    q->moveTo(1);
    d.DBGrid1DblClick();
    // The KML was the second upload, hence 124 in its name.
    EXPECT_EQ(abertos, QStringList{d.pastaAnexos + QStringLiteral("/0042-2024-3-5-14-7-9-124-S%1.KML")
                                                       .arg(q->field(QStringLiteral("id")).asInt())});
}

TEST_F(AnexosDialogTest, FailedUploadKeepsTheDescriptionAndSecondTermIsRefused)
{
    TfAnexos d;
    prepara(d);
    d.abre(80, QStringLiteral("JOSE DA SILVA"), false);
    filho<QCheckBox>(d, "CheckBox1")->setChecked(true);
    // The term takes no typed description, so ticking the box locks the field.
    EXPECT_FALSE(filho<QLineEdit>(d, "Edit1")->isEnabled());
    escolhido = arquivo(QStringLiteral("termo.pdf"));
    d.BitBtn2Click();
    ASSERT_EQ(linhas("qryAnexos"), 1);
    // Success clears the box, which is why it is ticked again for the second attempt.
    EXPECT_FALSE(filho<QCheckBox>(d, "CheckBox1")->isChecked());

    // Emptying the record first lets the check below prove that the second term is refused before
    // the portal is contacted.
    portal.clearRequests();
    filho<QCheckBox>(d, "CheckBox1")->setChecked(true);
    d.BitBtn2Click();
    EXPECT_EQ(prompts.messages.last(), kTermoJaAnexado);
    EXPECT_TRUE(portal.requests().empty());

    // The term stays when asked to delete it.
    prompts.answerNext(Answer::Yes);
    d.BitBtn18Click();
    EXPECT_EQ(linhas("qryAnexos"), 1);

    filho<QCheckBox>(d, "CheckBox1")->setChecked(false);
    filho<QLineEdit>(d, "Edit1")->setText(QStringLiteral("Escritura"));
    // With the portal down the upload fails. The typed description must remain for another try,
    // and no row may be left for a file that never arrived.
    portal.stop();
    d.BitBtn2Click();
    EXPECT_TRUE(prompts.messages.last().startsWith(kErroEnvio));
    EXPECT_EQ(filho<QLineEdit>(d, "Edit1")->text(), QStringLiteral("Escritura"));
    EXPECT_EQ(linhas("qryAnexos"), 1);
}

TEST_F(AnexosDialogTest, CacheIsFilledOnceAndDeletingKeepsThePortalCopy)
{
    TfAnexos d;
    prepara(d);
    d.abre(80, QStringLiteral("JOSE DA SILVA"), false);
    for (const char *n : {"a.pdf", "b.kml"}) {
        escolhido = arquivo(QLatin1String(n));
        filho<QLineEdit>(d, "Edit1")->setText(QLatin1String(n));
        d.BitBtn2Click();
    }
    // This row is written directly because its name, which leads out of the folder, does not come
    // from an upload. The query must be refreshed to see it.
    sharedServer().exec(QStringLiteral(
        "INSERT INTO SOCIOS2.ANEXOS (idSocio, foto, descricao, arquivo) VALUES (80, 3, 'mau', '../x.pdf')"));
    db::Query *q = dm->query(QStringLiteral("qryAnexos"));
    q->refresh();
    ASSERT_EQ(q->recordCount(), 3);
    // With the folder gone, the first click has to download the file again.
    QDir(d.pastaAnexos).removeRecursively();
    portal.clearRequests();
    clica(d, 0, q);
    clica(d, 0, q);
    // Two clicks on the same row cost one request, since the second finds the local copy.
    EXPECT_EQ(portal.requests().size(), 1u);
    clica(d, 1, q);
    clica(d, 0, q);
    // The KML adds the second request, and going back to the PDF adds none.
    EXPECT_EQ(portal.requests().size(), 2u);
    EXPECT_EQ(d.previa(), QStringLiteral("pdf"));

    clica(d, 2, q);
    EXPECT_EQ(prompts.messages.last(), kErroLeitura);
    // The count stays at 2, so the bad name is rejected before any download.
    EXPECT_EQ(portal.requests().size(), 2u);

    q->moveTo(0);
    // The path is worked out before the deletion, while the row can still be read.
    const QString copia = d.pastaAnexos + QLatin1Char('/') + q->field(QStringLiteral("arquivo")).asString();
    ASSERT_TRUE(QFile::exists(copia));
    prompts.answerNext(Answer::Yes);
    d.BitBtn18Click();
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("Deseja excluir o anexo a.pdf?"));
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_FALSE(QFile::exists(copia));
    // Both uploaded files remain at the portal, although one has lost its row and its local copy.
    EXPECT_EQ(QDir(portal.filesDir()).entryList(QDir::Files).size(), 2);
}

TEST_F(AnexosDialogTest, EmployeeFilesNeedAChoiceAndGoToTheOpenedEmployee)
{
    TfAnexosFunc d;
    prepara(d);
    d.abre(81, QStringLiteral("MARIA"), false);
    escolhido = arquivo(QStringLiteral("ctps.pdf"));
    // A file is available but no type is chosen, so the dialog must stop before sending anything.
    d.BitBtn2Click();
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Você deve escolher um tipo de Anexo!")});
    EXPECT_TRUE(portal.requests().empty());

    // The employee list moving elsewhere does not change whose file it is.
    dm->query(QStringLiteral("qryFunc"))->last();
    filho<QRadioButton>(d, "RadioButton2")->setChecked(true);
    d.BitBtn2Click();
    ASSERT_EQ(portal.requests().size(), 1u);
    // Employee files go up with a different content type from the member files, which use
    // application/octet-stream.
    EXPECT_EQ(portal.requests()[0][QStringLiteral("contentType")].toString(), QStringLiteral("plain/text"));
    // The chosen button supplies the description. The row must carry 81, the id given to abre, not
    // that of the list's current employee.
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM Portal.ANEXOS WHERE idFunc = 81 AND descricao = 'CARTEIRA DE TRABALHO'")).toInt(),
              1);
    // Unlike the term's box in the member dialog, the choice survives a successful upload.
    EXPECT_TRUE(filho<QRadioButton>(d, "RadioButton2")->isChecked());
}

} // namespace
