// The card verification link of the main window.
#include "cards/card_link.h"
#include "app/dm/frmDM.h"
#include "app/forms/frmPrincipal.h"
#include "core/prompt.h"

namespace qrv::app {

namespace {

// The key shared with the card check service, or nothing (the reason shown)
// when a token cannot be made for ogico.
std::optional<QByteArray> chaveParaToken(const QString &ogico)
{
    const QByteArray chave = DM->settings().cardCheckKey.toUtf8();
    if (chave.isEmpty()) {
        prompt().message(QStringLiteral("A chave de verificação dos cartões não está configurada."));
        return std::nullopt;
    }
    if (!isCardId(ogico)) {
        prompt().message(QStringLiteral("O código do titular do cartão deve ter só algarismos: %1.").arg(ogico));
        return std::nullopt;
    }
    return chave;
}

const QString kSemToken = QStringLiteral("Não foi possível calcular o código de verificação do cartão.");

} // namespace

QString TfPrincipal::monta(const QString &ogico) const
{
    const auto chave = chaveParaToken(ogico);
    if (!chave)
        return QString();
    const auto token = cardToken(ogico, *chave);
    if (!token)
        prompt().message(kSemToken);
    return token.value_or(QString());
}

QString TfPrincipal::linkCartao(const QString &ogico) const
{
    const auto chave = chaveParaToken(ogico);
    if (!chave)
        return QString();
    const auto link = cardLink(DM->settings().cardCheckHost, ogico, *chave);
    if (!link)
        prompt().message(kSemToken);
    return link.value_or(QString());
}

} // namespace qrv::app
