/*
 * Turns a designed band into the items to be drawn, with positions relative to the band. The first
 * pass evaluates the memos and measures how much each must grow; the second works out how far each
 * object is pushed down by grown memos above it; the third builds the items and, for a stretching
 * band, the final height. Pictures are fitted into their frames last, after the shift.
 */
#include "report/band_printer.h"

#include "report/text_layout.h"

#include <algorithm>
#include <numeric>

namespace qrv::report {

namespace {

constexpr double kEpsilon = 0.01;

// Horizontal spans that share more than a hair; a vertical line counts as a
// hair's width.
bool spansOverlap(double a0, double a1, double b0, double b1)
{
    // A line at 20 becomes 19.99 to 20.01 and so overlaps a span from 0 to 50. Spans 0 to 50 and
    // 50 to 80 only touch and do not overlap, since 50 is not below 49.99.
    if (a1 - a0 < kEpsilon) { a0 -= kEpsilon; a1 += kEpsilon; }
    if (b1 - b0 < kEpsilon) { b0 -= kEpsilon; b1 += kEpsilon; }
    return a0 < b1 - kEpsilon && b0 < a1 - kEpsilon;
}

// Copies place and look only; text, page number position and image are added by the caller.
PageItem itemFor(const ReportObject &object, const QString &band, const QRectF &rect)
{
    PageItem item;
    item.kind = object.kind;
    item.name = object.name;
    item.band = band;
    item.rect = rect;
    item.style = object.style;
    item.smooth = object.smooth;
    item.penColor = object.penColor;
    item.penWidth = object.penWidth;
    item.penStyle = object.penStyle;
    item.fill = object.fill;
    return item;
}

} // namespace

QRectF fitPicture(const QRectF &frame, const QSize &imageSize, bool keepAspect, bool center)
{
    if (!keepAspect || imageSize.isEmpty())
        return frame;
    // A square image in a frame of 40 by 20 becomes 20 by 20; centred, it starts 10 from the
    // frame's left edge.
    const QSizeF fitted = QSizeF(imageSize).scaled(frame.size(), Qt::KeepAspectRatio);
    QRectF rect(frame.topLeft(), fitted);
    if (center)
        rect.moveCenter(frame.center());
    return rect;
}

BandInstance printBand(const Band &band, const ExpressionContext &context)
{
    struct Placed {
        const ReportObject *object;
        QRectF design;   // normalized frame as designed
        MemoText text;
        double growth = 0;
        double shift = 0;
    };
    std::vector<Placed> placed;
    for (const auto &object : band.objects) {
        // Objects skipped here also push nothing down and add nothing to the band's height.
        if (!object.visible)
            continue;
        if (object.kind == ObjectKind::Picture && object.image.isNull())
            continue;
        // The normalized frame serves comparisons only; the items are built from the original
        // geometry, which keeps its sign of width and height.
        Placed p{&object, object.geometry.normalized(), {}};
        if (object.kind == ObjectKind::Memo) {
            p.text = evaluateMemo(object, context);
            if (object.grow) {
                // The text is measured with 0 in the place of the page number.
                const double needed =
                    textHeightMm(withPageNumber(p.text.text, p.text.pageNumberAt, 0),
                                 object.style, object.geometry.width());
                // A memo with less text than its frame holds keeps its designed height.
                p.growth = std::max(0.0, needed - object.geometry.height());
            }
        }
        placed.push_back(std::move(p));
    }

    // Objects below a memo that grew move down by its growth.
    std::vector<std::size_t> byTop(placed.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) {
        return placed[a].design.top() < placed[b].design.top();
    });
    // Going from top to bottom means the shift of an object above is final before those below it
    // read it.
    for (std::size_t i : byTop) {
        Placed &p = placed[i];
        for (std::size_t j : byTop) {
            const Placed &above = placed[j];
            // Only a memo that grew and whose designed bottom lies at or above this top can push;
            // the tolerance lets touching frames count.
            if (j == i || above.growth <= 0 || above.design.bottom() > p.design.top() + kEpsilon)
                continue;
            // The largest push wins, not the sum: memos side by side growing by 4 and 6 move what
            // is below both by 6. Stacked ones add up through the shift: growth 5, then growth 3
            // under it, moves the next object by 8.
            if (spansOverlap(above.design.left(), above.design.right(), p.design.left(),
                             p.design.right()))
                p.shift = std::max(p.shift, above.shift + above.growth);
        }
    }

    BandInstance instance;
    instance.band = band.name;
    instance.height = band.height;
    // Items follow the design order, not the sorted one, so the order of overlapping objects is
    // kept.
    for (const Placed &p : placed) {
        const ReportObject &object = *p.object;
        QRectF rect = object.geometry.translated(0, p.shift);
        if (object.kind == ObjectKind::Memo)
            rect.setHeight(rect.height() + p.growth);
        // Measured before a picture is fitted, so its whole frame counts. The band never becomes
        // lower than designed, and without stretch it keeps its height even if items reach beyond
        // it.
        if (band.stretch)
            instance.height = std::max(instance.height, rect.normalized().bottom());
        if (object.kind == ObjectKind::Picture)
            rect = fitPicture(rect, object.image.size(), object.keepAspect, object.center);
        PageItem item = itemFor(object, band.name, rect);
        item.text = p.text.text;
        item.pageNumberAt = p.text.pageNumberAt;
        if (object.kind == ObjectKind::Picture)
            item.image = object.image;
        instance.items.push_back(std::move(item));
    }
    return instance;
}

} // namespace qrv::report
