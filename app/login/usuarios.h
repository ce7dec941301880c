#pragma once
// The union's user accounts: creating a user, storing a user's
// restrictions, deleting a user, and the logged-in user's password change.
// Each routine checks, tells the user why it refuses (nothing is written
// then) and returns true when it has stored the change with its log row.
#include <QString>

namespace qrv::db { class DataSet; }

namespace qrv::app {
class TDM;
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
Restricoes restricoesDaSessao(const TDM &dm);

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

// A new user of the session's union. A master gives him the marked
// restrictions; anyone else gives him at least his own as well.
bool criaUsuario(TDM &dm, const QString &nome, const QString &senha, const QString &confirmacao,
                 const Restricoes &marcadas);
// Stores the marked restrictions for the user shown, provided he is still
// as shown. Only a master may, and never for a master.
bool salvaRestricoes(TDM &dm, const Usuario &mostrado, const Restricoes &marcadas);
// Deletes the user shown, after the question; never oneself, never a master.
bool excluiUsuario(TDM &dm, const Usuario &mostrado);
// The logged-in user's password: the current one must match.
bool alteraSenha(TDM &dm, const QString &atual, const QString &nova, const QString &confirmacao);

} // namespace qrv::app::contas
