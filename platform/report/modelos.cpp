/*
 * Joins prefix, form name and suffix without checking the resource exists.
 */
#include "report/modelos.h"

namespace qrv::report {

QString modelos(const QString &formulario)
{
    return QStringLiteral(":/forms/") + formulario + QStringLiteral(".reports.xml");
}

} // namespace qrv::report
