/*
 * Loads, checks and saves a member together with the activities, the spouse and the spouse's
 * mirror among the dependants. Loading sends its reads as one block and decodes the member by
 * column name; the `edicao` it brings back must return with the save, which is refused if the row
 * has moved on since. salvaSocio validates first, builds a list of columns that serves both insert
 * and update, and then writes everything in one transaction. The member's row comes first there,
 * because the later rows need its id.
 */
#include "members/engine/socio.h"

#include "app/engine/log.h"
#include "app/funcoes/documentos.h"
#include "core/alterado.h"
#include "core/dates.h"
#include "db/acao.h"
#include "db/lote.h"
#include "db/transaction.h"
#include "members/engine/familia.h"
#include "members/engine/inadimplencia.h"

#include <QDateTime>
#include <QRegularExpression>
#include <utility>
#include <vector>

namespace qrv::members {

namespace {

using P = db::Params;
using Colunas = std::vector<std::pair<QString, db::Value>>;

QString texto(const QVariant &v) { return v.isValid() ? v.toString() : QString(); }

// A date column's value: nothing for an empty date edit.
void poeData(Colunas &cols, const QString &nome, const QDate &d)
{
    // The column is left out, not set to NULL: an update keeps the stored date, and an insert
    // takes the column's default.
    if (!isNullDate(d))
        cols.emplace_back(nome, d);
}

// Each placeholder bears the name of its column. A statement that adds parameters of its own, such
// as :edicaoLida, must pick names that no listed column uses.
P comoParametros(const Colunas &cols)
{
    P p;
    for (const auto &[nome, valor] : cols)
        p.set(nome, valor);
    return p;
}

// Columns nome and cpf give "(nome, cpf) VALUES (:nome, :cpf)". Table and column names enter the
// SQL as they are, so they must come from the code and not from typed text; the values are bound.
QString insercao(const QString &tabela, const Colunas &cols)
{
    QStringList nomes, marcas;
    for (const auto &c : cols) {
        nomes << c.first;
        marcas << QLatin1Char(':') + c.first;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nomes.join(QStringLiteral(", ")),
                                                               marcas.join(QStringLiteral(", ")));
}

// The same list as "nome = :nome, cpf = :cpf", for an UPDATE or for the update half of an insert.
// It works with the parameters of comoParametros.
QString atribuicoes(const Colunas &cols)
{
    QStringList sets;
    for (const auto &c : cols)
        sets << c.first + QStringLiteral(" = :") + c.first;
    return sets.join(QStringLiteral(", "));
}

// The DADOS values every save writes (the CPF and the flag aside).
Colunas colunasDoSocio(const app::Sessao &s, const Socio &m, std::uint64_t wTipo, const QString &agora)
{
    // Besides the form's fields, every save writes status 'A' and zeroes pEmail and funeral.
    // `perdesc` goes in as decimal text, so it must have passed through percentualDesconto
    // beforehand. `cod` also serves the WHERE of the update, which reuses its parameter.
    Colunas cols = {
        {QStringLiteral("nome"), m.nome.trimmed()},
        {QStringLiteral("matricula"), m.matricula},
        {QStringLiteral("endereco"), m.endereco},
        {QStringLiteral("localidade"), m.localidade.trimmed()},
        {QStringLiteral("cidade"), m.cidade},
        {QStringLiteral("cep"), m.cep},
        {QStringLiteral("fone"), m.fone},
        {QStringLiteral("tipoSocio"), m.tipoSocio},
        {QStringLiteral("sexo"), m.sexo},
        {QStringLiteral("ci"), m.ci},
        {QStringLiteral("apelido"), m.apelido},
        {QStringLiteral("previdencia"), m.previdencia},
        {QStringLiteral("cei"), m.cei},
        {QStringLiteral("renda"), m.renda},
        {QStringLiteral("pai"), m.pai},
        {QStringLiteral("mae"), m.mae},
        {QStringLiteral("email"), m.email},
        {QStringLiteral("CT"), m.ct},
        {QStringLiteral("tp"), m.tp},
        {QStringLiteral("titulo"), m.titulo},
        {QStringLiteral("perdesc"), db::DecimalText{m.perdesc}},
        {QStringLiteral("obs"), m.obs},
        {QStringLiteral("atividade"), m.atividade},
        {QStringLiteral("status"), QStringLiteral("A")},
        {QStringLiteral("modificacao"), agora},
        {QStringLiteral("pEmail"), 0},
        {QStringLiteral("funeral"), 0},
        {QStringLiteral("wTipoSocio"), wTipo},
        {QStringLiteral("cod"), s.codStr},
    };
    poeData(cols, QStringLiteral("nascimento"), m.nascimento);
    poeData(cols, QStringLiteral("associacao"), m.associacao);
    poeData(cols, QStringLiteral("dtaEstCivil"), m.dtaEstCivil);
    // -1 means that no civil status is chosen; the column is then left out, as with an empty date.
    if (m.civil >= 0)
        cols.emplace_back(QStringLiteral("civil"), m.civil);
    return cols;
}

// Why the save is refused, or an empty text.
QString recusaDoSocio(const Socio &m)
{
    // The checks run in order and the first failure is the one reported, so the user sees one
    // problem at a time.
    if (!Funcoes::validaCPF(m.cpf))
        return QStringLiteral("Por favor, verifique o CPF!");
    if (m.nome.trimmed().isEmpty())
        return QString::fromUtf8("O Nome não pode estar em branco!");
    if (isNullDate(m.nascimento))
        return QStringLiteral("Data de nascimento incorreta! Por favor, corrija a data.");
    // The bare mask stands for a CPF not filled in, and loading puts it there when the spouse has
    // none. A member without a spouse therefore passes.
    if (m.conjuge.cpf != mascaraCPF && !Funcoes::validaCPF(m.conjuge.cpf))
        return QStringLiteral("Por favor, verifique o CPF do(a) Conjuge!");
    if (m.sexo < 0)
        return QString::fromUtf8("Por favor, informe o sexo do Sócio(a).");
    // salvaSocio dereferences the result of percentualDesconto without testing it, and relies on
    // this refusal.
    if (!percentualDesconto(m.perdesc))
        return QString::fromUtf8("O desconto da mensalidade deve estar entre 0,00 e 100,00%.");
    return QString();
}

// Replaces the whole set: the old rows go and the marked ones are inserted by a single statement.
// With 0 and 3 marked, the values are "(:id, :a0), (:id, :a3)", sharing one :id. It must run
// inside the caller's transaction, or a failure between the two statements would lose the
// activities.
void gravaAtividades(db::Connection &c, std::uint64_t id, const std::array<bool, numAtividades> &marcadas)
{
    c.exec(QStringLiteral("DELETE FROM Atividades WHERE id_Socio = :id"), P{{QStringLiteral("id"), id}});
    QStringList linhas;
    P p{{QStringLiteral("id"), id}};
    for (int i = 0; i < numAtividades; ++i)
        if (marcadas[std::size_t(i)]) {
            linhas << QStringLiteral("(:id, :a%1)").arg(i);
            p.set(QStringLiteral("a%1").arg(i), i);
        }
    // With nothing marked there is no insert, since a VALUES list cannot be empty; the delete
    // alone is the result.
    if (!linhas.isEmpty())
        c.exec(QStringLiteral("INSERT INTO Atividades (id_Socio, Atividade) VALUES ") + linhas.join(QStringLiteral(", ")),
               p);
}

// The spouse's row, and the spouse as the member's dependant. Returns true
// when the mirror dependant was added or removed.
bool gravaConjuge(db::Connection &c, std::uint64_t id, const Conjuge &cj)
{
    const QString nome = cj.nome.trimmed();
    // A blank name means no spouse to write: neither the spouse's stored row nor the mirror
    // dependant is touched.
    if (nome.isEmpty())
        return false;
    // idSocio has to stay first, because the update half below skips the first entry so as not to
    // reassign the key.
    Colunas cols = {{QStringLiteral("idSocio"), id},
                    {QStringLiteral("nome"), nome},
                    {QStringLiteral("ci"), cj.ci},
                    {QStringLiteral("cpf"), cj.cpf},
                    {QStringLiteral("atividade"), cj.profissao},
                    {QStringLiteral("dependente"), cj.dependente ? 1 : 0}};
    poeData(cols, QStringLiteral("nascimento"), cj.nascimento);
    // One statement covers both a new and a known spouse. The update half runs when the insert
    // collides with a unique key of CONJUGE.
    c.exec(insercao(QStringLiteral("CONJUGE"), cols) + QStringLiteral(" ON DUPLICATE KEY UPDATE ") +
               atribuicoes(Colunas(cols.begin() + 1, cols.end())),
           comoParametros(cols));

    const P chave{{QStringLiteral("id"), id}, {QStringLiteral("nome"), nome}, {QStringLiteral("cpf"), cj.cpf}};
    if (cj.dependente) {
        // Any live dependant with this name and CPF counts, whatever the kinship, so a spouse
        // already typed by hand is not entered twice. The delete further down is narrower and asks
        // for the kinship 'CONJUGE'.
        const QVariant existe = c.scalar(
            QStringLiteral("SELECT id FROM DEPENDENTES WHERE idSocio = :id AND status = 0 AND nome = :nome AND cpf = :cpf "
                           "LIMIT 1"),
            chave);
        if (existe.isValid())
            return false;
        // The dependants' identity column is one character narrower than
        // the spouse's.
        Colunas dep = {{QStringLiteral("status"), 0},
                       {QStringLiteral("idSocio"), id},
                       {QStringLiteral("nome"), nome},
                       {QStringLiteral("parentesco"), QStringLiteral("CONJUGE")},
                       {QStringLiteral("ci"), cj.ci.left(10)},
                       {QStringLiteral("cpf"), cj.cpf}};
        poeData(dep, QStringLiteral("nascimento"), cj.nascimento);
        c.exec(insercao(QStringLiteral("DEPENDENTES"), dep), comoParametros(dep));
        return true;
    }
    // Only the mirror row: a dependant typed by hand with the same name stays.
    return c.exec(QStringLiteral("DELETE FROM DEPENDENTES WHERE idSocio = :id AND nome = :nome AND cpf = :cpf "
                                 "AND parentesco = 'CONJUGE'"),
                  chave)
               .affectedRows > 0;
}

} // namespace

// Turns typed text into the decimal text the database takes, or nothing when it is no amount or
// lies outside 0 to 100. Both ends are accepted: "100%" passes and "100,01" does not.
std::optional<QString> percentualDesconto(const QString &texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('%'));
    // Trimmed again because removing the sign can leave a space behind, as in "12,5 %". A lone "%"
    // ends up empty and counts as zero.
    t = t.trimmed();
    if (t.isEmpty())
        t = QStringLiteral("0");
    const auto m = Money::parseUserText(t); // a percentage has the shape of an amount
    if (!m || m->isNegative() || *m > Money::fromReais(100))
        return std::nullopt;
    return m->toDecimalText();
}

