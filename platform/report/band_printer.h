#pragma once
// One printing of one band: its visible objects turned into items relative to
// the band's top left corner, memos that grow pushing down what lies below
// them, and the band's height.
#include "report/expression.h"
#include "report/prepared_report.h"
#include "report/report_model.h"

#include <vector>

namespace qrv::report {

struct BandInstance {
    QString band;
    double height = 0;
    std::vector<PageItem> items;
    int keepBlock = -1;      // bands that go to a new page together
    int reprintHeader = -1;  // the data header to repeat when this band starts a page
};

BandInstance printBand(const Band &band, const ExpressionContext &context);

// Where an image of the given size is drawn inside its frame.
QRectF fitPicture(const QRectF &frame, const QSize &imageSize, bool keepAspect, bool center);

} // namespace qrv::report
