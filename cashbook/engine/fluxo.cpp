/*
 * Builds the cash-flow report of one union and period and keeps it in the table Fluxo. leFluxo
 * queues the removal of the old rows and the reads of receipts, transfers, dues, bills and
 * salaries; montaLinhas turns the answers into report lines through Montagem; gravaFluxo writes
 * them back in batches. montaFluxo runs these steps in one transaction, and linhasFluxo reads the
 * stored result. The SELECTs and the code that decodes them are tied by column position and sort
 * order, so they have to change together.
 */
#include "cashbook/engine/fluxo.h"

#include "db/transaction.h"

#include <array>
#include <iterator>
#include <optional>

namespace qrv::cashbook {

namespace {

// Stored in the column Caixa, by which the finished report is sorted first: lines of the cash box
// come before those that did not pass through it.
const QString grupoCaixa = QStringLiteral("Caixa");
const QString grupoExtra = QStringLiteral("Extra Caixa");

// Every document source selects the same columns, in this order, followed by
// the accounts and means of its payment.
enum Coluna {
    // These are positions in the result row. The nine up to cTipo are listed by each document
    // SELECT itself and the ten from cContaCheque on by colunasPagamento, so a column added in one
    // place shifts every later index.
    cChave,      // receipt, bill or salary id
    cDoc,        // receipt number, document number or competence
    cPagamento,
    cIdPagamento,
    cDia,
    cSub,
    cRubrica,
    cNome,
    cTipo,       // the receipt's kind ("C" agreement payment)
    cContaCheque,
    cNumCheque,
    cContaDireta,
    cContaDeposito,
    cDinheiro,
    cValorCheque,
    cContaChequeDiv,
    cNumChequeDiv,
    cValorConta,
    cContaDiv,
};

// The payment of a document row `g` (columns pagamento, idPagamento): the
// cheque and its account, the account of a transfer or Pix, the deposit
// account of a settlement (through TransAcu) and the parts of a split.
const QString colunasPagamento = QStringLiteral(
    ", cchq.conta, chq.numero, cdir.conta, cdep.conta"
    ", dv.dinheiro, dv.valorCheque, cdchq.conta, dchq.numero, dv.valorConta, cdv.conta");
// The id in `idPagamento` points at a different table for each payment letter: 7 is cheque 7 under
// 'C' but account 7 under 'T'. The letter therefore belongs in each join condition. LEFT JOIN
// keeps a document whose payment row is absent, with nulls in those columns.
const QString joinsPagamento = QStringLiteral(
    " LEFT JOIN Cheques chq ON g.pagamento = 'C' AND chq.id = g.idPagamento"
    " LEFT JOIN Contas cchq ON cchq.id = chq.idConta"
    " LEFT JOIN Contas cdir ON g.pagamento IN ('T', 'P') AND cdir.id = g.idPagamento"
    " LEFT JOIN TransAcu tac ON g.pagamento = 'M' AND tac.id = g.idPagamento"
    " LEFT JOIN Contas cdep ON cdep.id = tac.idConta"
    " LEFT JOIN Divide dv ON g.pagamento = 'V' AND dv.id = g.idPagamento"
    " LEFT JOIN Cheques dchq ON dchq.id = dv.idCheque"
    " LEFT JOIN Contas cdchq ON cdchq.id = dchq.idConta"
    " LEFT JOIN Contas cdv ON cdv.id = dv.idConta");

// Receipts of some kinds in the period, one row per receipt and parent
// rubric, the payer or payee named from the register its letter points to.
// Several rubrics of one parent give the description of the lowest id.
// `quitacao`: the period and date are the settlement day when one is set.
// One kind of receipts of the period, its group number and its first
// rubric at the end of each row (for the order of sqlRecibos()).
QString parteRecibos(const QString &tipos, const QString &chart, bool quitacao, int grupo)
{
    // With `quitacao` an expense dated 20 January and settled on 3 February appears in February,
    // on the 3rd. Without a settlement date it stays on its own day.
    const QString dia = quitacao ? QStringLiteral("DATE(COALESCE(r.dataQuitacao, r.data))")
                                 : QStringLiteral("DATE(r.data)");
    // The end is exclusive, so a value carrying a time on the last day still counts: for a period
    // ending on 31 January, :ate1 is 1 February and 31 January 15:00 is included. The two branches
    // pick the same days as the COALESCE above.
    const QString periodo =
        quitacao ? QStringLiteral("((r.dataQuitacao IS NULL AND r.data >= :de AND r.data < :ate1)"
                                  " OR (r.dataQuitacao >= :de AND r.dataQuitacao < :ate1))")
                 : QStringLiteral("r.data >= :de AND r.data < :ate1");
    // An agreement payment's items point at orders, not at the chart.
    return QStringLiteral(
               "SELECT g.id, g.nRecibo, g.pagamento, g.idPagamento, g.dia, g.sub,"
               " IF(g.tipo = 'C', ps.Descricao, rd.descricao),"
               " CASE g.nome WHEN 'P' THEN pe.nome WHEN 'S' THEN so.nome WHEN 'E' THEN em.nome END,"
               " g.tipo")
        + colunasPagamento + QStringLiteral(", %1 AS grupo_, g.idRub AS idRub_").arg(grupo)
        + QStringLiteral(
               " FROM (SELECT r.id, r.nRecibo, r.pagamento, r.idPagamento, r.nome, r.idNome, r.tipo,"
               " %1 AS dia, COALESCE(SUM(p.valor * p.quantidade), 0) AS sub,"
               " MIN(ru.id) AS idRub, MIN(p.id) AS primeiroItem"
               " FROM Recibos r"
               " LEFT JOIN Produtos p ON p.idRec = r.id"
               " LEFT JOIN %2 ru ON r.tipo <> 'C' AND ru.id = p.idRubrica"
               " WHERE r.codStr = :c AND r.tipo IN (%3) AND r.status = 0 AND r.pagamento <> 'A' AND %4"
               " GROUP BY r.id, ru.pai) g"
               " LEFT JOIN %2 rd ON rd.id = g.idRub"
               " LEFT JOIN Produtos pf ON g.tipo = 'C' AND pf.id = g.primeiroItem"
               " LEFT JOIN PedidosS ps ON ps.id = pf.idRubrica"
               " LEFT JOIN Pessoas pe ON g.nome = 'P' AND pe.id = g.idNome"
               " LEFT JOIN DADOS so ON g.nome = 'S' AND so.id = g.idNome"
               " LEFT JOIN Empresas em ON g.nome = 'E' AND em.id = g.idNome")
              .arg(dia, chart, tipos, periodo)
        + joinsPagamento;
}

// The receipts' kinds the report lists, in their groups' order.
struct TipoRecibo {
    // `tipos` is pasted into an IN list as SQL text, so its letters carry their own quotes;
    // `chart` is pasted in as a table name.
    const char *tipos, *chart;
    bool quitacao;
};
// The position in this table becomes the group number of each row. montaLinhas picks the groups by
// the fixed indexes 0 to 3, so reordering or inserting an entry means changing it as well.
constexpr TipoRecibo tiposRecibo[] = {
    {"'S'", "RubricaS", true},       // expenses
    {"'E', 'C'", "RubricaE", false}, // income and agreement payments
    {"'Z'", "RubricaS", false},      // advances
    {"'F'", "RubricaE", false},      // other income
};
constexpr int gruposRecibo = int(std::size(tiposRecibo));

// Every kind in one statement (one round trip); each group in the order
// the report takes it.
QString sqlRecibos()
{
    // UNION ALL needs the same column list in every part, which holds because they all come from
    // parteRecibos. Sorting by payment letter and id puts the documents of one payment side by
    // side, and Montagem::despesas relies on that to add them up.
    QStringList partes;
    for (int g = 0; g < gruposRecibo; ++g)
        partes << parteRecibos(QLatin1String(tiposRecibo[g].tipos), QLatin1String(tiposRecibo[g].chart),
                               tiposRecibo[g].quitacao, g);
    return partes.join(QStringLiteral(" UNION ALL "))
        + QStringLiteral(" ORDER BY grupo_, pagamento, idPagamento, nRecibo, id, idRub_");
}

// Bills follow the settlement day when there is one and give one row per parent rubric, like
// expense receipts. The constant in the last place of the column list fills cTipo, since a bill
// has no receipt kind, and keeps the payment columns at their positions.
QString sqlNotas()
{
    return QStringLiteral("SELECT g.id, g.nDoc, g.pagamento, g.idPagamento, g.dia, g.sub, rd.descricao, em.nome, ''")
        + colunasPagamento
        + QStringLiteral(
               " FROM (SELECT n.id, n.nDoc, n.pagamento, n.idPagamento, n.idEmpresa,"
               " DATE(COALESCE(n.dataQuitacao, n.data)) AS dia,"
               " COALESCE(SUM(pn.valor * pn.quantidade), 0) AS sub, MIN(rs.id) AS idRub"
               " FROM Notas n"
               " LEFT JOIN ProdutosN pn ON pn.idNota = n.id"
               " LEFT JOIN RubricaS rs ON rs.id = pn.idRubrica"
               " WHERE n.codStr = :c AND n.status = 0 AND n.pagamento <> 'A'"
               " AND ((n.dataQuitacao IS NULL AND n.data >= :de AND n.data < :ate1)"
               " OR (n.dataQuitacao >= :de AND n.dataQuitacao < :ate1))"
               " GROUP BY n.id, rs.pai) g"
               " LEFT JOIN RubricaS rd ON rd.id = g.idRub"
               " LEFT JOIN Empresas em ON em.id = g.idEmpresa")
        + joinsPagamento + QStringLiteral(" ORDER BY g.pagamento, g.idPagamento, g.nDoc, g.id, g.idRub");
}

// A salary is a single row with its own rubric, so there is nothing to group. The table itself
// takes the alias g, the name joinsPagamento expects. The month and year take the place of a
// document number.
QString sqlSalarios()
{
    return QStringLiteral("SELECT g.id, CONCAT(g.mes, '/', g.ano), g.pagamento, g.idPagamento, g.data, g.salario,"
                          " rd.descricao, pe.nome, ''")
        + colunasPagamento
        + QStringLiteral(" FROM Salarios g"
                         " LEFT JOIN Pessoas pe ON pe.id = g.nome"
                         " LEFT JOIN RubricaS rd ON rd.id = g.rubrica")
        + joinsPagamento
        + QStringLiteral(" WHERE g.codStr = :c AND g.data >= :de AND g.data <= :ate"
                         " ORDER BY g.pagamento, g.idPagamento, g.ano, g.mes, g.id");
}

// Montagem::movimentos reads these six columns by position. The order by day and then id sets the
// sequence in which the report IDs are given.
const QString sqlMovimentos = QStringLiteral(
    "SELECT m.tipo, m.data, m.valor, co.conta, cd.conta, m.cheque FROM Movimentacao m"
    " LEFT JOIN Contas co ON co.id = m.contaO LEFT JOIN Contas cd ON cd.id = m.contaD"
    " WHERE m.codstr = :c AND m.data >= :de AND m.data <= :ate ORDER BY m.data, m.id");

// One row per dues receipt and payment day. Portal payments (tipoPag 4)
// count net of the portal's fee and of 1 %, rounded once for the receipt.
const QString sqlMensalidades = QStringLiteral(
    "SELECT f.agrupador, MIN(d.nome), MAX(f.retificador), MIN(f.tipoPag),"
    " ROUND(SUM(CASE WHEN f.tipoPag = 4 THEN f.valor - COALESCE(v.emdia, 0) - f.valor * 0.01"
    " ELSE f.valor END), 2), f.data"
    " FROM FINANCEIRO f JOIN DADOS d ON d.id = f.idSocio"
    " LEFT JOIN Portal.tblVencimentos v ON v.id = 1"
    " WHERE d.cod = :c AND f.deletado = 0 AND f.tipoPag < 8 AND f.data >= :de AND f.data <= :ate"
    " GROUP BY f.agrupador, f.data ORDER BY f.data, f.agrupador");

// One row of a document query. The common columns are decoded at once, while the whole row is kept
// in `campos`, because which payment columns matter depends on the payment letter.
struct Documento {
    int chave = 0;
    QString doc, pagamento;
    qint64 idPagamento = 0;
    QDate dia;
    Money sub;
    QString rubrica, nome, tipo;
    std::vector<QVariant> campos;

