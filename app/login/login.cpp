/*
 * Builds the download address and the question, ending in the database's version, with which the
 * login offers a new version.
 */
#include "app/login/login.h"

#include "app/shell/site.h"
#include "app/shell/texto_versao.h"

namespace qrv::app::login {

QUrl paginaDownload(const QString &siteHost) { return enderecoSite(siteHost, QStringLiteral("/?page_id=39")); }

QString perguntaNovaVersao(int versaoBanco)
{
    return QStringLiteral("Existe uma nova versão disponível! Deseja abrir a página da Tarvenna para baixar a "
                          "nova versão ")
           + textoVersao(versaoBanco);
}

} // namespace qrv::app::login
