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

// An id as the link carries it: one or more decimal digits 0-9.
bool isCardId(const QString &id);

// Verification token of an id given as decimal text (20 digits). The key is
// used as raw bytes, e.g. the setting's text in UTF-8. Nothing when the key
// is empty (a token without a key would be unkeyed), the id is not
// isCardId, or the MAC cannot be computed.
std::optional<QString> cardToken(const QString &id, const QByteArray &key);

// The whole link, with no scheme in front of the host; nothing when there
// is no token.
std::optional<QString> cardLink(const QString &host, const QString &id, const QByteArray &key);

// The bytes the symbol carries: the UTF-8 byte order mark and the link in UTF-8.
QByteArray cardLinkCode(const QString &link);

// Draws the link into qr as the card print does: automatic version, 3
// pixels per module, byte mode, level L, automatic mask, one symbol, black
// on white with the quiet zone only. Every property the picture depends on
// is set, so an object used before gives the picture of a fresh one; the
// Code events do not fire. Returns false when the link could not be drawn
// (qr.SymbolDisped() false).
bool paintCardLink(TQRCode &qr, const QString &link);

// The link's picture (black on white, quiet zone of 4 modules), or nothing
// when it could not be drawn.
std::optional<QImage> cardLinkPicture(const QString &link);

} // namespace qrv