namespace {

// These three bind the member as :id, while textoDados calls it :idSocio, hence the two parameter
// sets in the loaders.
const QString sqlAtividades = QStringLiteral("SELECT Atividade FROM Atividades WHERE id_Socio = :id");
// A member may have several card rows; the one with the highest id gives the status.
const QString sqlStatusCartao = QStringLiteral("SELECT status FROM Cartoes WHERE idSocio = :id ORDER BY id DESC LIMIT 1");
const QString sqlFoto = QStringLiteral("SELECT anexo FROM ANEXOS WHERE idSocio = :id AND foto = 1");

// The member of textoDados's row, with the rows of its activities.
Socio socioDasLinhas(const db::ResultSet &dados, const db::ResultSet &atividades)
{
    // The caller must have checked that there is a row; at() throws on an empty result.
    const auto &row = dados.rows.at(0);
    // Finds a column by name, ignoring case. A missing column throws instead of reading as empty,
    // since an empty field could later be saved over good data.
    const auto v = [&](const char *nome) -> QVariant {
        for (std::size_t k = 0; k < dados.columns.size(); ++k)
            if (dados.columns[k].name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return row[k];
        throw db::Error(db::ErrorKind::Usage, 0, QStringLiteral("the member's row has no column %1").arg(QLatin1String(nome)));
    };
    Socio m;
    // Pairs each text field with its column. The names ending in _1 are the spouse's, whose plain
    // names the member's own columns already use.
    const std::pair<QString *, const char *> textos[] = {
        {&m.cpf, "cpf"},         {&m.nome, "nome"},   {&m.matricula, "matricula"},     {&m.endereco, "endereco"},
        {&m.localidade, "localidade"}, {&m.cidade, "cidade"}, {&m.cep, "cep"},         {&m.fone, "fone"},
        {&m.email, "email"},     {&m.ci, "ci"},       {&m.apelido, "apelido"},         {&m.previdencia, "previdencia"},
        {&m.cei, "cei"},         {&m.tp, "tp"},       {&m.titulo, "titulo"},           {&m.ct, "CT"},
        {&m.pai, "pai"},         {&m.mae, "mae"},     {&m.obs, "obs"},                 {&m.perdesc, "perdesc"},
        {&m.status, "status"},   {&m.conjuge.nome, "nome_1"}, {&m.conjuge.ci, "ci_1"}, {&m.conjuge.profissao, "atividade_1"}};
    for (const auto &[t, nome] : textos)
        *t = texto(v(nome));
    m.nascimento = v("nascimento").toDate();
    m.associacao = v("associacao").toDate();
    m.dtaEstCivil = v("dtaEstCivil").toDate();
    m.tipoSocio = v("tipoSocio").toInt();
    // These four need to tell a missing value from a real one, because 0 is a valid choice. Sex
    // and civil status become -1, and a member loaded with sex -1 cannot be saved until it is
    // chosen.
    const QVariant sexo = v("sexo"), civil = v("civil"), atividade = v("atividade"), cpfConjuge = v("cpf_1");
    m.sexo = sexo.isValid() ? sexo.toInt() : -1;
    m.civil = civil.isValid() ? civil.toInt() : -1;
    m.atividade = atividade.isValid() ? atividade.toInt() : 5;
    m.renda = dinheiro(v("renda"));
    m.inadimplente = v("inadimplente").toInt();
    // The version the save compares with the row; it must travel unchanged with the member while
    // it is edited.
    m.edicao = v("edicao").toUInt();
    m.conjuge.cpf = cpfConjuge.isValid() ? cpfConjuge.toString() : mascaraCPF;
    m.conjuge.nascimento = v("nascimento_1").toDate();
    m.conjuge.dependente = v("dependente").toInt() != 0;
    // A stored code outside the array's range is skipped, so it cannot write past its end.
    for (const auto &linha : atividades.rows)
        if (const int k = linha[0].toInt(); k >= 0 && k < numAtividades)
            m.atividades[std::size_t(k)] = true;
    return m;
}

// No card and any status outside 0 to 5 both fall back to the first legend: 4 shows the delivered
// text, while 9 shows "Pedir Cartão".
QString legendaDoStatus(const QVariant &st)
{
    static const char *const legendas[] = {"Pedir Cartão",          "Cartão solicitado",  "Cartão\nem confecção",
                                           "Cartão\nDespachado",    "Cartão\nENTREGUE",   "Problemas\ncom a foto"};
    const int k = st.isValid() ? st.toInt() : 0;
    return QString::fromUtf8(k >= 0 && k <= 5 ? legendas[k] : legendas[0]);
}

} // namespace

std::optional<Socio> carregaSocio(db::Connection &c, std::uint64_t id)
{
    const P p{{QStringLiteral("id"), id}};
    db::Lote l;
    const int dados = l.le(QString::fromUtf8(textoDados), {{QStringLiteral("idSocio"), id}});
    const int atividades = l.le(sqlAtividades, p);
    const db::RespostaLote r = c.executa(l);
    // No row means there is no such member; the activities read along with it are then dropped.
    if (r.linhas(dados).rows.empty())
        return std::nullopt;
    return socioDasLinhas(r.linhas(dados), r.linhas(atividades));
}

// The same reading as carregaSocio, with the card status and the photo added to the block, so
// opening the form costs one trip.
std::optional<FichaSocio> abreSocio(db::Connection &c, std::uint64_t id)
{
    const P p{{QStringLiteral("id"), id}};
    db::Lote l;
    const int dados = l.le(QString::fromUtf8(textoDados), {{QStringLiteral("idSocio"), id}});
    const int atividades = l.le(sqlAtividades, p);
    const int cartao = l.le(sqlStatusCartao, p);
    const int foto = l.le(sqlFoto, p);
    db::RespostaLote r = c.executa(l);
    if (r.linhas(dados).rows.empty())
        return std::nullopt;
    FichaSocio f;
    f.socio = socioDasLinhas(r.linhas(dados), r.linhas(atividades));
    // The raw rows go along with the decoded member, so the caller need not query them again.
    f.dados = r.linhas(dados);
    f.legendaCartao = legendaDoStatus(r.valor(cartao));
    f.foto = r.valor(foto).toByteArray();
    return f;
}

// The rule for the next number lives in the database function, not here; a result without a value
// becomes an empty text.
QString proxMatricula(db::Connection &c, const QString &codStr)
{
    return texto(c.scalar(QStringLiteral("SELECT proxMatricula(:codStr) AS maior"), P{{QStringLiteral("codStr"), codStr}}));
}

// Returns 0 when the CPF is free or when the open member is among its holders, otherwise the
// lowest id that has it. With holders 7 and 12, open member 12 gives 0, while open member 30, or 0
// for a new one, gives 7. Only active members of the union count.
std::uint64_t socioComCPF(db::Connection &c, const QString &codStr, const QString &cpf, std::uint64_t idAberto)
{
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT id FROM DADOS WHERE cpf = :cpf AND status = 'A' AND cod = :cod ORDER BY id"),
        P{{QStringLiteral("cpf"), cpf}, {QStringLiteral("cod"), codStr}});
    for (const auto &row : r.rows)
        if (row[0].toULongLong() == idAberto)
            return 0;
    return r.rows.empty() ? 0 : r.rows[0][0].toULongLong();
}

