#pragma once
// A form's file of report templates (forms/<form>.reports.xml): several named
// templates, read by name. The format is described in TEMPLATES.md beside this file.
#include "report/report_model.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace qrv::report {

class TemplateFile {
public:
    // Both throw ReportError with the place of the fault.
    static TemplateFile load(const QString &path);
    // `baseDir` resolves the picture files that the templates name.
    static TemplateFile parse(const QByteArray &xml, const QString &baseDir = {},
                              const QString &sourceName = QStringLiteral("<xml>"));

    const QString &form() const { return form_; }
    QStringList reportNames() const;
    const ReportTemplate &report(const QString &name) const;   // throws ReportError

private:
    QString form_;
    QString source_;
    std::vector<ReportTemplate> reports_;
};

} // namespace qrv::report
