// The cash-flow table's rebuild: one fixture per case, the rows expected in
// the report's order, as the rebuild stores them and as the report prints
// them.
#include "cashbook/engine/relatorio_fluxo.h"
#include "cashbook/engine/tests/registros.h"

#include "db/transaction.h"

#include <functional>

using namespace qrv;
using namespace qrv::cashbook;
using namespace qrv::test;

namespace {

// Most expected rows carry this day, and the tests that walk the cases ask for it alone. A record
// dated D.addDays(-4) is therefore outside the period by its own date and needs a settlement on D
// to come in.
const QDate D(2024, 3, 12);
const QString caixa = QStringLiteral("Caixa");
const QString extra = QStringLiteral("Extra Caixa");

// The parameters do not follow the struct: the date comes last here so that it can default to D,
// but goes third into LinhaFluxo. The braces fill the fields by position, so a change in the field
// order there must be matched here. A null nome gives a null QString, which Qt's == takes as equal
// to an empty one.
LinhaFluxo L(const QString &grupo, int es, int id, const char *rubrica, const char *doc, const char *nome, double v,
             const QDate &data = D)
{
    return {grupo, es, data, id, QString::fromUtf8(rubrica), QString::fromUtf8(doc),
            nome ? QString::fromUtf8(nome) : QString(), rs(v)};
}

// One scenario: monta writes the source records, linhas holds the rows expected from them in exact
// order, and dividido is the cash part of split payments, which has no row of its own. Cases
// without a split leave it at 0.
struct Caso {
    const char *nome;
    std::function<void(Registros &)> monta;
    std::vector<LinhaFluxo> linhas;
    double dividido = 0;
};

// The table is built on the first call and shared by two tests, so each monta runs more than once.
// That works because the lambdas capture nothing and write only through the Registros they are
// given, which has a new union code at each run.
const std::vector<Caso> &casos()
{
    static const std::vector<Caso> c = {
        {"nothing in the period", [](Registros &) {}, {}},
        {"three receipts on one cheque share an ID, two cheques give two",
         [](Registros &r) {
             const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("Material"));
             const qint64 conta = r.conta(QStringLiteral("1234-5"));
             const qint64 ch1 = r.cheque(conta, 77), ch2 = r.cheque(conta, 78), ch3 = r.cheque(conta, 79);
             // Receipts 1 to 3 are tied by the cheque's id, not by its account: 10 + 20 + 30 makes
             // the single cheque row of 60 under ID 1. Cheques 78 and 79 on the same account still
             // get IDs 2 and 3. Within an ID the es 0 row comes before the es 1 rows.
             r.recibo("S", 1, "C", ch1, D, r.pessoa("Ana"), {{rub, 10}});
             r.recibo("S", 2, "C", ch1, D, r.pessoa("Bia"), {{rub, 20}});
             r.recibo("S", 3, "C", ch1, D, r.pessoa("Caio"), {{rub, 30}});
             r.recibo("S", 4, "C", ch2, D, r.pessoa("Davi"), {{rub, 5}});
             r.recibo("S", 5, "C", ch3, D, r.pessoa("Eva"), {{rub, 6}});
         },
         {L(extra, 0, 1, "Conta: 1234-5", "Cheque: 77", nullptr, 60),
          L(extra, 1, 1, "Material", "Recibo: 1", "Ana", 10), L(extra, 1, 1, "Material", "Recibo: 2", "Bia", 20),
          L(extra, 1, 1, "Material", "Recibo: 3", "Caio", 30),
          L(extra, 0, 2, "Conta: 1234-5", "Cheque: 78", nullptr, 5), L(extra, 1, 2, "Material", "Recibo: 4", "Davi", 5),
          L(extra, 0, 3, "Conta: 1234-5", "Cheque: 79", nullptr, 6), L(extra, 1, 3, "Material", "Recibo: 5", "Eva", 6)}},
        {"items under two parents give two rows; the lowest id names a parent; no items gives 0.00",
         [](Registros &r) {
             const qint64 a = r.rubrica("RubricaS", 1, QStringLiteral("Luz"));
             const qint64 a2 = r.rubrica("RubricaS", 1, QStringLiteral("Agua"));
             const qint64 b = r.rubrica("RubricaS", 2, QStringLiteral("Viagem"));
             // Both a and a2 sit under parent 1, so their items add up to one row: 3 + 4 x 2 = 11.
             // The item of a2 is listed first, yet the row says Luz, because the name follows the
             // lowest rubrica id and not the order of the items. The item under parent 2 gets its
             // own row and its own ID.
             r.recibo("S", 7, "D", 0, D, r.pessoa("Ana"), {{a2, 3}, {a, 4, 2}, {b, 1.5}});
             // A receipt without items must still appear, with an empty rubrica and a value of 0,
             // so joining the items must not drop it.
             r.recibo("S", 8, "D", 0, D, r.pessoa("Bia"), {});
         },
         {L(caixa, 1, 1, "Luz", "Recibo: 7", "Ana", 11), L(caixa, 1, 2, "Viagem", "Recibo: 7", "Ana", 1.5),
          L(caixa, 1, 3, "", "Recibo: 8", "Bia", 0)}},
        {"income by boleto: pairs with their own IDs",
         [](Registros &r) {
             const qint64 rub = r.rubrica("RubricaE", 1, QStringLiteral("Aluguel"));
             // Each boleto gives the receipt as an es 0 row and a counter row of the same value as
             // es 1, so the pair cancels out. The two receipts share day and payment form but must
             // not be merged under one ID.
             r.recibo("E", 1, "B", 0, D, r.pessoa("Ana"), {{rub, 40}});
             r.recibo("E", 2, "B", 0, D, r.pessoa("Bia"), {{rub, 50}});
         },
         {L(extra, 0, 1, "Aluguel", "Recibo: 1", "Ana", 40), L(extra, 1, 1, "Aluguel", "Boleto", nullptr, 40),
          L(extra, 0, 2, "Aluguel", "Recibo: 2", "Bia", 50), L(extra, 1, 2, "Aluguel", "Boleto", nullptr, 50)}},
        {"a split receipt: its cheque and account parts, the cash part in the split sum",
         [](Registros &r) {
             const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("Obra"));
             const qint64 conta = r.conta(QStringLiteral("111")), outra = r.conta(QStringLiteral("222"));
             // The parts are 30 in cash, 50 by cheque and 20 into the other account, 100 in all.
             // Only the last two become es 0 rows, so they add up to 70 against the receipt's 100;
             // the missing 30 comes back as the split sum.
             const qint64 dv = r.divide(30, r.cheque(conta, 9), 50, outra, 20);
             // The receipt is four days older than the period and enters by its settlement date,
             // the D after the items. Its row carries that date too.
             r.recibo("S", 3, "V", dv, D.addDays(-4), r.pessoa("Ana"), {{rub, 100}}, D);
         },
         {L(extra, 0, 1, "Conta: 111", "Cheque: 9", nullptr, 50),
          L(extra, 0, 1, "Conta: 222", "Transferência", nullptr, 20), L(extra, 1, 1, "Obra", "Recibo: 3", "Ana", 100)},
         30},
        {"a split settling two bills prints its parts once and keeps its cash in the split sum",
         [](Registros &r) {
             const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("Obra"));
             const qint64 conta = r.conta(QStringLiteral("111")), outra = r.conta(QStringLiteral("222"));
             const qint64 dv = r.divide(30, r.cheque(conta, 9), 50, outra, 20);
             const qint64 e = r.empresa(QStringLiteral("Loja"));
             // Both bills point to the same split, and 60 + 40 equals its 30 + 50 + 20. Joining
             // from the bills reaches the split twice, so a rebuild that did not reduce it to one
             // would print 100 and 40 for the parts and return 60 instead of 30.
             r.nota(QStringLiteral("NF-1"), "V", dv, D.addDays(-3), e, {{rub, 60}}, D);
             r.nota(QStringLiteral("NF-2"), "V", dv, D.addDays(-2), e, {{rub, 40}}, D);
         },
         {L(extra, 0, 1, "Conta: 111", "Cheque: 9", nullptr, 50),
          L(extra, 0, 1, "Conta: 222", "Transferência", nullptr, 20),
          L(extra, 1, 1, "Obra", "Nº Nota/Doc: NF-1", "Loja", 60), L(extra, 1, 1, "Obra", "Nº Nota/Doc: NF-2", "Loja", 40)},
         30},
        {"two advances by cheque, a repayment by transfer, an agreement payment into an account",
         [](Registros &r) {
             const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("Adiant."));
             const qint64 rubE = r.rubrica("RubricaE", 1, QStringLiteral("Devol."));
             const qint64 conta = r.conta(QStringLiteral("333"));
             r.recibo("Z", 1, "C", r.cheque(conta, 5), D, r.pessoa("Ana"), {{rub, 70}});
             r.recibo("Z", 2, "C", r.cheque(conta, 6), D, r.pessoa("Bia"), {{rub, 80}});
             r.recibo("F", 3, "T", conta, D, r.pessoa("Caio"), {{rubE, 25}});
             // The item of a C receipt refers to an order in PedidosS where the other receipts
             // refer to a rubrica, so the row's text must come from that order's Descricao.
             const qint64 pedido = r.insere(QStringLiteral("INSERT INTO PedidosS (CodStr, Descricao) VALUES (:c, 'Milho')"),
                                            {{QStringLiteral("c"), r.cod()}});
             // This payment is inserted last but is expected under ID 1, ahead of the advances and
             // the repayment: IDs follow the order in which the sources are taken, not the order
             // of insertion.
             r.recibo("C", 4, "C", conta, D, r.pessoa("Davi"), {{pedido, 90}});
         },
         {L(extra, 0, 1, "Milho", "Recibo: 4", "Davi", 90), L(extra, 1, 1, "Milho", "Transferido", nullptr, 90),
          L(extra, 0, 2, "Conta: 333", "Cheque: 5", nullptr, 70), L(extra, 1, 2, "Adiant.", "Recibo: 1", "Ana", 70),
          L(extra, 0, 3, "Conta: 333", "Cheque: 6", nullptr, 80), L(extra, 1, 3, "Adiant.", "Recibo: 2", "Bia", 80),
          L(extra, 0, 4, "Devol.", "Recibo: 3", "Caio", 25), L(extra, 1, 4, "Devol.", "Transferido", nullptr, 25)}},
        {"dues: portal net of fees, a rectified cash receipt, a transfer; the excluded ones add nothing",
         [](Registros &r) {
             const qint64 s = r.socio(QStringLiteral("Joao"));
             // Three months under the same receipt number become one pair of rows. They total 60
             // and the rows show 53.40, so 6.60 of fees, 2.20 a month, has been taken off.
             for (int m = 1; m <= 3; ++m)
                 r.mensalidade(s, 500, D, 20, 4, m);
             // The rectified receipt stays in the table and gains an opposite row of the same
             // amount, so its 15 in and 15 out leave the cash balance unchanged.
             r.mensalidade(s, 501, D, 15, 0, 4, true);
             r.mensalidade(s, 502, D, 12, 2, 5);
             // This and the other records that must stay out have amounts of their own, from 96 to
             // 99, so a row that slips in shows which record it came from.
             r.mensalidade(s, 503, D, 99, 8, 6);
             r.mensalidade(s, 504, D, 98, 0, 7, false, true);
             const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("X"));
             r.recibo("S", 9, "D", 0, D, r.pessoa("Ana"), {{rub, 97}}, QDate(), 1);
             r.recibo("S", 10, "A", 0, D, r.pessoa("Ana"), {{rub, 96}});
         },
         {L(caixa, 0, 2, "PAG. MENSALIDADE", "Recibo: 501", "Joao", 15),
          L(caixa, 1, 2, "Retificação", "Recibo: 501", "Joao", 15),
          L(extra, 0, 1, "PAG. MENSALIDADE", "Recibo: 500", "Joao", 53.40),
          L(extra, 1, 1, "PAG. MENSALIDADE", "Transf./Depós./Pix", nullptr, 53.40),
          L(extra, 0, 3, "PAG. MENSALIDADE", "Recibo: 502", "Joao", 12),
          L(extra, 1, 3, "PAG. MENSALIDADE", "Transf./Depós./Pix", nullptr, 12)}},
        {"movements: a transfer between accounts and a cash deposit",
         [](Registros &r) {
             const qint64 a = r.conta(QStringLiteral("A1")), b = r.conta(QStringLiteral("B2"));
             // IDs run on across both groups while the rows are sorted by group first. This
             // transfer takes ID 1 but is listed after the Caixa rows, which have IDs 2 and 3.
             r.movimento(5, a, b, D, 300);
             // The deposit takes 40 out of the cash (es 1), and the movement below brings 10 in
             // (es 0). The transfer between accounts touches no cash, so the case changes the
             // balance by -30.
             r.movimento(2, 0, b, D, 40);
             r.movimento(1, a, 0, D, 10, 321);
         },
         {L(caixa, 1, 2, "Entrada no Caixa", "Conta: B2", "Depósito", 40),
          L(caixa, 0, 3, "Entrada no Caixa", "Conta: A1", "Cheque:321", 10),
          L(extra, 0, 1, "Conta B2", "Transferência", nullptr, 300),
          L(extra, 1, 1, "Conta A1", "", "Transferência entre contas", 300)}},
        {"a bill by deposit names its account through the settlement; a salary by transfer; long texts cut",
         [](Registros &r) {
             const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("Salarios"));
             const qint64 conta = r.conta(QStringLiteral("444"));
             // The bill holds the id of a TransAcu record, not of the account, so account 444 has
             // to be looked up through it; the salary below passes the account itself. The
             // document text is cut at 20 characters: the prefix takes 13, which leaves DOC-123.
             // The salary's text has 19 and stays whole.
             r.nota(QStringLiteral("DOC-12345678901234"), "M", r.transAcu(conta), D.addDays(-9), r.empresa(QStringLiteral("Loja")),
                    {{rub, 15}}, D);
             r.salario(r.pessoa("Ana"), 1200, 2, 2024, D, "T", conta, rub);
         },
         {L(extra, 0, 1, "Conta: 444", "Transferência", nullptr, 15),
          L(extra, 1, 1, "Salarios", "Nº Nota/Doc: DOC-123", "Loja", 15),
          L(extra, 0, 2, "Conta: 444", "Transferência", nullptr, 1200),
          L(extra, 1, 2, "Salarios", "Competência: 2/2024", "Ana", 1200)}},
        {"a receipt of the day before, settled in cash on another day, stays out",
         [](Registros &r) {
             const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("Luz"));
             // The receipt's own date is inside the period, but its settlement falls a day later
             // and that is the date that counts. The split case shows the same rule from the other
             // side.
             r.recibo("S", 11, "D", 0, D, r.pessoa("Ana"), {{rub, 40}}, D.addDays(1));
         },
         {}},
    };
    return c;
}

