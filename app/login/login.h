#pragma once
// What the login dialog offers around the checks (app/engine/acesso.h):
// the version gate's question and the download page.
#include <QString>
#include <QUrl>

namespace qrv::app::login {

// The federation's download page on its web-site host.
QUrl paginaDownload(const QString &siteHost);
// The offer made when the database asks for another version.
QString perguntaNovaVersao(int versaoBanco);

} // namespace qrv::app::login
