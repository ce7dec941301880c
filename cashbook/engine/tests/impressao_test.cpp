// What a receipt prints on the receipt printer and on the report.
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/impressao.h"
#include "tests/support/livro_caixa_fixture.h"

namespace qrv::cashbook::teste {
namespace {

using Impressao = LivroCaixa;

TEST_F(Impressao, TheTextReceiptsLines)
{
    // The receipt id is fixed because it is printed in the authentication line. Rubrica 60 may
    // already exist, so it is updated instead of failing on the duplicate key.
    sql(QStringLiteral("INSERT INTO RubricaS (id, codstr, pai, rubrica, descricao) VALUES (60, '0301', 1, '090', 'TAXAS') "
                       "ON DUPLICATE KEY UPDATE descricao = 'TAXAS', status = 0;"
                       "INSERT INTO Recibos (id, codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor) "
                       "VALUES (456, '0301', 42, 'S', 'P', 17, 'D', CURDATE(), 30.00);"
                       "INSERT INTO Produtos (idRec, quantidade, valor, idRubrica) VALUES (456, 3, 10.00, 60);"));
    const auto itens = itensRecibo(*conn, 456, QStringLiteral("S"));
    DadosImpressao d{QStringLiteral("000042"), 456, reais("30.00"), hoje, QStringLiteral("JOSE DA SILVA - CPF:123.456.789-09"), 17,
                     QStringLiteral("S"), QStringLiteral("MARIA")};
    // The last line prints this moment and not the receipt's date, so a fixed value keeps the
    // expected text the same on any day.
    const QDateTime agora(QDate(2024, 3, 5), QTime(14, 30, 0));
    const QStringList l = linhasTexto(leConfigRecibo(*conn, uniao), d, itens, 1, agora);
    // Lines are laid out for 32 columns: the name is cut there, and TAXAS, 22 spaces and 10,00
    // fill exactly that width. The item shows its unit value, and the quantity of 3 is seen only
    // in the total of 30,00. The authentication joins 17, 42 and 456 padded to 6, 6 and 7 digits,
    // and its line is not cut.
    EXPECT_EQ(l, (QStringList{QStringLiteral("STR DE VILA NOVA"), QStringLiteral("RUA A, 1 - 85900-000 - VILA NOVA"),
                              QStringLiteral("CNPJ: 12.345.678/0001-95"), QStringLiteral("REC. No: 000042"),
                              QStringLiteral("Nome: JOSE DA SILVA - CPF:123.45"), QStringLiteral("------------ 1 Via -------------"),
                              QStringLiteral("Descricao item          valor R$"),
                              QStringLiteral("TAXAS") + QString(22, QLatin1Char(' ')) + QStringLiteral("10,00"),
                              QStringLiteral("================================"),
                              QStringLiteral("Valor Total:") + QString(15, QLatin1Char(' ')) + QStringLiteral("30,00"),
                              QStringLiteral(" "), QStringLiteral("Autent.:0000170000420000456  05/03/2024 14:30:00")}));
    // Index 5 is the line with the copy number, the part that changes between the two copies.
    EXPECT_EQ(linhasTexto(leConfigRecibo(*conn, uniao), d, itens, 2, agora)[5], QStringLiteral("------------ 2 Via -------------"));
}

TEST_F(Impressao, TheReportsTextsAndEveryItem)
{
    ConfigRecibo cfg;
    cfg.nome = QStringLiteral("STR DE VILA NOVA");
    cfg.municipio = QStringLiteral("VILA NOVA");
    DadosImpressao d{QStringLiteral("000123"), 456, reais("1234.56"), QDate(2024, 3, 5), QStringLiteral("JOSE"), 17,
                     QStringLiteral("E"), QStringLiteral("MARIA")};
    std::vector<ItemImpresso> itens(7, ItemImpresso{2, QStringLiteral("Taxas"), QStringLiteral("Março"), reais("10.00")});
    const auto t = textosRelatorio(cfg, d, itens);
    // The report pads the same three numbers differently from the printer: 17, 123 and 456 take 7,
    // 6 and 9 digits. The amount in words must match to the character, including the space before
    // the comma and the one at the end.
    const std::pair<const char *, const char *> esperados[] = {
        {"Memo4", "RECIBO Nº: 000123"},
        {"Memo22", "Valor R$ 1234,56"},
        {"Memo16", "UM MIL , DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS "},
        {"Memo26", "VILA NOVA, 05 de março de 2024"},
        {"Memo12", "Assinatura e/ou carimbo do Sindicato"},
        {"Memo28", "Autencicação: 0000017000123000000456"},
        {"Memo14", "JOSE"},
        {"Memo32", "Usuário: MARIA"},
    };
    for (const auto &[objeto, texto] : esperados)
        EXPECT_EQ(t.objetos.at(QLatin1String(objeto)), QString::fromUtf8(texto)) << objeto;
    // All seven items come back, although they are identical: nothing is merged or cut off.
    EXPECT_EQ(t.itens.size(), 7);
    EXPECT_EQ(t.itens[0], QStringLiteral("Taxas Março R$10,00"));
    d.tipo = QStringLiteral("S");
    EXPECT_EQ(textosRelatorio(cfg, d, itens).objetos.at(QStringLiteral("Memo29")), QStringLiteral("STR DE VILA NOVA"));
    // The detail line starts with the quantity and puts spaces around R$, while the item text
    // above leaves the quantity out.
    EXPECT_EQ(linhasDetalhe(itens)[0], QStringLiteral("2 Taxas Março  R$ 10,00"));
    EXPECT_EQ(linhaPagamento(QStringLiteral("V")), QStringLiteral("Pagamento por Transferência/Depósito"));
    // The two flags do not decide for these types: C gets a second copy with both off, and F gets
    // none with both on.
    EXPECT_TRUE(segundaVia(QStringLiteral("C"), false, false));
    EXPECT_FALSE(segundaVia(QStringLiteral("F"), true, true));
}

TEST_F(Impressao, TheFederationsLogoWhenTheUnionAsksForIt)
{
    // The union has a logo of its own here, so finding FED shows that usaTarvenna makes the one
    // from code 9999 replace it. The name still comes from the union's row.
    sql(QStringLiteral("DELETE FROM Config WHERE codstr = '9999';"
                       "INSERT INTO Config (codstr, nome, logo) VALUES ('9999', 'FEDERACAO', 'FED');"
                       "UPDATE Config SET logo = 'STR', usaTarvenna = 1 WHERE codstr = '0301'"));
    ConfigRecibo cfg = leConfigRecibo(*conn, uniao);
    EXPECT_EQ(cfg.logo, QByteArray("FED"));
    EXPECT_EQ(cfg.nome, QStringLiteral("STR DE VILA NOVA"));
    // With the setting on and no federation logo, the result is empty; it does not fall back to
    // the union's STR.
    sql(QStringLiteral("UPDATE Config SET logo = NULL WHERE codstr = '9999'"));
    EXPECT_TRUE(leConfigRecibo(*conn, uniao).logo.isEmpty());
}

} // namespace
} // namespace qrv::cashbook::teste
