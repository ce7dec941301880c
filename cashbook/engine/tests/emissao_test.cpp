// Issuing receipts: numbers, rows, cash postings and log rows, all or nothing.
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/impressao.h"
#include "cashbook/engine/numeracao.h"
#include "tests/support/livro_caixa_fixture.h"

#include <cstdio>
#include <thread>

namespace qrv::cashbook::teste {
namespace {

// Without an extra text, and unless a test fills the other extra fields, the item is a plain one
// and gets no Adicional row.
ItemRecibo item(int quantidade, const char *unitario, int rubrica, const QString &adicional = QString())
{
    ItemRecibo i;
    i.quantidade = quantidade;
    i.valor = reais(unitario);
    i.idRubrica = rubrica;
    i.adicional = adicional;
    return i;
}

// Adds one person to the shared fixture and a builder for valid receipts, which the tests then
// alter in the one point they are about.
class Emissao : public LivroCaixa {
protected:
    void SetUp() override
    {
        LivroCaixa::SetUp();
        idNome = novaPessoa(QStringLiteral("JOSE DA SILVA"), QStringLiteral("123.456.789-09"));
    }

    // The default item of 10.00 under rubric 3 is enough for a valid receipt. Account and cheque
    // number are left unset, so tests of kinds that need them fill them in.
    NovoRecibo recibo(Lado lado, const QString &pag, std::vector<ItemRecibo> itens = {item(1, "10.00", 3)}) const
    {
        NovoRecibo r;
        r.lado = lado;
        r.idNome = idNome;
        r.data = hoje;
        r.pagamento = pag;
        r.itens = std::move(itens);
        return r;
    }
    // A counter in Config holds the next number to be given, not the last one used. The column
    // name is pasted into the query because it cannot be bound.
    unsigned contador(const char *coluna) const
    {
        return valor(QStringLiteral("SELECT %1 FROM Config WHERE codstr = '0301'").arg(QLatin1String(coluna))).toUInt();
    }
    int idNome = 0;
};

// The receipt is dated two days ago, so the posting has to reach each day from then to today and
// leave the day before alone.
TEST_F(Emissao, ACashExpenseStoresItsRowsPostsFromItsDateAndLogs)
{
    std::vector<ItemRecibo> itens{item(2, "10.00", 3), item(1, "5.50", 4)};
    // 2 x 10.00 + 1 x 5.50.
    EXPECT_EQ(totalItens(itens), reais("25.50"));
    // An item added and then removed must leave no trace in the total or in the stored rows.
    itens.push_back(item(3, "1.00", 5));
    itens.erase(itens.begin() + 2);
    // The balance is set for a single day, three days back. The later days have to get theirs from
    // the posting, carried forward: 100.00 - 25.50 = 74.50.
    poeSaldo(hoje.addDays(-3), hoje.addDays(-3), reais("100.00"));
    auto r = recibo(Lado::Saida, pagamento::dinheiro, itens);
    r.data = hoje.addDays(-2);
    const auto feito = emiteRecibo(*conn, sessao, r);
    ASSERT_TRUE(feito) << feito.mensagem().toStdString();
    // The number is shown padded with zeros to six digits.
    EXPECT_EQ(feito->numero, QStringLiteral("000100"));
    EXPECT_EQ(saldo(hoje.addDays(-3)), reais("100.00"));
    for (int d = -2; d <= 0; ++d)
        EXPECT_EQ(saldo(hoje.addDays(d)), reais("74.50")) << d;
    // Ordering by id checks that the items are stored in the order they were given.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(quantidade, 'x', valor ORDER BY id) FROM Produtos WHERE idRec = %1")
                        .arg(feito->id)).toString(),
              QStringLiteral("2x10.00,1x5.50"));
    EXPECT_EQ(valor(QStringLiteral("SELECT valor FROM Recibos WHERE id = %1").arg(feito->id)).toString(), QStringLiteral("25.50"));
    // Neither item has anything extra, so the table stays empty.
    EXPECT_EQ(conta(QStringLiteral("Adicional")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(acao, '/', modulo, '/', dados) FROM Log WHERE codstr = '0301'")).toString(),
              QStringLiteral("Cadastrou/Recibos/Recibo Saída: 000100"));
    // The receipt took 100 and left the counter at 101.
    EXPECT_EQ(contador("reciboS"), 101u);
}

// The receipt's rows go in one block, the ids carried on the server: each
// item's extra row names that item, a plain item gets none, and the cheque
// of an expense is the receipt's.
TEST_F(Emissao, EachExtraRowNamesItsOwnItemAndTheChequeItsReceipt)
{
    const int empresa = novaEmpresa(QStringLiteral("COOPERATIVA"));
    const int conta7 = novaContaBancaria(QStringLiteral("7"));
    // The first item has a text, the second will get a company and the third a text and an
    // accounting note. Three different values make it visible if a row lands on the wrong item.
    std::vector<ItemRecibo> itens{item(1, "1.00", 3, QStringLiteral("PRIMEIRO")), item(1, "2.00", 4),
                                  item(1, "3.00", 5, QStringLiteral("TERCEIRO"))};
    itens[1].idEmpresa = empresa;
    itens[2].dContabil = QStringLiteral("NOTA 3");
    auto r = recibo(Lado::Saida, pagamento::cheque, itens);
    r.idConta = conta7;
    r.numeroCheque = QStringLiteral("4455");
    const auto feito = emiteRecibo(*conn, sessao, r);
    ASSERT_TRUE(feito) << feito.mensagem().toStdString();
    // A '-' would mean a missing extra row. The expected text has none: a company not given is
    // stored as 0, and a text not given as an empty string.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(p.valor, '=', COALESCE(a.dRecibo, '-'), '/', "
                                   "COALESCE(a.idEmpresa, '-'), '/', COALESCE(a.dContabil, '-')) ORDER BY p.id SEPARATOR '; ') "
                                   "FROM Produtos p LEFT JOIN Adicional a ON a.idProduto = p.id WHERE p.idRec = %1")
                        .arg(feito->id))
                  .toString(),
              QStringLiteral("1.00=PRIMEIRO/0/; 2.00=/%1/; 3.00=TERCEIRO/0/NOTA 3").arg(empresa));
    // The cheque is reached through the receipt's idPagamento, which shows that the id made inside
    // the block was written back to the receipt.
    EXPECT_EQ(valor(QStringLiteral("SELECT c.numero FROM Recibos r JOIN Cheques c ON c.id = r.idPagamento "
                                   "WHERE r.id = %1 AND c.idConta = %2").arg(feito->id).arg(conta7))
                  .toString(),
              QStringLiteral("4455"));
    // The result already brings the next number, so the caller need not ask for it.
    EXPECT_EQ(feito->seguinte, QStringLiteral("000101"));
    // What is to be printed is read just on request.
    EXPECT_FALSE(feito->impressao);

    // Asked, the block also reads what the receipt prints, as a read after
    // it would.
    r.comImpressao = true;
    // A second receipt needs a cheque of its own.
    r.numeroCheque = QStringLiteral("4456");
    const auto impresso = emiteRecibo(*conn, sessao, r);
    ASSERT_TRUE(impresso) << impresso.mensagem().toStdString();
    ASSERT_TRUE(impresso->impressao);
    // A separate read after the commit is the reference the block's own reading is compared with.
    const ReciboParaImprimir depois = leReciboParaImprimir(*conn, sessao, impresso->id, tipoRecibo::saida);
    // Both optionals must hold a receipt before the lines below look into them.
    ASSERT_TRUE(impresso->impressao->recibo && depois.recibo);
    EXPECT_EQ(impresso->impressao->recibo->documento, depois.recibo->documento);
    // The second receipt of this test, after number 100.
    EXPECT_EQ(impresso->impressao->recibo->nRecibo, 101u);
    EXPECT_EQ(impresso->impressao->cfg.nome, depois.cfg.nome);
    EXPECT_EQ(linhasDetalhe(impresso->impressao->itens), linhasDetalhe(depois.itens));
    EXPECT_EQ(impresso->impressao->itens.size(), 3u);
}

