/*
 * Adds, restricts and deletes the users in table Usa and changes the current user's password. Each
 * operation first checks its input and tells the user why it refuses, then writes the row and its
 * log entry in one transaction. Updates and deletes repeat in their WHERE clause what was checked
 * or shown before, so an affected row count other than 1 means the row has changed meanwhile. The
 * result is true only when the change was committed.
 */
#include "app/login/usuarios.h"

#include "core/cp1252.h"
#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "db/transaction.h"

namespace qrv::app::contas {

namespace {

// The module name under which every log entry of these functions is written.
const QString kModulo = QStringLiteral("Configurações");

QString mudouNoutroComputador()
{
    return QStringLiteral("Este usuário foi alterado ou excluído em outro computador. "
                          "A lista foi atualizada; confira e tente novamente.");
}

QString senhaAtualInvalida() { return QStringLiteral("A Senha Atual informada é inválida!"); }

QString caracteresSenha() { return QStringLiteral("A senha tem caracteres que o sistema não aceita!"); }

// Refreshes the list if it is open; otherwise it is opened for the current codStr, which must be
// set as a parameter first.
void atualizaLista(TDM &dm)
{
    db::Query *q = dm.query(QStringLiteral("qryUsuarios"));
    if (q->isActive()) {
        q->refresh();
        return;
    }
    q->setParam(QStringLiteral("codStr"), dm.codStr);
    q->open();
}

// The prefix lets two sets share one statement: "n" binds n1 to n5 for the new flags, "o" binds o1
// to o5 for the old ones.
void bindRestricoes(db::Params &p, const QString &prefixo, const Restricoes &r)
{
    p.set(prefixo + QLatin1Char('1'), r.p1);
    p.set(prefixo + QLatin1Char('2'), r.p2);
    p.set(prefixo + QLatin1Char('3'), r.p3);
    p.set(prefixo + QLatin1Char('4'), r.p4);
    p.set(prefixo + QLatin1Char('5'), r.p5);
}

} // namespace

// A set flag restricts, so the union is the stricter of the two: p1 in one and p2 in the other
// give both.
Restricoes operator|(const Restricoes &a, const Restricoes &b)
{
    return {a.p1 || b.p1, a.p2 || b.p2, a.p3 || b.p3, a.p4 || b.p4, a.p5 || b.p5};
}

Restricoes restricoesDaSessao(const TDM &dm) { return {dm.p1, dm.p2, dm.p3, dm.p4, dm.p5}; }

Usuario usuarioDaLinha(const db::DataSet &usuarios)
{
    Usuario u;
    // Without a current row the default Usuario is returned. The functions that take a shown user
    // give up when its id is 0.
    if (!usuarios.isActive() || usuarios.isEmpty() || usuarios.recNo() < 0)
        return u;
    u.id = usuarios.field(QStringLiteral("id")).asInt();
    u.nome = usuarios.field(QStringLiteral("nome")).asString();
    u.master = usuarios.field(QStringLiteral("master")).asBool();
    u.restricoes = {usuarios.field(QStringLiteral("p1")).asBool(), usuarios.field(QStringLiteral("p2")).asBool(),
                    usuarios.field(QStringLiteral("p3")).asBool(), usuarios.field(QStringLiteral("p4")).asBool(),
                    usuarios.field(QStringLiteral("p5")).asBool()};
    return u;
}

QString semPermissao() { return QStringLiteral("Você não tem permisssão para atualizar essas informações!"); }

bool criaUsuario(TDM &dm, const QString &nome, const QString &senha, const QString &confirmacao,
                 const Restricoes &marcadas)
{
    // Trimming serves only this test; the name is stored as typed.
    if (nome.trimmed().isEmpty()) {
        prompt().message(QStringLiteral("Você deve informar um usuário!"));
        return false;
    }
    if (senha.isEmpty()) {
        prompt().message(QStringLiteral("Você deve informar uma senha!"));
        return false;
    }
    if (senha != confirmacao) {
        prompt().message(QStringLiteral("A senha e a confirmação de senha devem ser iguais!"));
        return false;
    }
    if (!fitsCp1252(nome)) {
        prompt().message(QStringLiteral("O nome do usuário tem caracteres que o sistema não aceita!"));
        return false;
    }
    // Checked apart from the name so that the message says which of the two fields to correct.
    if (!fitsCp1252(senha)) {
        prompt().message(caracteresSenha());
        return false;
    }
    // Nobody grants a right he does not have himself.
    const Restricoes r = dm.master ? marcadas : marcadas | restricoesDaSessao(dm);
    {
        // Committed only after both the row and the log entry are written, so neither is kept
        // without the other.
        db::Transaction tx(dm.Socios);
        db::Params p{{QStringLiteral("codStr"), dm.codStr},
                     {QStringLiteral("nome"), nome},
                     {QStringLiteral("senha"), senha},
                     {QStringLiteral("chave"), dm.settings().passwordKey}};
        bindRestricoes(p, QStringLiteral("p"), r);
        // master is a fixed 0, so a master user cannot be created here, whoever asks.
        dm.Socios.exec(QStringLiteral("INSERT INTO Usa (codStr, master, nome, p1, p2, p3, p4, p5, aparencia, senha) "
                                      "VALUES (:codStr, 0, :nome, :p1, :p2, :p3, :p4, :p5, 0, "
                                      "AES_ENCRYPT(:senha, :chave))"),
                       p);
        dm.gravaLog(dm.codStr, dm.usa, QStringLiteral("Incluiu"), kModulo, QStringLiteral("Usuário: ") + nome);
        tx.commit();
    }
    // Comes after the commit, so the list includes the new user.
    atualizaLista(dm);
    return true;
}

bool salvaRestricoes(TDM &dm, const Usuario &mostrado, const Restricoes &marcadas)
{
    if (!dm.master) {
        prompt().message(QStringLiteral("Somente o usuário Master pode alterar essas configurações!"));
        return false;
    }
    // Nothing is selected: returns without a message.
    if (mostrado.id == 0)
        return false;
    // Tested on the row as shown; the UPDATE tests master again in the database.
    if (mostrado.master) {
        prompt().message(QStringLiteral(
            "Você não pode restringir um usuário Master. Crie um novo usuário para aplicar restrições!"));
        return false;
    }
    bool gravou = false;
    {
        db::Transaction tx(dm.Socios);
        db::Params p{{QStringLiteral("id"), mostrado.id}, {QStringLiteral("codStr"), dm.codStr}};
        bindRestricoes(p, QStringLiteral("n"), marcadas);
        bindRestricoes(p, QStringLiteral("o"), mostrado.restricoes);
        // Only while the row is as the user saw it.
        gravou = dm.Socios
                     .exec(QStringLiteral("UPDATE Usa SET p1 = :n1, p2 = :n2, p3 = :n3, p4 = :n4, p5 = :n5 "
                                          "WHERE id = :id AND codStr = :codStr AND master = 0 "
                                          "AND p1 = :o1 AND p2 = :o2 AND p3 = :o3 AND p4 = :o4 AND p5 = :o5"),
                           p)
                     .affectedRows
                 == 1;
        // With no row matched, nothing is logged and the transaction ends without a commit.
        if (gravou) {
            dm.gravaLog(dm.codStr, dm.usa, QStringLiteral("Alterou"), kModulo,
                        QStringLiteral("Restrições Usuário: ") + mostrado.nome);
            tx.commit();
        }
    }
    // Refreshed on failure too, and before the message, which tells the user that the list has
    // been updated.
    atualizaLista(dm);
    if (!gravou)
        prompt().message(mudouNoutroComputador());
    return gravou;
}

bool excluiUsuario(TDM &dm, const Usuario &mostrado)
{
    if (mostrado.id == 0)
        return false;
    // The logged-in user cannot delete himself, whether or not he is master.
    if (mostrado.id == dm.usa) {
        prompt().message(QStringLiteral("O usuário esta em uso e não pode ser excluído!"));
        return false;
    }
    if (mostrado.master) {
        prompt().message(QStringLiteral("O usuário MASTER não pode ser excluído!"));
        return false;
    }
    // Asked only after the fixed refusals, and before the transaction opens, so none is held while
    // the user decides.
    if (!prompt().confirm(QStringLiteral("Você deseja excluir o usuário ") + mostrado.nome + QLatin1Char('?'),
                          QStringLiteral("Pergunta!")))
        return false;
    bool excluiu = false;
    {
        db::Transaction tx(dm.Socios);
        // master = 0 is repeated here, so a user who became master after the list was read is not
        // deleted.
        excluiu = dm.Socios
                      .exec(QStringLiteral("DELETE FROM Usa WHERE id = :id AND codStr = :codStr AND master = 0"),
                            {{QStringLiteral("id"), mostrado.id}, {QStringLiteral("codStr"), dm.codStr}})
                      .affectedRows
                  == 1;
        // Logged once the row is gone.
        if (excluiu) {
            dm.gravaLog(dm.codStr, dm.usa, QStringLiteral("Excluiu"), kModulo,
                        QStringLiteral("Usuário: ") + mostrado.nome);
            tx.commit();
        }
    }
    atualizaLista(dm);
    if (!excluiu)
        prompt().message(mudouNoutroComputador());
    return excluiu;
}

bool alteraSenha(TDM &dm, const QString &atual, const QString &nova, const QString &confirmacao)
{
    const QString chave = dm.settings().passwordKey;
    // A password outside the code page fails without a query. Otherwise exactly one row must match
    // both the user's id and the password, encrypted by the database with the same key.
    const bool confere =
        fitsCp1252(atual)
        && dm.Socios
                   .select(QStringLiteral("SELECT id FROM Usa WHERE id = :id AND senha = AES_ENCRYPT(:atual, :chave)"),
                           {{QStringLiteral("id"), dm.usa}, {QStringLiteral("atual"), atual},
                            {QStringLiteral("chave"), chave}})
                   .rows.size()
               == 1;
    // The current password is judged first, so a mismatch in the new one is reported only to
    // someone who knows the current one.
    if (!confere) {
        prompt().message(senhaAtualInvalida());
        return false;
    }
    if (nova != confirmacao) {
        prompt().message(QStringLiteral(
            "As senhas não coincidem! Digite a mesma senha no campo Nova Senha e Confirmar Nova Senha."));
        return false;
    }
    if (!fitsCp1252(nova)) {
        prompt().message(caracteresSenha());
        return false;
    }
    bool gravou = false;
    {
        db::Transaction tx(dm.Socios);
        // Only while the stored password is still the one just checked.
        gravou = dm.Socios
                     .exec(QStringLiteral("UPDATE Usa SET senha = AES_ENCRYPT(:nova, :chave) "
                                          "WHERE id = :id AND senha = AES_ENCRYPT(:atual, :chave)"),
                           {{QStringLiteral("nova"), nova}, {QStringLiteral("atual"), atual},
                            {QStringLiteral("chave"), chave}, {QStringLiteral("id"), dm.usa}})
                     .affectedRows
                 == 1;
        // The log records that the password changed, never its text.
        if (gravou) {
            dm.gravaLog(dm.codStr, dm.usa, QStringLiteral("Alterou"), kModulo, QStringLiteral("Senha"));
            tx.commit();
        }
    }
    // Another session may have changed the password between the check and the UPDATE; the one
    // typed is then no longer current, hence the same message as above.
    if (!gravou)
        prompt().message(senhaAtualInvalida());
    return gravou;
}

} // namespace qrv::app::contas
