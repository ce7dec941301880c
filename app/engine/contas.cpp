/*
 * Creates, restricts and deletes the union's rows in Usa, and changes the password of the
 * session's own user. Each writing call hands its whole attempt to db::acao as one lambda. The
 * attempt checks its input first, then opens a transaction, writes the row and its log entry, and
 * commits last, so a refusal on the way leaves neither behind. Changes made elsewhere are caught
 * by the WHERE clauses, which repeat what the page showed or what was just checked, and by
 * requiring exactly one affected row. Passwords are encrypted and compared by the server, with the
 * key given by the caller.
 */
#include "app/engine/contas.h"

#include "app/engine/log.h"
#include "core/alterado.h"
#include "core/cp1252.h"
#include "db/acao.h"
#include "db/dataset.h"
#include "db/transaction.h"

namespace qrv::app::contas {

namespace {

const QString kModulo = QStringLiteral("Configurações");

Recusa mudouNoutroComputador() { return recusa(textoListaAlterada()); }

// Answers both a failed check of the current password and an update that no longer finds it, so
// the user reads the same message in either case.
Recusa senhaAtualInvalida() { return recusa(QStringLiteral("A Senha Atual informada é inválida!")); }

Recusa caracteresSenha() { return recusa(QStringLiteral("A senha tem caracteres que o sistema não aceita!")); }

// Nothing to say: the page had no user to act on.
Recusa semUsuario() { return recusa(QString()); }

// Binds five parameters named prefix plus digit, so "n" fills :n1 to :n5. Two sets can share one
// Params only under different prefixes, as salvaRestricoes does with the new and the old values.
void bindRestricoes(db::Params &p, const QString &prefixo, const Restricoes &r)
{
    p.set(prefixo + QLatin1Char('1'), r.p1);
    p.set(prefixo + QLatin1Char('2'), r.p2);
    p.set(prefixo + QLatin1Char('3'), r.p3);
    p.set(prefixo + QLatin1Char('4'), r.p4);
    p.set(prefixo + QLatin1Char('5'), r.p5);
}

} // namespace

// A set flag forbids, so joining two sets gives the stricter one: p1 alone joined with p3 alone
// forbids both.
Restricoes operator|(const Restricoes &a, const Restricoes &b)
{
    return {a.p1 || b.p1, a.p2 || b.p2, a.p3 || b.p3, a.p4 || b.p4, a.p5 || b.p5};
}

Restricoes restricoesDe(const Sessao &s) { return {s.p1, s.p2, s.p3, s.p4, s.p5}; }

// Without an open data set and a current row the result keeps id 0, which salvaRestricoes and
// podeExcluir take as nobody selected. The test has to stand before the field reads, which need a
// row.
Usuario usuarioDaLinha(const db::DataSet &usuarios)
{
    Usuario u;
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

// The checks run in order and the first that fails gives the message. All of them come before the
// transaction, so refused input never reaches the database.
static Resultado<> criaUsuarioUmaVez(db::Connection &c, const Sessao &s, const QString &chave, const QString &nome,
                        const QString &senha, const QString &confirmacao, const Restricoes &marcadas)
{
    // A name of spaces alone counts as none. The trim serves this test only; the name is stored as
    // typed.
    if (nome.trimmed().isEmpty())
        return recusa(QStringLiteral("Você deve informar um usuário!"));
    if (senha.isEmpty())
        return recusa(QStringLiteral("Você deve informar uma senha!"));
    if (senha != confirmacao)
        return recusa(QStringLiteral("A senha e a confirmação de senha devem ser iguais!"));
    if (!fitsCp1252(nome))
        return recusa(QStringLiteral("O nome do usuário tem caracteres que o sistema não aceita!"));
    if (!fitsCp1252(senha))
        return caracteresSenha();
    // Nobody grants a right he does not have himself.
    const Restricoes r = s.master ? marcadas : marcadas | restricoesDe(s);
    db::Transaction tx(c);
    db::Params p{{QStringLiteral("codStr"), s.codStr},
                 {QStringLiteral("nome"), nome},
                 {QStringLiteral("senha"), senha},
                 {QStringLiteral("chave"), chave}};
    // Binds r, not marcadas: when a user who is not a master and has p1 set marks only p2, the new
    // user gets p1 and p2.
    bindRestricoes(p, QStringLiteral("p"), r);
    // The literal 0 for master means no account made here is ever a master, whoever creates it.
    // The union comes from the session, not from the page.
    c.exec(QStringLiteral("INSERT INTO Usa (codStr, master, nome, p1, p2, p3, p4, p5, aparencia, senha) "
                          "VALUES (:codStr, 0, :nome, :p1, :p2, :p3, :p4, :p5, 0, AES_ENCRYPT(:senha, :chave))"),
           p);
    gravaLog(c, s, QStringLiteral("Incluiu"), kModulo, QStringLiteral("Usuário: ") + nome);
    tx.commit();
    return Feito{};
}

Resultado<> criaUsuario(db::Connection &c, const Sessao &s, const QString &chave, const QString &nome,
                        const QString &senha, const QString &confirmacao, const Restricoes &marcadas)
{
    // The lambda holds references to the arguments, so it must not outlive this call.
    return db::acao(c, [&] { return criaUsuarioUmaVez(c, s, chave, nome, senha, confirmacao, marcadas); });
}

static Resultado<> salvaRestricoesUmaVez(db::Connection &c, const Sessao &s, const Usuario &mostrado, const Restricoes &marcadas)
{
    if (!s.master)
        return recusa(QStringLiteral("Somente o usuário Master pode alterar essas configurações!"));
    // With nobody selected the refusal carries an empty message, which the page shows as nothing
    // at all.
    if (mostrado.id == 0)
        return semUsuario();
    // Judges the user as the page showed him. The update repeats the test on the stored row with
    // master = 0, for a user who became a master since.
    if (mostrado.master)
        return recusa(QStringLiteral(
            "Você não pode restringir um usuário Master. Crie um novo usuário para aplicar restrições!"));
    db::Transaction tx(c);
    db::Params p{{QStringLiteral("id"), mostrado.id}, {QStringLiteral("codStr"), s.codStr}};
    bindRestricoes(p, QStringLiteral("n"), marcadas);
    // The old values go into the WHERE clause. If the page showed p1 unset and another workstation
    // has set it, p1 = :o1 matches no row and the save is refused instead of overwriting that
    // change.
    bindRestricoes(p, QStringLiteral("o"), mostrado.restricoes);
    // Only while the row is as the user saw it.
    const bool gravou = c.exec(QStringLiteral("UPDATE Usa SET p1 = :n1, p2 = :n2, p3 = :n3, p4 = :n4, p5 = :n5 "
                                              "WHERE id = :id AND codStr = :codStr AND master = 0 "
                                              "AND p1 = :o1 AND p2 = :o2 AND p3 = :o3 AND p4 = :o4 AND p5 = :o5"),
                               p)
                            .affectedRows
                        == 1;
    if (!gravou)
        return mudouNoutroComputador();
    gravaLog(c, s, QStringLiteral("Alterou"), kModulo, QStringLiteral("Restrições Usuário: ") + mostrado.nome);
    tx.commit();
    return Feito{};
}

Resultado<> salvaRestricoes(db::Connection &c, const Sessao &s, const Usuario &mostrado, const Restricoes &marcadas)
{
    return db::acao(c, [&] { return salvaRestricoesUmaVez(c, s, mostrado, marcadas); });
}

// Works only on the session and the row shown, without the database, so the page can call it
// before asking for confirmation. The test for oneself comes first: a master who picks himself is
// told the user is in use, not that he is a master.
Resultado<> podeExcluir(const Sessao &s, const Usuario &mostrado)
{
    if (mostrado.id == 0)
        return semUsuario();
    if (mostrado.id == s.usa)
        return recusa(QStringLiteral("O usuário esta em uso e não pode ser excluído!"));
    if (mostrado.master)
        return recusa(QStringLiteral("O usuário MASTER não pode ser excluído!"));
    return Feito{};
}

static Resultado<> excluiUsuarioUmaVez(db::Connection &c, const Sessao &s, const Usuario &mostrado)
{
    // Repeated here so that the deletion keeps these rules even when the caller has not asked
    // podeExcluir beforehand.
    if (auto pode = podeExcluir(s, mostrado); !pode)
        return pode;
    db::Transaction tx(c);
    // No row is affected when the user was already deleted or became a master since the list was
    // read; both end in the message that the list changed.
    const bool excluiu =
        c.exec(QStringLiteral("DELETE FROM Usa WHERE id = :id AND codStr = :codStr AND master = 0"),
               {{QStringLiteral("id"), mostrado.id}, {QStringLiteral("codStr"), s.codStr}})
            .affectedRows
        == 1;
    if (!excluiu)
        return mudouNoutroComputador();
    // Logged once the row is gone.
    gravaLog(c, s, QStringLiteral("Excluiu"), kModulo, QStringLiteral("Usuário: ") + mostrado.nome);
    tx.commit();
    return Feito{};
}

Resultado<> excluiUsuario(db::Connection &c, const Sessao &s, const Usuario &mostrado)
{
    return db::acao(c, [&] { return excluiUsuarioUmaVez(c, s, mostrado); });
}

static Resultado<> alteraSenhaUmaVez(db::Connection &c, const Sessao &s, const QString &chave, const QString &atual,
                        const QString &nova, const QString &confirmacao)
{
    // The stored password is never decrypted: the typed one is encrypted with the same key and the
    // results are compared. Text that does not fit cp1252 skips the query and counts as a wrong
    // password. The row is found by the session's user id, so nobody can change another user's
    // password here.
    const bool confere =
        fitsCp1252(atual)
        && c.select(QStringLiteral("SELECT id FROM Usa WHERE id = :id AND senha = AES_ENCRYPT(:atual, :chave)"),
                    {{QStringLiteral("id"), s.usa}, {QStringLiteral("atual"), atual}, {QStringLiteral("chave"), chave}})
                   .rows.size()
               == 1;
    if (!confere)
        return senhaAtualInvalida();
    if (nova != confirmacao)
        return recusa(QStringLiteral(
            "As senhas não coincidem! Digite a mesma senha no campo Nova Senha e Confirmar Nova Senha."));
    if (!fitsCp1252(nova))
        return caracteresSenha();
    db::Transaction tx(c);
    // Only while the stored password is still the one just checked.
    const bool gravou = c.exec(QStringLiteral("UPDATE Usa SET senha = AES_ENCRYPT(:nova, :chave) "
                                              "WHERE id = :id AND senha = AES_ENCRYPT(:atual, :chave)"),
                               {{QStringLiteral("nova"), nova}, {QStringLiteral("atual"), atual},
                                {QStringLiteral("chave"), chave}, {QStringLiteral("id"), s.usa}})
                            .affectedRows
                        == 1;
    // No row here means the password changed between the check and the update; the one typed is
    // then no longer the current one.
    if (!gravou)
        return senhaAtualInvalida();
    gravaLog(c, s, QStringLiteral("Alterou"), kModulo, QStringLiteral("Senha"));
    tx.commit();
    return Feito{};
}

Resultado<> alteraSenha(db::Connection &c, const Sessao &s, const QString &chave, const QString &atual,
                        const QString &nova, const QString &confirmacao)
{
    return db::acao(c, [&] { return alteraSenhaUmaVez(c, s, chave, atual, nova, confirmacao); });
}

} // namespace qrv::app::contas