    explicit Documento(const std::vector<QVariant> &r)
        : chave(r[cChave].toInt()), doc(r[cDoc].toString()), pagamento(r[cPagamento].toString()),
          idPagamento(r[cIdPagamento].toLongLong()), dia(r[cDia].toDate()), sub(dinheiro(r[cSub])),
          rubrica(r[cRubrica].toString()), nome(r[cNome].toString()), tipo(r[cTipo].toString()), campos(r)
    {
    }
    bool emDinheiro() const { return pagamento == QLatin1String("D"); }
    const QString &grupo() const { return emDinheiro() ? grupoCaixa : grupoExtra; }
    QString texto(Coluna c) const { return campos[c].toString(); }
    // The letter has to be compared too: equal ids under different letters point at different
    // tables.
    bool mesmoPagamento(const Documento &o) const
    {
        return pagamento == o.pagamento && idPagamento == o.idPagamento;
    }
};

// Texts of the row that names the account a document was paid through.
struct Conta {
    QString rubrica, doc;
};

// Changes only which payment letters contaDeSaida recognises and how it words them, not the
// amounts.
enum class Lado { Saida, Adiantamento, Salario };

// A letter with no text for the given side gives two empty texts, as 'M' does for a salary or 'P'
// for an advance. The callers still add the line, so the amount is not lost from the report.
Conta contaDeSaida(const Documento &d, Lado lado)
{
    const QString conta = QStringLiteral("Conta: ");
    // An empty payment becomes a null character and takes the default branch.
    const QChar letra = d.pagamento.isEmpty() ? QChar() : d.pagamento.at(0);
    switch (letra.toLatin1()) {
    case 'C':
        return {conta + d.texto(cContaCheque), QStringLiteral("Cheque: ") + d.texto(cNumCheque)};
    case 'T':
        return {conta + d.texto(cContaDireta),
                lado == Lado::Adiantamento ? QStringLiteral("Transf./Pix") : QString::fromUtf8("Transferência")};
    case 'P':
        if (lado != Lado::Adiantamento)
            return {conta + d.texto(cContaDireta), QStringLiteral("Pix")};
        break;
    case 'M':
        if (lado == Lado::Saida)
            return {conta + d.texto(cContaDeposito), QString::fromUtf8("Transferência")};
        break;
    default:
        break;
    }
    return {QLatin1String(""), QLatin1String("")};
}

// The means of money received. An agreement payment under "C" keeps the
// account it went into, so it was transferred, not paid by cheque.
QString meioDeEntrada(const Documento &d, bool receita)
{
    if (d.pagamento == QLatin1String("C"))
        return d.tipo == QLatin1String("C") ? QStringLiteral("Transferido") : QStringLiteral("Cheque");
    if (d.pagamento == QLatin1String("T"))
        return QStringLiteral("Transferido");
    if (receita && d.pagamento == QLatin1String("P"))
        return QStringLiteral("Pix");
    if (receita && d.pagamento == QLatin1String("B"))
        return QStringLiteral("Boleto");
    return QLatin1String("");
}

// Collects the report lines of all sources in one list. Its methods share the running ID: lines
// added between two calls of proximo() carry the same number, which ties a document to its account
// lines. One object has to serve the whole report, or the IDs would start again.
class Montagem {
public:
    std::vector<LinhaFluxo> linhas;
    Money dinheiroDividido;

