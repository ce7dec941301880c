// The 'Dependentes' sub-page and the photo openings inside the member
// record, offscreen against the real schema.
#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "db/query.h"
#include "core/alterado.h"
#include "members/engine/dependentes.h"
#include "members/engine/propriedades.h"
#include "members/engine/socio.h"
#include "tests/support/uniao_gui_fixture.h"
#include "members/pages/campos.h"
#include "members/pages/pagina_socios.h"
#include "members/pages/subpaginas_socio.h"
#include "tests/support/dm_fixture.h"
#include "tests/support/test_app.h"
#include "ui_pagDependentes.h"
#include "ui_pagPosses.h"
#include "ui_pagSocios.h"

#include <QTest>

using namespace qrv;
using namespace qrv::members;

namespace {

using qrv::members::test::jpeg;

// Opens the first of two bare members with the dependants' tab shown. The photo dialog is replaced
// by a function that notes its target number and keeps the callback, so a test decides what the
// dialog answers and when, even after another record was opened.
class DependentesPaginaTest : public qrv::members::test::UniaoGuiTest {
protected:
    void SetUp() override
    {
        UniaoGuiTest::SetUp();
        a = socio(0);
        b = socio(0);
        dm->abreConsultas();
        pagina = std::make_unique<PaginaSocios>(ctx);
        sub = instalaSubPaginas(*pagina, [this](const QImage &, int sd, std::function<void(std::optional<QByteArray>)> v) {
            destinos.push_back(sd);
            volta = std::move(v);
        });
        // The tab is chosen before the member is opened, so that the opening loads the dependants.
        pagina->ui->PageControl2->setCurrentWidget(pagina->ui->TabDependentes);
        pagina->editaSocio(QString::number(a));
    }
    Ui::PaginaDependentes &d() { return *sub.dependentes->ui; }
    // Fills only name, sex and birth date; the other fields keep what they had.
    void preenche(const QString &nome, const QString &nascimento)
    {
        d().edNomeDep->setText(nome);
        d().rgSexoDep1->setChecked(true);
        d().edDtaNascDep->setText(nascimento);
    }
    std::unique_ptr<PaginaSocios> pagina;
    SubPaginasSocio sub;
    // The number each opening of the dialog was given: the member's photo passes 0, a dependant's
    // 1.
    std::vector<int> destinos;
    // Calling it plays the dialog's answer: a JPEG for a chosen photo, an empty array for a
    // cleared one.
    std::function<void(std::optional<QByteArray>)> volta;
    std::uint64_t a = 0, b = 0;
};

TEST_F(DependentesPaginaTest, IncludeUpdateAndRemoveThroughThePanel)
{
    preenche(QStringLiteral("maria"), QStringLiteral("04/05/2010"));
    // The field turns what is put in it to capitals.
    EXPECT_EQ(d().edNomeDep->text(), QStringLiteral("MARIA"));
    d().BitBtn17->click();
    ASSERT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    ASSERT_EQ(d().DBGrid10->model()->rowCount(), 1);
    const std::uint64_t id = valor(QStringLiteral("SELECT MAX(id) FROM DEPENDENTES")).toULongLong();
    // A CPF left blank is stored as its empty mask, dots and dash included, not as an empty text.
    EXPECT_EQ(valor(QStringLiteral("SELECT cpf FROM DEPENDENTES WHERE id = %1").arg(id)).toString(),
              QStringLiteral("   .   .   -  "));

    // Loads the current row into the fields and turns 'Incluir' into 'Atualizar'; the same button
    // then updates that row instead of adding one.
    sub.dependentes->DBGrid10DblClick();
    EXPECT_EQ(d().BitBtn17->text(), QStringLiteral("Atualizar"));
    EXPECT_EQ(d().edNomeDep->text(), QStringLiteral("MARIA"));
    d().edDtaNascDep->setText(QStringLiteral("07/06/2011"));
    d().BitBtn17->click();
    EXPECT_EQ(d().BitBtn17->text(), QStringLiteral("Incluir"));
    // Still one row: the second click changed the dependant and added none.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DEPENDENTES WHERE idSocio = %1").arg(a)), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT nascimento FROM DEPENDENTES WHERE id = %1").arg(id)).toDate(), QDate(2011, 6, 7));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(acao, '|', modulo, '|', dados) FROM Log WHERE codstr = :cod "
                                   "ORDER BY id DESC LIMIT 1")).toString(),
              QStringLiteral("Cadastrou|Dependentes|MARIA"));

    // The card is written behind the page's back, so the list has to be loaded again before the
    // button can show it.
    admin().exec(QStringLiteral("INSERT INTO CartoesDep (idDep, status) VALUES (%1, 3)").arg(id));
    sub.dependentes->carregaDependentes(a);
    EXPECT_EQ(d().BitBtn78->text(), QString::fromUtf8("Cartão Despachado"));

    // With no answer queued the question counts as refused, and the row stays in the list.
    d().BitBtn18->click();  // "Não"
    EXPECT_EQ(avisos.questions.last(), QString::fromUtf8("Você deseja excluir o dependente MARIA?"));
    EXPECT_EQ(d().DBGrid10->model()->rowCount(), 1);
    avisos.answerNext(Answer::Yes);
    d().BitBtn18->click();
    EXPECT_EQ(d().DBGrid10->model()->rowCount(), 0);
    // Removal keeps the row and marks it with status 1; the list then leaves it out.
    EXPECT_EQ(valor(QStringLiteral("SELECT status FROM DEPENDENTES WHERE id = %1").arg(id)).toInt(), 1);
}

