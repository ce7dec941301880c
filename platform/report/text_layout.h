#pragma once
// Line breaking of memo texts, shared by the layout engine (to measure a
// memo that grows) and by the painter (to draw it), so both break alike.
#include "report_model.h"

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace qrv::report {

QFont fontFor(const TextStyle &style);

// Height in mm of the text broken into lines of the given width.
double textHeightMm(const QString &text, const TextStyle &style, double widthMm);

// Draws the text into a box given in device pixels.
void drawText(QPainter &painter, const QString &text, const TextStyle &style, const QRectF &box);

} // namespace qrv::report