    void linha(const QString &caixa, int es, const QDate &data, const QString &rubrica, const QString &doc,
               const QString &nome, Money valor)
    {
        // Uses the current ID and does not advance it; each public method calls proximo() once its
        // group is complete.
        linhas.push_back({caixa, es, data, id_, rubrica, doc, nome, valor});
    }
    // The second row of a payment that did not pass through the cash box.
    void contrapartida(int es, const QDate &data, const QString &rubrica, const QString &doc, Money valor)
    {
        linha(grupoExtra, es, data, rubrica, doc, QString(), valor);
    }
    void proximo() { ++id_; }

    // The parts of a split settlement: its cash leaves the box (no row), its
    // cheque and account parts enter the bank side.
    void partesDivididas(const Documento &d)
    {
        // A settlement of 100.00 split into 40.00 cash, 35.00 by cheque and 25.00 to an account
        // adds 40.00 to this total and two lines of 35.00 and 25.00. The cash part has no line of
        // its own, so this sum is the only place where it can be seen.
        dinheiroDividido += dinheiro(d.campos[cDinheiro]);
        if (const Money v = dinheiro(d.campos[cValorCheque]); !v.isZero())
            contrapartida(0, d.dia, QStringLiteral("Conta: ") + d.texto(cContaChequeDiv),
                          QStringLiteral("Cheque: ") + d.texto(cNumChequeDiv), v);
        if (const Money v = dinheiro(d.campos[cValorConta]); !v.isZero())
            contrapartida(0, d.dia, QStringLiteral("Conta: ") + d.texto(cContaDiv),
                          QString::fromUtf8("Transferência"), v);
    }

