#pragma once
// Placeholders in memo texts, filled while a report is laid out:
//   [Page#]                       the page number
//   [Date]                        the print date, dd/MM/yyyy
//   [Lista."Nome"]                a field of the current row of a data set
//   [COUNT(MasterData1)]          rows printed by a master band
//   [SUM(Fluxo."Valor", MasterData1)]  exact sum of a field over those rows
// Counts and sums in a group footer cover the group; elsewhere the rows
// printed so far (in page headers and footers: up to their page).
// Anything else in brackets prints as it stands.
#include "core/money.h"
#include "report/report_model.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace qrv::report {

class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    // Throws ReportError for an unknown data set or field.
    virtual QVariant field(const QString &dataSet, const QString &field) const = 0;
    // nullopt for a name that is not a master band.
    virtual std::optional<int> count(const QString &band) const = 0;
    virtual std::optional<qrv::Money> sum(const QString &dataSet, const QString &field,
                                          const QString &band) const = 0;
    virtual QDate printDate() const = 0;
    virtual const QLocale &locale() const = 0;
};

// A memo's text with its placeholders filled. The page number is known only
// when the band is placed on its page; until then `pageNumberAt` holds the
// places in `text` where it goes, in ascending order. Nothing else in the
// text (data values, text set by code) ever turns into a page number.
struct MemoText {
    QString text;
    std::vector<qsizetype> pageNumberAt;
};

// A literal memo comes back unchanged, without page number places.
MemoText evaluateMemo(const ReportObject &memo, const ExpressionContext &context);

// The text with the page number written at the given places.
QString withPageNumber(const QString &text, const std::vector<qsizetype> &at, int page);

} // namespace qrv::report