class FluxoTest : public ::testing::Test {
protected:
    // googletest makes a new fixture object for each test, so no test inherits another's
    // connection.
    void SetUp() override { c = conecta(); }
    std::unique_ptr<db::Connection> c;
};

TEST_F(FluxoTest, EachSourceGivesItsRowsAndTexts)
{
    // The counter gives each case its own union: 101 to 111 here, with 601 to 611 for the other
    // union. Rows that one case leaves in the database are then invisible to the next.
    int n = 100;
    for (const Caso &caso : casos()) {
        SCOPED_TRACE(caso.nome);
        Registros r(*c, QString::number(++n));
        caso.monta(r);
        // Another union's rows on the same day never show.
        Registros outro(*c, QString::number(n + 500));
        outro.recibo("S", 1, "D", 0, D, outro.pessoa("Z"), {{1, 5}});
        // The rebuild must come first: its return value is only the split cash, and the rows are
        // read back from what it stored.
        EXPECT_EQ(montaFluxo(*c, r.cod(), {D, D}), rs(caso.dividido));
        EXPECT_EQ(linhasFluxo(*c, r.cod()), caso.linhas);
    }
}

TEST_F(FluxoTest, AMonthTakesEveryDayAndARebuildReplacesTheUnionsRows)
{
    Registros r(*c, QStringLiteral("0301"));
    const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("Luz"));
    r.recibo("S", 1, "D", 0, QDate(2024, 1, 1), r.pessoa("Ana"), {{rub, 1}});
    r.recibo("S", 2, "D", 0, QDate(2024, 1, 31), r.pessoa("Bia"), {{rub, 2}});
    r.recibo("S", 3, "D", 0, QDate(2024, 2, 1), r.pessoa("Caio"), {{rub, 3}});
    // Both ends of the period count: the receipts of the 1st and the 31st are in, the one of 1
    // February is out.
    montaFluxo(*c, r.cod(), {QDate(2024, 1, 1), QDate(2024, 1, 31)});
    EXPECT_EQ(linhasFluxo(*c, r.cod()).size(), 2u);
    // Had this rebuild added to the stored rows instead of replacing them, three would be left.
    // The single row naming receipt 3 shows that January's are gone.
    montaFluxo(*c, r.cod(), {QDate(2024, 2, 1), QDate(2024, 2, 1)});
    const auto linhas = linhasFluxo(*c, r.cod());
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].chequeDoc, QStringLiteral("Recibo: 3"));
}