    // Expense documents: cash rows stand alone; the rows of one payment
    // (one cheque, deposit or split for several documents) share an ID and
    // are followed by the account rows of the payment.
    void despesas(const std::vector<Documento> &docs, const QString &prefixo, Lado lado, bool porDocumento)
    {
        // Sums the documents of the open payment. Receipts of 60.00 and 40.00 on one cheque give
        // two lines and then one account line of 100.00, all with the same ID.
        Money soma;
        for (std::size_t i = 0; i < docs.size(); ++i) {
            const Documento &d = docs[i];
            linha(d.grupo(), 1, d.dia, d.rubrica, prefixo + d.doc, d.nome, d.sub);
            // A cash row does not cut into an open payment: the sort keeps a payment's rows
            // together, and the change of letter has already closed the one before.
            if (d.emDinheiro()) {
                proximo();
                continue;
            }
            soma += d.sub;
            const bool dividido = d.pagamento == QLatin1String("V");
            // With `porDocumento`, two bills of 60.00 and 40.00 on one cheque get an account line
            // each, while the rubrics of a single bill still share one. A split is exempt and
            // closes only when the payment changes, since closing it per document would add its
            // full parts again each time.
            const bool ultimo = i + 1 == docs.size() || !docs[i + 1].mesmoPagamento(d)
                || (porDocumento && !dividido && docs[i + 1].chave != d.chave);
            if (!ultimo)
                continue;
            if (dividido) {
                // The parts come from the split's own row, which is joined to every document of
                // the payment, so reading them from the last document is enough. `soma` is not
                // used in this case.
                partesDivididas(d);
            } else {
                const Conta c = contaDeSaida(d, lado);
                contrapartida(0, d.dia, c.rubrica, c.doc, soma);
            }
            proximo();
            // Without the reset the next payment's account line would include this one's
            // documents.
            soma = Money();
        }
    }

