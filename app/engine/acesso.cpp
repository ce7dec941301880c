/*
 * Decides whether a user may enter and builds the session from the database. The gates in entra
 * run in a fixed order: union chosen, text the database can hold, one matching user, maintenance,
 * off-line use. The first that fails returns its refusal, and only a login that passes them all is
 * logged. Database errors are not caught here and reach the caller.
 */
#include "app/engine/acesso.h"

#include "app/engine/log.h"
#include "app/engine/sindicatos.h"
#include "core/cp1252.h"
#include "db/connection.h"

namespace qrv::app::login {

namespace {

// The user of the union whose name and password match, with his union's
// region and municipality and its entry counter.
const char *const kSqlUsuario =
    "SELECT u.id, u.codStr, u.nome, u.aparencia, u.p1, u.p2, u.p3, u.p4, u.p5, u.master, "
    "d.CodReg, d.Munnome, c.vezes "
    "FROM Usa u "
    "LEFT JOIN COMUM.dbasico d ON u.codStr = d.Cod "
    "LEFT JOIN CONTROLE c ON u.codStr = c.codstr "
    "WHERE u.codStr = :codStr AND u.nome = :nome AND u.senha = AES_ENCRYPT(:senha, :chave)";

// The positions follow the column order of kSqlUsuario, from Id = 0 to Vezes = 12. A column added
// to or moved in the SELECT needs the same change here, or fields are read from the wrong column.
enum Coluna { Id, CodStr, Nome, Aparencia, P1, P2, P3, P4, P5, Master, CodReg, Munnome, Vezes };

Recusa semSindicato() { return recusa(QStringLiteral("Você deve escolher seu Sindicato!")); }
// Shared by unsuitable text, an unknown name and a wrong password, so the message does not tell
// which one it was.
Recusa usuarioInvalido() { return recusa(QStringLiteral("Usuário ou senha inválido!")); }
Recusa manutencao()
{
    return recusa(QStringLiteral("Estamos em manutenção no sistema! Por favor Tente novamente mais tarde."));
}
Recusa offLine()
{
    return recusa(QStringLiteral("Seu sindicato optou pelo uso OffLine. Por favor configure o computador!"));
}

} // namespace

int versaoBanco(db::Connection &c)
{
    const db::ResultSet r = c.select(QStringLiteral("SELECT versao FROM Versao"));
    return r.rows.empty() ? 0 : r.rows[0][0].toInt();
}

Resultado<Entrada> entra(db::Connection &c, const QString &chave, std::optional<int> sindicato,
                         const QString &usuario, const QString &senha)
{
    if (!sindicato)
        return semSindicato();
    // Text the database cannot hold can match no stored user.
    if (!fitsCp1252(usuario) || !fitsCp1252(senha))
        return usuarioInvalido();

    const db::ResultSet u = c.select(QString::fromLatin1(kSqlUsuario),
                                     {{QStringLiteral("codStr"), codigoSindicato(*sindicato)},
                                      {QStringLiteral("nome"), usuario},
                                      {QStringLiteral("senha"), senha},
                                      {QStringLiteral("chave"), chave}});
    // Exactly one row is required. The left joins keep a user whose union has no match in the
    // joined tables, but several matches there would multiply the row and refuse the login.
    if (u.rows.size() != 1)
        return usuarioInvalido();
    const std::vector<QVariant> &linha = u.rows[0];

    const db::ResultSet logins = c.select(QStringLiteral("SELECT vezes FROM Logins ORDER BY id LIMIT 1"));
    const int limite = logins.rows.empty() ? 0 : logins.rows[0][0].toInt();
    // Entry needs the union's counter to reach the limit: with a limit of 5, a counter of 4 is
    // refused and 5 passes. A missing counter reads as 0, and an empty Logins table gives limit 0.
    if (linha[Vezes].toInt() < limite)
        return manutencao();

    const QString codStr = linha[CodStr].toString();
    const db::ResultSet config = c.select(QStringLiteral("SELECT offLine FROM Config WHERE codstr = :codstr"),
                                          {{QStringLiteral("codstr"), codStr}});
    // A union with no Config row is let through; only a stored non-zero value refuses.
    if (!config.rows.empty() && config.rows[0][0].toInt() != 0)
        return offLine();

    Entrada e;
    e.aparencia = linha[Aparencia].toInt();
    Sessao &s = e.sessao;
    s.codStr = codStr;
    s.usa = linha[Id].toInt();
    s.nomeUsr = linha[Nome].toString();
    s.p1 = linha[P1].toBool();
    s.p2 = linha[P2].toBool();
    s.p3 = linha[P3].toBool();
    s.p4 = linha[P4].toBool();
    s.p5 = linha[P5].toBool();
    s.master = linha[Master].toBool();
    s.codReg = linha[CodReg].toString();
    s.sindicato = linha[Munnome].toString();
    // s refers to e.sessao, so the log call gets the completed session. It has to stay after the
    // assignments above.
    gravaLog(c, s, QStringLiteral("Login"), QStringLiteral("Login/Logout"), QStringLiteral("Entrou no sistema"));
    return e;
}

} // namespace qrv::app::login
