/*
 * Makes the token or the link of a card holder from the machine settings. Both functions first
 * pass chaveParaToken, which checks key and id, then call the card link code with the key and turn
 * a missing result into a refusal through ouRecusa.
 */
#include "cards/engine/cartao.h"

#include "cards/card_link.h"

#include <optional>

namespace qrv::cards {

namespace {

// The key, or why a token cannot be made for ogico.
Resultado<QByteArray> chaveParaToken(const MachineSettings &s, const QString &ogico)
{
    const QByteArray chave = s.cardCheckKey.toUtf8();
    // The key is checked before the id, so an installation without one gets that message whatever
    // the id.
    if (chave.isEmpty())
        return recusa(QStringLiteral("A chave de verificação dos cartões não está configurada."));
    if (!isCardId(ogico))
        return recusa(QStringLiteral("O código do titular do cartão deve ter só algarismos: %1.").arg(ogico));
    return chave;
}

Resultado<QString> ouRecusa(const std::optional<QString> &v)
{
    if (!v)
        return recusa(QStringLiteral("Não foi possível calcular o código de verificação do cartão."));
    return *v;
}

} // namespace

Resultado<QString> tokenDoCartao(const MachineSettings &s, const QString &ogico)
{
    const auto chave = chaveParaToken(s, ogico);
    if (!chave)
        return recusa(chave.mensagem());
    return ouRecusa(cardToken(ogico, *chave));
}

Resultado<QString> linkDoCartao(const MachineSettings &s, const QString &ogico)
{
    const auto chave = chaveParaToken(s, ogico);
    if (!chave)
        return recusa(chave.mensagem());
    return ouRecusa(cardLink(s.cardCheckHost, ogico, *chave));
}

} // namespace qrv::cards
