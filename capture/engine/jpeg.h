#pragma once
// JPEG in and out for the photos, the logo and Motion JPEG frames: one
// encoder at quality 90, a decoder that also reads frames without Huffman
// tables, and file reading with the EXIF orientation applied.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace qrv::capture {

inline constexpr int kQualidadeJpeg = 90;

// The picture as JPEG bytes; empty when it cannot be encoded.
QByteArray codificaJpeg(const QImage &img);
// The picture in bytes (frames without Huffman tables included); null when
// they are not a readable JPEG.
QImage decodificaJpeg(const QByteArray &bytes);
// A picture file, turned upright by its EXIF orientation; null when it
// cannot be read.
QImage leImagem(const QString &caminho);

} // namespace qrv::capture
