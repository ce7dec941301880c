#include "capture/engine/jpeg.h"

#include <QBuffer>
#include <QImageReader>

namespace qrv::capture {

QByteArray codificaJpeg(const QImage &img)
{
    QByteArray bytes;
    if (img.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "JPEG", kQualidadeJpeg))
        return QByteArray();
    return bytes;
}

QImage decodificaJpeg(const QByteArray &bytes)
{
    // The system's JPEG decoder supplies the standard Huffman tables that
    // Motion JPEG frames leave out.
    QImage img;
    if (!img.loadFromData(bytes, "JPEG"))
        return QImage();
    return img;
}

QImage leImagem(const QString &caminho)
{
    QImageReader r(caminho);
    r.setAutoTransform(true);
    return r.read();
}

} // namespace qrv::capture
