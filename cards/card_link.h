#pragma once
// The card verification link carried in the QR code of a provisional card,
// and its QR picture.
//
//   link = host + "/ConsultaQRSocio.dll?eave=" + token + "&ogico=" + id + "&ipo=020"
//
// The token is keyed: HMAC-SHA-256 with the key shared with the card check
// service over the id as decimal text; the first 8 bytes of the MAC read as
// a big-endian unsigned integer, written in decimal and zero-padded to 20
// digits. The host and the key are settings that the caller passes in.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace qrv {

class TQRCode;

// Verification token of an id given as decimal text (20 digits). The key is
// used as raw bytes, e.g. the setting's text in UTF-8.
QString cardToken(const QString &id, const QByteArray &key);

// The whole link, with no scheme in front of the host.
QString cardLink(const QString &host, const QString &id, const QByteArray &key);

// The bytes the symbol carries: the UTF-8 byte order mark and the link in UTF-8.
QByteArray cardLinkCode(const QString &link);

// Draws the link into qr as the card print does: automatic version, 3
// pixels per module, byte mode, level L, automatic mask, one symbol.
// Returns false when the link could not be drawn (qr.SymbolDisped() false).
bool paintCardLink(TQRCode &qr, const QString &link);

// The link's picture (black on white, quiet zone of 4 modules), or nothing
// when it could not be drawn.
std::optional<QImage> cardLinkPicture(const QString &link);

} // namespace qrv
