/*
 * Builds the statements behind the member lists, runs the general one and prepares its result for
 * the report and the sheet. The user's choices go through comandoLista, which turns them into SQL
 * with bound values; geraLista runs it and keeps fields, lines, title and member count, and
 * exportaLista writes the chosen fields. The band and slot calculations need the choices but no
 * rows. Column positions tie these steps together: the column enum, the caption table and the
 * SELECT list share one order, with id last.
 */
#include "members/engine/listas.h"

#include "app/engine/log.h"
#include "core/alterado.h"
#include "db/acao.h"
#include "db/transaction.h"
#include "members/engine/inadimplencia.h"
#include "spreadsheet/sheet_writer.h"

#include <QDate>
#include <QDateTime>
#include <set>

namespace qrv::members {

namespace {

using P = db::Params;

QString u(const char *s) { return QString::fromUtf8(s); }

// Caption and field of each column in the report's slots; the field's name
// in the statement (the sheet's header), empty for 'Assinatura'.
struct DefColuna {
    const char *legenda;
    const char *campoRelatorio;
    const char *campoLista;
};
// Indexed by Coluna; positions 0 to 11 are also those of the SELECT list in comandoLista. A column
// moved in one place must move in the others, or captions and sheet headers stand over another
// column's values.
const std::array<DefColuna, numColunas> defColunas = {{
    {"Nome:", "nome", "Nome"},
    {"Matrícula:", "matricula", "Matricula"},
    {"CPF:", "cpf", "CPF"},
    {"Endereço:", "endereco", "Endereco"},
    {"Localidade:", "localidade", "Localidade"},
    {"Fone:", "fone", "Fone"},
    {"Dta.Nasc.:", "nascimento", "Nascimento"},
    {"Dta.Assoc.:", "associacao", "Associacao"},
    {"Sexo:", "sexo", "Sexo"},
    {"Atividade:", "atividade", "Atividade"},
    {"Ult. Men.:", "mensa", "Mensa"},
    {"Email:", "email", "email"},
    {"Assinatura:", "", ""},
}};

// The fixed orders; ties go by name, then id, so a member's lines stay together.
const std::array<const char *, 4> ordens = {"d.nome, d.id", "d.matricula, d.nome, d.id", "d.cpf, d.nome, d.id",
                                            "d.localidade, d.nome, d.id"};

// The null test comes first so that a missing date gives an empty cell. A date of 5 March 2024
// becomes 05/03/2024, and a date with time also keeps its seconds.
QString textoCelula(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return v.toString();
}

} // namespace

// The position in this list is the stored activity code. comandoLista turns codes into names by it
// and the filter turns a name back into its code, so reordering the names would relabel the stored
// rows.
const QStringList &nomesAtividades()
{
    static const QStringList n = {u("ASSALARIADO(A)"), u("APOSENTADO(A)"), u("PROPRIETÁRIO(A) RURAL"),
                                  u("REGIME ECONOMIA FAMILIAR"), u("PARCEIRO(A), ARRENDATÁRIO(A), POSSEIRO(A)"),
                                  u("OUTROS")};
    return n;
}

QString tituloLista(OpcaoLista o)
{
    switch (o) {
    case OpcaoLista::Inadimplentes: return u("Lista de Sócios Inadimplentes");
    case OpcaoLista::EmDia: return u("Lista de Sócios Em Dia");
    case OpcaoLista::Aniversariantes: return u("Lista de Sócios Aniversariantes");
    case OpcaoLista::Geral: break;
    }
    return u("Lista Geral de Sócios");
}

// User input reaches the statement as bound parameters or as a pick among fixed fragments. A join
// is added only when a choice needs it; otherwise its column holds a constant, so the result has
// the same thirteen columns in the same order whatever is chosen.
Comando comandoLista(const QString &codStr, const EscolhaLista &e)
{
    Comando k;
    k.params.set(QStringLiteral("codstr"), codStr);
    const bool filtra = e.filtro != CampoFiltro::Nenhum && !e.valorFiltro.isEmpty();
    const bool comAtividade = e.marcada(Coluna::Atividade) || e.filtro == CampoFiltro::Atividade;
    const bool comMensa = e.marcada(Coluna::UltimaMensalidade);

    QString atividade = QStringLiteral("' '");
    if (comAtividade) {
        // ELT counts from 1 and the codes from 0, hence the + 1: code 2 picks :at2, the third
        // name. A null or out-of-range code makes ELT return NULL, shown as empty text. The IFNULL
        // template below closes the parenthesis opened here.
        atividade = QStringLiteral("ELT(a.Atividade + 1");
        for (int i = 0; i < nomesAtividades().size(); ++i) {
            atividade += QStringLiteral(", :at%1").arg(i);
            k.params.set(QStringLiteral("at%1").arg(i), nomesAtividades()[i]);
        }
        atividade = QStringLiteral("IFNULL(%1), '')").arg(atividade);
    }
    // m.ult is ano * 100 + mes, so its MAX is the latest month: 202403 splits into 3 and 2024 and
    // shows as 3/2024. A member without live dues has no m row and gets an empty text.
    const QString mensa = comMensa ? QStringLiteral("IFNULL(CONCAT(m.ult MOD 100, '/', m.ult DIV 100), '')")
                                   : QStringLiteral("'1'");

    QString sql = QStringLiteral(
        "SELECT d.nome AS Nome, d.matricula AS Matricula, d.cpf AS CPF, d.endereco AS Endereco, "
        "d.localidade AS Localidade, d.fone AS Fone, d.nascimento AS Nascimento, d.associacao AS Associacao, "
        "CASE d.sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' ELSE '' END AS Sexo, %1 AS Atividade, "
        "%2 AS Mensa, d.email AS email, d.id AS id FROM DADOS d")
                      .arg(atividade, mensa);
    if (comAtividade)
        sql += QStringLiteral(" LEFT JOIN Atividades a ON a.id_Socio = d.id");
    if (comMensa)
        // The union's live dues, grouped per member, in one pass.
        sql += QStringLiteral(
            " LEFT JOIN (SELECT f.idSocio, MAX(f.ano * 100 + f.mes) AS ult FROM FINANCEIRO f "
            "JOIN DADOS dm ON dm.id = f.idSocio AND dm.cod = :codstr AND dm.status = 'A' "
            "WHERE f.deletado = 0 GROUP BY f.idSocio) m ON m.idSocio = d.id");
    sql += QStringLiteral(" WHERE d.cod = :codstr AND d.status = 'A'");

    if (filtra) {
        switch (e.filtro) {
        case CampoFiltro::Localidade:
            sql += QStringLiteral(" AND d.localidade = :filtro");
            k.params.set(QStringLiteral("filtro"), e.valorFiltro);
            break;
        case CampoFiltro::Endereco:
            sql += QStringLiteral(" AND d.endereco = :filtro");
            k.params.set(QStringLiteral("filtro"), e.valorFiltro);
            break;
        case CampoFiltro::Sexo:
            sql += QStringLiteral(" AND d.sexo = :filtro");
            k.params.set(QStringLiteral("filtro"), e.valorFiltro == QStringLiteral("MASCULINO") ? 0 : 1);
            break;
        case CampoFiltro::Atividade: {
            const int codigo = static_cast<int>(nomesAtividades().indexOf(e.valorFiltro));
            // A name that is no activity lists nobody.
            sql += codigo < 0 ? QStringLiteral(" AND 1 = 0") : QStringLiteral(" AND a.Atividade = :filtro");
            if (codigo >= 0)
                k.params.set(QStringLiteral("filtro"), codigo);
            break;
        }
        case CampoFiltro::Nenhum: break;
        }
    }
    // Age is counted in full years on the database's date, both ends included: 18 to 25 keeps a
    // member until the day they turn 26. Without a birth date the condition is NULL and the member
    // drops out.
    if (e.idadeAte != 0) {
        sql += QStringLiteral(" AND TIMESTAMPDIFF(YEAR, d.nascimento, CURDATE()) BETWEEN :idadeDe AND :idadeAte");
        k.params.set(QStringLiteral("idadeDe"), e.idadeDe);
        k.params.set(QStringLiteral("idadeAte"), e.idadeAte);
    }
    switch (e.opcao) {
    case OpcaoLista::Inadimplentes: sql += QStringLiteral(" AND d.inadimplente = 0"); break;
    case OpcaoLista::EmDia: sql += QStringLiteral(" AND d.inadimplente = 1"); break;
    case OpcaoLista::Aniversariantes:
        sql += QStringLiteral(" AND MONTH(d.nascimento) = MONTH(CURDATE())");
        if (!e.aniversarioDoMes)
            sql += QStringLiteral(" AND DAY(d.nascimento) = DAY(CURDATE())");
        break;
    case OpcaoLista::Geral: break;
    }
    sql += QStringLiteral(" ORDER BY ");
    // Birthdays run by day of the month and ignore the chosen order. Otherwise the enum's value is
    // the index into ordens, so both must keep the same sequence.
    sql += e.opcao == OpcaoLista::Aniversariantes ? QStringLiteral("DAY(d.nascimento), d.nome, d.id")
                                                  : QString::fromLatin1(ordens[static_cast<int>(e.ordem)]);
    k.sql = sql;
    return k;
}

Lista geraLista(db::Connection &c, const app::Sessao &s, const EscolhaLista &e)
{
    // The statement filters on the stored d.inadimplente, so recomputing after the select would
    // list members by their old flags.
    if (e.opcao == OpcaoLista::Inadimplentes || e.opcao == OpcaoLista::EmDia)
        atualizaInadimplentes(c, s.codStr, toleranciaMeses(c, s.codStr));
    const Comando k = comandoLista(s.codStr, e);
    db::ResultSet r = c.select(k.sql, k.params);
    Lista l;
    for (const auto &col : r.columns)
        l.campos.push_back(col.name);
    l.linhas = std::move(r.rows);
    // The activity join gives a member with two activities two lines. The set drops the repeats:
    // lines with ids 7, 7 and 9 count as two members.
    std::set<qulonglong> ids;
    for (const auto &linha : l.linhas)
        ids.insert(linha.back().toULongLong());
    l.socios = static_cast<int>(ids.size());
    l.titulo = tituloLista(e.opcao);
    return l;
}

// The empty locality and address are left out because comandoLista takes an empty value as no
// filter. Activities are stored as codes, so they become names first and are sorted by name here;
// a code outside 0 to 5 is skipped.
QStringList valoresFiltro(db::Connection &c, const QString &codStr, CampoFiltro f)
{
    const P p{{QStringLiteral("codstr"), codStr}};
    QStringList v;
    auto coluna = [&](const QString &sql) {
        for (const auto &linha : c.select(sql, p).rows)
            v << linha[0].toString();
    };
    switch (f) {
    case CampoFiltro::Localidade:
        coluna(QStringLiteral("SELECT DISTINCT localidade FROM DADOS WHERE cod = :codstr AND localidade <> '' "
                              "ORDER BY localidade"));
        break;
    case CampoFiltro::Endereco:
        coluna(QStringLiteral("SELECT DISTINCT endereco FROM DADOS WHERE cod = :codstr AND endereco <> '' "
                              "ORDER BY endereco"));
        break;
    case CampoFiltro::Sexo: v << QStringLiteral("MASCULINO") << QStringLiteral("FEMININO"); break;
    case CampoFiltro::Atividade:
        for (const auto &linha :
             c.select(QStringLiteral("SELECT DISTINCT a.Atividade FROM Atividades a JOIN DADOS d ON d.id = a.id_Socio "
                                     "WHERE d.cod = :codstr"),
                      p)
                 .rows) {
            const int i = linha[0].toInt();
            if (i >= 0 && i < nomesAtividades().size())
                v << nomesAtividades()[i];
        }
        v.sort();
        break;
    case CampoFiltro::Nenhum: break;
    }
    return v;
}

// Rounds up to whole rows of two slots, with at least one row. Five columns give (5 + 1) / 2 = 3
// rows, a frame of 15 mm and a band of 16 mm; two columns give one row and 5 mm for both.
Faixa faixaLista(int colunasEscolhidas)
{
    Faixa f;
    f.linhas = (std::max(colunasEscolhidas, 1) + 1) / 2;
    f.alturaMoldura = f.linhas * 5.0;
    f.alturaBanda = f.alturaMoldura + (f.linhas > 1 ? 1.0 : 0.0);
    return f;
}

// The number advances only for a chosen column, so the slots have no gaps: with 'Nome', 'CPF' and
// 'Telefone' chosen, CPF takes slot 2 and the phone slot 3.
std::vector<Casa> casasLista(const EscolhaLista &e)
{
    std::vector<Casa> casas;
    int k = 2;
    for (int i = 1; i < numColunas; ++i)
        if (e.colunas[i])
            casas.push_back({k++, u(defColunas[i].legenda), u(defColunas[i].campoRelatorio)});
    return casas;
}

void exportaLista(spreadsheet::SheetWriter &sheet, const Lista &l, const EscolhaLista &e)
{
    // Field i of the list pairs with column i; 'Assinatura' has no field.
    std::vector<int> usados;
    // Stopping before the last column also keeps id, which sits at index 12 of each line, out of
    // the sheet.
    for (int i = 0; i < numColunas - 1; ++i)
        if (e.colunas[i])
            usados.push_back(i);
    for (std::size_t c = 0; c < usados.size(); ++c) {
        const int col = static_cast<int>(c) + 1;
        sheet.SetCellText(1, col, u(defColunas[usados[c]].campoLista));
        sheet.Bold(1, col);
    }
    for (std::size_t r = 0; r < l.linhas.size(); ++r)
        for (std::size_t c = 0; c < usados.size(); ++c)
            sheet.SetCellText(static_cast<int>(r) + 2, static_cast<int>(c) + 1,
                              textoCelula(l.linhas[r][usados[c]]));
    for (std::size_t c = 0; c < usados.size(); ++c)
        sheet.AutoFit(static_cast<int>(c) + 1);
}

// The UPDATE repeats the status the user saw, so a member restored or given another status
// meanwhile matches no row and the refusal returns before the commit. The extra status <> 'A'
// covers a visto that itself carries 'A'. The log row shares the transaction with the change it
// records.
static Resultado<> restauraSocioUmaVez(db::Connection &c, const app::Sessao &s, const SocioExcluido &visto)
{
    db::Transaction tx(c);
    const db::ExecResult r = c.exec(
        QStringLiteral("UPDATE DADOS SET status = 'A', edicao = edicao + 1 WHERE id = :id AND cod = :codstr AND status = :status "
                       "AND status <> 'A'"),
        P{{QStringLiteral("id"), visto.id}, {QStringLiteral("codstr"), s.codStr}, {QStringLiteral("status"), visto.status}});
    if (r.affectedRows != 1)
        return recusa(textoListaAlterada());
    app::gravaLog(c, s, QStringLiteral("Restaurou"), u("Sócios"), visto.nome);
    tx.commit();
    return Feito{};
}

Resultado<> restauraSocio(db::Connection &c, const app::Sessao &s, const SocioExcluido &visto)
{
    return db::acao(c, [&] { return restauraSocioUmaVez(c, s, visto); });
}

Comando comandoExcluidos(const QString &codStr, const QString &motivo)
{
    Comando k;
    k.sql = QString::fromUtf8(sqlExcluidosPorMotivo);
    k.params.set(QStringLiteral("codstr"), codStr);
    k.params.set(QStringLiteral("motivo"), motivo);
    return k;
}

// Termo and Cartao are computed in an inner SELECT because a WHERE cannot use an alias of its own
// SELECT. EXISTS keeps one line per member however many terms or card requests there are, and id
// stays inside to break ties between equal names.
Comando comandoListaCartoes(const QString &codStr, int opcao)
{
    Comando k;
    k.sql = QStringLiteral(
        "SELECT matricula, cpf, nome, Termo, Cartao FROM (SELECT d.matricula, d.cpf, d.nome, d.id, "
        "IF(EXISTS(SELECT 1 FROM ANEXOS x WHERE x.idSocio = d.id AND x.termo = 1), 'SIM', 'NAO') AS Termo, "
        "IF(EXISTS(SELECT 1 FROM Cartoes k WHERE k.idSocio = d.id AND k.status <> 0), 'SIM', 'NAO') AS Cartao "
        "FROM DADOS d WHERE d.cod = :codstr AND d.status = 'A') t");
    if (opcao == 0)
        k.sql += QStringLiteral(" WHERE Cartao = 'SIM'");
    else if (opcao == 1)
        k.sql += QStringLiteral(" WHERE Cartao = 'NAO'");
    k.sql += QStringLiteral(" ORDER BY nome, id");
    k.params.set(QStringLiteral("codstr"), codStr);
    return k;
}

} // namespace qrv::members
