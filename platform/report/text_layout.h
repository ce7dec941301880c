#pragma once
// Line breaking of memo texts, shared by the layout engine (to measure a
// memo that grows) and by the painter (to draw it). Texts are broken at one
// reference resolution and drawn scaled to the device, so they break alike
// in the PDF, on the printer and on the screen.
#include "report/report_model.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace qrv::report {

QFont fontFor(const TextStyle &style);

// Height in mm of the text broken into lines of the given width.
double textHeightMm(const QString &text, const TextStyle &style, double widthMm);

// Whether every line of the text, broken as in a memo of the given size in
// mm, lies inside it: none below its bottom, none wider than it.
bool fitsBox(const QString &text, const TextStyle &style, const QSizeF &boxMm);

// The style a memo of the given size in mm prints its text in: the style
// itself, or for a memo that shrinks to fit, the size (and wrapping) at
// which the whole text fits the box.
TextStyle fittedStyle(const QString &text, const TextStyle &style, const QSizeF &boxMm);

// The lines of the text, broken as in a memo of the given size in mm, that
// print inside it: those that fit its height, and the first in any case.
QStringList fittingLines(const QString &text, const TextStyle &style, const QSizeF &boxMm);

// Draws the text into a box given in device pixels: only its fitting lines,
// clipped to the box, so that nothing prints outside it.
void drawText(QPainter &painter, const QString &text, const TextStyle &style, const QRectF &box);

} // namespace qrv::report
