#pragma once
// A report to fill and prepare: a working copy of a template whose objects
// and bands code changes by name, the data sets it prints, and the hooks run
// before a band prints. prepare() lays the pages out; the painter back-end,
// the XLSX export and the preview take the prepared pages.
#include "report/data_set.h"
#include "report/prepared_report.h"
#include "report/report_model.h"
#include "report/value_format.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QLocale>
#include <functional>
#include <map>
#include <optional>

namespace qrv::report {

// What a hook sees of the band about to print: a copy of the band for this
// one printing, and the current row of the band's data set.
class BandContext {
public:
    BandContext(Band &band, const ReportDataSet *rows, int row) : band_(band), rows_(rows), row_(row) {}

    const QString &bandName() const { return band_.name; }
    void setVisible(bool visible) { band_.visible = visible; }
    void setHeight(double mm) { band_.height = mm; }
    // The band's object by name; throws ReportError for an unknown name.
    ReportObject &object(const QString &name);
    // A field of the current row (null outside a data band).
    QVariant value(const QString &field) const;
    int row() const { return row_; }

private:
    Band &band_;
    const ReportDataSet *rows_;
    int row_;
};

using BandHook = std::function<void(BandContext &)>;

class Report {
public:
    explicit Report(ReportTemplate design);
    // Reads the template from a form's file; throws ReportError.
    static Report fromFile(const QString &formFile, const QString &reportName);

    const QString &name() const { return design_.name; }
    const ReportTemplate &design() const { return design_; }

    // Every setter throws ReportError when no object or band has the name
    // (an empty name names none, though unnamed objects exist), or when the
    // object is of another kind.
    void setText(const QString &memo, const QString &text);            // printed as it stands
    void setExpression(const QString &memo, const QString &text);      // with [..] placeholders
    void bindField(const QString &memo, const QString &dataSet, const QString &field);
    QString text(const QString &memo) const;
    void setTextColor(const QString &memo, const QColor &color);
    // The memo's font shrinks so that its whole text fits its box (see
    // TextStyle::shrinkToFit).
    void setShrinkToFit(const QString &memo, bool shrink);

    void setPicture(const QString &picture, const QImage &image);
    // JPEG (or any image format Qt reads) from a database blob. Data that is
    // no image leaves the picture as it was and returns false.
    bool loadPicture(const QString &picture, const QByteArray &data);
    void clearPicture(const QString &picture);

    void setVisible(const QString &objectOrBand, bool visible);
    bool isVisible(const QString &objectOrBand) const;
    void setBandHeight(const QString &band, double mm);
    void setObjectHeight(const QString &object, double mm);

    void setDataSet(const QString &name, ReportDataSet rows);
    void setBeforePrint(const QString &band, BandHook hook);

    // The date of [Date]; today's date at prepare() unless set.
    void setPrintDate(const QDate &date) { printDate_ = date; }
    // Month names and decimal separators; Brazilian Portuguese unless set,
    // whatever the machine's locale.
    void setLocale(const QLocale &locale) { locale_ = locale; }

    // Lays the report out; runs the hooks. Throws ReportError when a master
    // band's data set was not given or a memo names an unknown field.
    PreparedReport prepare() const;

private:
    ReportObject &object(const QString &name, ObjectKind kind);
    const ReportObject &object(const QString &name, ObjectKind kind) const;
    ReportObject *findObject(const QString &name);
    Band *findBand(const QString &name);

    ReportTemplate design_;
    std::map<QString, ReportDataSet> dataSets_;
    std::map<QString, BandHook> hooks_;
    std::optional<QDate> printDate_;
    QLocale locale_ = reportLocale();
};

} // namespace qrv::report
