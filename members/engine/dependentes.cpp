/*
 * Stores, removes and reads a member's dependants, the spouse row and the photos. Each write runs
 * in db::acao and opens a transaction, then locks the member's DADOS row through travaSocio or
 * travaSocioDe before it touches a child row. A refusal returns before tx.commit(), so the commit
 * is reached only when every step has succeeded. The reads take no locks, and the two that feed
 * the sub-page send their queries together in one db::Lote.
 */
#include "members/engine/dependentes.h"

#include "app/engine/log.h"
#include "core/alterado.h"
#include "core/dates.h"
#include "db/acao.h"
#include "db/lote.h"
#include "db/transaction.h"
#include "members/engine/familia.h"

namespace qrv::members {

namespace {

using P = db::Params;

// Serves both an idSocio of 0 and a member that travaSocio does not find in the session's union,
// so the page shows one text for the two cases.
QString primeiroSocio() { return QString::fromUtf8("Primeiro Salve ou selecione o cadastro do Sócio!"); }

// Whether the member's dependant is still live (read under the member's lock).
bool vivo(db::Connection &c, std::uint64_t idDep, std::uint64_t idSocio)
{
    // FOR UPDATE keeps the row as it was read until the transaction ends, so a caller can act on
    // the answer. A valid QVariant means that a row matched.
    return c
        .scalar(QStringLiteral("SELECT id FROM DEPENDENTES WHERE id = :id AND idSocio = :socio AND status = 0 FOR UPDATE"),
                {{QStringLiteral("id"), idDep}, {QStringLiteral("socio"), idSocio}})
        .isValid();
}

// The photo rule: a picture is stored by one upsert; no picture sets an
// existing row's blob to NULL and writes nothing else.
void poeFotoDependente(db::Connection &c, std::uint64_t idDep, const QByteArray &jpeg)
{
    // The UPDATE can't create a row, so clearing a photo that was never stored changes nothing.
    // The upsert relies on a unique key over idG and tipo to replace the old picture instead of
    // adding a second row.
    if (jpeg.isEmpty())
        c.exec(QStringLiteral("UPDATE AnexosG SET anexo = NULL WHERE idG = :id AND tipo = 0"), {{QStringLiteral("id"), idDep}});
    else
        c.exec(QStringLiteral("INSERT INTO AnexosG (idG, tipo, anexo) VALUES (:id, 0, :_foto) "
                              "ON DUPLICATE KEY UPDATE anexo = VALUES(anexo)"),
               {{QStringLiteral("id"), idDep}, {QStringLiteral("_foto"), db::Blob{jpeg}}});
}

// Text columns and their widths.
struct Largura {
    // The caption shown in the refusal, not the column's name.
    const char *nome;
    int max;
};

} // namespace

Resultado<std::uint64_t> gravaDependente(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio,
                                         const Dependente &d, const std::optional<QByteArray> &foto)
{
    if (idSocio == 0)
        return recusa(primeiroSocio());
    // The default of -1 falls here, so a sex has to be chosen before anything is written.
    if (d.sexo != 0 && d.sexo != 1)
        return recusa(QStringLiteral("Informe o sexo do dependente!"));
    if (d.nome.trimmed().isEmpty())
        return recusa(QStringLiteral("Informe o nome do dependente!"));
    // Tested before the range, so that a missing date gets its own message and not the one about
    // the limits.
    if (isNullDate(d.nascimento))
        return recusa(QStringLiteral("Informe a data de nascimento!"));
    // Both limits are accepted: 01/01/1950 passes and 31/12/1949 is refused.
    if (d.nascimento < nascimentoMinimo || d.nascimento > nascimentoMaximo)
        return recusa(QStringLiteral("O campo Data Nascimento aceita só datas de %1 a %2.")
                          .arg(nascimentoMinimo.toString(QStringLiteral("dd/MM/yyyy")),
                               nascimentoMaximo.toString(QStringLiteral("dd/MM/yyyy"))));
    // The fields by their captions on the page.
    static const Largura larguras[] = {{"Nome", 45}, {"Parentesco", 11}, {"C.I", 10}, {"CPF", 14}};
    // Matched to larguras by index, so the two arrays and the loop's bound of 4 have to change
    // together.
    const QString textos[] = {d.nome, d.parentesco, d.ci, d.cpf};
    // The untrimmed text is measured, as that is what gets stored. A nome of 46 characters is
    // refused with "O campo Nome aceita até 45 caracteres."; one of 45 passes.
    for (std::size_t i = 0; i < 4; ++i)
        if (textos[i].size() > larguras[i].max)
            return recusa(QStringLiteral("O campo %1 aceita até %2 caracteres.")
                              .arg(QLatin1String(larguras[i].nome))
                              .arg(larguras[i].max));

    // The names here are those of the INSERT. The UPDATE works on a copy that adds id and edicao.
    P v{{QStringLiteral("socio"), idSocio},      {QStringLiteral("nome"), d.nome},
        {QStringLiteral("parentesco"), d.parentesco}, {QStringLiteral("ci"), d.ci},
        {QStringLiteral("cpf"), d.cpf},          {QStringLiteral("sexo"), d.sexo},
        {QStringLiteral("nascimento"), d.nascimento}};
    return db::acao(c, [&]() -> Resultado<std::uint64_t> {
        db::Transaction tx(c);
        // Comes before any statement on DEPENDENTES, which keeps the parent-first order of the
        // locks and ties the write to a member of the session's union.
        if (!travaSocio(c, s, idSocio))
            return recusa(primeiroSocio());
        // Stays 0 for a new dependant until insertId supplies the key, which the photo and the
        // return value then need.
        std::uint64_t id = d.id;
        if (id == 0) {
            id = c.exec(QStringLiteral("INSERT INTO DEPENDENTES (idSocio, nome, parentesco, ci, cpf, sexo, nascimento, "
                                       "status) VALUES (:socio, :nome, :parentesco, :ci, :cpf, :sexo, :nascimento, 0)"),
                        v)
                     .insertId;
        } else {
            P w = v;
            w.set(QStringLiteral("id"), id);
            w.set(QStringLiteral("edicao"), d.edicao);
            // The edicao test stops a save from overwriting a newer one. Two pages load edicao 4;
            // the first save matches and stores 5, the second still asks for 4 and matches no row.
            // vivo then picks the message: the row is live, so it was altered; otherwise it was
            // removed. Raising edicao also makes every matched row a changed one, so the count is
            // 1 even if the texts are the same.
            if (c.exec(QStringLiteral("UPDATE DEPENDENTES SET nome = :nome, parentesco = :parentesco, ci = :ci, "
                                      "cpf = :cpf, sexo = :sexo, nascimento = :nascimento, edicao = edicao + 1 "
                                      "WHERE id = :id AND idSocio = :socio AND status = 0 AND edicao = :edicao"),
                       w)
                    .affectedRows != 1)
                return recusa(vivo(c, id, idSocio) ? textoCadastroAlterado() : textoCadastroExcluido());
        }
        // Without a value the stored photo is left alone; a value with empty bytes clears it.
        if (foto)
            poeFotoDependente(c, id, *foto);
        // Written before the commit, so the audit row and the dependant are stored together or not
        // at all. A new row and an edited one get the same verb.
        app::gravaLog(c, s, QStringLiteral("Cadastrou"), QStringLiteral("Dependentes"), d.nome.trimmed());
        tx.commit();
        return id;
    });
}

Resultado<> excluiDependente(db::Connection &c, const app::Sessao &s, std::uint64_t idDep)
{
    return db::acao(c, [&]() -> Resultado<> {
        db::Transaction tx(c);
        // If the dependant is gone or its member is of another union, travaSocioDe gives 0. That 0
        // then goes into the SELECT as :socio, where it doesn't match a dependant filed under a
        // real member, and the refusal below follows.
        const P id{{QStringLiteral("id"), idDep}, {QStringLiteral("socio"), travaSocioDe(c, s, Filho::Dependente, idDep)}};
        // Reads the name for the audit row and locks the dependant in the same step.
        const QVariant nome = c.scalar(
            QStringLiteral("SELECT nome FROM DEPENDENTES WHERE id = :id AND idSocio = :socio AND status = 0 FOR UPDATE"),
            id);
        if (!nome.isValid() ||
            c.exec(QStringLiteral("UPDATE DEPENDENTES SET status = 1, edicao = edicao + 1 WHERE id = :id AND status = 0"),
                   id)
                    .affectedRows != 1)
            return recusa(QString::fromUtf8("Este dependente já foi excluído."));
        app::gravaLog(c, s, QStringLiteral("Excluiu"), QStringLiteral("Dependentes"), nome.toString().trimmed());
        tx.commit();
        return Feito{};
    });
}

Resultado<> removeConjuge(db::Connection &c, const app::Sessao &s, std::uint64_t idConjuge)
{
    return db::acao(c, [&]() -> Resultado<> {
        db::Transaction tx(c);
        // The spouse's id alone doesn't show whose row it is, so the member is looked up from it
        // and locked first.
        const std::uint64_t socio = travaSocioDe(c, s, Filho::Conjuge, idConjuge);
        // The row is really deleted here, while a dependant only changes status. A count other
        // than 1 means that it went away between the lookup and the DELETE.
        if (socio == 0 ||
            c.exec(QStringLiteral("DELETE FROM CONJUGE WHERE id = :id AND idSocio = :socio"),
                   {{QStringLiteral("id"), idConjuge}, {QStringLiteral("socio"), socio}})
                    .affectedRows != 1)
            return recusa(QString::fromUtf8("Este cônjuge já foi removido."));
        tx.commit();
        return Feito{};
    });
}

Resultado<> gravaFotoDependente(db::Connection &c, const app::Sessao &s, std::uint64_t idDep, const QByteArray &jpeg)
{
    return db::acao(c, [&]() -> Resultado<> {
        db::Transaction tx(c);
        const std::uint64_t socio = travaSocioDe(c, s, Filho::Dependente, idDep);
        // The member's lock is already held, and excluiDependente takes the same lock, so the
        // dependant can't be removed between this test and the photo's write.
        if (socio == 0 || !vivo(c, idDep, socio))
            return recusa(textoCadastroExcluido());
        poeFotoDependente(c, idDep, jpeg);
        tx.commit();
        return Feito{};
    });
}

Resultado<> gravaFotoSocio(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, const QByteArray &jpeg)
{
    return db::acao(c, [&]() -> Resultado<> {
        db::Transaction tx(c);
        if (!travaSocio(c, s, idSocio))
            return recusa(primeiroSocio());
        // The same rule as poeFotoDependente, on the member's table: foto = 1 marks the photo row,
        // and the upsert relies on a unique key that covers it.
        if (jpeg.isEmpty())
            c.exec(QStringLiteral("UPDATE ANEXOS SET anexo = NULL WHERE idSocio = :id AND foto = 1"),
                   {{QStringLiteral("id"), idSocio}});
        else
            c.exec(QStringLiteral("INSERT INTO ANEXOS (idSocio, foto, anexo) VALUES (:id, 1, :_foto) "
                                  "ON DUPLICATE KEY UPDATE anexo = VALUES(anexo)"),
                   {{QStringLiteral("id"), idSocio}, {QStringLiteral("_foto"), db::Blob{jpeg}}});
        tx.commit();
        return Feito{};
    });
}

namespace {

// Shared by the single reads and cartaoEFotoDependente, so both give the same answer.
const QString sqlFotoDependente = QStringLiteral("SELECT anexo FROM AnexosG WHERE idG = :id AND tipo = 0");
// The highest id is taken as the latest card.
const QString sqlStatusCartaoDependente =
    QStringLiteral("SELECT status FROM CartoesDep WHERE idDep = :id ORDER BY id DESC LIMIT 1");

} // namespace

QByteArray fotoDependente(db::Connection &c, std::uint64_t idDep)
{
    // A missing row and a NULL blob both become an empty array.
    return c.scalar(sqlFotoDependente, {{QStringLiteral("id"), idDep}}).toByteArray();
}

int statusCartaoDependente(db::Connection &c, std::uint64_t idDep)
{
    // Without a card row the invalid QVariant converts to 0, which legendaDoCartaoDependente turns
    // into "Pedir Cartão".
    return c.scalar(sqlStatusCartaoDependente, {{QStringLiteral("id"), idDep}}).toInt();
}

QString legendaDoCartaoDependente(int status)
{
    // Status 4 has its own case because its empty text is deliberate; without it a delivered card
    // would fall to the default and offer a new request.
    switch (status) {
    case 1: return QStringLiteral("Cartão solicitado");
    case 2: return QString::fromUtf8("Cartão\nem confecção");
    case 3: return QString::fromUtf8("Cartão Despachado");
    case 4: return QString();
    case 5: return QStringLiteral("Problemas\ncom a foto");
    default: return QString::fromUtf8("Pedir Cartão");
    }
}

QString legendaCartaoDependente(db::Connection &c, std::uint64_t idDep)
{
    return legendaDoCartaoDependente(statusCartaoDependente(c, idDep));
}

CartaoEFoto cartaoEFotoDependente(db::Connection &c, std::uint64_t idDep)
{
    const db::Params p{{QStringLiteral("id"), idDep}};
    db::Lote l;
    // le returns the query's index in the batch; the value can be read only from the reply of
    // executa.
    const int status = l.le(sqlStatusCartaoDependente, p);
    const int foto = l.le(sqlFotoDependente, p);
    const db::RespostaLote r = c.executa(l);
    return {r.valor(status).toInt(), r.valor(foto).toByteArray()};
}

ListaDependentes leDependentes(db::Connection &c, std::uint64_t idSocio)
{
    const db::Params p{{QStringLiteral("idSocio"), idSocio}};
    db::Lote l;
    // The second query sorts by nome and id as this one does, so its single row is the first row
    // of the list. If one order changes, the other has to follow.
    const int lista = l.le(sqlDependentes(), p);
    // The first in the list's order, with what the sub-page shows of it.
    const int primeiro = l.le(
        QStringLiteral("SELECT d.id, (SELECT c.status FROM CartoesDep c WHERE c.idDep = d.id ORDER BY c.id DESC LIMIT 1), "
                       "(SELECT g.anexo FROM AnexosG g WHERE g.idG = d.id AND g.tipo = 0) "
                       "FROM DEPENDENTES d WHERE d.idSocio = :idSocio AND d.status = 0 ORDER BY d.nome, d.id LIMIT 1"),
        p);
    db::RespostaLote r = c.executa(l);
    ListaDependentes out;
    out.lista = r.linhas(lista);
    // With no live dependant there is no row, and primeiro stays 0 with an empty card and photo. A
    // dependant without a card or photo gives NULLs, which become 0 and an empty array.
    if (const db::ResultSet &f = r.linhas(primeiro); !f.rows.empty() && f.rows[0].size() == 3) {
        out.primeiro = f.rows[0][0].toULongLong();
        out.doPrimeiro = {f.rows[0][1].toInt(), f.rows[0][2].toByteArray()};
    }
    return out;
}

} // namespace qrv::members
