// The debt declaration printed to PDF and read back.
#include "cashbook/engine/convenios.h"
#include "tests/support/livro_caixa_fixture.h"
#include "cashbook/pages/relatorio_termo.h"
#include "report/painter_backend.h"
#include "tests/support/test_app.h"

#include <QProcess>
#include <QTemporaryDir>

namespace qrv::cashbook::teste {
namespace {

// Registers a product and an order, prints the resulting debt declaration to PDF and checks the
// text that an external reader gets back from it. The figures pass through the real registration
// and query code, so the test covers the amounts as well as the layout. The class extends the cash
// book fixture with the application object that printing needs.
class Termo : public LivroCaixa {
protected:
    void SetUp() override
    {
        qrv::test::guiApp();
        // This override hides the base SetUp, which must still be called to prepare the connection
        // and session used below.
        LivroCaixa::SetUp();
    }
};

TEST_F(Termo, TheDeclarationStatesTheQuantityTheDebtLeftAndTheDueDate)
{
    // The member is inserted with the fixed id 7, so an earlier row with that id has to go first.
    sql(QStringLiteral("DELETE FROM PagPedidos; DELETE FROM Pedidos WHERE codStr = '0301'; DELETE FROM PedidosS WHERE CodStr = '0301';"
                       "DELETE FROM DADOS WHERE id = 7 OR cod = '0301';"
                       "INSERT INTO DADOS (id, cod, nome, cpf, ci, endereco, localidade, status) VALUES "
                       "(7, '0301', 'JOAO DA ROCA', '111.222.333-44', '12345', 'SITIO BOA VISTA', 'LINHA SECA', 'A');"));
    poeSaldo(hoje, hoje, reais("100.00"));
    sessao.sindicato = QStringLiteral("VILA NOVA");
    ProdutoConvenio p;
    p.descricao = QStringLiteral("FEIJAO");
    p.valor = reais("50.00");
    p.qtde = reais("100.00");
    p.vencimento = hoje.addDays(10);
    p.especie = 1;
    p.medida = 0;
    const auto produto = cadastraProduto(*conn, sessao, p);
    ASSERT_TRUE(produto);
    NovoPedido n;
    n.idProduto = *produto;
    n.idSocio = 7;
    n.qtde = reais("10.00");
    // The order is worth 10 × 50.00 = 500.00. The down payment of 200.00 leaves the 300.00 the
    // declaration must state as the debt.
    n.valor = valorDoPedido(n.qtde, p.valor);
    n.entrada = reais("200.00");
    n.data = hoje;
    // A fixed date lets the test compare the due date written out in words.
    n.vencimento = QDate(2099, 3, 5);
    const auto feito = registraPedido(*conn, sessao, n);
    ASSERT_TRUE(feito) << feito.mensagem().toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("termo.pdf"));
    ASSERT_TRUE(report::writePdf(preparaTermo(*termoDoPedido(*conn, sessao, feito->idPedido, false)), pdf));
    QProcess leitor;
    // Needs pdftotext on the path; the '-' sends the text to standard output instead of a file.
    leitor.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(leitor.waitForFinished());
    // simplified() turns line breaks and repeated blanks into single spaces, so a phrase wrapped
    // over two lines in the PDF still matches.
    const QString texto = QString::fromUtf8(leitor.readAllStandardOutput()).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("TERMO DE CONFISSÃO DE DÍVIDA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("a quantia de 10,00 SACAS de FEIJAO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("o valor de R$300,00 até o último dia do vencimento no dia 05 de março de 2099.")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("estabelacido no CNPJ:12.345.678/0001-95")));
    EXPECT_TRUE(texto.contains(QStringLiteral("VILA NOVA, ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Agricultor")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Testemunhas")));
}

} // namespace
} // namespace qrv::cashbook::teste
