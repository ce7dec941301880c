// The receipts page tried as a user would, offscreen, against the real server.
#include "tests/support/livro_caixa_fixture.h"
#include "cashbook/pages/dialogo_motivo.h"
#include "cashbook/pages/pagina_recibos.h"
#include "app/funcoes/impressao_recibo.h"
#include "core/alterado.h"
#include "core/prompt.h"
#include "gui/money_edit.h"
#include "tests/support/corta_link.h"
#include "tests/support/escolha_lista.h"
#include "tests/support/test_app.h"
#include "tests/support/test_server.h"
#include "app/engine/gravacao.h"
#include "app/caixa/caixa.h"

#include <QComboBox>
#include <QLabel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QAbstractItemView>
#include <QtTest/QTest>
#include <cstdio>

namespace qrv::cashbook::teste {
namespace {

// Finds a control by type and object name and reports a missing one by that name. EXPECT is used
// because the ASSERT macros return without a value and so do not compile in a function that
// returns one.
template <class W> W *controle(QWidget &pagina, const char *nome)
{
    W *w = pagina.findChild<W *>(QLatin1String(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// Fixture for the receipts page: an expense page for one known person, with the printer replaced
// by a list of lines that tests can inspect. Tests that need another connection build their own
// page in its place and must then set the printing function again, as it belongs to the page
// object.
class PaginaTeste : public LivroCaixa {
protected:
    void SetUp() override
    {
        // Widgets need the application object, so it has to exist before the page is created
        // below.
        qrv::test::guiApp();
        LivroCaixa::SetUp();
        sql(QStringLiteral("UPDATE Config SET impressora = 1 WHERE codstr = '0301'"));
        idNome = novaPessoa(QStringLiteral("JOSE DA SILVA"), QStringLiteral("123.456.789-09"));
        pagina = std::make_unique<PaginaRecibos>(Lado::Saida, *conn, sessao);
        // Each planned failure is used up by one call and thrown before any line is kept. With the
        // counter at 1, the first printing fails and the second is recorded.
        pagina->imprimeTexto = [this](QStringList &linhas) {
            if (falhasDaImpressora > 0) {
                --falhasDaImpressora;
                throw Funcoes::ErroImpressao("sem papel");
            }
            impresso << linhas;
        };
    }
    // Chooses the person and adds one item of 2 x 10,00 as a user does:
    // the value typed, the keypad "+" to add it.
    void preenche()
    {
        auto *nome = controle<QComboBox>(*pagina, "cbNomeRS");
        // Fills the name list; searching it for the person comes after.
        pagina->cbNomeRSEnter();
        nome->setCurrentIndex(nome->findText(QStringLiteral("JOSE DA SILVA")));
        auto *rubrica = controle<QComboBox>(*pagina, "ComboBox4");
        rubrica->setCurrentIndex(rubrica->findData(3));
        controle<QSpinBox>(*pagina, "SpinEdit3")->setValue(2);
        auto *valor = controle<gui::MoneyEdit>(*pagina, "valorUnRS");
        valor->clear();
        // The amount is sent key by key, not set as text, so it passes through the field's own key
        // handling as typing does.
        for (const QChar c : QStringLiteral("10,00")) {
            QKeyEvent k(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(valor, &k);
        }
        QKeyEvent mais(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
        QCoreApplication::sendEvent(valor, &mais);
    }
    std::unique_ptr<PaginaRecibos> pagina;
    // Lines of all printings since the start of the test; it is not emptied between receipts.
    QStringList impresso;
    // How many of the next printings are to fail.
    int falhasDaImpressora = 0;
    int idNome = 0;
};

// The normal path in cash, with the two slips a user may make: clicking on the computed total and
// pressing the issue button twice.
TEST_F(PaginaTeste, TheKeypadPlusAddsTheItemAndTheReceiptIsIssuedAndPrintedOnce)
{
    poeSaldo(hoje, hoje, reais("100.00"));
    preenche();
    // The '+' is a command here and must not remain as text in the value.
    EXPECT_FALSE(controle<gui::MoneyEdit>(*pagina, "valorUnRS")->text().contains(QLatin1Char('+')));
    EXPECT_EQ(controle<gui::MoneyEdit>(*pagina, "vTotalRS")->value(), reais("20.00"));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.lastText().toStdString();

    // The total is computed from the items, here 2 x 10,00, and pressing on it brings an
    // explanation. That message is counted at the end of the test.
    QMouseEvent clique(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(controle<gui::MoneyEdit>(*pagina, "vTotalRS"), &clique);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Esse valor é calculado automaticamente. Por favor, inclua as rúbricas."));

    // A second press while the first one prints does nothing.
    auto imprime = pagina->imprimeTexto;
    pagina->imprimeTexto = [&](QStringList &linhas) {
        controle<QPushButton>(*pagina, "BitBtn30")->click();
        imprime(linhas);
    };
    controle<QPushButton>(*pagina, "BitBtn30")->click();
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301'")), 1);
    EXPECT_TRUE(impresso.contains(QStringLiteral("REC. No: 000100")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("------------ 2 Via -------------")));
    EXPECT_EQ(saldo(hoje), reais("80.00"));
    // The one message is that of the click on the total: the second press was ignored silently,
    // without a refusal.
    EXPECT_EQ(prompts.messages.size(), 1);
}

// Once the receipt is stored, a failed printing must lead to another printing of the same receipt,
// never back to issuing.
TEST_F(PaginaTeste, APrinterFailureAfterTheSaveOffersAReprintAndNeverASecondReceipt)
{
    poeSaldo(hoje, hoje, reais("100.00"));
    preenche();
    // One failure, then success: the reprint accepted by the queued answer goes through.
    falhasDaImpressora = 1;
    prompts.answerNext(Answer::Yes);
    controle<QPushButton>(*pagina, "BitBtn30")->click();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0], QStringLiteral("O Recibo Nº 000100 foi salvo, mas não foi impresso. Deseja imprimir novamente?"));
    EXPECT_EQ(prompts.titles.value(0), QStringLiteral("Pergunta!"));
    // The failed attempt recorded nothing, so this line comes from the reprint.
    EXPECT_TRUE(impresso.contains(QStringLiteral("REC. No: 000100")));
    // The entry was cleared despite the failure, so another press stops at the missing name.
    controle<QPushButton>(*pagina, "BitBtn30")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("O nome escolhido esta em branco ou é inválido!"));
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301'")), 1);
    EXPECT_EQ(conta(QStringLiteral("Log"), QStringLiteral("codstr = '0301' AND acao = 'Cadastrou'")), 1);
    // 100.00 less 20.00, taken once.
    EXPECT_EQ(saldo(hoje), reais("80.00"));
}

// The link cut around the receipt's commit: stored, the user is told so,
// it is printed and the entry cleared, so a second press makes nothing;
// not stored, the user is told so and the entry kept, and the second press
// makes exactly one.
TEST_F(PaginaTeste, AReceiptWhoseCommitWasCutIsSaidAsItIsAndNeverIssuedTwice)
{
    poeSaldo(hoje, hoje, reais("100.00"));
    // The page's connection runs through this relay, which can cut it at a chosen point. The
    // counts and balances are read by the fixture's own helpers, outside the relay.
    qrv::test::CortaLink rele(qrv::test::sharedServer().appParams());
    db::Connection estacao(QStringLiteral("estacao"));
    estacao.setParams(rele.params());
    // Agrees to recover from any error without asking anyone, so the outcome depends on the page
    // and not on a prompt.
    estacao.setRecoverHandler([](db::Connection &, const db::Error &) { return true; });
    estacao.connect();
    // Takes the place of the fixture's page, whose connection does not pass through the relay.
    pagina = std::make_unique<PaginaRecibos>(Lado::Saida, estacao, sessao);
    pagina->imprimeTexto = [this](QStringList &linhas) { impresso << linhas; };
    const auto recibos = [&] { return conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301'")); };
    pagina->show();
    auto *grade = controle<QTableView>(*pagina, "JvDBGrid7");
    EXPECT_EQ(grade->model()->rowCount(), 0);

    preenche();
    // Armed after the entry is filled, so the cut falls in the issue and not in the reading of the
    // lists.
    rele.arma(qrv::test::CortaLink::Corte::DepoisDaConfirmacao);
    controle<QPushButton>(*pagina, "BitBtn30")->click();
    EXPECT_EQ(rele.cortes(), 1);
    EXPECT_EQ(grade->model()->rowCount(), 1) << "the list shows the receipt found stored";
    EXPECT_TRUE(prompts.messages.contains(QString::fromUtf8("O recibo Nº 000100 foi salvo.")))
        << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("REC. No: 000100")));
    EXPECT_EQ(recibos(), 1);
    // The receipt counted as issued, so the entry is empty and this press is refused for want of a
    // name.
    controle<QPushButton>(*pagina, "BitBtn30")->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("O nome escolhido esta em branco ou é inválido!"));
    EXPECT_EQ(recibos(), 1);
    EXPECT_EQ(saldo(hoje), reais("80.00"));

    preenche();
    // This time the cut comes before the commit, so nothing of the receipt may be found
    // afterwards: no row and no change in the cash.
    rele.arma(qrv::test::CortaLink::Corte::AntesDoCommit);
    controle<QPushButton>(*pagina, "BitBtn30")->click();
    // The relay counts its cuts from the start of the test, hence 2.
    EXPECT_EQ(rele.cortes(), 2);
    EXPECT_EQ(prompts.lastText(), app::nadaFoiGravado());
    EXPECT_EQ(recibos(), 1);
    EXPECT_EQ(controle<gui::MoneyEdit>(*pagina, "vTotalRS")->value(), reais("20.00")); // the entry stays
    // Pressed again without filling anything: the kept entry is enough, and the relay was not
    // armed a second time.
    controle<QPushButton>(*pagina, "BitBtn30")->click();
    EXPECT_EQ(recibos(), 2);
    // Two stored receipts of 20.00 leave 60.00; the attempt that was cut took nothing.
    EXPECT_EQ(saldo(hoje), reais("60.00"));
    EXPECT_EQ(conta(QStringLiteral("Log"), QStringLiteral("codstr = '0301' AND acao = 'Cadastrou'")), 2);
}

// A receipt issued reads the active list again and leaves the deleted one
// as it was read (nothing of it changed); a deletion reads both.
TEST_F(PaginaTeste, AReceiptIssuedReadsItsListAgainButNotTheDeletedOnes)
{
    poeSaldo(hoje, hoje, reais("100.00"));
    pagina->show();
    auto *ativos = controle<QTableView>(*pagina, "JvDBGrid7");
    auto *excluidos = controle<QTableView>(*pagina, "JvDBGrid22");
    EXPECT_EQ(excluidos->model()->rowCount(), 0);
    // Deleted elsewhere with no word to this page: seen only when the
    // deleted list is read again.
    sql(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor, status) "
                       "VALUES ('0301', 7, 'S', 'P', %1, 'D', CURDATE(), 5.00, 1); "
                       "INSERT INTO HistoricoDelete (CodStr, tipo, recibo, data, motivo) VALUES ('0301', 1, 7, NOW(), 'x')")
            .arg(idNome));

