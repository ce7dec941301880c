#pragma once
// The login's checks, apart from the dialog: the version the database asks
// for, and the gates of 'Entrar' (union, user and password, maintenance,
// off-line) that give the session.
#include "app/engine/sessao.h"
#include "core/resultado.h"

#include <QString>
#include <optional>

namespace qrv::db {
class Connection;
}

namespace qrv::app::login {

// The version every workstation must run (table Versao); 0 when the table
// has no row.
int versaoBanco(db::Connection &c);

// A good login: the session, and the style index the user keeps.
struct Entrada {
    Sessao sessao;
    int aparencia = 0;
};

// Checks a user of the union with the given code against the installation's
// password key. A good login logs the entry and gives the session; a
// refusal ("Você deve escolher seu Sindicato!", "Usuário ou senha
// inválido!", maintenance, off-line) writes nothing.
Resultado<Entrada> entra(db::Connection &c, const QString &chave, std::optional<int> sindicato,
                         const QString &usuario, const QString &senha);

} // namespace qrv::app::login
