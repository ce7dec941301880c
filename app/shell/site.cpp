#include "app/shell/site.h"

namespace qrv::app {

QUrl enderecoSite(const QString &siteHost, const QString &caminho)
{
    QString base = siteHost.trimmed();
    if (base.isEmpty())
        return QUrl();
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("http://"));
    QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    // The site's own path after the setting's, without a doubled '/'; a
    // query after '?' stays a query.
    QString prefixo = url.path(QUrl::FullyDecoded);
    while (prefixo.endsWith(QLatin1Char('/')))
        prefixo.chop(1);
    const qsizetype interrogacao = caminho.indexOf(QLatin1Char('?'));
    url.setPath(prefixo + (interrogacao < 0 ? caminho : caminho.left(interrogacao)), QUrl::DecodedMode);
    if (interrogacao >= 0)
        url.setQuery(caminho.mid(interrogacao + 1), QUrl::DecodedMode);
    return url;
}

} // namespace qrv::app