    preenche();
    controle<QPushButton>(*pagina, "BitBtn30")->click();
    // Receipt 7 has status 1 and does not belong here, so the one row is the receipt just issued.
    EXPECT_EQ(ativos->model()->rowCount(), 1);
    EXPECT_EQ(excluidos->model()->rowCount(), 0) << "the deleted list was read again for a receipt issued";

    // Supplies the reason in place of the dialog, which would wait for a user.
    pagina->pedeMotivo = [](const QString &) -> std::optional<QString> { return QStringLiteral("errado"); };
    controle<QPushButton>(*pagina, "BitBtn32")->click();
    EXPECT_EQ(ativos->model()->rowCount(), 0);
    // The receipt just deleted and number 7, which had been waiting unseen for this reading.
    EXPECT_EQ(excluidos->model()->rowCount(), 2);
}

// What the office waits for at the counter on a slow link: the whole step
// of a cash receipt pressed on the page shown (its list read again) and
// printed, the first of the session and the next; a trip added anywhere in
// it fails here.
TEST_F(PaginaTeste, AReceiptFromThePageTakesAFewRoundTrips)
{
    poeSaldo(hoje, hoje, reais("100.00"));
    pagina->show();
    // Filling the entry is left out of the count; the counter is read just before and just after
    // the press.
    const auto passo = [&] {
        preenche();
        const auto antes = conn->roundTrips();
        controle<QPushButton>(*pagina, "BitBtn30")->click();
        return conn->roundTrips() - antes;
    };
    const auto primeira = passo();
    const auto segunda = passo();
    std::printf("receipt from the page, round trips: first %llu, next %llu\n", static_cast<unsigned long long>(primeira),
                static_cast<unsigned long long>(segunda));
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301'")), 2);
    EXPECT_EQ(controle<QTableView>(*pagina, "JvDBGrid7")->model()->rowCount(), 2);
    // Each receipt prints two copies and the number is on both, so 000101 is found twice. count
    // compares whole lines.
    EXPECT_EQ(impresso.count(QStringLiteral("REC. No: 000101")), 2) << impresso.join(QLatin1Char('\n')).toStdString();
    // The two receipts took 000100 and 000101, and the page already offers the one after.
    EXPECT_EQ(controle<QLabel>(*pagina, "numeroRecibo")->text(), QStringLiteral("000102"));
    EXPECT_EQ(saldo(hoje), reais("60.00"));
    // The new receipt's detail, from the items read for its printing.
    const int id = valor(QStringLiteral("SELECT MAX(id) FROM Recibos WHERE codStr = '0301'")).toInt();
    // These items are read again from the database after the trips were measured, so the
    // comparison adds nothing to the counts.
    EXPECT_EQ(controle<QPlainTextEdit>(*pagina, "Memo5")->toPlainText(),
              linhasDetalhe(itensRecibo(*conn, id, tipoRecibo::saida)).join(QLatin1Char('\n')));
    // Two empty texts would also be equal, so the detail must hold something.
    EXPECT_FALSE(controle<QPlainTextEdit>(*pagina, "Memo5")->toPlainText().isEmpty());
    // The check of the party and rubrics before it, START TRANSACTION, the
    // receipt's block with what it prints (prepared the first time),
    // COMMIT, the list read again.
    EXPECT_LE(primeira, 6u);
    // Five steps at one trip each; preparing the statement is the sixth of the first receipt.
    EXPECT_LE(segunda, 5u);
}

// The balance panel follows a cash receipt with the balance the receipt's
// own block read, adding no trip to the step; a posting made otherwise is
// read as before.
TEST_F(PaginaTeste, TheBalancePanelShowsTheReceiptsBalanceWithoutReadingItAgain)
{
    poeSaldo(hoje, hoje, reais("100.00"));
    // The page here works on the data module's own connection, so the trips are counted on
    // dados.Socios and not on conn.
    app::TDM &dados = criaDM();
    dados.mudaSessao(sessao);
    QString painel;
    // The panel function is global and writes to a local variable. The guard below removes it on
    // any way out of the test, and, being declared after painel, does so before painel is
    // destroyed.
    app::setPainelCaixa([&](const QString &t) { painel = t; });
    struct Retira {
        ~Retira() { app::setPainelCaixa({}); }
    } retira;
    pagina = std::make_unique<PaginaRecibos>(Lado::Saida, dados.Socios, sessao);
    pagina->imprimeTexto = [this](QStringList &linhas) { impresso << linhas; };
    pagina->show();
    const auto passo = [&] {
        preenche();
        const auto antes = dados.Socios.roundTrips();
        controle<QPushButton>(*pagina, "BitBtn30")->click();
        return dados.Socios.roundTrips() - antes;
    };
    // The limits of 6 and 5 are those of the test without a panel, so a separate reading of the
    // balance would go over them.
    EXPECT_LE(passo(), 6u);
    EXPECT_EQ(painel, app::textoCaixa(reais("80.00")));
    EXPECT_LE(passo(), 5u);
    EXPECT_EQ(painel, app::textoCaixa(reais("60.00")));
    // A credit posted outside the page: 60.00 plus 5.00 must reach the panel and the stored
    // balance alike.
    app::atualizaCaixa(QStringLiteral("C"), reais("5.00"), hoje);
    EXPECT_EQ(painel, app::textoCaixa(reais("65.00")));
    EXPECT_EQ(saldo(hoje), reais("65.00"));
}

// Typing part of a number moves to a receipt, and the deletion that follows must act on that same
// receipt.
TEST_F(PaginaTeste, TheHistoryLocatesByNumberPrefixAndDeletesWithAReason)
{
    for (int n : {12, 128, 1250, 1300})
        sql(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor) "
                           "VALUES ('0301', %1, 'S', 'P', %2, 'P', CURDATE(), 5.00)").arg(n).arg(idNome));
    pagina->atualizaListas();
    // 12, 128 and 1250 all begin with these digits; the row expected is 1250, the highest of them.
    controle<QLineEdit>(*pagina, "Edit14")->setText(QStringLiteral("12"));
    auto *grade = controle<QTableView>(*pagina, "JvDBGrid7");
    EXPECT_EQ(grade->model()->index(grade->currentIndex().row(), 0).data().toString(), QStringLiteral("1250"));
    // The receipts were stored with payment 'P', which the page spells out.
    EXPECT_EQ(pagina->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText(), QStringLiteral("Pagamento PIX"));

    QString pergunta;
    // Keeps the question so that the number in it can be compared with the located row.
    pagina->pedeMotivo = [&](const QString &p) -> std::optional<QString> { pergunta = p; return QStringLiteral("errado"); };
    controle<QPushButton>(*pagina, "BitBtn32")->click();
    EXPECT_EQ(pergunta, QStringLiteral("Qual o motivo da exclusão do recibo 1250?"));
    // A deletion marks the row with status 1 and leaves it in the table; the list goes from four
    // rows to three.
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301' AND status = 1 AND nRecibo = 1250")), 1);
    EXPECT_EQ(grade->model()->rowCount(), 3);

    // The reason box takes at most 100 characters.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // One character over the limit, so the result shows a cut to 100 and not a refusal.
        d->findChild<QLineEdit *>()->setText(QString(101, QLatin1Char('x')));
        d->accept();
    });
    const auto motivo = DialogoMotivo::pergunta(nullptr, QStringLiteral("?"));
    ASSERT_TRUE(motivo);
    EXPECT_EQ(motivo->size(), 100);
}