    // Advances: one ID per row.
    void adiantamentos(const std::vector<Documento> &docs)
    {
        for (const Documento &d : docs) {
            linha(d.grupo(), 1, d.dia, d.rubrica, QStringLiteral("Recibo: ") + d.doc, d.nome, d.sub);
            if (!d.emDinheiro()) {
                // Advances are not added up: two advances on the same cheque give two account
                // lines with different IDs.
                const Conta c = contaDeSaida(d, Lado::Adiantamento);
                contrapartida(0, d.dia, c.rubrica, c.doc, d.sub);
            }
            proximo();
        }
    }

    // Money received: one ID per row; a split's parts are not shown.
    void entradas(const std::vector<Documento> &docs, bool receita)
    {
        for (const Documento &d : docs) {
            linha(d.grupo(), 0, d.dia, d.rubrica, QStringLiteral("Recibo: ") + d.doc, d.nome, d.sub);
            // The balancing line repeats the rubric and has the means of payment where the
            // document number stands. ES is 0 on the document line and 1 here, the reverse of an
            // expense.
            if (!d.emDinheiro() && !(receita && d.pagamento == QLatin1String("V")))
                contrapartida(1, d.dia, d.rubrica, meioDeEntrada(d, receita), d.sub);
            proximo();
        }
    }