TEST_F(FluxoTest, AFailedRebuildLeavesThePreviousRows)
{
    Registros r(*c, QStringLiteral("0302"));
    const qint64 rub = r.rubrica("RubricaS", 1, QStringLiteral("Luz"));
    r.recibo("S", 1, "D", 0, D, r.pessoa("Ana"), {{rub, 1}});
    montaFluxo(*c, r.cod(), {D, D});
    try {
        db::Transaction tx(*c);
        // The following day has no records, so this rebuild clears the union's rows and stores
        // none. The exception leaves the block before any commit on tx, and the one row found
        // afterwards shows that the clearing was undone. A commit inside montaFluxo would break
        // this.
        montaFluxo(*c, r.cod(), {D.addDays(1), D.addDays(1)});
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(linhasFluxo(*c, r.cod()).size(), 1u);
}

// The report runs the rebuild in its own blocks: it prints the rows the
// rebuild stores, and writes the balance they make.
TEST_F(FluxoTest, TheReportPrintsAndStoresEachSourcesRows)
{
    // These codes, 701 to 711 and 801 to 811, do not meet those of the rebuild test above, which
    // uses the same cases.
    int n = 700;
    for (const Caso &caso : casos()) {
        SCOPED_TRACE(caso.nome);
        Registros r(*c, QString::number(++n));
        caso.monta(r);
        Registros outro(*c, QString::number(n + 100));
        outro.recibo("S", 1, "D", 0, D, outro.pessoa("Z"), {{1, 5}});
        // The report carries the balance on from the day before, so it needs this 1000. The 0
        // stored for D is the value it must overwrite.
        r.saldo(D.addDays(-1), 1000);
        r.saldo(D, 0);
        PedidoFluxo p;
        p.dia = D;
        const auto res = rodaFluxo(*c, r.sessao(), p);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->linhas, caso.linhas);
        EXPECT_EQ(linhasFluxo(*c, r.cod()), caso.linhas);
        EXPECT_EQ(res->dinheiroDividido, rs(caso.dividido));
        Money entra, sai;
        // Only the Caixa rows move the balance; Extra Caixa rows went through banks and are left
        // out.
        for (const LinhaFluxo &l : caso.linhas)
            if (l.caixa == caixa)
                (l.es == 0 ? entra : sai) += l.valor;
        // The split cash has no Caixa row and is subtracted separately. The movements case gives
        // 1000 + 10 - 40 = 970, and a split case gives 1000 - 30 = 970 without any Caixa row.
        EXPECT_EQ(r.saldoDe(D), rs(1000) + entra - sai - rs(caso.dividido));
    }
}

