// Opening a member on the 'Sócios' page as the office does it (the name
// typed in the search and Enter), offscreen against the real schema: what
// the record and its sub-pages show, and the round trips the step takes
// on the session's first opening and again.
#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "db/query.h"
#include "members/pages/pagina_socios.h"
#include "members/pages/subpaginas_socio.h"
#include "tests/support/test_app.h"
#include "tests/support/uniao_gui_fixture.h"
#include "ui_pagDependentes.h"
#include "ui_pagPosses.h"
#include "ui_pagSocios.h"

#include <QImage>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

using namespace qrv;
using namespace qrv::members;

namespace {

using qrv::members::test::jpeg;

// Two members for the tests: Maria has a row of every kind the record and its sub-pages show, Jose
// only what the base fixture's socio() gives him. Rows are written through admin(), so they add
// nothing to the round trips counted on dm->Socios.
class AbreSocioTest : public qrv::members::test::UniaoGuiTest {
protected:
    void SetUp() override
    {
        // The rows go in before the queries are opened and the page is built, so the session
        // starts with all of them in place.
        UniaoGuiTest::SetUp();
        const db::Params c{{QStringLiteral("c"), cod}};
        // The texts differ from field to field, so a value shown in the wrong control fails its
        // comparison.
        maria = admin()
                    .exec(QStringLiteral(
                              "INSERT INTO DADOS (cod, matricula, nome, cpf, ci, endereco, localidade, cidade, cep, fone, "
                              "email, sexo, nascimento, associacao, apelido, previdencia, cei, tp, titulo, CT, renda, pai, "
                              "mae, civil, dtaEstCivil, atividade, perdesc, obs, tipoSocio, status, inadimplente, edicao) "
                              "VALUES (:c, '12', 'MARIA DA SILVA', '529.982.247-25', '1234567', 'RUA A, 5', 'LINHA SECA', "
                              "'TOLEDO', '85900-000', '(45)3252-1111', 'maria@exemplo.org', 1, '1970-03-04', "
                              "'2001-02-03', 'MARIAZINHA', 'NIT123', 'CEI9', 'TP1', 'TIT7', 'CT55', 1234.56, 'PAI DELA', "
                              "'MAE DELA', 0, '1995-06-07', 2, 12.50, 'OBS DA MARIA', 1, 'A', 1, 3)"),
                          c)
                    .insertId;
        jose = socio(0);
        const db::Params m{{QStringLiteral("m"), maria}, {QStringLiteral("c"), cod}};
        // %1 is Maria and %2 the union's code. She gets two cards, status 1 and then 3, and the
        // card button has to follow the 3. Her activities 1 and 3 leave gaps, so a list ticked one
        // place off is noticed.
        admin().execScript(QStringLiteral("INSERT INTO CONJUGE (idSocio, nome, ci, cpf, nascimento, atividade, dependente) "
                                          "VALUES (%1, 'JOAO DA SILVA', '7654321', '111.444.777-35', '1968-09-10', "
                                          "'PEDREIRO', 0);"
                                          "INSERT INTO Atividades (id_Socio, Atividade) VALUES (%1, 1), (%1, 3);"
                                          "INSERT INTO Cartoes (codStr, idSocio, status) VALUES ('%2', %1, 1), ('%2', %1, 3);"
                                          "INSERT INTO DEPENDENTES (idSocio, nome, parentesco, ci, cpf, sexo, nascimento) "
                                          "VALUES (%1, 'PEDRO DA SILVA', 'FILHO', '11', '   .   .   -  ', 0, '2005-01-02'),"
                                          "(%1, 'ANA DA SILVA', 'FILHA', '22', '   .   .   -  ', 1, '2007-03-04');"
                                          "INSERT INTO POSSES (idSocio, tipo, descricao, quantidade) "
                                          "VALUES (%1, 'TRATOR', 'VERMELHO', 1);"
                                          "INSERT INTO CRIACOES (idSocio, tipo, quantidade) VALUES (%1, 'GALINHAS', 30);"
                                          "INSERT INTO PROPRIEDADES (idSocio, itr, incra, tipo, ha, matricula) "
                                          "VALUES (%1, 'ITR1', 'INC1', 'PRÓPRIA', 10.50, 'M1'), "
                                          "(%1, 'ITR2', 'INC2', 'ARRENDADA', 4.00, 'M2');")
                               .arg(maria)
                               .arg(cod));
        // The script returns no ids, so Ana's is looked up by name for her card and photo.
        ana = admin().scalar(QStringLiteral("SELECT id FROM DEPENDENTES WHERE idSocio = :m AND nome = 'ANA DA SILVA'"), m)
                  .toULongLong();
        // The lowest id is the ITR1 property. The second one is reached below as prop + 1, which
        // counts on one INSERT giving its two rows consecutive ids.
        const std::uint64_t prop =
            admin().scalar(QStringLiteral("SELECT MIN(id) FROM PROPRIEDADES WHERE idSocio = :m"), m).toULongLong();
        // Crops on both properties, so that a total over all the land differs from a total of the
        // current property alone.
        admin().execScript(QStringLiteral("INSERT INTO CULTURAS (idProp, tipo, ha, safra) VALUES (%1, 'MILHO', 6.00, 0), "
                                          "(%1, 'SOJA', 2.25, 1), (%3, 'FEIJAO', 1.00, 0);"
                                          "INSERT INTO CartoesDep (idDep, status) VALUES (%2, 2);")
                               .arg(prop)
                               .arg(ana)
                               .arg(prop + 1));
        // Maria's photo is an ANEXOS row with foto = 1 and Ana's an AnexosG row with tipo 0, keyed
        // by the dependant's id. Jose and Pedro get none, for the empty cases.
        admin().exec(QStringLiteral("INSERT INTO ANEXOS (idSocio, foto, anexo) VALUES (:m, 1, :f)"),
                     {{QStringLiteral("m"), maria}, {QStringLiteral("f"), db::Blob{jpeg(Qt::red)}}});
        admin().exec(QStringLiteral("INSERT INTO AnexosG (idG, tipo, anexo) VALUES (:d, 0, :f)"),
                     {{QStringLiteral("d"), ana}, {QStringLiteral("f"), db::Blob{jpeg(Qt::blue)}}});

        dm->abreConsultas();
        pagina = std::make_unique<PaginaSocios>(ctx);
        // No photo dialog is passed, so the record's abreFoto hook returns at once.
        sub = instalaSubPaginas(*pagina, {});
        pagina->resize(1366, 768);
        pagina->show();
        // Runs the events left by the showing before a test starts to count trips.
        QCoreApplication::processEvents();
    }

