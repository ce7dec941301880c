// Every list of the cash book that fills itself on entering keeps the item
// picked in it, by mouse, by Enter and by the arrow keys, offscreen against
// the real server; the receipts store the very item picked.
#include "cashbook/pages/pagina_acumulados.h"
#include "cashbook/pages/pagina_adiantamentos.h"
#include "cashbook/pages/pagina_convenios.h"
#include "cashbook/pages/pagina_folha.h"
#include "cashbook/pages/pagina_movimentos.h"
#include "cashbook/pages/pagina_notas.h"
#include "cashbook/pages/pagina_plano.h"
#include "cashbook/pages/pagina_recibos.h"
#include "gui/money_edit.h"
#include "tests/support/escolha_lista.h"
#include "tests/support/pagina_no_servidor.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qrv::cashbook::teste {
namespace {

using test::Escolha;
// Each way is one full round in the tests below. The receipt counts of 3 per side follow from this
// array, so they change with its length.
constexpr Escolha maneiras[] = {Escolha::Mouse, Escolha::Enter, Escolha::Setas};

// Two people and two companies of the same name, listed last: the one picked
// is the one that must stay.
class Listas : public PaginaNoServidor {
protected:
    // Keeps only the ids of the rows listed last (jose, vale, conta2). Their earlier namesakes are
    // decoys: a list that restored its choice by text alone would land on the first JOSE DA SILVA
    // or VALE VERDE LTDA and yield a different id.
    void SetUp() override
    {
        PaginaNoServidor::SetUp();
        novaPessoa(QStringLiteral("ANA PAULA DE SOUZA"));
        novaPessoa(QStringLiteral("JOSE DA SILVA"), QStringLiteral("123.456.789-09"));
        jose = novaPessoa(QStringLiteral("JOSE DA SILVA"), QStringLiteral("987.654.321-00"));
        novaEmpresa(QStringLiteral("AGROPECUARIA BOA VISTA"));
        novaEmpresa(QStringLiteral("VALE VERDE LTDA"));
        vale = novaEmpresa(QStringLiteral("VALE VERDE LTDA"));
        novaContaBancaria(QStringLiteral("1111-1"));
        conta2 = novaContaBancaria(QStringLiteral("2222-2"));
        // The second species and the twin members 7 and 8 give those lists at least two items,
        // which the tests require. The DELETEs come first so that the fixed ids can be inserted
        // again.
        sql(QStringLiteral("UPDATE Pessoas SET sindicato = 1 WHERE codStr = '0301';" // the union's staff too
                           "DELETE FROM Especies; INSERT INTO Especies (Id, Nome) VALUES (1, 'MILHO'), (2, 'SOJA');"
                           "DELETE FROM DADOS WHERE id IN (7, 8) OR cod = '0301';"
                           "INSERT INTO DADOS (id, cod, nome, status) VALUES (7, '0301', 'JOAO DA ROCA', 'A'), "
                           "(8, '0301', 'JOAO DA ROCA', 'A');"));
    }

    // Shows the page with the list in sight (the sub-page holding it current).
    static void mostra(QWidget &pagina, QWidget &lista)
    {
        // Climbs from the list to the page and makes each ancestor that sits in a stack the
        // current one, so nested sub-pages are all opened. Qt's tab widget keeps its pages in an
        // internal QStackedWidget, so the same cast covers tabs.
        for (QWidget *w = &lista; w && w != &pagina; w = w->parentWidget())
            if (auto *pilha = qobject_cast<QStackedWidget *>(w->parentWidget()))
                pilha->setCurrentWidget(w);
        pagina.show();
        // Keyboard focus goes to widgets of the active window, and offscreen there is no window
        // manager to activate one.
        QApplication::setActiveWindow(&pagina);
    }

