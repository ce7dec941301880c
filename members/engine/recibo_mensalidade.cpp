/*
 * Gathers what a dues receipt prints and lays it out twice: as text lines for a receipt printer
 * and as name-and-text pairs for the memos of a report. leDadosRecibo builds one DadosRecibo from
 * a recorded payment, and linhasRecibo and textosRpRecibo turn it into text without touching the
 * database. The two reads are split into queuing and decoding, so a caller can put them in a block
 * of its own and decode the answer later. The print choice (Vias) decides separately how many text
 * copies come out and which report bands show.
 */
#include "members/engine/recibo_mensalidade.h"

#include "app/funcoes/extenso.h"
#include "app/funcoes/texto_recibo.h"
#include "db/lote.h"
#include "members/engine/meses.h"

namespace qrv::members {

namespace {

using P = db::Params;

QString texto(const QVariant &v) { return v.isValid() ? v.toString() : QString(); }

// Pads with zeros on the left and does not cut: 42 at width 6 gives "000042", while a number wider
// than `largura` keeps all its digits.
QString digitos(std::uint64_t n, int largura) { return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')); }

// "###0.00" with a decimal comma.
QString valor(Money m) { return m.toPlain(QLatin1Char(',')); }

// Memo names of one report object in copies 1, 2 and 3.
struct Objeto {
    const char *copia1, *copia2, *copia3;
};

} // namespace

// The column order of both SELECTs is a contract with impressaoDoRecibo, which reads by position;
// a column added or moved here must move there too. A NULL usaTarvenna makes the IF false, so the
// union's own logo is taken.
void leImpressaoDoRecibo(db::Lote &l, const QString &codStr, std::uint64_t idSocio, int &uniao, int &socio)
{
    uniao = l.le(QStringLiteral("SELECT nome, endereco, cep, municipio, cnpj, "
                                "IF(usaTarvenna <> 0, (SELECT f.logo FROM Config f WHERE f.codstr = '9999'), logo) "
                                "FROM Config WHERE codstr = :c"),
                 P{{QStringLiteral("c"), codStr}});
    socio = l.le(QStringLiteral("SELECT nome, cpf, matricula, endereco, localidade FROM DADOS WHERE id = :id"),
                 P{{QStringLiteral("id"), idSocio}});
}

ImpressaoDoRecibo impressaoDoRecibo(const db::ResultSet &uniao, const db::ResultSet &socio)
{
    // A missing row is not an error: its fields stay as constructed, and the receipt prints with
    // those texts empty.
    ImpressaoDoRecibo d;
    if (!uniao.rows.empty()) {
        const auto &r = uniao.rows[0];
        d.sindicato = texto(r[0]);
        d.endereco = texto(r[1]);
        d.cep = texto(r[2]);
        d.municipio = texto(r[3]);
        d.cnpj = texto(r[4]);
        d.logo = r[5].toByteArray();
    }
    if (!socio.rows.empty()) {
        const auto &r = socio.rows[0];
        d.nome = texto(r[0]);
        d.cpf = texto(r[1]);
        d.matricula = texto(r[2]);
        d.enderecoSocio = texto(r[3]);
        d.localidade = texto(r[4]);
    }
    return d;
}

// Joins three sources: the heading and member texts, the payment's own figures, and the session's
// user name. `data` is the date the report spells out, while the text receipt prints the moment
// passed to linhasRecibo.
DadosRecibo leDadosRecibo(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, const PagamentoGravado &g,
                          const QDate &data)
{
    // What the payment read for its printing, or the union's row and the
    // member's in one trip.
    ImpressaoDoRecibo lido;
    // A payment that already carries these texts costs no trip to the database here.
    if (g.impressao) {
        lido = *g.impressao;
    } else {
        db::Lote l;
        int uniao = -1, socio = -1;
        leImpressaoDoRecibo(l, s.codStr, idSocio, uniao, socio);
        const db::RespostaLote r = c.executa(l);
        lido = impressaoDoRecibo(r.linhas(uniao), r.linhas(socio));
    }
    DadosRecibo d;
    // Copies just the base part; the receipt's own fields are not touched by it and are filled one
    // by one below.
    static_cast<ImpressaoDoRecibo &>(d) = lido;
    d.idSocio = idSocio;
    d.recibo = g.recibo;
    d.ultimoId = g.ultimoId;
    d.total = g.total;
    d.listaMeses = g.listaMeses;
    d.formaCurta = g.formaCurta;
    d.data = data;
    d.usuario = s.nomeUsr;
    return d;
}

int copiasTexto(Vias vias)
{
    switch (vias) {
    case Vias::Uma: return 1;
    case Vias::Duas:
    // The text receipt has no third copy, so three copies print two here; the third exists in the
    // report alone, through bandasRpRecibo.
    case Vias::Tres: return 2;
    case Vias::NaoImprimir: break;
    }
    return 0;
}

QStringList linhasRecibo(const DadosRecibo &d, int via, const QDateTime &agora)
{
    using Funcoes::e;
    // The amount appears twice, beside the months and as the total, both from d.total. The closing
    // code joins member, receipt and last id at widths 6, 6 and 7: member 12, receipt 345 and last
    // id 6789 give 0000120003450006789.
    return {
        d.sindicato,
        d.endereco + QStringLiteral(" - ") + d.cep + QStringLiteral(" - ") + d.municipio,
        QStringLiteral("CNPJ: ") + d.cnpj,
        QStringLiteral("Matricula: ") + e(d.matricula, 5, 1, 40) + QStringLiteral(" REC. No: ") +
            digitos(std::uint64_t(d.recibo), 6),
        QStringLiteral("Nome: ") + e(d.nome, 20, 1, 26),
        QStringLiteral("------------ %1 Via -------------").arg(via),
        QStringLiteral("Pgto Ref. Meses         valor R$"),
        e(d.formaCurta, 26, 1, 40) + e(valor(d.total), 6, 0, 40),
        QStringLiteral("================================"),
        QStringLiteral("Valor Total:        ") + e(valor(d.total), 12, 0, 40),
        QStringLiteral(" "),
        QStringLiteral("Autent.:") + digitos(d.idSocio, 6) + digitos(std::uint64_t(d.recibo), 6) +
            digitos(d.ultimoId, 7) + QStringLiteral("  ") + agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
    };
}

std::vector<std::pair<QString, QString>> textosRpRecibo(const DadosRecibo &d)
{
    // Common start of the three authentication memos. The member takes seven digits here and six
    // in the text receipt, so the two codes are not interchangeable: member 12 with receipt 345
    // gives 0000012000345.
    const QString autent = QString::fromUtf8("Autencicação: ") + digitos(d.idSocio, 7) +
                           digitos(std::uint64_t(d.recibo), 6);
    const QString dataLinha =
        d.municipio + QStringLiteral(", ") + dataPorExtenso(d.data.day(), d.data.month(), d.data.year());
    // One row for each report object, with its memo name in each copy and a single text, so the
    // copies cannot differ in these. The names must match the objects of the report.
    const std::pair<Objeto, QString> tabela[] = {
        {{"Memo1", "Memo19", "Memo37"}, d.sindicato},
        {{"Memo2", "Memo20", "Memo38"},
         d.endereco + QStringLiteral(" - CEP ") + d.cep + QStringLiteral(" - ") + d.municipio},
        {{"Memo3", "Memo21", "Memo39"}, QStringLiteral("CNPJ ") + d.cnpj},
        {{"Memo4", "Memo22", "Memo40"}, QString::fromUtf8("RECIBO Nº ") + digitos(std::uint64_t(d.recibo), 5)},
        {{"Memo5", "Memo23", "Memo41"}, QStringLiteral("Valor R$ ") + valor(d.total)},
        {{"Memo14", "Memo32", "Memo50"}, d.nome + QStringLiteral(" - CPF:") + d.cpf},
        {{"Memo18", "Memo36", "Memo54"}, d.matricula},
        {{"Memo15", "Memo33", "Memo51"}, d.enderecoSocio + QStringLiteral(" - ") + d.localidade},
        {{"Memo16", "Memo34", "Memo52"}, Funcoes::extenso(d.total).toUpper()},
        {{"Memo17", "Memo35", "Memo53"}, d.listaMeses},
        {{"Memo11", "Memo29", "Memo47"}, dataLinha},
        {{"Memo55", "Memo56", "Memo57"}, QString::fromUtf8("Usuário: ") + d.usuario},
    };
    std::vector<std::pair<QString, QString>> out;
    for (const auto &[o, t] : tabela) {
        out.emplace_back(QString::fromLatin1(o.copia1), t);
        out.emplace_back(QString::fromLatin1(o.copia2), t);
        out.emplace_back(QString::fromLatin1(o.copia3), t);
    }
    // The authentication memos stay out of the table because the last id is appended to each one
    // separately.
    out.emplace_back(QStringLiteral("Memo13"), autent + digitos(d.ultimoId, 9));
    out.emplace_back(QStringLiteral("Memo31"), autent + digitos(d.ultimoId, 10));
    out.emplace_back(QStringLiteral("Memo49"), autent + digitos(d.ultimoId, 9));
    return out;
}

QStringList figurasRpRecibo() { return {QStringLiteral("Picture1"), QStringLiteral("Picture2"), QStringLiteral("Picture3")}; }

// Copy 1 has no band in the list, so it is not governed here. Vias::Duas turns on PageHeader1
// alone, and Vias::Tres turns on both.
std::vector<std::pair<QString, bool>> bandasRpRecibo(Vias vias)
{
    return {{QStringLiteral("PageHeader1"), vias == Vias::Duas || vias == Vias::Tres},
            {QStringLiteral("ReportSummary1"), vias == Vias::Tres}};
}

QStringList memosAjustaveis()
{
    // Every memo the receipt fills: each prints its whole text in its box.
    DadosRecibo qualquer;
    // The names do not depend on the data, so an empty receipt is enough to collect them, and a
    // memo added to textosRpRecibo joins this list by itself. The date has to be a real one
    // because its day, month and year go to dataPorExtenso.
    qualquer.data = QDate(2000, 1, 1);
    QStringList memos;
    for (const auto &[memo, texto] : textosRpRecibo(qualquer))
        memos.append(memo);
    return memos;
}

} // namespace qrv::members