    // The name typed in the search and Enter: the round trips of the step.
    int abre(const QString &nome)
    {
        pagina->ui->Edit1->clear();
        // Taken after the clearing, so only the typing and the Enter are counted.
        const auto antes = dm->Socios.roundTrips();
        QTest::keyClicks(pagina->ui->Edit1, nome);
        QTest::keyClick(pagina->ui->Edit1, Qt::Key_Return);
        return int(dm->Socios.roundTrips() - antes);
    }
    static bool temFoto(const QLabel &l) { return !l.pixmap().isNull(); }
    // A cell without an item gives "(none)", which tells a missing cell from an empty one.
    static QString celula(const QTableWidget &g, int linha, int coluna)
    {
        const QTableWidgetItem *i = g.item(linha, coluna);
        return i ? i->text() : QStringLiteral("(none)");
    }

    Ui::PaginaSocios &s() { return *pagina->ui; }
    Ui::PaginaDependentes &d() { return *sub.dependentes->ui; }
    Ui::PaginaPosses &p() { return *sub.posses->ui; }

    std::unique_ptr<PaginaSocios> pagina;
    SubPaginasSocio sub;
    std::uint64_t maria = 0, jose = 0, ana = 0;
};

// The record with its card and photo come in one trip, the sub-page shown
// beside it in one more, on the session's first opening and again.
TEST_F(AbreSocioTest, OpeningAMemberTakesOneTripAndTheShownSubPageOneMore)
{
    // For each sub-page, the most trips an opening may take: 1 where the record's own trip is
    // enough, 2 where the sub-page reads its rows as well.
    const struct {
        QWidget *aba;
        int viagens;
    } casos[] = {{s().TabDadosAdicionais, 1}, {s().TabDependentes, 2}, {s().TabPosses, 2}};
    for (const auto &c : casos) {
        // Changed before abre() starts counting, so trips made by the change of tab itself are
        // left out.
        s().PageControl2->setCurrentWidget(c.aba);
        // 'JOS' is enough to find Jose. Going to him and back makes the second MARIA a real change
        // of member, not a repeat of the open one.
        for (const char *nome : {"MARIA", "JOS", "MARIA"}) {
            // An upper limit: an opening that needs fewer trips also passes.
            EXPECT_LE(abre(QLatin1String(nome)), c.viagens) << c.aba->objectName().toStdString() << " " << nome;
            EXPECT_EQ(ctx.idSocio(), QString::number(QLatin1String(nome) == QLatin1String("JOS") ? jose : maria));
        }
    }
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
}

// Follows Maria through the record, the dependants and the land, opening her again with each
// sub-page shown, and ends on Jose to see that nothing of hers is left behind.
TEST_F(AbreSocioTest, TheOpenedRecordAndItsSubPagesShowWhatIsStored)
{
    abre(QStringLiteral("MARIA"));
    ASSERT_EQ(ctx.idSocio(), QString::number(maria));
    // Dates are shown day first, so the stored 1970-03-04 is expected as 04/03/1970, and the
    // discount 12.50 with a decimal comma.
    const std::pair<QLineEdit *, const char *> textos[] = {
        {s().edNome, "MARIA DA SILVA"}, {s().edCPF, "529.982.247-25"}, {s().edMatricula, "12"},
        {s().edEndereco, "RUA A, 5"},   {s().edCI, "1234567"},         {s().edEmail, "maria@exemplo.org"},
        {s().edCT, "CT55"},             {s().edCEP, "85900-000"},      {s().edFone, "(45)3252-1111"},
        {s().edApelido, "MARIAZINHA"},  {s().edPrevidencia, "NIT123"}, {s().edCEI, "CEI9"},
        {s().edPai, "PAI DELA"},        {s().edMae, "MAE DELA"},       {s().edTP, "TP1"},
        {s().edTitulo, "TIT7"},         {s().edNascimento, "04/03/1970"}, {s().edAssociacao, "03/02/2001"},
        {s().edDtaEstCivil, "07/06/1995"}, {s().edConjuge, "JOAO DA SILVA"}, {s().edCID, "7654321"},
        {s().edCCPF, "111.444.777-35"}, {s().edCProfissao, "PEDREIRO"}, {s().edCNascimento, "10/09/1968"},
        {s().edDesconto, "12,50"}};
    for (const auto &[edit, esperado] : textos)
        EXPECT_EQ(edit->text(), QString::fromUtf8(esperado)) << edit->objectName().toStdString();
    EXPECT_EQ(s().edLocalidade->currentText(), QStringLiteral("LINHA SECA"));
    EXPECT_EQ(s().cbMunicipio->currentText(), QStringLiteral("TOLEDO"));
    EXPECT_EQ(s().cbCivil->currentIndex(), 0);
    // The stored 1234.56 compared in cents, 123456.
    EXPECT_EQ(s().edRenda->value(), Money::fromCents(123456));
    EXPECT_EQ(s().edObs->toPlainText(), QStringLiteral("OBS DA MARIA"));
    EXPECT_FALSE(s().cbDependente->isChecked());
    // Each box is checked, so an extra tick fails as well as a missing one.
    for (int i = 0; i < numAtividades; ++i)
        EXPECT_EQ(s().CheckListBox4->item(i)->checkState() == Qt::Checked, i == 1 || i == 3) << i;
    // The column inadimplente is 1 for Maria, and the page shows that as 'Adimplente'.
    EXPECT_EQ(s().Panel48->text(), QStringLiteral("Adimplente"));
    EXPECT_EQ(s().BitBtn77->text(), QString::fromUtf8("Cartão\nDespachado"));
    EXPECT_TRUE(temFoto(*s().Image1));
    db::Query &dados = *dm->query(QStringLiteral("qryDados"));
    EXPECT_EQ(dados.field(QStringLiteral("nome")).asString(), QStringLiteral("MARIA DA SILVA"));
    // The spouse's columns come in the same row; a name the member also has gets the suffix _1.
    // Other code reads them by that name, such as id_1 in the spouse's removal.
    EXPECT_EQ(dados.field(QStringLiteral("nome_1")).asString(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(dados.field(QStringLiteral("matricula")).asString(), QStringLiteral("12"));

    // The dependants, the first one's card and photo.
    s().PageControl2->setCurrentWidget(s().TabDependentes);
    // Opened again with the tab already chosen, so the dependants are loaded as part of the
    // opening.
    abre(QStringLiteral("MARIA"));
    ASSERT_EQ(d().DBGrid10->model()->rowCount(), 2);
    // Ana was inserted after Pedro but comes first, so the list is not in order of insertion.
    EXPECT_EQ(d().DBGrid10->model()->index(0, 0).data().toString(), QStringLiteral("ANA DA SILVA"));
    // Pedro's sexo is 0, shown as MASCULINO.
    EXPECT_EQ(d().DBGrid10->model()->index(1, 5).data().toString(), QStringLiteral("MASCULINO"));
    EXPECT_EQ(d().BitBtn78->text(), QString::fromUtf8("Cartão\nem confecção"));
    EXPECT_TRUE(temFoto(*d().Image7));
    // The next one's, read as the row changes.
    d().DBGrid10->setCurrentIndex(d().DBGrid10->model()->index(1, 0));
    // Pedro has neither card nor photo, so both controls must drop what they showed for Ana.
    EXPECT_EQ(d().BitBtn78->text(), QString::fromUtf8("Pedir Cartão"));
    EXPECT_FALSE(temFoto(*d().Image7));

    // The possessions, the properties, the first one's crops and the totals.
    s().PageControl2->setCurrentWidget(s().TabPosses);
    abre(QStringLiteral("MARIA"));
    EXPECT_EQ(celula(*p().JvDBGrid13, 0, 0), QStringLiteral("TRATOR"));
    EXPECT_EQ(celula(*p().JvDBGrid14, 0, 1), QStringLiteral("30"));
    ASSERT_EQ(p().DBGrid8->rowCount(), 2);
    // textoHectares takes hundredths of a hectare: 1050 is 10.50 ha.
    EXPECT_EQ(celula(*p().DBGrid8, 0, 3), textoHectares(1050));
    ASSERT_EQ(p().DBGrid9->rowCount(), 2);
    EXPECT_EQ(celula(*p().DBGrid9, 1, 0), QStringLiteral("SOJA"));
    const auto totais = [&] {
        return QStringList{p().Panel35->text(), p().Panel36->text(), p().Panel37->text(), p().Panel44->text()};
    };
    // Land 10.50 + 4.00 = 14.50 and crops 6.00 + 2.25 + 1.00 = 9.25 count both properties. The
    // last two panels count the current property only, split by safra: 6.00 for 0 and 2.25 for 1.
    EXPECT_EQ(totais(), (QStringList{textoHectares(1450), textoHectares(925), textoHectares(600), textoHectares(225)}));
    // The second property made current, then the sub-page shown again: its
    // crops stay.
    p().DBGrid8->setCurrentCell(1, 0);
    EXPECT_EQ(celula(*p().DBGrid9, 0, 0), QStringLiteral("FEIJAO"));
    s().PageControl2->setCurrentWidget(s().TabDadosAdicionais);
    s().PageControl2->setCurrentWidget(s().TabPosses);
    // Coming back to the tab must not put the grid on its first row again.
    EXPECT_EQ(p().DBGrid8->currentRow(), 1);
    ASSERT_EQ(p().DBGrid9->rowCount(), 1);
    EXPECT_EQ(celula(*p().DBGrid9, 0, 0), QStringLiteral("FEIJAO"));
    // The first two totals stay. The second property has only 1.00 ha with safra 0, and a safra
    // without crops leaves its panel empty instead of showing a zero.
    EXPECT_EQ(totais(), (QStringList{textoHectares(1450), textoHectares(925), textoHectares(100), QString()}));

    // A member without any of it empties everything.
    abre(QStringLiteral("JOS"));
    EXPECT_EQ(s().edNome->text(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_TRUE(s().edConjuge->text().isEmpty());
    EXPECT_EQ(s().BitBtn77->text(), QString::fromUtf8("Pedir Cartão"));
    EXPECT_EQ(s().Panel48->text(), QStringLiteral("Inadimplente"));
    EXPECT_FALSE(temFoto(*s().Image1));
    for (QTableWidget *g : {p().JvDBGrid13, p().JvDBGrid14, p().DBGrid8, p().DBGrid9})
        EXPECT_EQ(g->rowCount(), 0) << g->objectName().toStdString();
    EXPECT_EQ(totais(), QStringList(4, QString()));
    // The dependants are emptied too, although their tab is not the one shown.
    EXPECT_EQ(d().DBGrid10->model()->rowCount(), 0);
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
}

// 'Outro Doc.' is typed up to 11 characters, but a document of the column's
// full 30 stored elsewhere opens whole (so a save keeps it), and the next
// record is typed up to 11 again.
TEST_F(AbreSocioTest, AStoredDocumentLongerThanItsTypedLimitOpensWhole)
{
    const QString longo = QString::fromUtf8("ÓRGÃO EMISSOR SSP SÃO BENTO 1Z");
    // Guards the literal itself: the test means something only at the column's full length.
    ASSERT_EQ(longo.size(), 30);
    admin().exec(QStringLiteral("UPDATE DADOS SET ci = :ci WHERE id = :m"),
                 db::Params{{QStringLiteral("ci"), longo}, {QStringLiteral("m"), maria}});
    abre(QStringLiteral("MARIA"));
    ASSERT_EQ(ctx.idSocio(), QString::number(maria));
    // A QLineEdit cuts a text set on it to its maxLength; at 11 this would read 'ÓRGÃO EMISS', and
    // a save would store the cut text.
    EXPECT_EQ(s().edCI->text(), longo);
    abre(QStringLiteral("JOS"));
    // The wider limit belongs to the one long value and must not stay for the next member.
    EXPECT_EQ(s().edCI->maxLength(), 11);
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
}

} // namespace
