#include "text_layout.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace qrv::report {

namespace {

constexpr double kReferenceDpi = 1200;
constexpr double kMmPerInch = 25.4;
// Text keeps this distance from the left and right edges of its memo.
constexpr double kGapMm = 0.5;

// Measuring happens at the resolution of the PDF writer.
const QImage &referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = int(kReferenceDpi / kMmPerInch * 1000 + 0.5);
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
    option.setWrapMode(style.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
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
    // Unhinted outlines keep widths proportional across resolutions, so a
    // text breaks on paper where it broke when measured.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double textHeightMm(const QString &text, const TextStyle &style, double widthMm)
{
    const QImage &device = referenceDevice();
    const double dotsPerMm = kReferenceDpi / kMmPerInch;
    QTextLayout layout(layoutText(text), fontFor(style), &device);
    return breakLines(layout, style, std::max(widthMm - 2 * kGapMm, 0.0) * dotsPerMm) / dotsPerMm;
}

void drawText(QPainter &painter, const QString &text, const TextStyle &style, const QRectF &box)
{
    const double gap = kGapMm * painter.device()->logicalDpiX() / kMmPerInch;
    const QRectF inner = box.adjusted(gap, 0, -gap, 0);
    QTextLayout layout(layoutText(text), fontFor(style), painter.device());
    const double height = breakLines(layout, style, std::max(inner.width(), 0.0));
    double top = box.top();
    if (style.alignment & Qt::AlignBottom)
        top = box.bottom() - height;
    else if (style.alignment & Qt::AlignVCenter)
        top = box.top() + (box.height() - height) / 2;
    painter.save();
    painter.setPen(style.color);
    layout.draw(&painter, QPointF(inner.left(), top));
    painter.restore();
}

} // namespace qrv::report
