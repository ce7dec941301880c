// The card verification link of the main window.
#include "card_link.h"
#include "frmDM.h"
#include "frmPrincipal.h"

namespace qrv::app {

QString TfPrincipal::monta(const QString &ogico) const
{
    return cardToken(ogico, DM->settings().cardCheckKey.toUtf8());
}

QString TfPrincipal::linkCartao(const QString &ogico) const
{
    return cardLink(DM->settings().cardCheckHost, ogico, DM->settings().cardCheckKey.toUtf8());
}

} // namespace qrv::app
