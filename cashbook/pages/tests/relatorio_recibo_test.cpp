// The A4 receipt read back from its PDF.
#include "cashbook/pages/relatorio_recibo.h"
#include "report/painter_backend.h"
#include "tests/support/test_app.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qrv::cashbook {
namespace {

// Checks receipts by their printed text: the receipt data is turned into report texts, laid out,
// written as a PDF in a temporary folder and read back with the external pdftotext program. Runs
// of blanks and line breaks are reduced to single spaces, so an expected phrase matches even where
// the page breaks it. The tests count how often each phrase occurs, which also tells how many
// copies were printed.
QString textoDoPdf(const report::PreparedReport &r)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("recibo.pdf"));
    EXPECT_TRUE(report::writePdf(r, pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext is needed";
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The three inputs of textosRelatorio kept together, so a test can change one field of the common
// receipt before printing it.
struct Recibo {
    ConfigRecibo cfg;
    DadosImpressao d;
    std::vector<ItemImpresso> itens;
};

Recibo entrada123()
{
    Recibo r;
    r.cfg.nome = QStringLiteral("STR DE VILA NOVA");
    r.cfg.municipio = QStringLiteral("VILA NOVA");
    r.d = {QStringLiteral("000123"), 456, Money::fromCents(123456), QDate(2024, 3, 5), QStringLiteral("JOSE DA SILVA"), 17,
           QStringLiteral("E"), QStringLiteral("MARIA")};
    // Item i costs i reais, so a line paired with the wrong amount would not be found. Having
    // seven at most also keeps ITEM1 from matching inside an ITEM10.
    for (int i = 1; i <= 7; ++i)
        r.itens.push_back({1, QStringLiteral("ITEM%1").arg(i), QString(), Money::fromReais(i)});
    return r;
}

TEST(RelatorioRecibo, AnIncomeReceiptPrintsItsTextsAndEveryItem)
{
    qrv::test::guiApp();
    const Recibo r = entrada123();
    const QString texto = textoDoPdf(preparaRecibo(QStringLiteral("rpEntrada"), textosRelatorio(r.cfg, r.d, r.itens), true, {}));
    // Each phrase is expected twice, once per copy. The authentication number joins three padded
    // numbers: 17 as 0000017, the receipt's 000123 and 456 as 000000456.
    for (const char *esperado : {"RECIBO Nº: 000123", "Valor R$ 1234,56",
                                 "UM MIL , DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS",
                                 "VILA NOVA, 05 de março de 2024", "Assinatura e/ou carimbo do Sindicato",
                                 "Autencicação: 0000017000123000000456", "Recebemos de JOSE DA SILVA"})
        EXPECT_EQ(texto.count(QString::fromUtf8(esperado)), 2) << esperado << "\n" << texto.toStdString();
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(texto.count(QStringLiteral("ITEM%1 R$%2,00").arg(i).arg(i)), 2) << i;
}

TEST(RelatorioRecibo, AnExpenseReceiptNamesTheUnionAndPrintsOneCopyWhenAsked)
{
    qrv::test::guiApp();
    Recibo r = entrada123();
    r.d.tipo = QStringLiteral("S");
    // The false asks for a single copy, so each count drops from two to one.
    const QString texto = textoDoPdf(preparaRecibo(QStringLiteral("rpSaida"), textosRelatorio(r.cfg, r.d, r.itens), false, {}));
    EXPECT_EQ(texto.count(QStringLiteral("Recebi de STR DE VILA NOVA")), 1) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("RECIBO Nº: 000123")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("Pagos pela Entidade")), 1);
}

} // namespace
} // namespace qrv::cashbook
