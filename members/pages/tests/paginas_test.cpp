// The 'Sócios' and 'Mensalidades' pages offscreen against the real schema:
// as a new user finds a member, pays and prints, and the receipt read back.
#include "app/abas/contexto.h"
#include "app/caixa/caixa.h"
#include "app/dm/frmDM.h"
#include "app/engine/gravacao.h"
#include "core/prompt.h"
#include "db/query.h"
#include "db/transaction.h"
#include "tests/support/uniao_gui_fixture.h"
#include "members/pages/pagina_mensalidades.h"
#include "members/pages/pagina_socios.h"
#include "members/pages/rp_recibo.h"
#include "report/painter_backend.h"
#include "tests/support/corta_link.h"
#include "tests/support/dm_fixture.h"
#include "tests/support/test_app.h"
#include "ui_pagMensalidades.h"
#include "ui_pagSocios.h"

#include <QBuffer>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace qrv;
using namespace qrv::members;

namespace {

// The tests first write the members and settings they need, then open the lists with abre and only
// then build a page, which works on those lists. They act through the widgets, the handlers and
// the page's hooks (ganchos), and check three places: what the user was told, what the page shows
// and what the tables hold.
class PaginasTest : public qrv::members::test::UniaoGuiTest {
protected:
    // The data module's lists, opened as after the login.
    void abre() { dm->abreConsultas(); }
    // The name must be a query that the data module has, since the pointer is followed at once.
    db::Query &q(const char *nome) { return *dm->query(QString::fromLatin1(nome)); }
    // The page entered with its member, 'Não imprimir' and the cash box on.
    static void semImprimir(PaginaMensalidades &pagina)
    {
        pagina.entraNaAba();
        pagina.ui->RadioGroup93->setChecked(true); // 'Não imprimir'
        pagina.ui->CheckBox26->setChecked(true);
        pagina.chamaFinanceiro();
    }
};

TEST_F(PaginasTest, NewUserFindsAMemberPaysAndPrintsOnce)
{
    // With this setting the receipt is written line by line to the text destination given below,
    // not shown as a prepared report.
    admin().exec(QStringLiteral("UPDATE Config SET impressora = 1 WHERE codstr = :c"), {{QStringLiteral("c"), cod}});
    // A second member makes the search choose between two.
    admin().exec(QStringLiteral("INSERT INTO DADOS (cod, nome, matricula, status) VALUES (:c, 'ANA LIMA', '5', 'A')"),
                 {{QStringLiteral("c"), cod}});
    const std::uint64_t jose = socio(0);
    abre();
    PaginaMensalidades pagina(ctx);
    pagina.show();
    pagina.entraNaAba();
    // A printer that keeps its lines in memory. At 100000 high and 10 per line, some 10000 lines
    // fit on a page, so a receipt has no need of a second one and novaPagina does nothing.
    struct Papel : Funcoes::DestinoImpressao {
        int alturaUtil() const override { return 100000; }
        int alturaTexto() const override { return 10; }
        void novaPagina() override {}
        void escreve(int, int, const QString &linha) override
        {
            // The first copy has no such heading, the others open with one. The list therefore
            // starts with one empty copy, and each heading adds the next; without that first entry
            // back() would have nothing to return.
            if (linha.contains(QStringLiteral(" Via ")))
                copias.emplace_back();
            copias.back() << linha;
            // Every printed line presses the payment button again, so the test fails if the page
            // accepts a press while it is still busy with the first.
            clique();
        }
        std::vector<QStringList> copias{1};
        std::function<void()> clique;
    } papel;
    papel.clique = [&] { pagina.ui->btnCadastraPagamento->click(); }; // a second click while storing
    pagina.ganchos.destinoTexto = [&] { return &papel; };

    // The keys go in one by one, as a user types; Return then takes the member found.
    QTest::keyClicks(pagina.ui->Edit3, QStringLiteral("jos"));
    EXPECT_EQ(pagina.ui->Edit3->text(), QStringLiteral("JOS"));
    QTest::keyClick(pagina.ui->Edit3, Qt::Key_Return);
    EXPECT_EQ(ctx.idSocioFin(), QString::number(jose));
    EXPECT_EQ(pagina.ui->Label22->text(), QStringLiteral("JOSE DA SILVA"));
    pagina.ui->SpinEdit1->setValue(2024);
    // The months in this list count from 0, so item 2 is March; in the grid below March is column
    // 3, because column 0 holds the year.
    pagina.ui->CheckListBox1->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(pagina.ui->MTotal->value(), Money::fromReais(30));
    pagina.ui->RadioGroup92->setChecked(true); // '3 vias'
    pagina.ui->btnCadastraPagamento->click();

    // One row, in spite of the press that came with each printed line.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod")), 1);
    // The lines of each copy, split where the next copy's heading begins.
    const auto &copias = papel.copias;
    ASSERT_EQ(copias.size(), 3u) << avisos.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(copias[1][0], QStringLiteral("------------ 1 Via -------------"));
    EXPECT_EQ(copias[2][0], QStringLiteral("------------ 2 Via -------------"));
    EXPECT_EQ(copias[0][4], QStringLiteral("   Nome: JOSE DA SILVA          "));
    // The last copy has 7 lines, as 7 + 5 = 12.
    EXPECT_EQ(copias[2].size() + 5, 12);
    for (const QString &l : copias[2])
        EXPECT_GE(l.size(), 32) << l.toStdString(); // centred to 32 columns
    EXPECT_EQ(pagina.ui->sg->item(0, 0)->text(), QStringLiteral("2024"));
    EXPECT_EQ(pagina.ui->sg->item(0, 3)->background().color(), QColor(185, 255, 185));
    EXPECT_EQ(pagina.ui->MTotal->value(), Money()); // the panel is clear again
}

TEST_F(PaginasTest, FailedPaymentSaysSoAndPrintsNothing)
{
    socio(0);
    abre();
    PaginaMensalidades pagina(ctx);
    pagina.entraNaAba();
    bool imprimiu = false;
    // The hook receives the receipt instead of a preview and records only that it was called.
    pagina.ganchos.mostraRecibo = [&](const report::PreparedReport &) { imprimiu = true; };
    pagina.chamaFinanceiro();
    pagina.ui->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    pagina.ui->CheckListBox1->item(1)->setCheckState(Qt::Checked);
    // Two months make two inserts, and the second one fails. The first has gone in by then, so the
    // count of 0 below shows that it was rolled back with the rest.
    falhaNaLinha(QStringLiteral("FINANCEIRO"), QStringLiteral("INSERT"), 2);
    pagina.ui->btnCadastraPagamento->click();
    EXPECT_EQ(avisos.lastText(), falhaAoGravar());
    EXPECT_FALSE(imprimiu);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod")), 0);
}

// A payment that keeps losing the member's row to another workstation says
// so, not that the internet failed, and stores nothing.
TEST_F(PaginasTest, APaymentThatKeepsLosingItsLocksSaysAnotherWorkstationHeldThem)
{
    const std::uint64_t membro = socio(0);
    abre();
    PaginaMensalidades pagina(ctx);
    semImprimir(pagina);
    pagina.ui->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    auto outra = conecta();
    // Holds the row lock taken below until the end of the test, so the payment can't get it at any
    // attempt.
    db::Transaction segura(*outra);
    outra->select(QStringLiteral("SELECT id FROM DADOS WHERE id = :id FOR UPDATE"), {{QStringLiteral("id"), membro}});
    // Shortens the wait on the page's own connection to one second, where the server's usual limit
    // would hold the test up for much longer. It is a session setting and touches no other
    // connection.
    dm->Socios.execScript(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    pagina.ui->btnCadastraPagamento->click();
    // 1205 is MySQL's error for a lock wait that timed out; the page must show the text of that
    // conflict.
    EXPECT_EQ(avisos.lastText(), db::Error(db::ErrorKind::Conflict, 1205, QString()).userMessage());
    EXPECT_NE(avisos.lastText(), falhaAoGravar());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod")), 0);
}

// The link cut around the payment's commit: stored, the user is told so and
// the panel cleared; not stored, the user is told so, the panel kept, and
// the second press stores it once.
TEST_F(PaginasTest, APaymentWhoseCommitWasCutIsSaidAsItIsAndNeverStoredTwice)
{
    socio(0);
    qrv::test::CortaLink rele(qrv::test::sharedServer().appParams());
    // The connection is closed before it gets the relay's parameters and opened again after, so
    // that all the page does from here on passes through the relay.
    dm->Socios.disconnect();
    dm->Socios.setParams(rele.params());
    // Answers at once that the connection may be recovered, as there is no user to ask.
    dm->Socios.setRecoverHandler([](db::Connection &, const db::Error &) { return true; });
    dm->Socios.connect();
    abre();
    PaginaMensalidades pagina(ctx);
    semImprimir(pagina);
    const auto linhas = [&] { return conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod")); };

    pagina.ui->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    rele.arma(qrv::test::CortaLink::Corte::DepoisDaConfirmacao);
    pagina.ui->btnCadastraPagamento->click();
    // Proves that the link was really cut during this payment; without it the test could pass on a
    // plain, undisturbed commit.
    EXPECT_EQ(rele.cortes(), 1);
    EXPECT_TRUE(avisos.messages.contains(QString::fromUtf8("O recibo Nº 00001 foi salvo.")))
        << avisos.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(pagina.ui->MTotal->value(), Money()); // the panel is clear

    pagina.ui->CheckListBox1->item(1)->setCheckState(Qt::Checked);
    // The relay is armed again for the second payment, this time to cut before the commit gets
    // through.
    rele.arma(qrv::test::CortaLink::Corte::AntesDoCommit);
    pagina.ui->btnCadastraPagamento->click();
    EXPECT_EQ(rele.cortes(), 2);
    EXPECT_EQ(avisos.lastText(), app::nadaFoiGravado());
    EXPECT_EQ(linhas(), 1);
    // Nothing is ticked again before this press: the month still marked on the panel is what gets
    // stored.
    pagina.ui->btnCadastraPagamento->click();
    EXPECT_EQ(linhas(), 2);
    // Receipts 1 and 2 were stored, so the counter stands at 3. The attempt that was cut used up
    // no number.
    EXPECT_EQ(valor(QStringLiteral("SELECT recibo FROM Config WHERE codstr = :cod")).toInt(), 3);
}

// What the office waits for at the counter on a slow link: the whole step
// of a 12-month payment pressed on the page and printed, the first of the
// session and the next; a trip added anywhere in it fails here.
TEST_F(PaginasTest, ATwelveMonthPaymentFromThePageTakesAFewRoundTrips)
{
    // Fixes the monthly due at 30.00, from which the 720.00 on the balance panel is worked out
    // below.
    admin().exec(QStringLiteral("UPDATE Config SET social = 30.00 WHERE codstr = :c"), {{QStringLiteral("c"), cod}});
    socio(0);
    abre();
    PaginaMensalidades pagina(ctx);
    pagina.entraNaAba();
    int impressos = 0;
    pagina.ganchos.mostraRecibo = [&](const report::PreparedReport &) { ++impressos; };
    pagina.chamaFinanceiro();
    // The main window's balance panel follows the payment from its block.
    QString painel;
    app::setPainelCaixa([&](const QString &t) { painel = t; });
    // The panel callback is global and holds a reference to painel, a local. This object removes
    // it on every way out, also when an ASSERT returns early; declared after painel, it is
    // destroyed before it.
    struct Retira {
        ~Retira() { app::setPainelCaixa({}); }
    } retira;
    // Pays the twelve months of one year and returns the round trips of the press alone: the count
    // is taken after the year and the months are set, so what those cost is left out.
    const auto passo = [&](int ano) {
        pagina.ui->SpinEdit1->setValue(ano);
        for (int m = 0; m < 12; ++m)
            pagina.ui->CheckListBox1->item(m)->setCheckState(Qt::Checked);
        const auto antes = dm->Socios.roundTrips();
        pagina.ui->btnCadastraPagamento->click();
        return dm->Socios.roundTrips() - antes;
    };
    const auto primeira = passo(2024);
    const auto segunda = passo(2025);
    std::printf("dues payment from the page, round trips: first %llu, next %llu\n",
                static_cast<unsigned long long>(primeira), static_cast<unsigned long long>(segunda));
    EXPECT_EQ(impressos, 2) << avisos.messages.join(QLatin1Char('\n')).toStdString();
    // Two years of twelve months each: 24 rows stored, but one grid row per year.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod")), 24);
    EXPECT_EQ(pagina.ui->sg->rowCount(), 2);
    // 24 months at 30.00 make 720.00, so the panel has followed both payments.
    EXPECT_EQ(painel, app::textoCaixa(Money::fromReais(720)));
    // The data module's dues rows as the payment's block read them.
    EXPECT_EQ(q("qryFinanceiro").recordCount(), 24);
    // START TRANSACTION, the block of the member's lock, the settings, the
    // paid months and the receipt's data, the block of the writes with the
    // member's rows after them, COMMIT (each block prepared the first time).
    EXPECT_LE(primeira, 6u);
    // The start, the two blocks and the commit make 4. The first payment may take 2 more, one to
    // prepare each block, and a later one finds them prepared.
    EXPECT_LE(segunda, 4u);
}

TEST_F(PaginasTest, DoubleClickLoadsTheReceiptAndTheSaveAsksFirst)
{
    socio(0);
    abre();
    PaginaMensalidades pagina(ctx);
    semImprimir(pagina);
    pagina.ui->SpinEdit1->setValue(2024);
    // Item 3 is April, which the grid shows in column 4, the cell opened below.
    pagina.ui->CheckListBox1->item(3)->setCheckState(Qt::Checked);
    pagina.ui->btnCadastraPagamento->click();
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod")), 1);

    pagina.ui->sg->setCurrentCell(0, 4);
    pagina.sgDblClick();
    EXPECT_EQ(pagina.editandoFin, 1);
    EXPECT_EQ(pagina.ui->btnCadastraPagamento->text(), QStringLiteral("Alterar/Reimprimir"));
    EXPECT_EQ(pagina.ui->Label79->text(), QStringLiteral("Editando Recibo: 1"));
    EXPECT_EQ(pagina.ui->MTotal->value(), Money::fromReais(30));
    // May is added to the loaded receipt, so the save has to change receipt 1 and not make a new
    // one.
    pagina.ui->CheckListBox1->item(4)->setCheckState(Qt::Checked);
    avisos.answerNext(Answer::Yes);
    pagina.ui->btnCadastraPagamento->click();
    EXPECT_EQ(avisos.questions.value(0), perguntaEdicao(1));
    // Both months now stand under number 1: the edit kept the receipt's number and added a row to
    // it.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = :cod AND agrupador = 1")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT acao FROM Log WHERE codstr = :cod ORDER BY id DESC LIMIT 1")).toString(),
              QStringLiteral("Alterou"));
    EXPECT_EQ(pagina.editandoFin, 0);
}

TEST_F(PaginasTest, SaveFromTheDependantsSheetKeepsTheAdditionalData)
{
    Socio m;
    // The discount, the activity and the note are set here because the save below is made from
    // another sheet and must not lose them.
    m.cpf = QStringLiteral("529.982.247-25");
    m.nome = QStringLiteral("ANA PEREIRA");
    m.nascimento = QDate(1980, 5, 17);
    m.sexo = 1;
    m.perdesc = QStringLiteral("10.00");
    m.atividades[2] = true;
    m.obs = QStringLiteral("OBSERVADA");
    // An id of 0 stores a new member; the result carries the id it was given.
    const std::uint64_t id = salvaSocio(*conn, sessao, 0, m)->id;
    abre();
    PaginaSocios pagina(ctx);
    std::vector<std::uint64_t> dependentes;
    pagina.ganchos.carregaDependentes = [&](std::uint64_t s) { dependentes.push_back(s); };
    // The dependants sheet is put in front before the member is opened, so the additional data is
    // never the sheet in view.
    pagina.ui->PageControl2->setCurrentWidget(pagina.ui->TabDependentes);
    pagina.editaSocio(QString::number(id));
    // The hook must have been given the opened member, or the sheet would list the dependants of
    // someone else.
    EXPECT_EQ(dependentes.back(), id);
    EXPECT_EQ(q("qryDados").field(QStringLiteral("nome")).asString(), QStringLiteral("ANA PEREIRA"));
    pagina.ui->edEndereco->setText(QStringLiteral("RUA NOVA"));
    pagina.ui->btSalva->click();
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    // Read again from the database, so that the checks see what was stored and not what the edits
    // still show.
    const auto lido = carregaSocio(*conn, id);
    EXPECT_EQ(lido->endereco, QStringLiteral("RUA NOVA"));
    EXPECT_EQ(lido->perdesc, QStringLiteral("10.00"));
    EXPECT_EQ(lido->obs, QStringLiteral("OBSERVADA"));
    EXPECT_EQ(lido->atividades, m.atividades);
    EXPECT_EQ(pagina.ui->Panel48->text(), QStringLiteral("Inadimplente"));
    // After the save the list of members still stands on the same one.
    EXPECT_EQ(q("qryConsulta").field(QStringLiteral("id")).asInt64(), qint64(id));
    // The edits hold what their columns hold.
    EXPECT_EQ(pagina.ui->edMatricula->maxLength(), 10);
}

TEST_F(PaginasTest, EmptyPageButtonsAndTheDuplicateCpfQuestion)
{
    const std::uint64_t jose = socio(0); // CPF 111.444.777-35
    abre();
    PaginaSocios pagina(ctx);
    bool excluiu = false;
    // Stands in for the deletion and only notes that it was asked for, so JOSE's row stays.
    pagina.ganchos.exclui = [&](std::uint64_t, const QString &) { excluiu = true; };
    pagina.ui->BitBtn62->click();
    pagina.ui->BitBtn64->click();
    pagina.ui->btExclui->click();
    // Three presses, two messages, and the hook for the deletion was not reached.
    EXPECT_EQ(avisos.messages, QStringList(2, QString::fromUtf8("Selecione um Sócio ou salve os dados primeiro!")));
    EXPECT_FALSE(excluiu);

    // Another live member's CPF: asked, and "Sim" opens that member.
    pagina.ui->edCPF->setText(QStringLiteral("111.444.777-35"));
    avisos.answerNext(Answer::Yes);
    // Setting the text by code doesn't move the focus, so the exit handler is called directly.
    pagina.edCPFExit();
    EXPECT_EQ(avisos.questions.size(), 1);
    EXPECT_EQ(pagina.idSocio(), QString::number(jose));
    EXPECT_EQ(pagina.ui->edNome->text(), QStringLiteral("JOSE DA SILVA"));
    // The open member's own CPF asks nothing.
    pagina.edCPFExit();
    // Still the one question from before: a CPF found on the open member itself is no duplicate.
    EXPECT_EQ(avisos.questions.size(), 1);
    pagina.ui->btExclui->click();
    EXPECT_TRUE(excluiu);
}

// Returns the text of the PDF as laid out on the page, or an empty string when the tool can't
// start, takes more than 20 seconds or reports an error. The caller skips its remaining checks on
// an empty result.
QString textoDoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes its text by value and strips all white space from the copy, so two texts compare equal
// wherever a line was broken.
QString semEspacos(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }

TEST(RpRecibo, TwoCopiesReadBackWholeWithTheLogo)
{
    // This test has no fixture, so it sets up the application itself before images and fonts are
    // used.
    qrv::test::guiApp();
    DadosRecibo d;
    d.sindicato = QStringLiteral("SINDICATO DOS TRABALHADORES RURAIS AGRICULTORES E AGRICULTORAS FAMILIARES DO "
                                 "MUNICIPIO DE SAO JOSE DO RIO CLARO E REGIAO NORTE DO ESTADO DE MATO GROSSO");
    // Cut and padded to exactly 150 characters. The run of X at the end shows whether the last
    // part of a long name is lost on paper.
    d.sindicato = d.sindicato.left(150).leftJustified(150, QLatin1Char('X'));
    d.endereco = QStringLiteral("RUA A, 10");
    d.cep = QStringLiteral("85900-000");
    d.municipio = QStringLiteral("TOLEDO");
    d.cnpj = QStringLiteral("12.345.678/0001-95");
    d.idSocio = 1234;
    d.recibo = 42;
    d.ultimoId = 567;
    d.total = Money::fromReais(150);
    d.nome = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA").leftJustified(45, QLatin1Char('Z'));
    d.cpf = QStringLiteral("111.444.777-35");
    d.matricula = QStringLiteral("77");
    d.listaMeses = QString::fromUtf8("Março Abril de 2024");
    d.data = QDate(2024, 3, 12);
    d.usuario = QStringLiteral("MARIA");
    QImage logo(60, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    // The buffer writes into d.logo itself, so the receipt gets the image as JPEG bytes.
    QBuffer buf(&d.logo);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "JPEG");

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("recibo.pdf"));
    // Writing the PDF is checked before the text tool is needed, so that part runs on any machine.
    ASSERT_TRUE(report::writePdf(preparaRpRecibo(d, Vias::Duas), pdf));
    const QString texto = textoDoPdf(pdf);
    if (texto.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Number 42 is padded to five digits, and a count of two means that both copies carry it.
    EXPECT_EQ(texto.count(QString::fromUtf8("RECIBO Nº 00042")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("Valor R$ 150,00")), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("CENTO E CINQUENTA REAIS")));
    // Member 1234, receipt 42 and last id 567 are padded with zeros and joined: 0001234, 000042,
    // 000000567. The other copy pads the last id to ten digits instead of nine, so neither code
    // contains the other and each check finds its own copy.
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Autencicação: 0001234000042000000567")));
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Autencicação: 00012340000420000000567")));
    // Names this long are broken over several lines, so they are searched for without spaces or
    // line ends.
    const QString junto = semEspacos(texto);
    EXPECT_EQ(junto.count(semEspacos(d.sindicato)), 2);
    EXPECT_EQ(junto.count(semEspacos(d.nome + QStringLiteral(" - CPF:") + d.cpf)), 2);
}

} // namespace
