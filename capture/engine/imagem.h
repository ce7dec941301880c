#pragma once
// Picture steps of the photo and logo dialogs: fitting a picture into a
// square box, the three-by-four drag rectangle and its cut-out.
#include <QImage>
#include <QPoint>
#include <QRect>

namespace qrv::capture {

// Where a picture of size tamanho lands in a widthL × HeightL box: scaled
// when its longer side reaches the box (it then fills that side), centred.
QRect encaixe(int widthL, int HeightL, QSize tamanho);
// A white widthL × HeightL bitmap with the picture drawn into encaixe().
QImage encaixa(int widthL, int HeightL, const QImage &jpg);

// The moving corner of a drag from origem with the mouse at height y: the
// height follows the mouse, the width is three quarters of it.
QPoint cantoMovel(QPoint origem, int y);
// The cut-out of the rectangle a–b drawn on bmpG: (dx + 2) × (dy − 2), the
// pixels inside the outline stretched over dx × dy, the two right columns
// white. An upward drag cuts the rectangle drawn. Null when empty.
QImage recorte(const QImage &bmpG, QPoint a, QPoint b);

} // namespace qrv::capture
