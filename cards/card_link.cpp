#include "card_link.h"

#include "mqrcode.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdint>

namespace qrv {

QString cardToken(const QString &id, const QByteArray &key)
{
    const QByteArray text = id.toUtf8();
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLen = 0;
    HMAC(EVP_sha256(), key.constData(), int(key.size()),
         reinterpret_cast<const unsigned char *>(text.constData()), std::size_t(text.size()), mac, &macLen);
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | mac[i];
    return QStringLiteral("%1").arg(value, 20, 10, QLatin1Char('0'));
}

QString cardLink(const QString &host, const QString &id, const QByteArray &key)
{
    return host + QStringLiteral("/ConsultaQRSocio.dll?eave=") + cardToken(id, key)
           + QStringLiteral("&ogico=") + id + QStringLiteral("&ipo=020");
}

QByteArray cardLinkCode(const QString &link)
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + link.toUtf8();
}

bool paintCardLink(TQRCode &qr, const QString &link)
{
    qr.SetAutoVersion(true);
    qr.SetPxmag(3);
    qr.SetEmode(2);
    qr.SetCode(cardLinkCode(link));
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