// The page acts on a list that may be out of date, so the deletion has to notice that the stored
// receipt is no longer active.
TEST_F(PaginaTeste, ADeletionOfAReceiptDeletedElsewhereIsRefusedAndTheListIsReadAgain)
{
    for (int n : {12, 13})
        sql(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor) "
                           "VALUES ('0301', %1, 'S', 'P', %2, 'D', CURDATE(), 5.00)").arg(n).arg(idNome));
    pagina->atualizaListas();
    auto *grade = controle<QTableView>(*pagina, "JvDBGrid7");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    // The deletion takes the current row, so it has to be 13 before that receipt is changed behind
    // the page.
    EXPECT_EQ(grade->model()->index(grade->currentIndex().row(), 0).data().toString(), QStringLiteral("13"));

    // Another workstation deletes receipt 13 while this list still shows it.
    sql(QStringLiteral("UPDATE Recibos SET status = 1 WHERE codStr = '0301' AND nRecibo = 13"));
    // A reason is given, so the refusal can only come from the state of the stored receipt.
    pagina->pedeMotivo = [](const QString &) -> std::optional<QString> { return QStringLiteral("errado"); };
    controle<QPushButton>(*pagina, "BitBtn32")->click();
    EXPECT_EQ(prompts.lastText(), textoListaAlterada());
    // A refused deletion leaves no history row, not even with the reason already entered.
    EXPECT_EQ(conta(QStringLiteral("HistoricoDelete"), QStringLiteral("CodStr = '0301'")), 0);
    // As the message says, the list shows what is stored now.
    ASSERT_EQ(grade->model()->rowCount(), 1);
    EXPECT_EQ(grade->model()->index(0, 0).data().toString(), QStringLiteral("12"));
}