// Each kind leaves a letter and, where it has one, the id of an account or cheque on the receipt.
// Of the kinds in the table, cash alone changes the balance.
TEST_F(Emissao, ThePaymentKindsStoreTheirLetterAndRow)
{
    const int conta7 = novaContaBancaria(QStringLiteral("7"));
    poeSaldo(hoje, hoje, reais("100.00"));
    struct Caso {
        Lado lado;
        QString pag;
        int conta;
        const char *letra;
        bool cheque;
        Money caixa;
    };
    // A cheque creates a Cheques row when the union pays with it, not when the union receives it.
    // Cash stands last, so the five rows before it can expect an untouched 100.00 and it can
    // expect 110.00.
    const Caso casos[] = {
        {Lado::Saida, pagamento::cheque, conta7, "C", true, reais("100.00")},
        {Lado::Entrada, pagamento::cheque, conta7, "C", false, reais("100.00")},
        {Lado::Saida, pagamento::pix, conta7, "P", false, reais("100.00")},
        {Lado::Entrada, pagamento::boleto, conta7, "B", false, reais("100.00")},
        {Lado::Saida, pagamento::acumula, 0, "A", false, reais("100.00")},
        {Lado::Entrada, pagamento::dinheiro, 0, "D", false, reais("110.00")},
    };
    for (const Caso &c : casos) {
        // Account and cheque number are filled in wherever the case has them, so a kind that does
        // not use them must ignore them.
        auto r = recibo(c.lado, c.pag);
        r.idConta = c.conta;
        r.numeroCheque = QStringLiteral("123456");
        const auto feito = emiteRecibo(*conn, sessao, r);
        ASSERT_TRUE(feito) << c.letra << feito.mensagem().toStdString();
        const auto linha = valor(QStringLiteral("SELECT CONCAT(pagamento, '/', idPagamento) FROM Recibos WHERE id = %1").arg(feito->id))
                               .toString();
        const QString esperado = QLatin1String(c.letra) + QLatin1Char('/');
        // A paid cheque stores the id of its new row. Pix and boleto store the account's id. A
        // received cheque stores 0 even though an account was given, as do cash and accumulated
        // receipts.
        if (c.cheque)
            EXPECT_EQ(linha, esperado + valor(QStringLiteral("SELECT id FROM Cheques WHERE numero = 123456 AND idConta = %1").arg(conta7)).toString());
        else
            EXPECT_EQ(linha, esperado + QString::number(pagamentoUsaConta(c.lado, c.pag) && c.pag != pagamento::cheque ? conta7 : 0))
                << c.letra;
        EXPECT_EQ(saldo(hoje), c.caixa) << c.letra;
    }
    // Six receipts carried a cheque number and one of them made a cheque.
    EXPECT_EQ(conta(QStringLiteral("Cheques")), 1);
    // A boleto without an account is refused; this case is kept out of the table because it issues
    // nothing.
    auto semConta = recibo(Lado::Entrada, pagamento::boleto);
    EXPECT_EQ(emiteRecibo(*conn, sessao, semConta).mensagem(), QStringLiteral("A conta escolhida esta em branco ou é inválida!"));
}

