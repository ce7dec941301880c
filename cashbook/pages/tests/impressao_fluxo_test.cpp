// The cash-flow report and the rubric statement as printed: the PDF read
// back with pdftotext, the page items for lines and colours.
#include "cashbook/pages/impressao_fluxo.h"
#include "cashbook/engine/tests/registros.h"

#include "report/painter_backend.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace qrv;
using namespace qrv::cashbook;
using namespace qrv::test;

namespace {

// Needs pdftotext on the path. '-layout' keeps the columns side by side and the final '-' sends
// the text to standard output. The checks are EXPECTs, so after a failure the caller still gets a
// string, perhaps empty, and goes on to its own checks. The temporary directory lives until the
// output has been read.
QString textoPdf(const report::PreparedReport &p)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    EXPECT_TRUE(report::writePdf(p, pdf));
    QProcess pt;
    pt.start(QStringLiteral("pdftotext"),
             {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(pt.waitForFinished(20000));
    return QString::fromUtf8(pt.readAllStandardOutput());
}

class ImpressaoFluxoTest : public ::testing::Test {
protected:
    // The application object comes first, since laying out and painting text with Qt's fonts needs
    // it.
    void SetUp() override
    {
        guiApp();
        c = conecta();
    }
    std::unique_ptr<db::Connection> c;
};

TEST_F(ImpressaoFluxoTest, MonthlyReportPrintsBalancesSubtotalsAndTheCouncilsNames)
{
    Registros r(*c, QStringLiteral("0501"));
    r.insere(QStringLiteral("INSERT INTO Config (codstr, nome) VALUES (:c, 'Sindicato de Itapeva')"),
             {{QStringLiteral("c"), r.cod()}});
    // Only the first and third council names are filled in; the second and fourth stay null so
    // that the report has signature places to leave out.
    r.insere(QStringLiteral("INSERT INTO Diretoria (codstr, Fiscal1, Fiscal3) VALUES (:c, 'Maria Fiscal', 'Jose Fiscal')"),
             {{QStringLiteral("c"), r.cod()}});
    // The month opens with the last December balance and should close at 2000 + 500 - 300 =
    // 2200,00, although the January row starts at 0.
    r.saldo(QDate(2023, 12, 31), 2000);
    r.saldo(QDate(2024, 1, 31), 0);
    const qint64 re = r.rubrica("RubricaE", 1, QStringLiteral("Venda"));
    const qint64 rs_ = r.rubrica("RubricaS", 1, QStringLiteral("Luz"));
    const qint64 conta = r.conta(QStringLiteral("9-1"));
    const qint64 ch = r.cheque(conta, 55);
    r.recibo("E", 1, "D", 0, QDate(2024, 1, 2), r.pessoa("Ana"), {{re, 500}});
    r.recibo("S", 2, "D", 0, QDate(2024, 1, 31), r.pessoa("Bia"), {{rs_, 300}});
    // Both receipts are paid by the same cheque, so their 1200 + 12,50 = 1212,50 belongs to the
    // Extra Caixa part and leaves the cash balance alone.
    r.recibo("S", 3, "C", ch, QDate(2024, 1, 20), r.pessoa("Caio"), {{rs_, 1200}});
    r.recibo("S", 4, "C", ch, QDate(2024, 1, 20), r.pessoa("Davi"), {{rs_, 12.5}});
    PedidoFluxo p;
    p.mensal = true;
    p.mes = 1;
    p.ano = 2024;
    p.assinaturas = true;
    const auto res = rodaFluxo(*c, r.sessao(), p);
    ASSERT_TRUE(res);
    const report::PreparedReport pr = rpFluxo(*res).prepare();
    const QString texto = textoPdf(pr);
    for (const char *esperado : {"Sindicato de Itapeva", "Relatório mensal do Fluxo de Caixa", "Mês: 01/2024",
                                 "Caixa mês anterior/atual:", "R$ 2.000,00", "R$ 2.200,00", "R$ 500,00",
                                 "R$ 300,00", "R$ 1212,50", "Maria Fiscal", "Jose Fiscal", "Cheque: 55",
                                 "Página: 1", "Extra Caixa", "Responsável Caixa", "Tesoureiro Geral"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    const report::PreparedPage &pg = pr.pages.at(0);
    // A council member without a name gets no text item at all, not an empty one, while the first
    // member's line is printed once.
    EXPECT_TRUE(pg.find(QStringLiteral("M2")).empty());
    EXPECT_TRUE(pg.find(QStringLiteral("M4")).empty());
    EXPECT_EQ(pg.find(QStringLiteral("L1")).size(), 1u);
    // Rows: Caixa in 500, Caixa out 300; Extra: the cheque's row (in) and
    // the two receipts it paid (out, same ID): one line for those two.
    EXPECT_EQ(pg.find(QStringLiteral("Line5")).size(), 3u);
    // Money in is printed in dark green and money out in dark red.
    for (const report::PageItem *i : pg.find(QStringLiteral("Entrada")))
        EXPECT_EQ(i->style.color, QColor(0, 64, 0));
    for (const report::PageItem *i : pg.find(QStringLiteral("Saida")))
        EXPECT_EQ(i->style.color, QColor(64, 0, 0));
    // In: the 500 receipt and the cheque's own row. Out: 300, 1200 and 12,50. The counts also give
    // the two colour loops their worth, as those would pass with no items found.
    EXPECT_EQ(pg.find(QStringLiteral("Entrada")).size(), 2u);
    EXPECT_EQ(pg.find(QStringLiteral("Saida")).size(), 3u);
}

TEST_F(ImpressaoFluxoTest, WithoutSignaturesTheCouncilsLinesAreHidden)
{
    // Built by hand with a single row and no request for signatures, so the layout is tested
    // without running rodaFluxo.
    RelatorioFluxo r;
    r.linhas = {{QStringLiteral("Caixa"), 0, QDate(2024, 1, 2), 1, QStringLiteral("X"), QStringLiteral("Recibo: 1"),
                 QStringLiteral("Ana"), rs(1)}};
    const report::PreparedReport pr = rpFluxo(r).prepare();
    // All four names and all four lines must be gone, not merely blank.
    for (const char *n : {"M1", "M2", "M3", "M4", "L1", "L2", "L3", "L4"})
        EXPECT_TRUE(pr.pages.at(0).find(QLatin1String(n)).empty()) << n;
}

TEST_F(ImpressaoFluxoTest, RubricStatementCountsAndSums)
{
    Registros r(*c, QStringLiteral("0502"));
    const qint64 luz = r.rubrica("RubricaS", 1, QStringLiteral("Luz"));
    // The invoice item counts as 10 x 3 = 30,00. With the receipt's 1234,50 that makes two
    // documents and a total of 1264,50, so invoices and receipts meet in one statement.
    r.nota(QStringLiteral("NF-9"), "D", 0, QDate(2024, 5, 9), r.empresa(QStringLiteral("Loja")), {{luz, 10, 3}});
    r.recibo("S", 50, "D", 0, QDate(2024, 5, 10), r.pessoa("Bia"), {{luz, 1234.5}});
    const auto linhas = extratoRubrica(*c, r.sessao(), TipoExtrato::Saida, QDate(2024, 5, 1), QDate(2024, 5, 31), luz);
    ASSERT_TRUE(linhas);
    // The rubric and the period are plain texts here, as the page passes them from its widgets;
    // the report prints them without deriving them from the rows.
    const QString texto = textoPdf(rpRelRubrica(*linhas, QStringLiteral("3.1 Luz"), QStringLiteral("01/05/2024"),
                                                QStringLiteral("31/05/2024"))
                                       .prepare());
    for (const char *esperado : {"Relatório de Plano de Contas", "3.1 Luz", "De 01/05/2024 até 31/05/2024", "NF-9",
                                 "R$ 30,00", "R$ 1.234,50", "Número total de Documetos: 2", "R$ 1.264,50", "09/05/2024"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // An empty statement still prints its page, with a count of 0 and a total of R$ 0,00.
    const QString vazio = textoPdf(rpRelRubrica({}, QStringLiteral("3.1 Luz"), QStringLiteral("01/06/2024"),
                                                QStringLiteral("30/06/2024"))
                                       .prepare());
    EXPECT_TRUE(vazio.contains(QStringLiteral("Número total de Documetos: 0"))) << vazio.toStdString();
    EXPECT_TRUE(vazio.contains(QStringLiteral("R$ 0,00"))) << vazio.toStdString();
}

} // namespace