// Two separate rules of the page: which fields a kind of payment opens, and which receipts a
// filter lets through.
TEST_F(PaginaTeste, ThePaymentKindEnablesTheAccountAndTheFilterNarrowsTheList)
{
    // For each kind, whether the account and then the cheque number can be filled in. Cash and
    // accumulated receipts open neither, and the number belongs to cheques alone.
    const struct { const char *radio; bool conta; bool cheque; } casos[] = {
        {"rbDinheiroRS", false, false}, {"rbPixRS", true, false}, {"rbChequeRS", true, true},
        {"rbTransfRS", true, false},    {"rbAcumulaRS", false, false},
    };
    for (const auto &c : casos) {
        controle<QRadioButton>(*pagina, c.radio)->click();
        EXPECT_EQ(controle<QComboBox>(*pagina, "cbContaS")->isEnabled(), c.conta) << c.radio;
        EXPECT_EQ(controle<QLineEdit>(*pagina, "edNumeroS")->isEnabled(), c.cheque) << c.radio;
    }
    const int outra = novaPessoa(QStringLiteral("BRUNO"));
    // The two receipts differ in person, date and value, so each kind of filter can pick out just
    // one of them.
    sql(QStringLiteral("INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor) VALUES "
                       "('0301', 1, 'S', 'P', %1, 'D', '2024-03-05', 5.00), ('0301', 2, 'S', 'P', %2, 'D', CURDATE(), 7.50)")
            .arg(idNome)
            .arg(outra));
    // Values and dates are typed in the Brazilian form and must match what is stored: 7,50 finds
    // 7.50 and 05/03/2024 finds 2024-03-05. An empty text lists both receipts. '%' and '_' are
    // plain characters and find nothing; as SQL wildcards they would match every name.
    const struct { const char *radio; const char *texto; int linhas; } filtros[] = {
        {"rbNome15", "BRU", 1}, {"rbValor15", "7,50", 1}, {"rbData15", "05/03/2024", 1}, {"rbNome15", "", 2},
        {"rbNome15", "%", 0},  {"rbNome15", "_", 0},
    };
    auto *grade = controle<QTableView>(*pagina, "JvDBGrid7");
    for (const auto &f : filtros) {
        controle<QRadioButton>(*pagina, f.radio)->click();
        controle<QLineEdit>(*pagina, "Edit15")->setText(QLatin1String(f.texto));
        // The filter is applied by this button, after the kind and the text are set.
        controle<QPushButton>(*pagina, "BitBtn34")->click();
        EXPECT_EQ(grade->model()->rowCount(), f.linhas) << f.radio << " " << f.texto;
    }
}

