// The employees register as the user works it: the form, the list and its
// change handler, the store through the engine.
#include "members/frmColabora.h"
#include "core/alterado.h"
#include "db/query.h"
#include "members/tests/dialogos_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace qrv;
using namespace qrv::members;
using qrv::test::filho;
using qrv::test::sharedServer;

namespace {

// The form is filled as a user would type, its button handlers are called directly, and the result
// is read both from the widgets and from the table through a separate admin connection. The
// caption of BitBtn17 shows the mode: Incluir adds a new employee, Atualizar saves the one loaded
// by a double click. The list's current row drives the form too, so refreshing qryFunc can clear
// what was typed.
class ColaboraDialogTest : public qrv::members::test::DialogosTest {
protected:
    void SetUp() override
    {
        DialogosTest::SetUp();
        sharedServer().exec(QStringLiteral("DELETE FROM Portal.Funcionarios; DELETE FROM Portal.Cartoes; DELETE FROM SOCIOS2.Log"));
        entra();
        // The list of unions the login leaves in the scratch query.
        dm->qryGeral->setSql(QStringLiteral("SELECT 1 AS id, 0 AS status, 'VILA NOVA' AS str UNION ALL "
                                            "SELECT 2, 0, 'SÃO JOÃO'"));
        dm->qryGeral->open();
        dm->abreConsultas();
        // The dialog is built only after qryGeral is open, because e5 must already offer its two
        // unions when a test begins.
        d = std::make_unique<TfColabora>();
        foto = dir.filePath(QStringLiteral("foto.jpg"));
        QImage img(30, 40, QImage::Format_RGB32);
        img.fill(Qt::blue);
        img.save(foto, "JPG");
        // The file chooser is replaced, so Image1Click takes this picture without opening a
        // window.
        d->setEscolheFoto([this] { return foto; });
    }
    QLineEdit *e(const char *n) { return filho<QLineEdit>(*d, n); }
    // CPF and date are typed as bare digits to exercise the form's own formatting. No sex is
    // chosen, and the address is left for later steps.
    void preenche()
    {
        e("e1")->setText(QStringLiteral("MARIA DAS DORES"));
        e("e2")->setText(QStringLiteral("52998224725"));
        e("e3")->setText(QStringLiteral("1234567"));
        e("e8")->setText(QStringLiteral("01022020"));
        filho<QComboBox>(*d, "e5")->setEditText(QStringLiteral("VILA NOVA"));
        d->Image1Click();
    }
    QTemporaryDir dir;
    QString foto;
    std::unique_ptr<TfColabora> d;
};

TEST_F(ColaboraDialogTest, StoreThroughTheFormThenLoadAndClear)
{
    EXPECT_EQ(filho<QComboBox>(*d, "e5")->count(), 2);
    preenche();
    d->BitBtn17Click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('|')).toStdString();
    // The photo is checked by its length in SQL, which avoids fetching the bytes.
    const auto r = sharedServer().admin().select(
        QStringLiteral("SELECT CPF, Admissao, Sexo, Municipio, LENGTH(Foto) > 0 FROM Portal.Funcionarios"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("529.982.247-25"));
    // 01022020 is read as day, month, year, giving 1 February 2020.
    EXPECT_EQ(r.rows[0][1].toDate(), QDate(2020, 2, 1));
    // With neither button chosen the stored value is -1, which stays distinct from the 1 stored
    // for rbFeminino below.
    EXPECT_EQ(r.rows[0][2].toInt(), -1);
    EXPECT_EQ(r.rows[0][3].toString(), QStringLiteral("VILA NOVA"));
    EXPECT_TRUE(r.rows[0][4].toBool());
    // A successful save empties the form and returns it to adding, so the next save cannot
    // overwrite this employee.
    EXPECT_TRUE(e("e1")->text().isEmpty());
    EXPECT_EQ(filho<QPushButton>(*d, "BitBtn17")->text(), QStringLiteral("Incluir"));
    EXPECT_TRUE(d->foto().isNull());

    // The double click loads the list's current row, here the only one, and switches the form to
    // updating.
    d->DBGrid10DblClick();
    EXPECT_EQ(filho<QPushButton>(*d, "BitBtn17")->text(), QStringLiteral("Atualizar"));
    EXPECT_EQ(e("e1")->text(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(e("e8")->text(), QStringLiteral("01/02/2020"));
    EXPECT_FALSE(d->foto().isNull());
    filho<QRadioButton>(*d, "rbFeminino")->setChecked(true);
    e("e4")->setText(QStringLiteral("RUA A"));
    d->BitBtn17Click();
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT COUNT(*) FROM Portal.Funcionarios WHERE Sexo = 1 "
                                                           "AND Endereco = 'RUA A'")).toInt(),
              1);