// A month of more rows than one block of writes takes.
TEST_F(FluxoTest, AMonthOfMoreRowsThanABlockPrintsThemAll)
{
    Registros r(*c, QStringLiteral("0303"));
    const int rows = int(linhasPorBloco) + 150;
    const qint64 s = r.socio(QStringLiteral("Joao"));
    // One INSERT over MariaDB's sequence table makes all the dues. Using seq as agrupador keeps
    // each one a receipt of its own, as equal numbers would merge into one row. The days run from
    // 10 to 29 January, all inside the month.
    c->exec(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, tipoPag, deletado, retificador,"
                           " agrupador, str, Total) SELECT :s, 2024, 1, 1.00, DATE'2024-01-10' + INTERVAL (seq MOD 20) DAY,"
                           " 0, 0, 0, seq, :c, 0 FROM seq_1_to_%1")
                .arg(rows),
            {{QStringLiteral("s"), s}, {QStringLiteral("c"), r.cod()}});
    r.saldo(QDate(2023, 12, 31), 10);
    r.saldo(QDate(2024, 1, 31), 0);
    PedidoFluxo p;
    p.mensal = true;
    p.mes = 1;
    p.ano = 2024;
    const auto res = rodaFluxo(*c, r.sessao(), p);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->linhas.size(), std::size_t(rows));
    EXPECT_EQ(res->linhas, linhasFluxo(*c, r.cod()));
    // Each payment is 1.00 in cash, so the closing balance also counts the rows: one lost or
    // written twice between blocks would shift it by 1.00.
    EXPECT_EQ(r.saldoDe(QDate(2024, 1, 31)), rs(10 + rows));
}

} // namespace
