/*
 * Draws a prepared report on PDF, printers and images through one routine, paintPage, which turns
 * the items' millimetres into device dots using the device's own logical resolution. Each output
 * function must therefore set its resolution and page layout before a painter starts. Items
 * already include the report's margins, so the devices are set up without any.
 */
#include "report/painter_backend.h"

#include "report/text_layout.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace qrv::report {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kPdfResolution = 1200;

QPen penFor(const PageItem &item, double dotsPerMm)
{
    if (item.penStyle == Qt::NoPen)
        return Qt::NoPen;
    QPen pen(item.penColor);
    // At least one dot wide, so thin lines stay visible: 0.1 mm at 96 dpi is only 0.38 dots.
    pen.setWidthF(std::max(item.penWidth * dotsPerMm, 1.0));
    pen.setStyle(item.penStyle);
    return pen;
}

// Without smoothing the image is first enlarged by a whole factor with
// nearest-pixel copies, so every source pixel stays a sharp-edged block
// whatever the device or viewer does with the final scaling.
QImage blockScaled(const QImage &image, const QRectF &target)
{
    const double factor = std::min(target.width() / image.width(), target.height() / image.height());
    // Rounded down to a whole factor: a 10 x 10 image in a 75 x 58 target has factor 5.8 and grows
    // to 50 x 50, and drawImage stretches it the rest of the way. The cap of 64 limits the memory
    // used.
    const int whole = std::clamp(int(std::floor(factor)), 1, 64);
    if (whole == 1)
        return image;
    return image.scaled(image.width() * whole, image.height() * whole, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

void paintItem(QPainter &painter, const PageItem &item, double dotsPerMmX, double dotsPerMmY)
{
    const QRectF rect(item.rect.left() * dotsPerMmX, item.rect.top() * dotsPerMmY,
                      item.rect.width() * dotsPerMmX, item.rect.height() * dotsPerMmY);
    switch (item.kind) {
    case ObjectKind::Memo:
        drawText(painter, item.text, item.style, rect);
        break;
    case ObjectKind::Picture:
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, item.smooth);
        painter.drawImage(rect, item.smooth ? item.image : blockScaled(item.image, rect));
        // paintPage turned this on for the whole page, and the items after the picture rely on it.
        painter.setRenderHint(QPainter::Antialiasing, true);
        break;
    case ObjectKind::Shape:
        painter.setPen(penFor(item, dotsPerMmX));
        painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(rect.normalized());
        break;
    case ObjectKind::Line:
        painter.setPen(penFor(item, dotsPerMmX));
        // Not normalized as shapes are: a negative width or height makes the line slope the other
        // way, and normalizing would lose that.
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        break;
    }
}

} // namespace

QPageLayout pageLayoutOf(const PreparedReport &report)
{
    const QPageSize size(report.page.size, QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    // The size goes in unturned, and the orientation swaps its sides for landscape.
    return QPageLayout(size, report.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPage(QPainter &painter, const PreparedReport &report, int pageIndex)
{
    const QPaintDevice *device = painter.device();
    const double dotsPerMmX = device->logicalDpiX() / kMmPerInch;
    const double dotsPerMmY = device->logicalDpiY() / kMmPerInch;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // pageIndex counts from 0; at() throws when it is out of range.
    for (const auto &item : report.pages.at(std::size_t(pageIndex)).items)
        paintItem(painter, item, dotsPerMmX, dotsPerMmY);
    painter.restore();
}

namespace {

bool paintPages(QPagedPaintDevice &device, const PreparedReport &report, int from, int to)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = from; page <= to; ++page) {
        // Painting begins on the device's first page, so newPage is called only between pages;
        // calling it for the first would leave a blank sheet.
        if (page > from)
            device.newPage();
        paintPage(painter, report, page - 1);
    }
    return painter.end();
}

} // namespace

bool paintReport(QPagedPaintDevice &device, const PreparedReport &report)
{
    return paintPages(device, report, 1, int(report.pages.size()));
}

bool writePdf(const PreparedReport &report, const QString &path)
{
    QPdfWriter writer(path);
    // Sets the dots per inch that paintPage later reads back for its scale.
    writer.setResolution(kPdfResolution);
    writer.setCreator(QStringLiteral("Quorvane"));
    writer.setTitle(report.name);
    writer.setPageLayout(pageLayoutOf(report));
    return paintReport(writer, report);
}

bool print(const PreparedReport &report, QPrinter &printer)
{
    // Puts the origin at the corner of the paper instead of the printable area, where item
    // positions are measured from.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report));
    const int count = int(report.pages.size());
    int from = 1, to = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // Page numbers here count from 1 and are cut to the report: of 5 pages, 3 to 9 prints 3 to
        // 5. A range of 7 to 9 leaves from above to, so nothing prints and the result is still
        // true.
        from = std::max(1, printer.fromPage());
        to = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    if (from > to)
        return true;
    return paintPages(printer, report, from, to);
}

bool printToDefaultPrinter(const PreparedReport &report)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    return print(report, printer);
}

QImage renderPage(const PreparedReport &report, int pageIndex, double dotsPerInch)
{
    const QSizeF size = report.pageSize();
    const double dotsPerMm = dotsPerInch / kMmPerInch;
    QImage image(int(std::lround(size.width() * dotsPerMm)),
                 int(std::lround(size.height() * dotsPerMm)), QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dotsPerMm * 1000));
    // paintPage takes its scale from these values, so they must match the pixel size computed
    // above: at 96 dpi a 210 x 297 mm page is 794 x 1123 pixels with 3780 dots per metre.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage holds undefined pixels, and the items need not cover the page.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, report, pageIndex);
    return image;
}

} // namespace qrv::report