    void movimentos(const db::ResultSet &rs)
    {
        for (const auto &r : rs.rows) {
            const int tipo = r[0].toInt();
            const QDate dia = r[1].toDate();
            const Money valor = dinheiro(r[2]);
            const QString origem = r[3].toString(), destino = r[4].toString();
            // A transfer between accounts leaves the cash box alone: both lines are outside it,
            // share an ID and have opposite ES, the source account first.
            if (tipo == 5) {
                linha(grupoExtra, 1, dia, QStringLiteral("Conta ") + origem, QLatin1String(""),
                      QString::fromUtf8("Transferência entre contas"), valor);
                // Types 0 and 1 bring money from an account into the box and give a single cash
                // line. They differ in the last text, a withdrawal or the cheque's number.
                contrapartida(0, dia, QStringLiteral("Conta ") + destino, QString::fromUtf8("Transferência"), valor);
            } else if (tipo == 0 || tipo == 1) {
                linha(grupoCaixa, 0, dia, QStringLiteral("Entrada no Caixa"), QStringLiteral("Conta: ") + origem,
                      tipo == 0 ? QStringLiteral("Saque") : QStringLiteral("Cheque:") + r[5].toString(), valor);
            } else {
                // Every type other than 0, 1 and 5 arrives here and is shown as a deposit into the
                // destination account.
                linha(grupoCaixa, 1, dia, QStringLiteral("Entrada no Caixa"), QStringLiteral("Conta: ") + destino,
                      QString::fromUtf8("Depósito"), valor);
            }
            proximo();
        }
    }