// The checks run before anything is written, so a refused receipt costs no number, and the next
// good one still gets 100.
TEST_F(Emissao, RefusalsWriteNothingAndKeepTheCounter)
{
    const int conta7 = novaContaBancaria(QStringLiteral("7"));
    // A case is the message expected and the one change that should cause it.
    struct Caso {
        const char *mensagem;
        std::function<void(NovoRecibo &)> muda;
    };
    // The cheque without an account has its number filled in, and the one without a number has its
    // account, so the two checks are told apart. Arabic and full-width digits and a leading sign
    // are refused because the number takes plain 0 to 9. Rubric 1 is the root of the chart and
    // cannot receive postings.
    const Caso casos[] = {
        {"O nome escolhido esta em branco ou é inválido!", [](NovoRecibo &r) { r.idNome = 0; }},
        {"Você deve cadastrar as rúbricas primeiro!", [](NovoRecibo &r) { r.itens.clear(); }},
        {"A conta escolhida esta em branco ou é inválida!", [](NovoRecibo &r) { r.pagamento = pagamento::pix; }},
        {"A conta do cheque escolhida esta em branco ou é inválida!",
         [](NovoRecibo &r) { r.pagamento = pagamento::cheque; r.numeroCheque = QStringLiteral("1"); }},
        {"O numero do cheque deve ser informado!", [conta7](NovoRecibo &r) { r.pagamento = pagamento::cheque; r.idConta = conta7; }},
        {"O Nº do Cheque aceita só os algarismos de 0 a 9!",
         [conta7](NovoRecibo &r) { r.pagamento = pagamento::cheque; r.idConta = conta7; r.numeroCheque = QString::fromUtf8("١٢٣"); }},
        {"O Nº do Cheque aceita só os algarismos de 0 a 9!",
         [conta7](NovoRecibo &r) { r.pagamento = pagamento::cheque; r.idConta = conta7; r.numeroCheque = QStringLiteral("+12"); }},
        {"O Nº do Cheque aceita só os algarismos de 0 a 9!",
         [conta7](NovoRecibo &r) { r.pagamento = pagamento::cheque; r.idConta = conta7; r.numeroCheque = QString::fromUtf8("１２"); }},
        {"A rúbrica selecionada é a rúbrica principal. Por favor, selecione ou cadastre uma rúbrica para este lançamento!",
         [](NovoRecibo &r) { r.itens[0].idRubrica = 1; }},
        {"A Rubrica escolhida esta em branco ou é inválida!", [](NovoRecibo &r) { r.itens[0].idRubrica = 0; }},
        {"O valor unitário não pode ser 0 (zero)!", [](NovoRecibo &r) { r.itens[0].valor = Money(); }},
        {"O valor unitário não pode ser negativo!", [](NovoRecibo &r) { r.itens[0].valor = reais("-1.00"); }},
    };
    // Each round starts from a fresh valid cash expense, so no change carries over to the next
    // case.
    for (const Caso &c : casos) {
        auto r = recibo(Lado::Saida, pagamento::dinheiro);
        c.muda(r);
        EXPECT_EQ(emiteRecibo(*conn, sessao, r).mensagem(), QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301'")), 0);
    // Counts cannot be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(conta(QStringLiteral("Cheques")) + conta(QStringLiteral("Log"), QStringLiteral("codstr = '0301'")), 0);
    EXPECT_EQ(contador("reciboS"), 100u);
}

// The failure comes from the database in the middle of the writing, not from a check, so whatever
// was written before it has to be undone.
TEST_F(Emissao, AFailureInsideRollsEverythingBackAndLogsTheError)
{
    const int conta7 = novaContaBancaria(QStringLiteral("7"));
    poeSaldo(hoje, hoje, reais("100.00"));
    // An extra row names its item, so by the time this trigger fires the item has its id, and
    // there is earlier work to roll back.
    sql(QStringLiteral("CREATE TRIGGER falhaAdicional BEFORE INSERT ON Adicional FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sem permissao'"));
    // The cheque round has a Cheques row to undo and the cash round a posting to the balance.
    for (const QString &pag : {pagamento::cheque, pagamento::dinheiro}) {
        // The extra text is what makes the receipt write to Adicional; a plain item would not fire
        // the trigger.
        auto r = recibo(Lado::Saida, pag, {item(1, "10.00", 3, QStringLiteral("Março"))});
        r.idConta = conta7;
        r.numeroCheque = QStringLiteral("55");
        EXPECT_EQ(emiteRecibo(*conn, sessao, r).mensagem(), erroAoSalvar());
    }
    // Dropped before the checks, so that the trigger is gone whatever they find.
    sql(QStringLiteral("DROP TRIGGER falhaAdicional"));
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301'")) + conta(QStringLiteral("Produtos")) +
                  conta(QStringLiteral("Cheques")),
              0);
    EXPECT_EQ(saldo(hoje), reais("100.00"));
    // The counter went back with the rest, which is why both attempts were made under number 100.
    EXPECT_EQ(contador("reciboS"), 100u);
    // The row that logs a success is part of the transaction and disappears with it.
    EXPECT_EQ(conta(QStringLiteral("Log"), QStringLiteral("codstr = '0301' AND acao = 'Cadastrou'")), 0);
    // The error rows outlive the rollback, so they cannot be part of the undone transaction. There
    // is one for each attempt, and their text has "Saida" without the accent that the success row
    // has.
    EXPECT_EQ(conta(QStringLiteral("Log"), QStringLiteral("codstr = '0301' AND acao = 'ERRO' AND modulo = 'Recibos' "
                                                          "AND dados = 'Recibo Saida: 000100'")),
              2);
}

// Without the union's row there is no counter to take a number from. An accumulated receipt needs
// neither account nor cash, so nothing else can be the cause.
TEST_F(Emissao, NoSettingsRowIsAFailure)
{
    sql(QStringLiteral("DELETE FROM Config WHERE codstr = '0301'"));
    EXPECT_EQ(emiteRecibo(*conn, sessao, recibo(Lado::Saida, pagamento::acumula)).mensagem(), erroAoSalvar());
    EXPECT_EQ(conta(QStringLiteral("Recibos"), QStringLiteral("codStr = '0301'")), 0);
}

// With mesmo at 1, both sides draw from reciboS, and reciboE rests until the setting is turned
// off.
TEST_F(Emissao, OneSequenceServesBothSidesWhenTheUnionSaysSo)
{
    sql(QStringLiteral("UPDATE Config SET reciboS = 42, mesmo = 1 WHERE codstr = '0301'"));
    EXPECT_EQ(emiteRecibo(*conn, sessao, recibo(Lado::Saida, pagamento::acumula))->nRecibo, 42u);
    // The refused pix takes no number, so the next income receipt gets 43 and not 44.
    EXPECT_EQ(emiteRecibo(*conn, sessao, recibo(Lado::Entrada, pagamento::pix)).mensagem(),
              QStringLiteral("A conta escolhida esta em branco ou é inválida!"));
    // A received cheque needs no account, which makes it a short valid income receipt.
    EXPECT_EQ(emiteRecibo(*conn, sessao, recibo(Lado::Entrada, pagamento::cheque))->nRecibo, 43u);
    EXPECT_EQ(reciboSeguinte(*conn, uniao, Lado::Saida), QStringLiteral("000044"));
    EXPECT_EQ(reciboSeguinte(*conn, uniao, Lado::Entrada), QStringLiteral("000044"));
    sql(QStringLiteral("UPDATE Config SET mesmo = 0 WHERE codstr = '0301'"));
    // Back on its own counter, income starts at the 500 that had been waiting, and reciboS stays
    // at 44.
    EXPECT_EQ(emiteRecibo(*conn, sessao, recibo(Lado::Entrada, pagamento::cheque))->nRecibo, 500u);
    EXPECT_EQ(contador("reciboS"), 44u);
}

// Both sides share one counter and one cash balance here, so two threads compete for the same rows
// on each receipt.
TEST_F(Emissao, TwoWorkstationsIssuingAtOnceNeverShareANumber)
{
    sql(QStringLiteral("UPDATE Config SET reciboS = 120, mesmo = 1 WHERE codstr = '0301'"));
    poeSaldo(hoje, hoje, reais("100.00"));
    // Each thread has its own connection and its own vector. A failed issue is left out of the
    // vector, and the count of 100 after the joins reveals it.
    auto emite = [this](Lado lado, const char *unitario, std::vector<unsigned> &numeros) {
        auto c = novaConexao();
        for (int i = 0; i < 50; ++i) {
            const auto r = emiteRecibo(*c, sessao, recibo(lado, pagamento::dinheiro, {item(1, unitario, 3)}));
            if (r)
                numeros.push_back(r->nRecibo);
        }
    };
    std::vector<unsigned> saidas, entradas;
    // std::thread copies its arguments, so std::ref is needed for the numbers to reach the vectors
    // outside.
    std::thread a(emite, Lado::Saida, "1.00", std::ref(saidas));
    std::thread b(emite, Lado::Entrada, "2.50", std::ref(entradas));
    a.join();
    b.join();
    ASSERT_EQ(saidas.size() + entradas.size(), 100u);
    std::vector<unsigned> todos = saidas;
    todos.insert(todos.end(), entradas.begin(), entradas.end());
    // Sorted, the hundred numbers must run from 120 to 219. A repeated number or a gap would break
    // the comparison at that place.
    std::sort(todos.begin(), todos.end());
    for (unsigned i = 0; i < 100; ++i)
        EXPECT_EQ(todos[i], 120 + i);
    EXPECT_EQ(contador("reciboS"), 220u);
    // The income counter is not touched while the shared sequence is on.
    EXPECT_EQ(contador("reciboE"), 500u);
    // 100.00 - 50 x 1.00 + 50 x 2.50 = 175.00. A posting lost between the two threads would show
    // here.
    EXPECT_EQ(saldo(hoje), reais("175.00"));
}

} // namespace
// What a workstation far from the server waits for: the round trips of a
// cash receipt, the first of the session and the next one (its statements
// kept). A change that adds a trip fails here.
TEST_F(Emissao, AReceiptTakesAFewRoundTrips)
{
    // Issues one cash receipt and returns how much the connection's trip counter grew. Building
    // the receipt asks nothing of the server, so the difference belongs to emiteRecibo.
    const auto viagens = [&] {
        const auto antes = conn->roundTrips();
        const auto feito = emiteRecibo(*conn, sessao, recibo(Lado::Entrada, pagamento::dinheiro));
        EXPECT_TRUE(feito) << feito.mensagem().toStdString();
        return conn->roundTrips() - antes;
    };
    // The order counts: the first call finds no prepared statements for the receipt on this
    // connection, and the second one reuses them.
    const auto primeira = viagens();
    const auto segunda = viagens();
    std::printf("receipt round trips: first %llu, next %llu\n", static_cast<unsigned long long>(primeira),
                static_cast<unsigned long long>(segunda));
    // The checks' reads in one block before the transaction, START
    // TRANSACTION, the receipt's block (prepared the first time), COMMIT.
    EXPECT_LE(primeira, 5u);
    // One trip less than the first, since the block is already prepared. Both limits are upper
    // bounds, so a change that saves trips still passes.
    EXPECT_LE(segunda, 4u);
}

} // namespace qrv::cashbook::teste