    // Row ids stored by SetUp and compared with what the receipts save; they are zero until then.
    int jose = 0, vale = 0, conta2 = 0;
};

// For each list and each way of picking: blank the list, enter it so that it fills, pick the last
// item, then enter again and check that text and id survived the refill.
TEST_F(Listas, EveryListKeepsTheItemPickedByMouseEnterOrArrowsAfterLeavingAndEnteringAgain)
{
    // The rubric callbacks below hold plano by reference. It is declared before the pages that use
    // them, so it is destroyed after them.
    PaginaPlano plano(*conn, sessao);
    auto saida = std::make_unique<PaginaRecibos>(Lado::Saida, *conn, sessao);
    auto entrada = std::make_unique<PaginaRecibos>(Lado::Entrada, *conn, sessao);
    auto notas = std::make_unique<PaginaNotas>(*conn, sessao);
    auto folha = std::make_unique<PaginaFolha>(*conn, sessao);
    auto adiantamentos = std::make_unique<PaginaAdiantamentos>(*conn, sessao);
    const auto rubricaSaida = [&plano](QComboBox &c) { plano.encheRubricaSaida(c); };
    notas->encheRubricaSaida = folha->encheRubricaSaida = adiantamentos->encheRubricaSaida = rubricaSaida;
    adiantamentos->encheRubricaEntrada = [&plano](QComboBox &c) { plano.encheRubricaEntrada(c); };
    PaginaMovimentos movimentos(*conn, sessao);
    PaginaAcumulados acumulados(*conn, sessao);
    PaginaConvenios convenios(*conn, sessao);
    // Borrowed pointers, owned by the variables above. The cases look pages up with at(), so a
    // mistyped page name throws instead of yielding a null page.
    const std::map<std::string, QWidget *> paginas = {
        {"saida", saida.get()},     {"entrada", entrada.get()},   {"notas", notas.get()},
        {"folha", folha.get()},     {"adiantamentos", adiantamentos.get()}, {"movimentos", &movimentos},
        {"acumulados", &acumulados}, {"convenios", &convenios},
    };

    // Pages are shared between cases: the lists of one page are tried one after another, with the
    // picks made in its earlier lists still standing.
    const struct { const char *pagina; const char *lista; } casos[] = {
        {"saida", "cbNomeRS"},          {"saida", "cbEmpresaS"},        {"saida", "cbContaS"},
        {"saida", "ComboBox4"},         {"entrada", "cbNomeRE"},        {"entrada", "cbEmpresaE"},
        {"entrada", "cbContaE"},        {"entrada", "ComboBox5"},       {"notas", "nEmpresa"},
        {"notas", "ComboRN"},           {"notas", "cbContaN"},          {"notas", "ComboBox15"},
        {"notas", "ComboBox9"},         {"folha", "cbListaFunc"},       {"folha", "ComboBox20"},
        {"folha", "ComboBox22"},        {"adiantamentos", "ComboBox25"}, {"adiantamentos", "ComboBox26"},
        {"adiantamentos", "ComboBox28"}, {"adiantamentos", "ComboBox30"}, {"adiantamentos", "ComboBox32"},
        {"movimentos", "ComboBox10"},   {"movimentos", "ComboBox11"},   {"movimentos", "ComboBox12"},
        {"movimentos", "ComboBox14"},   {"acumulados", "ComboBox7"},    {"acumulados", "ComboBox8"},
        {"convenios", "ComboBox6"},     {"convenios", "ComboBox36"},    {"convenios", "cbEspecie"},
        {"convenios", "listaSocios"},
    };
    for (const auto &c : casos) {
        QWidget &pagina = *paginas.at(c.pagina);
        auto *lista = em<QComboBox>(pagina, c.lista);
        ASSERT_NE(lista, nullptr);
        mostra(pagina, *lista);
        lista->setEnabled(true); // as its payment kind enables it
        for (const Escolha como : maneiras) {
            SCOPED_TRACE(std::string(c.pagina) + " " + c.lista + " by " + test::nomeDa(como));
            // Without this reset the item picked in the previous round would still be there, and
            // the checks would pass even if the current way of picking did nothing.
            lista->setCurrentIndex(-1);
            if (lista->isEditable())
                lista->setEditText(QString());
            test::entra(*lista);
            // Read only after entering, because entering fills the list. The last item is the
            // target since the namesakes sort there; a list of one item gives 0 and stops the
            // test, as keeping the only item would prove little.
            const int alvo = lista->count() - 1;
            ASSERT_GE(alvo, 1);
            const QString texto = lista->itemText(alvo);
            // The id is what tells namesakes apart, as their texts are equal. In a list whose
            // items carry no data both sides read 0, and the text alone decides.
            const int id = lista->itemData(alvo).toInt();
            test::escolhe(*lista, alvo, como);
            // Checked once before the second entry, so that a failed pick can be told from a pick
            // lost in the refill.
            EXPECT_EQ(lista->currentText(), texto);
            EXPECT_EQ(lista->currentData().toInt(), id);
            // Leaving the list and entering it again fills it anew.
            test::entra(*lista);
            EXPECT_EQ(lista->currentText(), texto);
            EXPECT_EQ(lista->currentData().toInt(), id);
        }
    }
}

// The receipt of each side, issued after picking its name, company and
// account, stores those very rows.
TEST_F(Listas, TheNameCompanyAndAccountPickedAreTheOnesStoredOnEitherReceipt)
{
    poeSaldo(hoje, hoje, reais("1000.00"));
    sql(QStringLiteral("UPDATE Config SET impressora = 1 WHERE codstr = '0301'")); // the text printer, no preview
    // The two sides run the same steps under different widget names. The payment radio is not in
    // the table because both pages name it rbPixRS.
    const struct { Lado lado; const char *nome, *empresa, *conta, *rubrica, *valor, *emite; } lados[] = {
        {Lado::Saida, "cbNomeRS", "cbEmpresaS", "cbContaS", "ComboBox4", "valorUnRS", "BitBtn30"},
        {Lado::Entrada, "cbNomeRE", "cbEmpresaE", "cbContaE", "ComboBox5", "valorUnRE", "BitBtn39"},
    };
    for (const auto &l : lados) {
        PaginaRecibos pagina(l.lado, *conn, sessao);
        // Replaces the text printer with a callback that does nothing, so issuing a receipt prints
        // no paper.
        pagina.imprimeTexto = [](QStringList &) {};
        pagina.show();
        QApplication::setActiveWindow(&pagina);
        for (const Escolha como : maneiras) {
            SCOPED_TRACE(std::string(l.nome) + " by " + test::nomeDa(como));
            // The payment kind is set before the account is picked; the account's id is later
            // expected in idPagamento.
            em<QRadioButton>(pagina, "rbPixRS")->click();
            const char *listas[] = {l.nome, l.empresa, l.conta};
            for (const char *nome : listas) {
                auto *lista = em<QComboBox>(pagina, nome);
                test::entra(*lista);
                test::escolhe(*lista, lista->count() - 1, como);
            }
            // All three lists are entered again only once all are picked, so each refill happens
            // with the other choices in place. A list that lost its item here would put a wrong id
            // in the stored receipt.
            for (const char *nome : listas) // the user goes back over the entry
                test::entra(*em<QComboBox>(pagina, nome));
            auto *rubrica = em<QComboBox>(pagina, l.rubrica);
            // Rubric 3 must already be in the list, as this combo is not entered first. findData
            // gives -1 when it is missing, which would leave no rubric chosen.
            rubrica->setCurrentIndex(rubrica->findData(3));
            auto *unitario = em<gui::MoneyEdit>(pagina, l.valor);
            unitario->clear();
            QTest::keyClicks(unitario, QStringLiteral("10,00"));
            // The keypad modifier makes this the numeric pad's plus, not the one of the main keys.
            // It is the only step between typing the price and issuing the receipt.
            QKeyEvent mais(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
            QCoreApplication::sendEvent(unitario, &mais);
            em<QPushButton>(pagina, l.emite)->click();
            // Stands for the newest receipt of this union, meant to be the one just issued. It is
            // pasted as a scalar subquery into each of the three checks.
            const QString recibo = QStringLiteral("(SELECT MAX(id) FROM Recibos WHERE codStr = '0301')");
            EXPECT_EQ(valor(QStringLiteral("SELECT idNome FROM Recibos WHERE id = ") + recibo).toInt(), jose)
                << prompts.lastText().toStdString();
            EXPECT_EQ(valor(QStringLiteral("SELECT idPagamento FROM Recibos WHERE id = ") + recibo).toInt(), conta2);
            // The company is not read from the receipt's own row: it hangs on the item, so the
            // query goes from Adicional through Produtos back to the receipt.
            EXPECT_EQ(valor(QStringLiteral("SELECT a.idEmpresa FROM Adicional a JOIN Produtos p ON p.id = a.idProduto "
                                           "WHERE p.idRec = ") + recibo).toInt(), vale);
        }
    }
    // One receipt per way on each side. The rounds of a side expect the same ids, so if a later
    // issue wrote nothing, MAX(id) would find the earlier receipt and the id checks would still
    // pass; these counts catch that.
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301' AND tipo = 'S'")), 3);
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301' AND tipo = 'E'")), 3);
}

// The advance's receipt, the payroll and the cash movements store the very
// items picked in their lists.
TEST_F(Listas, TheOtherPagesStoreTheItemsPicked)
{
    poeSaldo(hoje, hoje, reais("1000.00"));
    PaginaPlano plano(*conn, sessao);
    PaginaAdiantamentos adiantamentos(*conn, sessao);
    adiantamentos.encheRubricaSaida = [&plano](QComboBox &c) { plano.encheRubricaSaida(c); };
    PaginaFolha folha(*conn, sessao);
    PaginaMovimentos movimentos(*conn, sessao);
    // Builds only the text of a subquery. The maximum is found each time the query runs, so the
    // strings made once in the table below still read the newest row after every round.
    const auto ultimo = [](const char *tabela) {
        return QStringLiteral("(SELECT MAX(id) FROM %1 WHERE codStr = '0301')").arg(QLatin1String(tabela));
    };
    // One row per save to check. The columns read by lido must stand in the order of listas: for
    // the advance, idNome, idPagamento and idRubrica answer to ComboBox25, ComboBox26 and
    // ComboBox28. Movimentos comes twice, with its withdrawal list stored in contaO and its
    // deposit list in contaD.
    const struct {
        QWidget *pagina;
        std::vector<const char *> listas;
        // forma is null where no payment radio has to be clicked, as for the payroll.
        const char *forma, *valor, *botao;
        QString lido; // the ids stored, joined by commas
    } casos[] = {
        {&adiantamentos, {"ComboBox25", "ComboBox26", "ComboBox28"}, "rbDeposito25", "JvValidateEdit16", "BitBtn51",
         QStringLiteral("SELECT CONCAT_WS(',', r.idNome, r.idPagamento, p.idRubrica) FROM Recibos r "
                        "JOIN Produtos p ON p.idRec = r.id WHERE r.id = ") + ultimo("Recibos")},
        {&folha, {"cbListaFunc"}, nullptr, "edSalario1", "BitBtn25",
         QStringLiteral("SELECT pessoa FROM Folha WHERE id = ") + ultimo("Folha")},
        {&movimentos, {"ComboBox12"}, "rbSaque17", "JvValidateEdit13", "BitBtn74",
         QStringLiteral("SELECT contaO FROM Movimentacao WHERE id = ") + ultimo("Movimentacao")},
        {&movimentos, {"ComboBox14"}, "rbDeposito17", "JvValidateEdit13", "BitBtn74",
         QStringLiteral("SELECT contaD FROM Movimentacao WHERE id = ") + ultimo("Movimentacao")},
    };
    for (const auto &c : casos) {
        c.pagina->show();
        QApplication::setActiveWindow(c.pagina);
        for (const Escolha como : maneiras) {
            SCOPED_TRACE(std::string(c.listas.front()) + " by " + test::nomeDa(como));
            sql(QStringLiteral("DELETE FROM Folha WHERE codStr = '0301'")); // the same person each time
            if (c.forma)
                em<QRadioButton>(*c.pagina, c.forma)->click();
            // Collects the id of each target before it is picked, so the expected text comes from
            // the list's data and not from what the page kept.
            QStringList ids;
            for (const char *nome : c.listas) {
                auto *lista = em<QComboBox>(*c.pagina, nome);
                test::entra(*lista);
                const int alvo = lista->count() - 1;
                ids << lista->itemData(alvo).toString();
                test::escolhe(*lista, alvo, como);
            }
            for (const char *nome : c.listas) // the user goes back over the entry
                test::entra(*em<QComboBox>(*c.pagina, nome));
            em<gui::MoneyEdit>(*c.pagina, c.valor)->setValue(reais("10.00"));
            em<QPushButton>(*c.pagina, c.botao)->click();
            EXPECT_EQ(valor(c.lido).toString(), ids.join(QLatin1Char(','))) << prompts.lastText().toStdString();
        }
        // Leaves only the page under test visible. Movimentos is shown again for its second case.
        c.pagina->hide();
    }
}

} // namespace
} // namespace qrv::cashbook::teste