TEST_F(DependentesPaginaTest, TextsTheDatabaseCannotHoldAndBirthDatesOutOfRangeAreRefusedByCaption)
{
    // Dependants and log rows are added together, so a refused save that left a row in either
    // table changes the sum.
    const qlonglong antes = conta(QStringLiteral("SELECT COUNT(*) FROM DEPENDENTES")) + conta(QStringLiteral("SELECT COUNT(*) FROM Log"));
    // The first and the last of the dates lie one day outside the accepted range, 31/12/1949 below
    // and 02/01/2070 above. The emoji takes two QChars in a QString, and the message must still
    // quote it whole.
    const struct {
        const char *nome, *ci, *nascimento, *mensagem;
    } casos[] = {
        {"ANA→", "", "04/05/2010",
         "O campo Nome tem um caractere que não pode ser gravado (\"→\"). Use só letras, números e sinais do teclado."},
        {"ANA", "12😀", "04/05/2010",
         "O campo C.I tem um caractere que não pode ser gravado (\"😀\"). Use só letras, números e sinais do teclado."},
        {"ANA", "", "31/12/1949", "O campo Data Nascimento aceita só datas de 01/01/1950 a 01/01/2070."},
        {"ANA", "", "01/01/1900", "O campo Data Nascimento aceita só datas de 01/01/1950 a 01/01/2070."},
        {"ANA", "", "02/01/2070", "O campo Data Nascimento aceita só datas de 01/01/1950 a 01/01/2070."},
    };
    for (const auto &c : casos) {
        preenche(QString::fromUtf8(c.nome), QString::fromUtf8(c.nascimento));
        // Set in each case, even to an empty text, so that the emoji of the second case does not
        // reach the date cases.
        d().edCIDep->setText(QString::fromUtf8(c.ci));
        d().BitBtn17->click();
        EXPECT_EQ(avisos.lastText(), QString::fromUtf8(c.mensagem)) << c.nome << c.ci << c.nascimento;
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DEPENDENTES")) + conta(QStringLiteral("SELECT COUNT(*) FROM Log")), antes);
    EXPECT_EQ(d().DBGrid10->model()->rowCount(), 0);
}

TEST_F(DependentesPaginaTest, APhotoLandsOnWhomItWasChosenFor)
{
    // A listed dependant, and a new one typed with a photo.
    auto listado = gravaDependente(*conn, sessao, a, {0, QStringLiteral("ANA"), {}, {}, {}, 1, QDate(2012, 1, 1)},
                                   jpeg(Qt::red));
    // Ana is stored with a red photo. Each later photo has its own colour, so a picture that lands
    // on the wrong person is recognised.
    ASSERT_TRUE(listado);
    sub.dependentes->carregaDependentes(a);
    preenche(QStringLiteral("PEDRO"), QStringLiteral("01/02/2015"));
    // Pedro is only typed, not stored, while Ana is the one in the list.
    sub.dependentes->Image6Click();
    ASSERT_EQ(destinos, std::vector<int>{1});
    volta(jpeg(Qt::green));
    // The answer must not reach the listed dependant; it waits for Pedro's own save.
    EXPECT_EQ(fotoDependente(*conn, *listado), jpeg(Qt::red));
    d().BitBtn17->click();
    const std::uint64_t pedro = valor(QStringLiteral("SELECT id FROM DEPENDENTES WHERE nome = 'PEDRO'")).toULongLong();
    // Including Pedro stores the waiting photo with him.
    EXPECT_EQ(fotoDependente(*conn, pedro), jpeg(Qt::green));
    EXPECT_EQ(fotoDependente(*conn, *listado), jpeg(Qt::red));

    // A loaded dependant's photo is stored at once; clearing keeps the row.
    ASSERT_TRUE(d().DBGrid10->model()->rowCount() == 2);
    sub.dependentes->DBGrid10DblClick();
    // Which of the two rows was current is not assumed: the id is found from the name that was
    // loaded.
    const std::uint64_t carregado = valor(QStringLiteral("SELECT id FROM DEPENDENTES WHERE nome = '%1'")
                                              .arg(d().edNomeDep->text()))
                                        .toULongLong();
    sub.dependentes->Image6Click();
    // An empty array clears the photo. The AnexosG row stays, with its anexo set to NULL.
    volta(QByteArray());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM AnexosG WHERE idG = %1 AND anexo IS NULL").arg(carregado)), 1);

    // Member photo: opened for A, B opened, then 'Selecionar'.
    pagina->ganchos.abreFoto();
    // The dialog is still open for A when B takes the page.
    pagina->editaSocio(QString::number(b));
    volta(jpeg(Qt::blue));
    // Stored for A, the member it was opened for; B gets nothing, neither in the database nor on
    // the page.
    EXPECT_EQ(fotoSocio(*conn, a), jpeg(Qt::blue));
    EXPECT_TRUE(fotoSocio(*conn, b).isEmpty());
    EXPECT_TRUE(pagina->ui->Image1->pixmap().isNull());

    // An unsaved record's photo waits for its save, and goes if another is opened.
    pagina->btNovoClick();
    pagina->ganchos.abreFoto();
    // The new record has id 0, so the photo would wait for its save. Opening B clears the page
    // first, which raises the count kept with the waiting photo.
    pagina->editaSocio(QString::number(b));
    // The late answer finds a different count and is dropped, so the save of B that follows has no
    // photo to store.
    volta(jpeg(Qt::yellow));
    pagina->ui->btSalva->click();
    EXPECT_TRUE(fotoSocio(*conn, b).isEmpty());
}

TEST_F(DependentesPaginaTest, TheMemberRecordRefusesTextItCannotStoreByCaptionAndIgnoresTheSubPages)
{
    // COALESCE is needed because CONCAT gives NULL as soon as one part is NULL.
    const QString antes = valor(QStringLiteral("SELECT CONCAT(nome, '|', COALESCE(pai, '')) FROM DADOS WHERE id = %1").arg(a)).toString();
    pagina->ui->edPai->setText(QString::fromUtf8("JOÃO → FILHO"));
    pagina->ui->btSalva->click();
    EXPECT_EQ(avisos.lastText(), QString::fromUtf8("O campo Nome Pai tem um caractere que não pode ser gravado (\"→\"). "
                                                   "Use só letras, números e sinais do teclado."));
    // The refusal comes before anything is written, so name and father read as before.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(nome, '|', COALESCE(pai, '')) FROM DADOS WHERE id = %1").arg(a)).toString(), antes);
    // A dependant being typed is saved by its own button, not by the record's.
    pagina->ui->edPai->setText(QString::fromUtf8("JOÃO"));
    d().edNomeDep->setText(QString::fromUtf8("ANA →"));
    // Emptied, or the refusal from the first save would be found by the loop below.
    avisos.messages.clear();
    pagina->ui->btSalva->click();
    // Other messages may come; only the refusal of a character must not.
    for (const QString &m : avisos.messages)
        EXPECT_FALSE(m.contains(QStringLiteral("não pode ser gravado"))) << m.toStdString();
}

TEST_F(DependentesPaginaTest, RefusalsWithoutAMember)
{
    pagina->btNovoClick();
    sub.dependentes->Image6Click();
    d().BitBtn17->click();
    // The photo and the include button give the same text, hence two copies of it and no others.
    EXPECT_EQ(avisos.messages, QStringList(2, QString::fromUtf8("Primeiro Salve ou selecione o cadastro do Sócio!")));
    // The refusal comes before the dialog is opened.
    EXPECT_TRUE(destinos.empty());
}

TEST_F(DependentesPaginaTest, LandTotalsFollowTheCurrentPropertyAndBadInputWritesNothing)
{
    // The amounts below are typed and compared with a decimal comma. The default locale belongs to
    // the whole process, so it is set back at the end.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    PaginaPosses &p = *sub.posses;
    Ui::PaginaPosses &u = *p.ui;
    pagina->ui->PageControl2->setCurrentWidget(pagina->ui->TabPosses);
    p.carrega(a);
    // The four panels in one text: all land, all crops, then the current property's crops of safra
    // 0 and of safra 1. An empty panel leaves nothing between its bars.
    auto paineis = [&] {
        return QStringList{u.Panel35->text(), u.Panel36->text(), u.Panel37->text(), u.Panel44->text()}.join(QLatin1Char('|'));
    };
    EXPECT_EQ(paineis(), QStringLiteral("|||"));
    u.BitBtn10->click();
    // A crop needs a property to belong to, and the member has none yet.
    EXPECT_EQ(avisos.lastText(), QStringLiteral("Primeiro cadastre uma Propriedade!"));

    auto propriedade = [&](const char *itr, const char *ha) {
        u.edITR->setText(QString::fromLatin1(itr));
        u.edHAProp->setText(QString::fromLatin1(ha));
        u.BitBtn12->click();
    };
    // A safra of -1 unmarks both buttons, which gives a crop with neither choice.
    auto cultura = [&](const char *ha, int safra) {
        u.edHAOcup->setText(QString::fromLatin1(ha));
        if (safra >= 0)
            (safra == 0 ? u.RadioGroup380 : u.RadioGroup381)->setChecked(true);
        else
            grupo(p, QStringLiteral("RadioGroup38"), 2).marca(-1);
        u.BitBtn10->click();
    };
    propriedade("A", "10,00");
    cultura("3,00", 0);
    cultura("2,00", 1);
    cultura("1,50", -1);
    propriedade("B", "5,00");
    u.DBGrid8->setCurrentCell(1, 0);
    cultura("4,00", 0);
    // The one message is still the refusal above, so all the inclusions went through.
    ASSERT_TRUE(avisos.messages.size() == 1) << avisos.lastText().toStdString();
    u.DBGrid8->setCurrentCell(0, 0);
    // Land 10 + 5 = 15 and crops 3 + 2 + 1,50 + 4 = 10,50. The 1,50 without a safra counts in the
    // crops' total but in neither of A's two panels.
    EXPECT_EQ(paineis(), QStringLiteral("15,00|10,50|3,00|2,00"));
    EXPECT_EQ(u.DBGrid9->rowCount(), 3);
    u.DBGrid8->setCurrentCell(1, 0);
    // Only the last two panels follow the current property; B has nothing with safra 1.
    EXPECT_EQ(paineis(), QStringLiteral("15,00|10,50|4,00|"));

    // Out-of-range edits and inputs write nothing.
    u.DBGrid8->item(1, 3)->setText(QStringLiteral("1000,00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(ha) FROM PROPRIEDADES WHERE idSocio = %1").arg(a)).toString(),
              QStringLiteral("15.00"));
    // The refused cell goes back to the stored value.
    EXPECT_EQ(u.DBGrid8->item(1, 3)->text(), QStringLiteral("5,00"));
    // Raised first so that the spin box cannot clip 70000 and the value reaches the button's own
    // check.
    u.seQtdePosse->setMaximum(100000);
    u.seQtdePosse->setValue(70000);
    u.BitBtn8->click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM POSSES WHERE idSocio = %1").arg(a)), 0);

    // A grid edit stores by id; Enter on the hectares updates the total.
    u.DBGrid8->item(1, 3)->setText(QStringLiteral("6,00"));
    // 10,00 of A plus the 6,00 just stored for B.
    EXPECT_EQ(u.Panel35->text(), QStringLiteral("16,00"));

    // Deleting A after "Sim" takes its crops.
    u.DBGrid8->setCurrentCell(0, 0);
    avisos.answerNext(Answer::Yes);
    u.BitBtn15->click();
    EXPECT_EQ(avisos.questions.last(), QString::fromUtf8("Você deseja excluir a propriedade ITR A e todas suas culturas?"));
    // Only B is left: its 6,00 of land and 4,00 of crops, and it has become the current property.
    EXPECT_EQ(paineis(), QStringLiteral("6,00|4,00|4,00|"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(DependentesPaginaTest, SpouseRemovalOnlyWithASpouseAndAfterTheQuestion)
{
    // Without a spouse row id_1 is null, and the click ends before the question.
    pagina->ui->BitBtn87->click();  // no spouse: no question
    EXPECT_TRUE(avisos.questions.isEmpty());
    admin().exec(QStringLiteral("INSERT INTO CONJUGE (idSocio, nome, dependente) VALUES (%1, 'ROSA', 1)").arg(a));
    admin().exec(QStringLiteral("INSERT INTO DEPENDENTES (idSocio, nome, parentesco, status) VALUES (%1, 'ROSA', 'CONJUGE', 0)").arg(a));
    // The rows were inserted after the member was opened, so it is opened again to read the
    // spouse.
    pagina->editaSocio(QString::number(a));
    EXPECT_EQ(pagina->ui->edConjuge->text(), QStringLiteral("ROSA"));
    // The refused question leaves the spouse's row.
    pagina->ui->BitBtn87->click();  // "Não"
    EXPECT_EQ(avisos.questions.last(), QStringLiteral("Deseja excluir o Conjuge ROSA?"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM CONJUGE WHERE idSocio = %1").arg(a)), 1);
    avisos.answerNext(Answer::Yes);
    pagina->ui->BitBtn87->click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM CONJUGE WHERE idSocio = %1").arg(a)), 0);
    // The spouse's row in DEPENDENTES stays and is still active.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DEPENDENTES WHERE idSocio = %1 AND status = 0").arg(a)), 1);
    EXPECT_TRUE(pagina->ui->edConjuge->text().isEmpty());
}

// Another workstation saves the open record first: the save here is refused
// and the page shows the record as it is now.
TEST_F(DependentesPaginaTest, ASaveOverAnotherWorkstationsSaveReloadsTheRecord)
{
    // A second connection plays the other workstation.
    auto outra = conecta();
    Dependente dep;
    dep.nome = QStringLiteral("ANA");
    dep.sexo = 1;
    dep.nascimento = QDate(2012, 1, 1);
    dep.id = *gravaDependente(*outra, sessao, a, dep, std::nullopt);
    pagina->editaSocio(QString::number(a));
    // The page now holds the dependant as read at this moment; the next save through the other
    // connection makes that out of date.
    sub.dependentes->DBGrid10DblClick();
    ASSERT_EQ(d().BitBtn17->text(), QStringLiteral("Atualizar"));
    dep.ci = QStringLiteral("OUTRA");
    ASSERT_TRUE(gravaDependente(*outra, sessao, a, dep, std::nullopt));
    d().edNomeDep->setText(QStringLiteral("ANA MARIA"));
    d().BitBtn17->click();
    EXPECT_EQ(avisos.lastText(), textoCadastroAlterado());
    // The page stays on the same dependant, ready to update it, with the stored values in place of
    // the typed ones.
    EXPECT_EQ(d().BitBtn17->text(), QStringLiteral("Atualizar"));
    EXPECT_EQ(d().edCIDep->text(), QStringLiteral("OUTRA"));
    EXPECT_EQ(d().edNomeDep->text(), QStringLiteral("ANA"));
    // Saved again over what it shows now, it is stored.
    d().edNomeDep->setText(QStringLiteral("ANA MARIA"));
    d().BitBtn17->click();
    // Both changes survive: the name typed here and the C.I from the other connection.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(nome, '/', ci) FROM DEPENDENTES WHERE id = %1").arg(dep.id)).toString(),
              QStringLiteral("ANA MARIA/OUTRA"));

    // The member record the same way.
    Socio m = *carregaSocio(*outra, a);
    m.sexo = 0;
    m.obs = QStringLiteral("DA OUTRA ESTACAO");
    // Saved after the page loaded this member, so the page's copy is now the older one.
    ASSERT_TRUE(salvaSocio(*outra, sessao, a, m, m.cpf));
    pagina->ui->edApelido->setText(QStringLiteral("ZE"));
    grupo(*pagina, QStringLiteral("rgSexo"), 2).marca(0);
    pagina->ui->btSalva->click();
    EXPECT_EQ(avisos.lastText(), textoCadastroAlterado());
    EXPECT_EQ(pagina->ui->edObs->toPlainText(), QStringLiteral("DA OUTRA ESTACAO"));
    // The nickname typed here goes with the reload, and the database never received it.
    EXPECT_EQ(pagina->ui->edApelido->text(), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT IFNULL(apelido, '') FROM DADOS WHERE id = %1").arg(a)).toString(), QString());
}

TEST_F(DependentesPaginaTest, AGridEditOverAnotherWorkstationsSaveIsRefusedAndTheGridReadAgain)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    PaginaPosses &p = *sub.posses;
    Ui::PaginaPosses &u = *p.ui;
    pagina->ui->PageControl2->setCurrentWidget(pagina->ui->TabPosses);
    // Hectares are passed in hundredths: 1000 is 10.00 ha.
    const std::uint64_t prop = *incluiPropriedade(*conn, sessao, a, {QStringLiteral("A"), {}, {}, {}, 1000});
    p.carrega(a);
    ASSERT_EQ(u.DBGrid8->rowCount(), 1);
    // Direct SQL has to raise edicao itself, since that is how the page learns that the row
    // changed after it was read.
    admin().exec(QStringLiteral("UPDATE PROPRIEDADES SET incra = 'DA OUTRA', edicao = edicao + 1 WHERE id = %1").arg(prop));
    // Changing the item's text counts as an edit of the cell, which is stored at once.
    u.DBGrid8->item(0, 4)->setText(QStringLiteral("MATR"));
    EXPECT_EQ(avisos.lastText(), textoCadastroAlterado());
    EXPECT_EQ(u.DBGrid8->item(0, 1)->text(), QStringLiteral("DA OUTRA"));
    // The typed value is dropped, and the cell shows the stored, empty one.
    EXPECT_TRUE(u.DBGrid8->item(0, 4)->text().isEmpty());
    // Edited again over what the grid shows now, it is stored.
    u.DBGrid8->item(0, 4)->setText(QStringLiteral("MATR"));
    // The second edit keeps the other workstation's incra beside the new matricula.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(incra, '/', matricula) FROM PROPRIEDADES WHERE id = %1").arg(prop))
                  .toString(),
              QStringLiteral("DA OUTRA/MATR"));

    // A crop of it the same way.
    const std::uint64_t cult = *incluiCultura(*conn, sessao, prop, {QStringLiteral("MILHO"), 100, 0});
    // Loaded again so that the grid holds the crop before it is changed from outside.
    p.carrega(a);
    ASSERT_EQ(u.DBGrid9->rowCount(), 1);
    admin().exec(QStringLiteral("UPDATE CULTURAS SET safra = 1, edicao = edicao + 1 WHERE id = %1").arg(cult));
    u.DBGrid9->item(0, 0)->setText(QStringLiteral("SOJA"));
    EXPECT_EQ(avisos.lastText(), textoCadastroAlterado());
    // The refused edit of the type is undone, while the safra changed outside now shows.
    EXPECT_EQ(u.DBGrid9->item(0, 0)->text(), QStringLiteral("MILHO"));
    EXPECT_EQ(u.DBGrid9->item(0, 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(tipo, '/', safra) FROM CULTURAS WHERE id = %1").arg(cult)).toString(),
              QStringLiteral("MILHO/1"));
    QLocale::setDefault(QLocale::c());
}

} // namespace