    d->DBGrid10DblClick();
    d->limpaForm();
    for (const char *n : {"e1", "e2", "e3", "e4", "e7", "e8"}) {
        // A field with an input mask returns its separators even when nothing is typed, so these
        // are removed before testing for emptiness.
        QString t = e(n)->text();
        t.remove(QRegularExpression(QStringLiteral("[./() -]")));
        EXPECT_TRUE(t.isEmpty()) << n;
    }
    EXPECT_FALSE(filho<QRadioButton>(*d, "rbFeminino")->isChecked());
}

TEST_F(ColaboraDialogTest, ASaveOverAnotherWorkstationsSaveIsRefusedAndTheFormReadAgain)
{
    preenche();
    d->BitBtn17Click();
    d->DBGrid10DblClick();
    ASSERT_EQ(filho<QPushButton>(*d, "BitBtn17")->text(), QStringLiteral("Atualizar"));
    // Raising edicao imitates a save made elsewhere after this form was loaded. The form still
    // holds the earlier number, so its own save must be refused.
    sharedServer().exec(QStringLiteral("UPDATE Portal.Funcionarios SET Funcao = 'DA OUTRA', edicao = edicao + 1"));
    e("e13")->setText(QStringLiteral("maria@exemplo.org"));
    d->BitBtn17Click();
    EXPECT_EQ(prompts.messages.last(), textoCadastroAlterado());
    EXPECT_EQ(filho<QPushButton>(*d, "BitBtn17")->text(), QStringLiteral("Atualizar"));
    // After the refusal the form shows the other save's data and drops the e-mail typed here. It
    // stays in update mode, so the user can make the change again on the fresh record.
    EXPECT_EQ(e("e12")->text(), QStringLiteral("DA OUTRA"));
    EXPECT_TRUE(e("e13")->text().isEmpty());
    // IFNULL makes an absent e-mail and an empty one count alike.
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT IFNULL(Email, '') FROM Portal.Funcionarios")).toString(),
              QString());
}

TEST_F(ColaboraDialogTest, RefusalLeavesTheFormAndTheListStillFollowsTheCurrentRow)
{
    preenche();
    d->BitBtn17Click();
    // The same CPF is entered a second time. The refusal must keep the typed data and leave the
    // form in adding mode, with estouAtualizandoFunc at 0.
    preenche();
    d->BitBtn17Click();
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Esse CPF já esta cadastrado!")});
    EXPECT_EQ(e("e1")->text(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(d->estouAtualizandoFunc, 0);
    // The card is inserted by selecting from the employee table, which supplies the generated id.
    // Its status 3 is what the button's caption must reflect.
    sharedServer().exec(QStringLiteral("INSERT INTO Portal.Cartoes (codStr, idFunc, status, tipo) "
                                       "SELECT '0042', id, 3, 1 FROM Portal.Funcionarios"));
    // The refresh fires the list's change handler, which clears the typed form and sets the card
    // button for the current employee.
    dm->query(QStringLiteral("qryFunc"))->refresh();
    EXPECT_TRUE(e("e1")->text().isEmpty());
    EXPECT_EQ(filho<QPushButton>(*d, "BitBtn77")->text(), QStringLiteral("Cartão Despachado"));

    prompts.answerNext(Answer::Yes);
    d->BitBtn18Click();
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("Deseja excluir o colaborador: MARIA DAS DORES?"));
    EXPECT_EQ(dm->query(QStringLiteral("qryFunc"))->recordCount(), 0);
    // The deletion left the list empty, so the card button has no employee to work on and must
    // answer with a message.
    d->BitBtn77Click();
    EXPECT_EQ(prompts.messages.last(), QStringLiteral("Primeiro cadastre um Colaborador!"));
}

} // namespace
