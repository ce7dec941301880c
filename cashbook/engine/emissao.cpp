/*
 * Checks a new receipt and stores it with all its dependent rows in one database block.
 * emiteRecibo first calls confere, which does the checks on the input alone and then reads
 * everything else it needs in a single trip. It then hands grava to app::gravaUmaVez, which may
 * run it more than once, so grava builds its block and result afresh each time. Failures while
 * storing are turned into a refusal and an "ERRO" row, except an unknown commit outcome, which is
 * thrown on to the caller.
 */
#include "cashbook/engine/emissao.h"

#include "app/caixa/data_lancamento.h"
#include "app/caixa/saldo_diario.h"
#include "app/engine/gravacao.h"
#include "app/engine/log.h"
#include "cashbook/engine/da_uniao.h"
#include "cashbook/engine/lancamento.h"
#include "cashbook/engine/numeracao.h"
#include "cashbook/engine/plano_contas.h"
#include "db/transaction.h"

namespace qrv::cashbook {

namespace {

// Limits enforced by confereItem and confere. The text width applies to `adicional` and
// `dContabil` separately, each up to 50 characters.
constexpr int quantidadeMaxima = 100000;
constexpr int larguraTextoItem = 50;

// Shared by the checks made before and after the read, so a blank id and an id of another union
// give the user the same message.
const QString contaInvalida = QStringLiteral("A conta escolhida esta em branco ou é inválida!");
const QString contaChequeInvalida = QStringLiteral("A conta do cheque escolhida esta em branco ou é inválida!");
const QString nomeInvalido = QStringLiteral("O nome escolhido esta em branco ou é inválido!");

// Each side accepts its own set of payment kinds, and a kind that fits only the other side falls
// through to the last refusal: a boleto on an expense, or `acumula` on an income receipt. Only the
// presence of an account is tested here; whether it is the union's is left to confereDaUniao.
Resultado<> conferePagamento(const NovoRecibo &r)
{
    const QString &p = r.pagamento;
    if (r.lado == Lado::Saida) {
        if (p == pagamento::cheque) {
            if (r.idConta <= 0)
                return recusa(contaChequeInvalida);
            // The number is tested for expenses alone. An income receipt paid by cheque passes
            // below without a number or an account.
            if (const QString m = recusaNumeroCheque(r.numeroCheque, QStringLiteral("O numero do cheque deve ser informado!"));
                !m.isEmpty())
                return recusa(m);
            return Feito{};
        }
        if (p == pagamento::pix || p == pagamento::transferencia)
            return r.idConta > 0 ? Resultado<>(Feito{}) : Resultado<>(recusa(contaInvalida));
        if (p == pagamento::dinheiro || p == pagamento::acumula)
            return Feito{};
    } else {
        if (p == pagamento::pix || p == pagamento::transferencia || p == pagamento::boleto)
            return r.idConta > 0 ? Resultado<>(Feito{}) : Resultado<>(recusa(contaInvalida));
        if (p == pagamento::dinheiro || p == pagamento::cheque)
            return Feito{};
    }
    return recusa(QStringLiteral("Escolha o tipo do pagamento!"));
}

// What the checks and the numbering read, in one trip before the
// transaction: the server's today for a cash receipt, whether the party,
// the account and the items' rubrics and companies are the session's
// union's (a rubric may be a shared one), and for an income receipt
// whether it takes the expense sequence.
struct Consulta {
    // Positions of the reads in the block, where -1 means the question was not asked. They are
    // meaningful only with the answer of that same block.
    int hoje = -1, parte = -1, conta = -1, mesmo = -1;
    std::vector<std::pair<int, int>> itens; // rubric, company (-1: none)
};

// Runs after the block has answered. `q.itens` has one entry per item of `r.itens` in the same
// order, so index i pairs them.
Resultado<> confereDaUniao(const NovoRecibo &r, const Consulta &q, const db::RespostaLote &lido)
{
    if (!achou(lido, q.parte))
        return recusa(nomeInvalido);
    if (pagamentoUsaConta(r.lado, r.pagamento) && !achou(lido, q.conta))
        return recusa(r.pagamento == pagamento::cheque ? contaChequeInvalida : contaInvalida);
    for (std::size_t i = 0; i < r.itens.size(); ++i) {
        if (!achou(lido, q.itens[i].first))
            return recusa(QStringLiteral("A Rubrica escolhida esta em branco ou é inválida!"));
        // A company id of 0 means none and is skipped. A negative one was never queued, has index
        // -1 and is refused here.
        if (r.itens[i].idEmpresa != 0 && !achou(lido, q.itens[i].second))
            return recusa(QStringLiteral("A empresa escolhida esta em branco ou é inválida!"));
    }
    return Feito{};
}

// The checks that need no row, then the others; whether the income
// receipt takes the expense sequence in `mesmo`.
Resultado<> confere(db::Connection &c, const app::Sessao &s, const NovoRecibo &r, bool &mesmo)
{
    // The party letter is checked here because registroDaParte would take an unknown letter for a
    // person.
    if (r.idNome <= 0 || (r.parte != parte::pessoa && r.parte != parte::socio && r.parte != parte::empresa))
        return recusa(nomeInvalido);
    if (r.itens.empty())
        return recusa(QStringLiteral("Você deve cadastrar as rúbricas primeiro!"));
    if (auto ok = conferePagamento(r); !ok)
        return ok;
    for (const ItemRecibo &item : r.itens) {
        if (auto ok = confereItem(item); !ok)
            return ok;
        if (item.adicional.size() > larguraTextoItem || item.dContabil.size() > larguraTextoItem)
            return recusa(QStringLiteral("O texto de um item pode ter no máximo %1 caracteres!").arg(larguraTextoItem));
    }
    if (!r.data.isValid())
        return recusa(QStringLiteral("Informe a data do Recibo!"));

    db::Lote l;
    Consulta q;
    // The date rule of the cash box compares with the server's day, so the workstation's clock has
    // no say in it. Other payment kinds skip the rule.
    if (r.pagamento == pagamento::dinheiro)
        q.hoje = l.le(QStringLiteral("SELECT CURDATE()"));
    q.parte = daUniao(l, s, registroDaParte(r.parte), r.idNome);
    if (pagamentoUsaConta(r.lado, r.pagamento))
        q.conta = daUniao(l, s, Registro::Conta, r.idConta);
    // Every item adds exactly one pair, even without a company, which keeps the positions aligned
    // for confereDaUniao.
    for (const ItemRecibo &item : r.itens)
        q.itens.emplace_back(daUniao(l, s, rubricaDoLado(r.lado), item.idRubrica),
                             item.idEmpresa != 0 ? daUniao(l, s, Registro::Empresa, item.idEmpresa) : -1);
    if (r.lado == Lado::Entrada)
        q.mesmo = l.le(QStringLiteral("SELECT mesmo FROM Config WHERE codstr = :codStr"), {{QStringLiteral("codStr"), s.codStr}});
    const db::RespostaLote lido = c.executa(l);

    // The date is judged before the ownership answers, so a receipt that fails both shows the
    // date's message.
    if (q.hoje >= 0)
        if (const QString motivo = app::recusaDataCaixa(r.data, lido.valor(q.hoje).toDate()); !motivo.isEmpty())
            return recusa(motivo);
    // For an expense the question was not asked and the flag stays false.
    mesmo = q.mesmo >= 0 && lido.valor(q.mesmo).toInt() != 0;
    return confereDaUniao(r, q, lido);
}

// The "Cadastrou" row takes the accented label and the "ERRO" row the plain one; for income the
// flag makes no difference.
QString rotulo(Lado lado, bool acentuado)
{
    if (lado == Lado::Entrada)
        return QStringLiteral("Recibo Entrada: ");
    return acentuado ? QStringLiteral("Recibo Saída: ") : QStringLiteral("Recibo Saida: ");
}

// The receipt in one block inside the action's transaction: its number
// first, then the cheque, the receipt, its items and their extra rows, the
// cash posting of a cash receipt, the "Cadastrou" row and the trace.
ReciboEmitido grava(db::Connection &c, const app::Sessao &s, const NovoRecibo &r, bool mesmo, app::gravacao::Marca &marca)
{
    db::Transaction tx(c);
    ReciboEmitido feito;
    feito.total = totalItens(r.itens);
    // An explicit kind letter wins over the side's own. The same letter goes into Recibos, the
    // Adicional rows and the print read, which have to agree.
    const QString tipo = r.tipo.isEmpty() ? letraDoLado(r.lado) : r.tipo;

    db::Lote l;
    // The new ids live in variables on the server, so later statements of the block can use them
    // without a trip back for each one.
    l.declara(QStringLiteral("v_numero"), QStringLiteral("INT UNSIGNED"));
    l.declara(QStringLiteral("v_recibo"), QStringLiteral("BIGINT UNSIGNED"));
    proximoRecibo(l, QStringLiteral("v_numero"), s.codStr, r.lado, mesmo);

    // What the column receives depends on the payment: the id of the cheque row for an expense by
    // cheque, the account's id for the other kinds that use one, and 0 for the rest. The text is
    // therefore either a placeholder or the name of the block's variable.
    QString idPagamento = QStringLiteral(":idPagamento");
    if (r.lado == Lado::Saida && r.pagamento == pagamento::cheque) {
        l.declara(QStringLiteral("v_cheque"), QStringLiteral("BIGINT UNSIGNED"));
        // The number is stored as an integer, so "000123" becomes 123. The default limit of 18
        // digits keeps it within 64 bits.
        l.faz(QStringLiteral("INSERT INTO Cheques (codStr, idConta, numero) VALUES (:codStr, :conta, :numero)"),
              {{QStringLiteral("codStr"), s.codStr},
               {QStringLiteral("conta"), r.idConta},
               {QStringLiteral("numero"), r.numeroCheque.trimmed().toULongLong()}});
        // Has to follow its INSERT directly, because the next insert of a generated id changes
        // LAST_INSERT_ID().
        l.faz(QStringLiteral("SET v_cheque = LAST_INSERT_ID()"));
        idPagamento = QStringLiteral("v_cheque");
    }
    l.faz(QStringLiteral("INSERT INTO Recibos (status, codStr, tipo, nRecibo, nome, idNome, pagamento, data, valor, idPagamento) "
                         "VALUES (0, :codStr, :tipo, v_numero, :nome, :idNome, :pagamento, :data, :valor, ") +
              idPagamento + QStringLiteral(")"),
          {{QStringLiteral("codStr"), s.codStr},
           {QStringLiteral("tipo"), tipo},
           {QStringLiteral("nome"), r.parte},
           {QStringLiteral("idNome"), r.idNome},
           {QStringLiteral("pagamento"), r.pagamento},
           {QStringLiteral("data"), r.data},
           {QStringLiteral("valor"), feito.total},
           {QStringLiteral("idPagamento"), pagamentoUsaConta(r.lado, r.pagamento) ? r.idConta : 0}});
    // Kept in a variable because each item's INSERT below replaces LAST_INSERT_ID(), while every
    // item needs the receipt's id.
    l.faz(QStringLiteral("SET v_recibo = LAST_INSERT_ID()"));
    for (const ItemRecibo &item : r.itens) {
        l.faz(QStringLiteral("INSERT INTO Produtos (idRec, quantidade, valor, idRubrica) "
                             "VALUES (v_recibo, :quantidade, :valor, :idRubrica)"),
              {{QStringLiteral("quantidade"), item.quantidade},
               {QStringLiteral("valor"), item.valor},
               {QStringLiteral("idRubrica"), item.idRubrica}});
        // An item with neither texts nor a company gets no extra row.
        if (item.adicional.isEmpty() && item.idEmpresa == 0 && item.dContabil.isEmpty())
            continue;
        // LAST_INSERT_ID() is here the id of the item just inserted, so no statement may be put
        // between the two.
        l.faz(QStringLiteral("INSERT INTO Adicional (codstr, idProduto, dRecibo, idEmpresa, dContabil, Tipo) "
                             "VALUES (:codStr, LAST_INSERT_ID(), :dRecibo, :idEmpresa, :dContabil, :tipo)"),
              {{QStringLiteral("codStr"), s.codStr},
               {QStringLiteral("dRecibo"), item.adicional},
               {QStringLiteral("idEmpresa"), item.idEmpresa},
               {QStringLiteral("dContabil"), item.dContabil},
               {QStringLiteral("tipo"), tipo}});
    }
    int lancamento = -1, saldo = -1;
    // Cash moves the box: a total of 150.00 is posted as -150.00 for an expense and as 150.00 for
    // income. The day's balance is read after the posting, so it includes it.
    if (r.pagamento == pagamento::dinheiro) {
        app::levaSaldoAte(l, s.codStr);
        lancamento = app::lancaNoSaldo(l, s.codStr, r.lado == Lado::Saida ? -feito.total : feito.total, r.data);
        saldo = app::saldoDoDiaDeHoje(l, s.codStr);
    }
    // The padding expression matches numbers of any length: 42 becomes 000042, while 1234567 keeps
    // its seven digits, which a fixed LPAD to 6 would cut.
    app::gravaLog(l, s, QStringLiteral("Cadastrou"), QStringLiteral("Recibos"), rotulo(r.lado, true),
                  QStringLiteral("LPAD(v_numero, GREATEST(6, LENGTH(v_numero)), '0')"));
    // The variables are read back inside the block, after the inserts that set them.
    const int iNumero = l.le(QStringLiteral("SELECT v_numero, v_recibo"));
    const std::optional<LeituraParaImprimir> impressao =
        r.comImpressao ? std::optional(leReciboParaImprimir(l, s, QStringLiteral("v_recibo"), tipo)) : std::nullopt;
    // The mark goes into the same block and transaction as the receipt, so the two stand or fall
    // together.
    marca.poe(l);
    const db::RespostaLote gravado = c.executa(l);
    if (saldo >= 0)
        app::anotaSaldoDaAcao(c, app::saldoDoDia(gravado.linhas(saldo)));

    const db::ResultSet &numero = gravado.linhas(iNumero);
    // Both tests come before the commit, so throwing leaves nothing of the receipt stored. The
    // first catches a union without a counter row, the second a cash posting that changed no
    // balance.
    if (numero.rows.empty() || numero.rows[0][0].isNull())
        throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the union has no receipt counter"));
    if (lancamento >= 0 && gravado.gravado(lancamento).affectedRows == 0)
        throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the cash posting reached no balance row"));
    feito.nRecibo = numero.rows[0][0].toUInt();
    feito.id = numero.rows[0][1].toInt();
    feito.numero = formataRecibo(feito.nRecibo);
    // The counter keeps the number after the one taken, under the lock.
    feito.seguinte = formataRecibo(feito.nRecibo + 1);
    // Decoded only when it was asked for, from the answer already received, with no further trip.
    if (impressao)
        feito.impressao = reciboParaImprimir(gravado, *impressao);
    tx.commit();
    return feito;
}

} // namespace

Resultado<> confereItem(const ItemRecibo &item)
{
    // Tested ahead of the general id check so that the root rubric gets its own explanation.
    if (item.idRubrica == idRaiz)
        return recusa(QStringLiteral("A rúbrica selecionada é a rúbrica principal. Por favor, selecione ou cadastre uma "
                                     "rúbrica para este lançamento!"));
    if (item.idRubrica <= 0)
        return recusa(QStringLiteral("A Rubrica escolhida esta em branco ou é inválida!"));
    if (item.valor.isZero())
        return recusa(QStringLiteral("O valor unitário não pode ser 0 (zero)!"));
    if (item.valor.isNegative())
        return recusa(QStringLiteral("O valor unitário não pode ser negativo!"));
    if (item.quantidade < 1 || item.quantidade > quantidadeMaxima)
        return recusa(QStringLiteral("A quantidade deve estar entre 1 e %1!").arg(quantidadeMaxima));
    return Feito{};
}

// Two units at 10.50 and one at 5.00 give 26.00. grava stores this sum as the receipt's value and
// posts the same sum to the cash box.
Money totalItens(const std::vector<ItemRecibo> &itens)
{
    Money t;
    for (const ItemRecibo &i : itens)
        t += i.total();
    return t;
}

QString recusaNumeroCheque(const QString &numero, const QString &semNumero, int digitos)
{
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return semNumero;
    // Compared with the range 0 to 9 because QChar::isDigit would also accept digits of other
    // scripts.
    for (const QChar ch : n)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return QStringLiteral("O Nº do Cheque aceita só os algarismos de 0 a 9!");
    if (n.size() > digitos)
        return QStringLiteral("O Nº do Cheque pode ter no máximo %1 algarismos!").arg(digitos);
    return QString();
}

bool numeroChequeValido(const QString &numero, int digitos)
{
    // The "-" only has to be non-empty: an empty number returns it, and the result then counts as
    // a refusal.
    return recusaNumeroCheque(numero, QStringLiteral("-"), digitos).isEmpty();
}

QString erroAoSalvar()
{
    return QStringLiteral("Ocorreu um erro ao salvar o Recibo.");
}

// Decides both whether confere looks the account up and whether grava stores its id, so the two
// stay in step. A cheque needs an account on the expense side only.
bool pagamentoUsaConta(Lado lado, const QString &p)
{
    if (p == pagamento::pix || p == pagamento::transferencia)
        return true;
    if (lado == Lado::Saida)
        return p == pagamento::cheque;
    return p == pagamento::boleto;
}

Resultado<ReciboEmitido> emiteRecibo(db::Connection &c, const app::Sessao &s, const NovoRecibo &r)
{
    bool mesmo = false;
    // Outside the try block: a refused check writes no "ERRO" row, and a database error while
    // checking goes to the caller unchanged.
    if (auto ok = confere(c, s, r, mesmo); !ok)
        return recusa(ok.mensagem());
    const auto registraErro = [&] {
        // Nothing was stored; the number shown is again the next one.
        try {
            app::gravaLog(c, s, QStringLiteral("ERRO"), QStringLiteral("Recibos"),
                          rotulo(r.lado, false) + reciboSeguinte(c, s.codStr, r.lado));
        } catch (const db::Error &) {
            // The link itself is gone; the message still stands.
        }
    };
    try {
        // `mesmo` was read once before the action, so each run of grava uses the same numbering
        // sequence.
        Resultado<ReciboEmitido> feito = app::gravaUmaVez<ReciboEmitido>(
            c, s, QStringLiteral("Recibo"),
            [&](app::gravacao::Marca &marca) -> Resultado<ReciboEmitido> { return grava(c, s, r, mesmo, marca); },
            [](const ReciboEmitido &e) { return reciboFoiSalvo(e.numero); });
        // A refusal returned without an exception is logged as well, and its own message is kept.
        if (!feito)
            registraErro();
        return feito;
    } catch (const db::Error &e) {
        // An outcome that could not be found out passes as it is: the
        // receipt may stand, so no "ERRO" row and the entry stays for the
        // user to check.
        if (e.kind() == db::ErrorKind::CommitUnknown)
            throw;
        registraErro();
        // Another workstation held the rows through every run.
        if (e.kind() == db::ErrorKind::Conflict)
            return recusa(e.userMessage());
        return recusa(erroAoSalvar());
    }
}

QString reciboFoiSalvo(const QString &numero)
{
    return QString::fromUtf8("O recibo Nº %1 foi salvo.").arg(numero);
}

} // namespace qrv::cashbook
