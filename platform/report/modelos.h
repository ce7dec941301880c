#pragma once
// Where the program's report templates are: every forms/*.reports.xml
// travels inside the program as a Qt resource (":/forms/..."), so an
// installed program needs no file of its own beside it.
#include <QString>

namespace qrv::report {

// The templates of a form: modelos("frmPrincipal") is the main window's
// ":/forms/frmPrincipal.reports.xml".
QString modelos(const QString &formulario);

} // namespace qrv::report
