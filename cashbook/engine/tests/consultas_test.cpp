// The rubric statement, the cheque lookup and the accountant code.
#include "cashbook/engine/codigo_contador.h"
#include "cashbook/engine/consulta_cheque.h"
#include "cashbook/engine/relatorio_rubrica.h"
#include "cashbook/engine/tests/registros.h"

using namespace qrv;
using namespace qrv::cashbook;
using namespace qrv::test;

namespace {

// A fixed day keeps the expected texts independent of the clock.
const QDate D(2024, 5, 10);

class ConsultasTest : public ::testing::Test {
protected:
    void SetUp() override { c = conecta(); }
    std::unique_ptr<db::Connection> c;
};

// The session is a default one and each case lacks one thing, so the refusal must come from the
// request itself and not from data in the database.
TEST_F(ConsultasTest, StatementValidatesBeforeAnyQuery)
{
    const app::Sessao s;
    const struct { TipoExtrato tipo; QDate de, ate; qint64 rub; const char *msg; } casos[] = {
        {TipoExtrato::Nenhum, D, D, 1, "Selecione um Tipo!"},
        {TipoExtrato::Entrada, {}, D, 1, "Informe um intervalo de datas!"},
        {TipoExtrato::Saida, D, {}, 1, "Informe um intervalo de datas!"},
        {TipoExtrato::Saida, D, D, 0, "Selecione uma Rubrica!"},
    };
    for (const auto &k : casos)
        EXPECT_EQ(extratoRubrica(*c, s, k.tipo, k.de, k.ate, k.rub).mensagem(), QString::fromUtf8(k.msg));
}

// Flattens a result into texts that compare in one line. A refusal becomes a list holding its
// message, so a failed comparison shows why instead of reading a missing value.
QStringList linhas(const Resultado<std::vector<LinhaRubrica>> &r)
{
    QStringList out;
    if (!r)
        return {r.mensagem()};
    for (const LinhaRubrica &l : *r)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(l.recibo, l.data.date().toString(Qt::ISODate), l.nome, l.descricao)
                   .arg(l.quantidade)
                   .arg(l.valor.toDecimalText());
    return out;
}

// One union goes through the four sources of the statement, each with rows that must stay out
// beside those that must appear.
TEST_F(ConsultasTest, StatementsOfDuesAgreementsIncomeAndExpense)
{
    Registros r(*c, QStringLiteral("0401"));
    const qint64 mensa = r.rubrica("RubricaE", 1, QStringLiteral("Mensalidades"));
    const qint64 conv = r.rubrica("RubricaE", 1, QStringLiteral("Convenios"));
    // These two settings are what send an income request to the dues query or to the agreements
    // query instead of the receipt items.
    r.insere(QStringLiteral("INSERT INTO Config (codstr, rubricaMensa, codContabil) VALUES (:c, :m, :v)"),
             {{QStringLiteral("c"), r.cod()}, {QStringLiteral("m"), mensa}, {QStringLiteral("v"), conv}});
    const qint64 ana = r.socio(QStringLiteral("Ana"));
    // Receipt 700 has two rows of 20 that share a total of 40 and must give one line of 40.00.
    // Receipts 701 and 702 each carry one of the two marks the query leaves out, and 703 falls on
    // the last day of the range, which is included.
    r.mensalidade(ana, 700, D, 20, 0, 1, false, false, 40);
    r.mensalidade(ana, 700, D, 20, 0, 2, false, false, 40);
    r.mensalidade(ana, 701, D, 20, 0, 3, true, false, 20);
    r.mensalidade(ana, 702, D, 20, 0, 4, false, true, 20);
    r.mensalidade(ana, 703, D.addDays(1), 15, 0, 5, false, false, 15);
    EXPECT_EQ(linhas(extratoRubrica(*c, r.sessao(), TipoExtrato::Entrada, D, D.addDays(1), mensa)),
              (QStringList{"700|2024-05-10|Ana|PAG. SOCIAL|1|40.00", "703|2024-05-11|Ana|PAG. SOCIAL|1|15.00"}));

    // Agreement payments: a deleted receipt and another union's are left out.
    const qint64 vivo = r.recibo("C", 31, "D", 0, D, ana, {});
    const qint64 apagado = r.recibo("C", 32, "D", 0, D, ana, {}, QDate(), 1);
    const qint64 alheio = r.recibo("C", 33, "D", 0, D, ana, {}, QDate(), 0, QStringLiteral("0402"));
    // Four equal payments, of which one counts. The others point to a deleted receipt, to a
    // receipt of another union and to an id that has no receipt.
    for (const qint64 rec : {vivo, apagado, alheio, qint64(999999)})
        r.insere(QStringLiteral("INSERT INTO PagPedidos (idPedidos, valor, data, idRecibo) VALUES (1, 12.5, :d, :r)"),
                 {{QStringLiteral("d"), D}, {QStringLiteral("r"), rec}});
    EXPECT_EQ(linhas(extratoRubrica(*c, r.sessao(), TipoExtrato::Entrada, D, D, conv)),
              (QStringList{"31|2024-05-10|Ana|PAG. CONVENIOS|1|12.50"}));

    // Income: the rubric, its children and grandchildren.
    const qint64 topo = r.rubrica("RubricaE", 1, QStringLiteral("Eventos"));
    const qint64 filho = r.rubrica("RubricaE", topo, QStringLiteral("Festa"));
    const qint64 neto = r.rubrica("RubricaE", filho, QStringLiteral("Rifa"));
    const qint64 fora = r.rubrica("RubricaE", 1, QStringLiteral("Outra"));
    const qint64 bia = r.pessoa(QStringLiteral("Bia"));
    // Items are rubric, unit value and quantity, with a quantity of 1 when left out: {filho, 2, 2}
    // is 2 x 2.00 and prints as 4.00.
    r.recibo("E", 41, "D", 0, D, bia, {{topo, 1}, {filho, 2, 2}, {neto, 3}, {fora, 4}});
    // Issued a day earlier under the lowest level, so it must be listed first.
    r.recibo("E", 40, "D", 0, D.addDays(-1), bia, {{neto, 5}});
    EXPECT_EQ(linhas(extratoRubrica(*c, r.sessao(), TipoExtrato::Entrada, D.addDays(-1), D, topo)),
              (QStringList{"40|2024-05-09|Bia|Rifa|1|5.00", "41|2024-05-10|Bia|Eventos|1|1.00",
                           "41|2024-05-10|Bia|Festa|2|4.00", "41|2024-05-10|Bia|Rifa|1|3.00"}));

    // Expense: receipts and registered bills in date order.
    const qint64 luz = r.rubrica("RubricaS", 1, QStringLiteral("Luz"));
    const qint64 loja = r.empresa(QStringLiteral("Loja"));
    r.recibo("S", 50, "D", 0, D, bia, {{luz, 7}});
    // Three at 10.00 make 30.00. The bill is a day older than receipt 50 and so comes before it.
    r.nota(QStringLiteral("NF-9"), "C", 0, D.addDays(-1), loja, {{luz, 10, 3}});
    r.nota(QStringLiteral("NF-0"), QString(), 0, D.addDays(-1), loja, {{luz, 1}});   // still being entered
    const auto saida = extratoRubrica(*c, r.sessao(), TipoExtrato::Saida, D.addDays(-1), D, luz);
    EXPECT_EQ(linhas(saida), (QStringList{"NF-9|2024-05-09|Loja|Luz|3|30.00", "50|2024-05-10|Bia|Luz|1|7.00"}));
    // A valid request with no rows gives an empty list, not a refusal.
    EXPECT_TRUE(extratoRubrica(*c, r.sessao(), TipoExtrato::Saida, D.addDays(5), D.addDays(6), luz)->empty());
}

// A cheque is named by the document it paid, and ids that coincide in other kinds of receipt or in
// another union must not be mistaken for it.
TEST_F(ConsultasTest, ChequeLookupNamesTheUnionsChequePaymentsOnly)
{
    Registros r(*c, QStringLiteral("0410"));
    const qint64 conta = r.conta(QStringLiteral("55"));
    // One cheque for each way of paying: a receipt, a bill and a split.
    const qint64 doRecibo = r.cheque(conta, 1001), daNota = r.cheque(conta, 1002), daDivisao = r.cheque(conta, 1003);
    r.recibo("S", 77, "C", doRecibo, D, r.pessoa(QStringLiteral("Ana")), {});
    r.nota(QStringLiteral("NF-5"), "C", daNota, D, r.empresa(QStringLiteral("Loja")), {});
    r.divide(0, daDivisao, 10, 0, 0);
    // Agreement receipts keep an account id under "C": the cheques' ids here.
    for (const qint64 id : {daNota, daDivisao}) {
        // Receipt 88 is an agreement receipt of this union and 99 an expense of another one, both
        // holding the cheque's id. A lookup by letter and id alone would name them.
        r.recibo("C", 88, "C", id, D, 1, {});
        r.recibo("S", 99, "C", id, D, 1, {}, QDate(), 0, QStringLiteral("0411"));
    }
    // Blanks around the number are dropped, but a blank inside, a sign or digits of another script
    // are refused. The 18-digit limit keeps the number within 64 bits. Cheque 1003 is found
    // although the split names no document, so its text is empty and the answer is still good. The
    // same number under another account is not found.
    const struct { qint64 conta; const char *numero; const char *texto; bool ok; } casos[] = {
        {conta, "1001", "Pago o recibo Nº: 77", true},
        {conta, " 1002 ", "Pago a Nota Nº: NF-5", true},
        {conta, "1003", "", true},
        {conta, "1004", "Cheque não encontrado!", false},
        {conta, "abc", "O Nº do Cheque aceita só os algarismos de 0 a 9!", false},
        {conta, "+1001", "O Nº do Cheque aceita só os algarismos de 0 a 9!", false},
        {conta, "١٠٠١", "O Nº do Cheque aceita só os algarismos de 0 a 9!", false},
        {conta, "10 01", "O Nº do Cheque aceita só os algarismos de 0 a 9!", false},
        {conta, "1234567890123456789", "O Nº do Cheque pode ter no máximo 18 algarismos!", false},
        {conta + 1, "1001", "Cheque não encontrado!", false},
        {conta, "", "O número do cheque deve ser informado!", false},
        {0, "1001", "A conta do cheque escolhida esta em branco ou é inválida!", false},
    };
    for (const auto &k : casos) {
        const auto res = consultaCheque(*c, r.sessao(), k.conta, QString::fromUtf8(k.numero));
        EXPECT_EQ(res.ok(), k.ok) << k.numero;
        // One column serves both outcomes: the text found on success, the message on refusal.
        EXPECT_EQ(res ? *res : res.mensagem(), QString::fromUtf8(k.texto)) << k.numero;
    }
}

// Three capital letters from the name, with accents removed, then the union's four digits. "I 1"
// has a single letter, so X fills the other two places and gives IXX0100.
TEST(CodigoContador, StableSevenCharactersPerUnion)
{
    EXPECT_EQ(codigoContador(QStringLiteral("ITAPEVA"), QStringLiteral("0042")), QStringLiteral("ITA0042"));
    EXPECT_EQ(codigoContador(QString::fromUtf8("Ângulo"), QStringLiteral("0042")), QStringLiteral("ANG0042"));
    EXPECT_EQ(codigoContador(QString::fromUtf8("São José"), QStringLiteral("0007")), QStringLiteral("SAO0007"));
    EXPECT_EQ(codigoContador(QStringLiteral("I 1"), QStringLiteral("0100")), QStringLiteral("IXX0100"));
    EXPECT_NE(codigoContador(QStringLiteral("ITAPEVA"), QStringLiteral("0043")),
              codigoContador(QStringLiteral("ITAPEVA"), QStringLiteral("0042")));
    // A name in mixed case keeps the length of seven.
    EXPECT_EQ(codigoContador(QStringLiteral("Itapeva"), QStringLiteral("0042")).size(), 7);
}

} // namespace