    void mensalidades(const db::ResultSet &rs)
    {
        const QString rubrica = QStringLiteral("PAG. MENSALIDADE");
        for (const auto &r : rs.rows) {
            const QString doc = QStringLiteral("Recibo: ") + r[0].toString();
            const QString nome = r[1].toString();
            // The query takes the highest `retificador` of the receipt's rows for the day, so with
            // values of 0 and 1 a single marked row marks the whole line.
            const bool retifica = r[2].toInt() == 1;
            // The query returns the lowest `tipoPag`, so with no negative values one row of type 0
            // is enough for the whole amount of that receipt and day to count as cash.
            const bool emDinheiro = r[3].toInt() == 0;
            // Portal payments arrive already reduced by the query: with `emdia` at 2.00, a row of
            // 30.00 counts as 30.00 - 2.00 - 0.30 = 27.70.
            const Money total = dinheiro(r[4]);
            const QDate dia = r[5].toDate();
            if (emDinheiro) {
                linha(grupoCaixa, 0, dia, rubrica, doc, nome, total);
                // A rectified cash receipt keeps its line and gets a second one of the same amount
                // with the opposite ES, under the same ID, so the two cancel out in the cash box.
                if (retifica)
                    linha(grupoCaixa, 1, dia, QString::fromUtf8("Retificação"), doc, nome, total);
            } else {
                linha(grupoExtra, 0, dia, rubrica, doc, nome, total);
                contrapartida(1, dia, rubrica, QString::fromUtf8("Transf./Depós./Pix"), total);
            }
            proximo();
        }
    }

private:
    // The first group of lines gets ID 1.
    int id_ = 1;
};

// Takes rows laid out as in Coluna. Extra columns at the end, such as the group number of a
// receipt, do no harm because the fields are read from the front.
std::vector<Documento> documentos(const db::ResultSet &rs)
{
    std::vector<Documento> out;
    out.reserve(rs.rows.size());
    for (const auto &r : rs.rows)
        out.emplace_back(r);
    return out;
}

// Cut to the column; a null text stays null.
db::Value texto(const QString &s, int largura)
{
    return s.isNull() ? db::Value() : db::Value(s.left(largura));
}

// After group and day, the ID keeps the lines of one payment together, and ES puts 0 ahead of 1
// among them. linhasFluxo decodes the eight columns by position.
const QString sqlLinhas = QStringLiteral(
    "SELECT Caixa, ES, Data, ID, Rubrica, ChequeDoc, Nome, Valor FROM Fluxo WHERE codStr = :c"
    " ORDER BY Caixa, Data, ID, ES, Nome");

} // namespace

// Only queues statements and returns the indexes of its reads. The caller runs the block and
// passes its answer to montaLinhas together with these indexes.
LeituraFluxo leFluxo(db::Lote &l, const QString &codStr, const PeriodoFluxo &periodo)
{
    // Clears the union's former report, so building one again replaces it instead of adding to it.
    // The removal covers the whole union, whatever period was stored.
    l.faz(QStringLiteral("DELETE FROM Fluxo WHERE codStr = :c"), {{QStringLiteral("c"), codStr}});
    // Both ends are given because the queries differ: receipts and bills stop before `ate1`, while
    // transfers, dues and salaries include `ate`.
    const db::Params p{{QStringLiteral("c"), codStr},
                       {QStringLiteral("de"), periodo.de},
                       {QStringLiteral("ate"), periodo.ate},
                       {QStringLiteral("ate1"), periodo.ate.addDays(1)}};
    LeituraFluxo i;
    // The receipts of every kind in one read, split by their group.
    i.recibos = l.le(sqlRecibos(), p);
    i.movimentos = l.le(sqlMovimentos, p);
    i.mensalidades = l.le(sqlMensalidades, p);
    i.notas = l.le(sqlNotas(), p);
    i.salarios = l.le(sqlSalarios(), p);
    return i;
}

MontagemFluxo montaLinhas(const db::RespostaLote &r, const LeituraFluxo &leitura)
{
    std::array<db::ResultSet, gruposRecibo> recibos;
    // Splits the single receipts answer back into its kinds. The group number is the last column
    // but one, ahead of the rubric id used for sorting, and rows keep the order the query gave
    // them.
    for (const auto &row : r.linhas(leitura.recibos).rows) {
        const int g = row[row.size() - 2].toInt();
        if (g >= 0 && g < gruposRecibo)
            recibos[std::size_t(g)].rows.push_back(row);
    }
    Montagem m;
    // The order of these calls decides the IDs, since they all draw on one counter: expense
    // receipts are numbered first and salaries last. Expense receipts sharing a payment are added
    // up, whereas bills and salaries get an account line per document.
    m.despesas(documentos(recibos[0]), QStringLiteral("Recibo: "), Lado::Saida, false);
    m.entradas(documentos(recibos[1]), true);
    m.adiantamentos(documentos(recibos[2]));
    m.entradas(documentos(recibos[3]), false);
    m.movimentos(r.linhas(leitura.movimentos));
    m.mensalidades(r.linhas(leitura.mensalidades));
    m.despesas(documentos(r.linhas(leitura.notas)), QString::fromUtf8("Nº Nota/Doc: "), Lado::Saida, true);
    m.despesas(documentos(r.linhas(leitura.salarios)), QString::fromUtf8("Competência: "), Lado::Salario, true);
    // The cash part of split settlements goes back beside the lines, because none of them shows
    // it.
    return {std::move(m.linhas), m.dinheiroDividido};
}

// Only queues the inserts; it neither clears the table nor runs the block. An empty list queues
// nothing.
void gravaFluxo(db::Lote &l, const QString &codStr, std::span<const LinhaFluxo> linhas)
{
    constexpr std::size_t porComando = 100;
    // Inserting many rows per statement saves work on the server: 250 lines become three
    // statements of 100, 100 and 50 rows.
    for (std::size_t inicio = 0; inicio < linhas.size(); inicio += porComando) {
        const std::size_t fim = std::min(linhas.size(), inicio + porComando);
        QString sql = QStringLiteral(
            "INSERT INTO Fluxo (codStr, Caixa, ES, Data, ID, Rubrica, ChequeDoc, Nome, Valor) VALUES ");
        db::Params p{{QStringLiteral("c"), codStr}};
        for (std::size_t i = inicio; i < fim; ++i) {
            const LinhaFluxo &f = linhas[i];
            // The suffix counts from 0 within each statement, which keeps the parameter names of
            // its rows apart: the second row uses :g1, :e1 and so on. The union code is the same
            // for all and is bound once as :c.
            const QString n = QString::number(i - inicio);
            sql += QStringLiteral("%1(:c, :g%2, :e%2, :d%2, :i%2, :r%2, :q%2, :n%2, :v%2)")
                       .arg(i == inicio ? QString() : QStringLiteral(", "), n);
            // The names set here have to match the letters in the row text above. The three texts
            // are cut to 40, 20 and 60 characters, so a long name shortens its own field and does
            // not make the insert depend on the column's limit.
            p.set(QStringLiteral("g") + n, f.caixa)
                .set(QStringLiteral("e") + n, f.es)
                .set(QStringLiteral("d") + n, f.data)
                .set(QStringLiteral("i") + n, f.id)
                .set(QStringLiteral("r") + n, texto(f.rubrica, 40))
                .set(QStringLiteral("q") + n, texto(f.chequeDoc, 20))
                .set(QStringLiteral("n") + n, texto(f.nome, 60))
                .set(QStringLiteral("v") + n, f.valor);
        }
        l.faz(sql, p);
    }
}

// Queues the same query that the linhasFluxo taking a connection runs directly; the rows at the
// returned index can go to the linhasFluxo that takes a result set.
int leLinhasFluxo(db::Lote &l, const QString &codStr)
{
    return l.le(sqlLinhas, {{QStringLiteral("c"), codStr}});
}

// The positions follow the column list of sqlLinhas, and the order of the rows is kept.
std::vector<LinhaFluxo> linhasFluxo(const db::ResultSet &rs)
{
    std::vector<LinhaFluxo> out;
    out.reserve(rs.rows.size());
    for (const auto &r : rs.rows)
        out.push_back({r[0].toString(), r[1].toInt(), r[2].toDate(), r[3].toInt(), r[4].toString(),
                       r[5].toString(), r[6].toString(), dinheiro(r[7])});
    return out;
}

Money montaFluxo(db::Connection &c, const QString &codStr, const PeriodoFluxo &periodo)
{
    // The removal of the old lines and all inserts share this transaction, so a failure on the way
    // leaves the former report in place.
    db::Transaction tx(c);
    db::Lote le;
    const LeituraFluxo leitura = leFluxo(le, codStr, periodo);
    // The lines are built from this answer, so the reading block has to run before any writing
    // block can be filled.
    const MontagemFluxo m = montaLinhas(c.executa(le), leitura);
    const std::span<const LinhaFluxo> todas(m.linhas);
    // Each pass sends one block of at most `linhasPorBloco` lines, which bounds the size of a
    // single trip. With no lines the loop is skipped, and the commit leaves the union's report
    // empty.
    for (std::size_t inicio = 0; inicio < todas.size(); inicio += linhasPorBloco) {
        db::Lote grava;
        gravaFluxo(grava, codStr, todas.subspan(inicio, std::min(linhasPorBloco, todas.size() - inicio)));
        c.executa(grava);
    }
    tx.commit();
    return m.dinheiroDividido;
}

// Returns what the last committed build stored; it does not build the report again.
std::vector<LinhaFluxo> linhasFluxo(db::Connection &c, const QString &codStr)
{
    return linhasFluxo(c.select(sqlLinhas, {{QStringLiteral("c"), codStr}}));
}

} // namespace qrv::cashbook
