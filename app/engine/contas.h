#pragma once
// The union's user accounts: creating a user, storing a user's
// restrictions, deleting a user, and the logged-in user's password change.
// Each call checks and refuses with the reason (nothing is written then),
// or stores the change with its log row in one transaction. A refusal with
// an empty message needs no word to the user (nothing was shown).
#include "app/engine/sessao.h"
#include "core/resultado.h"

#include <QString>

namespace qrv::db {
class Connection;
class DataSet;
}

namespace qrv::app::contas {

// Usa.nome; and the longest password whose AES_ENCRYPT fits Usa.senha
// (200 bytes: the cipher text is the next multiple of 16 above the length).
inline constexpr int kTamanhoNome = 50;
inline constexpr int kTamanhoSenha = 191;

// p1..p5: set = not allowed.
struct Restricoes {
    bool p1 = false, p2 = false, p3 = false, p4 = false, p5 = false;
    friend bool operator==(const Restricoes &, const Restricoes &) = default;
};
Restricoes operator|(const Restricoes &a, const Restricoes &b);
// The session's own restrictions.
Restricoes restricoesDe(const Sessao &s);

// A user as the list shows him.
struct Usuario {
    int id = 0; // 0: none
    QString nome;
    bool master = false;
    Restricoes restricoes;
};
// The current row of a data set over Usa; an empty Usuario when there is none.
Usuario usuarioDaLinha(const db::DataSet &usuarios);

// The message of a restricted user ('Configurações').
QString semPermissao();

// A new user of the session's union, his password stored with the
// installation's key. A master gives him the marked restrictions; anyone
// else gives him at least his own as well.
Resultado<> criaUsuario(db::Connection &c, const Sessao &s, const QString &chave, const QString &nome,
                        const QString &senha, const QString &confirmacao, const Restricoes &marcadas);
// Stores the marked restrictions for the user shown, provided he is still
// as shown. Only a master may, and never for a master.
Resultado<> salvaRestricoes(db::Connection &c, const Sessao &s, const Usuario &mostrado, const Restricoes &marcadas);
// Whether the user shown may be deleted at all: never oneself, never a
// master. The page asks its question after this and before excluiUsuario.
Resultado<> podeExcluir(const Sessao &s, const Usuario &mostrado);
// Deletes the user shown, provided he may be deleted and is still there.
Resultado<> excluiUsuario(db::Connection &c, const Sessao &s, const Usuario &mostrado);
// The logged-in user's password: the current one must match.
Resultado<> alteraSenha(db::Connection &c, const Sessao &s, const QString &chave, const QString &atual,
                        const QString &nova, const QString &confirmacao);

} // namespace qrv::app::contas
