/*
 * Turns a receipt, its items and the union's configuration into text ready to print. The
 * configuration and items can be read at once on a connection or added to a block; both ways share
 * the same SQL and the same row conversion, which picks columns by position. The results feed two
 * layouts, a narrow text strip and a report with named objects that holds both copies. The receipt
 * type runs through all of it, choosing the rubric table, the wording and whether a second copy is
 * due.
 */
#include "cashbook/engine/impressao.h"

#include "app/funcoes/extenso.h"
#include "app/funcoes/texto_recibo.h"
#include "cashbook/engine/letras.h"

namespace qrv::cashbook {

namespace {

const QChar virgula = QLatin1Char(',');

QString valorTexto(Money m)
{
    return m.toPlain(virgula);
}

// Pads on the left but never cuts: 42 at width 6 gives "000042", while 1234567 keeps its seven
// digits.
QString zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

// A numeric receipt number is padded to six digits, so " 123 " becomes "000123". Anything that
// doesn't parse as a number, such as "12-A" or an empty text, is returned unchanged.
QString numeroFormatado(const QString &nRecibo)
{
    bool ok = false;
    const qint64 n = nRecibo.trimmed().toLongLong(&ok);
    return ok ? zeros(n, 6) : nRecibo;
}

// The separating space is added even when adicional is empty, so such a text ends in a space.
QString textoItem(const ItemImpresso &i)
{
    return i.nome + QLatin1Char(' ') + i.adicional;
}

} // namespace

namespace {

// The union's row, its logo or the federation's (code 9999) chosen on the
// server.
const QString sqlConfigRecibo = QStringLiteral(
    "SELECT nome, endereco, cep, municipio, cnpj, "
    "IF(usaTarvenna <> 0, (SELECT f.logo FROM Config f WHERE f.codstr = '9999'), logo), impressora "
    "FROM Config WHERE codstr = :codStr");

// Both queries return quantity, name, addition and amount in that order, which itensImpressos
// relies on. The left joins with COALESCE keep an item whose rubric or addition is missing, with
// an empty text in its place. Keep the space after ":id" in both, because the block version of
// itensRecibo searches for it.
QString sqlItens(const QString &tipo)
{
    // An agreement receipt takes its name from PedidosS, has no addition and yields its first item
    // only.
    if (tipo == tipoRecibo::convenio)
        return QStringLiteral("SELECT p.quantidade, COALESCE(ps.Descricao, ''), '', p.valor FROM Produtos p "
                              "LEFT JOIN PedidosS ps ON ps.id = p.idRubrica WHERE p.idRec = :id ORDER BY p.id LIMIT 1");
    const bool saida = tipo == tipoRecibo::saida || tipo == tipoRecibo::adiantamento;
    return QStringLiteral("SELECT p.quantidade, COALESCE(r.descricao, ''), COALESCE(a.dRecibo, ''), p.valor FROM Produtos p "
                          "LEFT JOIN Adicional a ON a.idProduto = p.id "
                          "LEFT JOIN %1 r ON r.id = p.idRubrica WHERE p.idRec = :id ORDER BY p.id")
        .arg(saida ? QStringLiteral("RubricaS") : QStringLiteral("RubricaE"));
}

} // namespace

ConfigRecibo leConfigRecibo(db::Connection &c, const QString &codStr)
{
    return configRecibo(c.select(sqlConfigRecibo, {{QStringLiteral("codStr"), codStr}}));
}

int leConfigRecibo(db::Lote &l, const QString &codStr)
{
    return l.le(sqlConfigRecibo, {{QStringLiteral("codStr"), codStr}});
}

// Columns are taken by position, so a change to the SELECT list in sqlConfigRecibo must be
// repeated here. When the union has no row the result is a default ConfigRecibo and not an error.
ConfigRecibo configRecibo(const db::ResultSet &r)
{
    ConfigRecibo cfg;
    if (r.rows.empty())
        return cfg;
    const auto &row = r.rows[0];
    cfg.nome = row[0].toString();
    cfg.endereco = row[1].toString();
    cfg.cep = row[2].toString();
    cfg.municipio = row[3].toString();
    cfg.cnpj = row[4].toString();
    cfg.logo = row[5].toByteArray();
    cfg.impressora = row[6].toInt();
    return cfg;
}

std::vector<ItemImpresso> itensRecibo(db::Connection &c, int idRecibo, const QString &tipo)
{
    return itensImpressos(c.select(sqlItens(tipo), {{QStringLiteral("id"), idRecibo}}));
}

int itensRecibo(db::Lote &l, int idRecibo, const QString &tipo)
{
    return l.le(sqlItens(tipo), {{QStringLiteral("id"), idRecibo}});
}

// For a receipt whose id is known only inside the block. idDoBloco replaces the placeholder in the
// SQL text as it stands, with no binding, so it must be an SQL expression and not a value typed by
// a user.
int itensRecibo(db::Lote &l, const QString &idDoBloco, const QString &tipo)
{
    return l.le(sqlItens(tipo).replace(QStringLiteral(":id "), idDoBloco + QLatin1Char(' ')));
}

std::vector<ItemImpresso> itensImpressos(const db::ResultSet &r)
{
    std::vector<ItemImpresso> itens;
    for (const auto &row : r.rows)
        itens.push_back({row[0].toInt(), row[1].toString(), row[2].toString(), dinheiro(row[3])});
    return itens;
}

// The strip is 32 characters wide, and the widths given to e() are chosen to fill it: 26 for the
// item plus 6 for its amount, or the 20 characters of the total's label plus 12. Changing one
// width means changing its partner. The time is a parameter, so the same arguments give the same
// lines.
QStringList linhasTexto(const ConfigRecibo &cfg, const DadosImpressao &d, const std::vector<ItemImpresso> &itens, int via,
                        const QDateTime &agora)
{
    using Funcoes::e;
    QStringList l;
    l << cfg.nome << cfg.endereco + QStringLiteral(" - ") + cfg.cep + QStringLiteral(" - ") + cfg.municipio
      << QStringLiteral("CNPJ: ") + cfg.cnpj << QStringLiteral("REC. No: ") + numeroFormatado(d.nRecibo)
      << QStringLiteral("Nome: ") + e(d.nome, 20, 1, 26)
      << QStringLiteral("------------ %1 Via -------------").arg(via) << QStringLiteral("Descricao item          valor R$");
    for (const ItemImpresso &i : itens) {
        const QString texto = d.tipo == tipoRecibo::convenio ? i.nome : textoItem(i);
        l << e(texto, 26, 1, 23) + e(valorTexto(i.valor), 6, 0, 64);
        // Stops after one item even if the caller's list holds more.
        if (d.tipo == tipoRecibo::convenio)
            break;
    }
    // The authentication joins three padded numbers without separators: idNome 12, receipt 345 and
    // idRecibo 678 give "0000120003450000678".
    l << QStringLiteral("================================")
      << QStringLiteral("Valor Total:        ") + e(valorTexto(d.valor), 12, 0, 64) << QStringLiteral(" ")
      << QStringLiteral("Autent.:") + zeros(d.idNome, 6) + numeroFormatado(d.nRecibo) + zeros(d.idRecibo, 7) +
             QStringLiteral("  ") + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return l;
}

QString dataPorExtenso(const QDate &data)
{
    static const char *const meses[] = {"janeiro", "fevereiro", "março", "abril",   "maio",     "junho",
                                        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // Must come before the table lookup: an invalid QDate has month 0, which would index position
    // -1. A valid 5 March 2024 gives "05 de março de 2024".
    if (!data.isValid())
        return QString();
    return QStringLiteral("%1 de %2 de %3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(meses[data.month() - 1]))
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

TextosRelatorio textosRelatorio(const ConfigRecibo &cfg, const DadosImpressao &d, const std::vector<ItemImpresso> &itens)
{
    // On an outgoing receipt the union is the payer and the person signs; on the other types the
    // person is the payer and the union signs.
    const bool saida = d.tipo == tipoRecibo::saida;
    const QString valor = valorTexto(d.valor);
    // Copy 1 and copy 2 of each text.
    const std::pair<const char *, const char *> pares[] = {
        {"Memo1", "Memo19"}, {"Memo2", "Memo20"}, {"Memo3", "Memo7"},   {"Memo4", "Memo21"},  {"Memo5", "Memo22"},
        {"Memo14", "Memo29"}, {"Memo15", "Memo30"}, {"Memo16", "Memo31"}, {"Memo11", "Memo26"}, {"Memo55", "Memo32"},
        {"Memo12", "Memo27"}, {"Memo13", "Memo28"},
    };
    // Matched to pares by position, twelve entries each, so a new text needs its pair at the same
    // index. The sixth text, the payer, goes to Memo14 and Memo29. The loop runs over the length
    // of pares, and a shorter textos would be read past its end.
    const QString textos[] = {
        cfg.nome,
        cfg.endereco + QStringLiteral(" - CEP ") + cfg.cep + QStringLiteral(" - ") + cfg.municipio,
        QStringLiteral(" CNPJ ") + cfg.cnpj,
        QStringLiteral("RECIBO Nº: ") + d.nRecibo,
        QStringLiteral("Valor R$ ") + valor,
        saida ? cfg.nome : d.nome,
        QStringLiteral("R$ ") + valor,
        Funcoes::extenso(d.valor).toUpper(),
        cfg.municipio + QStringLiteral(", ") + dataPorExtenso(d.data),
        QStringLiteral("Usuário: ") + d.usuario,
        saida ? d.nome : QStringLiteral("Assinatura e/ou carimbo do Sindicato"),
        QStringLiteral("Autencicação: ") + zeros(d.idNome, 7) + d.nRecibo + zeros(d.idRecibo, 9),
    };
    TextosRelatorio t;
    for (std::size_t i = 0; i < std::size(pares); ++i) {
        t.objetos[QLatin1String(pares[i].first)] = textos[i];
        t.objetos[QLatin1String(pares[i].second)] = textos[i];
    }
    for (const ItemImpresso &i : itens) {
        // An agreement receipt shows only its first item's name here, without the amount that
        // linhasTexto prints beside it.
        if (d.tipo == tipoRecibo::convenio) {
            t.itens << i.nome;
            break;
        }
        t.itens << textoItem(i) + QStringLiteral(" R$") + valorTexto(i.valor);
    }
    return t;
}

// The two settings matter only for their own type. Agreement receipts get a second copy whatever
// the settings say, and the remaining types don't get one.
bool segundaVia(const QString &tipo, bool duasViasSaida, bool duasViasEntrada)
{
    if (tipo == tipoRecibo::saida)
        return duasViasSaida;
    if (tipo == tipoRecibo::entrada)
        return duasViasEntrada;
    return tipo == tipoRecibo::convenio;
}

// Quantity and amount are shown side by side without multiplying: quantity 2 and amount 30,00
// print as 2 and 30,00. Unlike the receipt layouts, it lists every item it is given.
QStringList linhasDetalhe(const std::vector<ItemImpresso> &itens)
{
    QStringList l;
    for (const ItemImpresso &i : itens)
        l << QString::number(i.quantidade) + QLatin1Char(' ') + i.nome + QLatin1Char(' ') + i.adicional + QStringLiteral("  R$ ") +
                 valorTexto(i.valor);
    return l;
}

QString linhaPagamento(const QString &p)
{
    if (p == pagamento::dinheiro)
        return QStringLiteral("Pagamento em Dinheiro");
    if (p == pagamento::cheque)
        return QStringLiteral("Pagamento em Cheque");
    if (p == pagamento::pix)
        return QStringLiteral("Pagamento PIX");
    // Also the answer for an empty or unknown payment letter, so a new payment type needs its own
    // test above.
    return QStringLiteral("Pagamento por Transferência/Depósito");
}

} // namespace qrv::cashbook
