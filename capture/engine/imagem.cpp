/*
 * Computes where pictures and drag corners go and draws the results on white RGB32 bitmaps;
 * encaixa relies on encaixe for its placement.
 */
#include "capture/engine/imagem.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qrv::capture {

QRect encaixe(int widthL, int HeightL, QSize tamanho)
{
    const int w0 = tamanho.width(), h0 = tamanho.height();
    double fator = 0;
    // The box side is divided by the picture's longer side: 1400 × 700 in a 700 box gives 0.5 and
    // lands at (0, 175) as 700 × 350.
    if (h0 >= w0 && h0 >= HeightL)
        fator = double(widthL) / h0;
    else if (h0 <= w0 && w0 >= widthL)
        fator = double(HeightL) / w0;
    // std::nearbyint rounds halves to the even neighbour.
    const int w = fator > 0 ? static_cast<int>(std::nearbyint(w0 * fator)) : w0;
    const int h = fator > 0 ? static_cast<int>(std::nearbyint(h0 * fator)) : h0;
    return QRect((widthL - w) / 2, (HeightL - h) / 2, w, h);
}

QImage encaixa(int widthL, int HeightL, const QImage &jpg)
{
    QImage bmp(widthL, HeightL, QImage::Format_RGB32);
    bmp.fill(Qt::white);
    if (jpg.isNull())
        return bmp;
    QPainter p(&bmp);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(encaixe(widthL, HeightL, jpg.size()), jpg);
    return bmp;
}

QPoint cantoMovel(QPoint origem, int y)
{
    // Both products are truncated separately, so y equal to origem.y() gives back exactly origem.
    return QPoint(static_cast<int>(std::trunc(y * 0.75)) + origem.x() - static_cast<int>(std::trunc(origem.y() * 0.75)),
                  y);
}

QImage recorte(const QImage &bmpG, QPoint a, QPoint b)
{
    const int x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
    const int y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
    const int dx = x1 - x0, dy = y1 - y0;
    if (bmpG.isNull() || dy - 2 <= 0 || dx - 2 <= 0)
        return QImage();
    QImage r(dx + 2, dy - 2, QImage::Format_RGB32);
    r.fill(Qt::white);
    QPainter p(&r);
    // From (10, 10) to (40, 50), 28 × 38 pixels are stretched to 30 × 40 on a 32 × 38 bitmap,
    // which clips the last two rows.
    p.drawImage(QRect(0, 0, dx, dy), bmpG, QRect(x0 + 1, y0 + 1, dx - 2, dy - 2));
    return r;
}

} // namespace qrv::capture
