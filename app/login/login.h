#pragma once
// The login's checks, apart from the dialog: the version gate and the gates
// of 'Entrar' (union, user and password, maintenance, off-line), and the
// session they fill.
#include "db/query.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace qrv::app {
class TDM;
}

namespace qrv::app::login {

// The federation's download page on its web-site host.
QUrl paginaDownload(const QString &siteHost);
// The offer made when the database asks for another version.
QString perguntaNovaVersao(int versaoBanco);

enum class Recusa { Nenhuma, SemSindicato, UsuarioInvalido, Manutencao, OffLine };
QString mensagemRecusa(Recusa r);

class Login {
public:
    explicit Login(TDM &dm);

    // The version every workstation must run (table Versao); 0 when the
    // table has no row.
    int versaoBanco();

    // Checks a user of the union with the given code. Nenhuma: the session
    // is filled, the user's style applied, the union's log opened and the
    // entry logged. Any refusal writes nothing.
    Recusa entra(std::optional<int> sindicato, const QString &usuario, const QString &senha);

private:
    TDM &dm_;
    db::Query logins_; // the maintenance threshold, first row
};

} // namespace qrv::app::login