QString legendaCartao(db::Connection &c, std::uint64_t idSocio)
{
    return legendaDoStatus(c.scalar(sqlStatusCartao, P{{QStringLiteral("id"), idSocio}}));
}

// An `id` of 0 records a new member; any other updates that one. `cpfGuardado` is the CPF already
// stored, which decides whether the update may write a new one.
Resultado<SocioSalvo> salvaSocio(db::Connection &c, const app::Sessao &s, std::uint64_t id, const Socio &m,
                                 const QString &cpfGuardado)
{
    if (const QString motivo = recusaDoSocio(m); !motivo.isEmpty())
        return recusa(motivo);
    // Every member row points to the union's main type, so without one the save stops before
    // anything is written.
    const QVariant wTipo = c.scalar(
        QStringLiteral("SELECT id FROM wTipoSocio WHERE codStr = :codStr AND status = 0 AND master = 1 LIMIT 1"),
        P{{QStringLiteral("codStr"), s.codStr}});
    if (!wTipo.isValid())
        return recusa(QString::fromUtf8("O tipo de sócio principal do sindicato não está cadastrado. Nada foi gravado."));

    Socio valores = m;
    // Works on a copy so that the discount can be put in the database's form while the caller's
    // member stays as typed.
    valores.perdesc = *percentualDesconto(m.perdesc);
    // The record is dated by the server's clock, like every row of the day.
    const QString agora =
        c.scalar(QStringLiteral("SELECT NOW()")).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const Colunas colunas = colunasDoSocio(s, valores, wTipo.toULongLong(), agora);

    return db::acao(c, [&]() -> Resultado<SocioSalvo> {
        // Copied inside the body because both branches append to it; a second run of the body
        // would otherwise carry the columns of the first.
        Colunas cols = colunas;
        SocioSalvo salvo;
        // The refusals below return without reaching the commit, so nothing they follow is
        // confirmed.
        db::Transaction tx(c);
        if (id != 0) {
            salvo.id = id;
            // The member's row first, before the dues are counted: a payment
            // holding it is waited for, so the flag written is the rule's
            // after that payment, not before it (and the family's locks
            // stay parent first).
            travaSocio(c, s, id);
            salvo.inadimplente =
                flagDoSocio(c, Momento::SalvaSocio, id, m.tipoSocio, toleranciaMeses(c, s.codStr));
            cols.emplace_back(QStringLiteral("inadimplente"), salvo.inadimplente);
            // A valid stored CPF is kept, whatever the form holds; the typed one is written when
            // the stored one does not pass validation.
            if (!Funcoes::validaCPF(cpfGuardado))
                cols.emplace_back(QStringLiteral("cpf"), m.cpf);
            P p = comoParametros(cols);
            // :id and :edicaoLida belong to the WHERE alone and join after the assignments'
            // values; :cod is already there from the column list.
            p.set(QStringLiteral("id"), id);
            p.set(QStringLiteral("edicaoLida"), m.edicao);
            // Only a live member, and only as it was opened: one removed at
            // another workstation stays removed, one saved there keeps that save.
            const auto r = c.exec(QStringLiteral("UPDATE DADOS SET ") + atribuicoes(cols) +
                                      QStringLiteral(", edicao = edicao + 1 WHERE id = :id AND cod = :cod AND status = 'A' "
                                                     "AND edicao = :edicaoLida"),
                                  p);
            // Since `edicao` grows on each update, a matched row is a changed row even if no field
            // differs. Zero therefore means that the condition failed, not that there was nothing
            // to change.
            if (r.affectedRows == 0) {
                // Asks which part of the condition failed. FOR UPDATE reads the row as last
                // committed; a plain read could still show the transaction's earlier snapshot and
                // report the wrong reason.
                const bool vivo = c.scalar(QStringLiteral("SELECT id FROM DADOS WHERE id = :id AND cod = :cod AND status = 'A' "
                                                          "FOR UPDATE"),
                                           P{{QStringLiteral("id"), id}, {QStringLiteral("cod"), s.codStr}})
                                      .isValid();
                if (vivo)
                    return recusa(textoCadastroAlterado());
                return recusa(textoCadastroExcluido());
            }
            app::gravaLog(c, s, QStringLiteral("Alterou"), QString::fromUtf8("Sócios"), m.nome.trimmed());
            // No need to read it back: the WHERE required the stored value to equal m.edicao, so a
            // member opened at 4 is now at 5.
            salvo.edicao = m.edicao + 1;
        } else {
            // A new member has no id yet and no dues to count, so the flag is asked for with id 0
            // and a tolerance of 0.
            salvo.inadimplente = flagDoSocio(c, Momento::NovoSocio, 0, m.tipoSocio, 0);
            cols.emplace_back(QStringLiteral("cpf"), m.cpf);
            // The same server moment as `modificacao`, so a new row starts with both equal.
            cols.emplace_back(QStringLiteral("cadastro"), agora);
            cols.emplace_back(QStringLiteral("inadimplente"), salvo.inadimplente);
            salvo.id = c.exec(insercao(QStringLiteral("DADOS"), cols), comoParametros(cols)).insertId;
            app::gravaLog(c, s, QStringLiteral("Cadastrou"), QString::fromUtf8("Sócios"), m.nome.trimmed());
        }
        // Runs after both branches, since a new member's id exists only once its row is in.
        gravaAtividades(c, salvo.id, m.atividades);
        salvo.dependentesMudaram = gravaConjuge(c, salvo.id, m.conjuge);
        // The member, the log entry, the activities and the spouse are confirmed together; an
        // error before this point leaves none of them committed.
        tx.commit();
        return salvo;
    });
}

} // namespace qrv::members