using test::Escolha;

// Enters the list as a user does, then picks `nome` in it.
void escolhe(QComboBox &lista, const QString &nome, Escolha como)
{
    // Entering may fill the list, so the position of the name is looked up afterwards.
    test::entra(lista);
    const int alvo = lista.findText(nome);
    // A name not in the list ends this helper alone; the checks in the calling test then report
    // what was left selected.
    ASSERT_GE(alvo, 0) << nome.toStdString();
    test::escolhe(lista, alvo, como);
}

// A choice must be the same whether made by mouse, Enter or arrows, and must last from the list to
// the stored receipt.
TEST_F(PaginaTeste, ANamePickedByMouseEnterOrArrowsIsShownAndStoredOnTheReceipt)
{
    poeSaldo(hoje, hoje, reais("1000.00"));
    const int ana = novaPessoa(QStringLiteral("ANA PAULA DE SOUZA"));
    const int carlos = novaPessoa(QStringLiteral("CARLOS EDUARDO SOUZA"));
    sql(QStringLiteral("INSERT INTO Empresas (codStr, nome, abrev, status) VALUES "
                       "('0301', 'AGROPECUARIA BOA VISTA', '', 0), ('0301', 'COOPERATIVA DO VALE', '', 0)"));
    pagina->show();
    // Keyboard focus goes to the active window, and the lists are worked here through entering and
    // keys.
    QApplication::setActiveWindow(pagina.get());
    // A different person for each way of choosing, so a name left over from the previous round
    // would be noticed and each person ends with one receipt.
    const struct { Escolha como; const char *nome; int id; } casos[] = {
        {Escolha::Mouse, "CARLOS EDUARDO SOUZA", carlos},
        {Escolha::Enter, "ANA PAULA DE SOUZA", ana},
        {Escolha::Setas, "JOSE DA SILVA", idNome},
    };
    int recibos = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        auto *nome = controle<QComboBox>(*pagina, "cbNomeRS");
        escolhe(*nome, QString::fromLatin1(c.nome), c.como);
        EXPECT_EQ(nome->currentText(), QLatin1String(c.nome));
        // The text alone could be right with the wrong person behind it; the id is what identifies
        // the person on the receipt.
        EXPECT_EQ(nome->currentData().toInt(), c.id);
        auto *empresa = controle<QComboBox>(*pagina, "cbEmpresaS");
        // The company is chosen after the name to see that it does not disturb it; the name is
        // compared again once the item is added.
        escolhe(*empresa, QStringLiteral("AGROPECUARIA BOA VISTA"), c.como);
        EXPECT_EQ(empresa->currentText(), QStringLiteral("AGROPECUARIA BOA VISTA"));
        // The item and the receipt, as in any other issue.
        auto *rubrica = controle<QComboBox>(*pagina, "ComboBox4");
        rubrica->setCurrentIndex(rubrica->findData(3));
        auto *valor = controle<gui::MoneyEdit>(*pagina, "valorUnRS");
        valor->clear();
        for (const QChar ch : QStringLiteral("10,00")) {
            QKeyEvent k(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(valor, &k);
        }
        QKeyEvent mais(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
        QCoreApplication::sendEvent(valor, &mais);
        EXPECT_EQ(nome->currentText(), QLatin1String(c.nome));
        controle<QPushButton>(*pagina, "BitBtn30")->click();
        ++recibos;
        EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301' AND idNome = %1").arg(c.id)), 1)
            << prompts.lastText().toStdString();
        // The total grows by one in each round, so no press issued two receipts or none.
        EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301'")), recibos);
    }
}

// The same three ways of choosing on the income side, whose lists have their own names. No receipt
// is issued: the test ends with what the lists show.
TEST_F(PaginaTeste, TheIncomePageKeepsANamePickedByMouseEnterOrArrows)
{
    const int ana = novaPessoa(QStringLiteral("ANA PAULA DE SOUZA"));
    const int carlos = novaPessoa(QStringLiteral("CARLOS EDUARDO SOUZA"));
    sql(QStringLiteral("INSERT INTO Empresas (codStr, nome, abrev, status) VALUES ('0301', 'AGROPECUARIA BOA VISTA', '', 0)"));
    // A second page beside the fixture's expense page, on the same connection and session.
    PaginaRecibos entrada(Lado::Entrada, *conn, sessao);
    entrada.show();
    QApplication::setActiveWindow(&entrada);
    const struct { Escolha como; const char *nome; int id; } casos[] = {
        {Escolha::Mouse, "CARLOS EDUARDO SOUZA", carlos},
        {Escolha::Enter, "ANA PAULA DE SOUZA", ana},
        {Escolha::Setas, "JOSE DA SILVA", idNome},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        auto *nome = controle<QComboBox>(entrada, "cbNomeRE");
        escolhe(*nome, QString::fromLatin1(c.nome), c.como);
        EXPECT_EQ(nome->currentText(), QLatin1String(c.nome));
        EXPECT_EQ(nome->currentData().toInt(), c.id);
        auto *empresa = controle<QComboBox>(entrada, "cbEmpresaE");
        escolhe(*empresa, QStringLiteral("AGROPECUARIA BOA VISTA"), c.como);
        EXPECT_EQ(empresa->currentText(), QStringLiteral("AGROPECUARIA BOA VISTA"));
        // Choosing the company must leave the person chosen before it in place.
        EXPECT_EQ(nome->currentText(), QLatin1String(c.nome));
    }
}

// The side given to the constructor decides the object names of the controls, which the other
// tests rely on to find them.
TEST_F(PaginaTeste, TheIncomePageNamesItsOwnControls)
{
    PaginaRecibos entrada(Lado::Entrada, *conn, sessao);
    for (const char *nome : {"cbNomeRE", "valorUnRE", "vTotalRE", "rgPagRE", "cbContaE", "BitBtn39", "Edit19", "JvDBGrid17"})
        EXPECT_NE(entrada.findChild<QWidget *>(QLatin1String(nome)), nullptr) << nome;
    // The expense name must be absent, so a lookup for the wrong side fails instead of finding a
    // control. Methods do not follow this rule: cbNomeRSEnter serves the income page too.
    EXPECT_EQ(entrada.findChild<QWidget *>(QStringLiteral("cbNomeRS")), nullptr);
}

} // namespace
} // namespace qrv::cashbook::teste
