#pragma once
// Addresses on the federation's web site. The setting names the site's
// host ("tarvenna.org.br"), optionally with a scheme or a path before the
// site's own paths ("https://tarvenna.org.br/", "tarvenna.org.br/site");
// without a scheme the plain web scheme is used.
#include <QString>
#include <QUrl>

namespace qrv::app {

// The address of `caminho` (a path with its query, if any, as the site
// names it: spaces and accents as they are) on the site of the setting
// `siteHost`. Empty when the setting is blank or names no host.
QUrl enderecoSite(const QString &siteHost, const QString &caminho);

} // namespace qrv::app
