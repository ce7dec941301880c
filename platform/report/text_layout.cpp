#include "report/text_layout.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace qrv::report {

namespace {

constexpr double kReferenceDpi = 1200;
constexpr double kMmPerInch = 25.4;
constexpr double kDotsPerMm = kReferenceDpi / kMmPerInch;
// Text keeps this distance from the left and right edges of its memo.
constexpr double kGapMm = 0.5;
// A line fits in its memo when it ends at most this far below the memo.
constexpr double kFitToleranceMm = 0.01;

// Measuring happens at the resolution of the PDF writer.
const QImage &referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = int(kDotsPerMm * 1000 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QString layoutText(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator).remove(QLatin1Char('\r'));
}

// Breaks the text into lines of `width` device units; returns the height.
double breakLines(QTextLayout &layout, const TextStyle &style, double width)
{
    QTextOption option(style.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(!style.wordWrap    ? QTextOption::NoWrap
                       : style.breakWords ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                          : QTextOption::WordWrap);
    layout.setTextOption(option);
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

QFont fontFor(const TextStyle &style)
{
    QFont font(style.fontFamily);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // Unhinted outlines: the widths the font was designed with.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double textHeightMm(const QString &text, const TextStyle &style, double widthMm)
{
    const QImage &device = referenceDevice();
    QTextLayout layout(layoutText(text), fontFor(style), &device);
    return breakLines(layout, style, std::max(widthMm - 2 * kGapMm, 0.0) * kDotsPerMm) / kDotsPerMm;
}

namespace {

// The text broken into lines of a memo `widthMm` wide, in reference units.
struct Measured {
    Measured(const QString &text, const TextStyle &style, double widthMm)
        : layout(layoutText(text), fontFor(style), &referenceDevice())
    {
        breakLines(layout, style, std::max(widthMm - 2 * kGapMm, 0.0) * kDotsPerMm);
    }

    // The lines that end inside a memo `heightMm` high; the first in any case.
    int fitting(double heightMm) const
    {
        const double bottom = (heightMm + kFitToleranceMm) * kDotsPerMm;
        int count = std::min(layout.lineCount(), 1);
        while (count < layout.lineCount()) {
            const QTextLine line = layout.lineAt(count);
            if (line.y() + line.height() > bottom)
                break;
            ++count;
        }
        return count;
    }

    QTextLayout layout;
};

} // namespace

bool fitsBox(const QString &text, const TextStyle &style, const QSizeF &boxMm)
{
    const Measured measured(text, style, boxMm.width());
    if (measured.fitting(boxMm.height()) < measured.layout.lineCount())
        return false;
    // A word longer than a wrapped line overflows it.
    const double width = std::max(boxMm.width() - 2 * kGapMm, 0.0) * kDotsPerMm;
    for (int i = 0; i < measured.layout.lineCount(); ++i)
        if (measured.layout.lineAt(i).naturalTextWidth() > width)
            return false;
    return true;
}

TextStyle fittedStyle(const QString &text, const TextStyle &style, const QSizeF &boxMm)
{
    if (!style.shrinkToFit)
        return style;
    constexpr double step = 0.5;
    constexpr double floorPoints = 1;
    TextStyle fitted = style;
    const auto fits = [&] { return fitsBox(text, fitted, boxMm); };
    // As designed, when the whole text fits that way.
    if (fits())
        return fitted;
    // On one line (or the lines the text itself breaks), smaller and smaller.
    fitted.wordWrap = false;
    fitted.breakWords = false;
    for (double size = style.pointSize;; size = std::max(size - step, kShrinkMinPoints)) {
        fitted.pointSize = size;
        if (fits())
            return fitted;
        if (size <= kShrinkMinPoints)
            break;
    }
    // Wrapped between words at the least size.
    fitted.wordWrap = true;
    fitted.pointSize = std::min(style.pointSize, kShrinkMinPoints);
    if (fits())
        return fitted;
    // Smaller than the least size only when the wrapped lines still overflow
    // the box, and then breaking inside a word too long for a line, so no
    // part of the text is dropped or printed over its neighbours.
    fitted.breakWords = true;
    for (double size = fitted.pointSize - step; size > floorPoints; size -= step) {
        fitted.pointSize = size;
        if (fits())
            return fitted;
    }
    fitted.pointSize = floorPoints;
    return fitted;
}

QStringList fittingLines(const QString &text, const TextStyle &givenStyle, const QSizeF &boxMm)
{
    const TextStyle style = fittedStyle(text, givenStyle, boxMm);
    const Measured measured(text, style, boxMm.width());
    QStringList lines;
    for (int i = 0; i < measured.fitting(boxMm.height()); ++i) {
        const QTextLine line = measured.layout.lineAt(i);
        lines.append(measured.layout.text().mid(line.textStart(), line.textLength())
                         .remove(QChar::LineSeparator));
    }
    return lines;
}

void drawText(QPainter &painter, const QString &text, const TextStyle &givenStyle, const QRectF &box)
{
    // Broken and drawn at the reference resolution, scaled to the device, so
    // that lines break on every device where the layout engine broke them.
    const double scaleX = painter.device()->logicalDpiX() / kReferenceDpi;
    const double scaleY = painter.device()->logicalDpiY() / kReferenceDpi;
    const QSizeF boxMm(box.width() / scaleX / kDotsPerMm, box.height() / scaleY / kDotsPerMm);
    const TextStyle style = fittedStyle(text, givenStyle, boxMm);
    const Measured measured(text, style, boxMm.width());
    const int count = measured.fitting(boxMm.height());
    if (count == 0)
        return;
    const QTextLine last = measured.layout.lineAt(count - 1);
    const double height = last.y() + last.height();
    const double boxHeight = boxMm.height() * kDotsPerMm;
    double top = 0;
    if (style.alignment & Qt::AlignBottom)
        top = boxHeight - height;
    else if (style.alignment & Qt::AlignVCenter)
        top = (boxHeight - height) / 2;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.translate(box.topLeft());
    painter.scale(scaleX, scaleY);
    painter.setPen(style.color);
    for (int i = 0; i < count; ++i)
        measured.layout.lineAt(i).draw(&painter, QPointF(kGapMm * kDotsPerMm, top));
    painter.restore();
}

} // namespace qrv::report
