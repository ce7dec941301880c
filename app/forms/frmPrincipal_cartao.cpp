// The card verification link of the main window, from the card engine.
#include "app/dm/frmDM.h"
#include "app/forms/frmPrincipal.h"
#include "app/funcoes/protegido.h"
#include "cards/engine/cartao.h"

namespace qrv::app {

namespace {

QString ouVazio(const Resultado<QString> &r) { return aceito(r) ? *r : QString(); }

} // namespace

QString TfPrincipal::monta(const QString &ogico) const { return ouVazio(cards::tokenDoCartao(DM->settings(), ogico)); }

QString TfPrincipal::linkCartao(const QString &ogico) const
{
    return ouVazio(cards::linkDoCartao(DM->settings(), ogico));
}

} // namespace qrv::app
