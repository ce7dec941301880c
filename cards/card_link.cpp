/*
 * Turns a card id into a keyed link, and a link into a QR picture. cardLink gets its token from
 * cardToken, which refuses an empty key or an id that isCardId rejects; the empty optional then
 * passes up to the caller. paintCardLink encodes a finished link through cardLinkCode, and
 * cardLinkPicture runs it on an object of its own.
 */
#include "cards/card_link.h"

#include "cards/mqrcode.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstdint>

namespace qrv {

bool isCardId(const QString &id)
{
    // all_of is true for an empty range, hence the separate test. Comparing with '0' to '9' keeps
    // out digits of other scripts, so toLatin1 in cardToken loses nothing.
    return !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<QString> cardToken(const QString &id, const QByteArray &key)
{
    if (key.isEmpty() || !isCardId(id))
        return std::nullopt;
    const QByteArray text = id.toLatin1();
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLen = 0;
    if (HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(text.constData()),
             std::size_t(text.size()), mac, &macLen)
            == nullptr
        || macLen < 8)
        return std::nullopt;
    std::uint64_t value = 0;
    // Seven zero bytes and a 5 would give 5, written as nineteen zeros and a 5. The largest 64-bit
    // value has 20 digits, so the width fits every token.
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | mac[i];
    return QStringLiteral("%1").arg(value, 20, 10, QLatin1Char('0'));
}

std::optional<QString> cardLink(const QString &host, const QString &id, const QByteArray &key)
{
    const std::optional<QString> token = cardToken(id, key);
    if (!token)
        return std::nullopt;
    return host + QStringLiteral("/ConsultaQRSocio.dll?eave=") + *token + QStringLiteral("&ogico=") + id
           + QStringLiteral("&ipo=020");
}

QByteArray cardLinkCode(const QString &link)
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + link.toUtf8();
}

bool paintCardLink(TQRCode &qr, const QString &link)
{
    // Nothing is drawn until every property is set; then once.
    qr.SetSymbolEnabled(false);
    qr.SetSymbolDebug(false);
    qr.SetAutoVersion(true);
    qr.SetPxmag(3);
    qr.SetEmode(2);
    qr.SetEclevel(0);
    qr.SetMasktype(-1);
    qr.SetMode(qrSingle);
    qr.SetBinaryOperation(false);
    qr.SetMatch(false);
    qr.SetTransparent(false);
    qr.SetReverse(false);
    qr.SetSymbolColor(Qt::black);
    qr.SetBackColor(QColor(0xFF, 0xFF, 0xFF));
    qr.SetCommentUp(QString());
    qr.SetCommentDown(QString());
    qr.SetSymbolLeft(0);
    qr.SetSymbolTop(0);
    qr.SetSymbolSpaceUp(0);
    qr.SetSymbolSpaceDown(0);
    qr.SetSymbolSpaceLeft(0);
    qr.SetSymbolSpaceRight(0);
    qr.SetCode(cardLinkCode(link));
    qr.SetSymbolEnabled(true);
    return qr.SymbolDisped();
}

std::optional<QImage> cardLinkPicture(const QString &link)
{
    TQRCode qr;
    if (!paintCardLink(qr, link))
        return std::nullopt;
    return qr.Picture();
}

} // namespace qrv
