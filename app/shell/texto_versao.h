#pragma once
#include <QString>
#include <QStringList>

namespace qrv::app {

// The version number as the program shows it: its digits separated by
// dots (4042 gives "4.0.4.2").
inline QString textoVersao(int versao)
{
    const QString digitos = QString::number(versao);
    QStringList partes;
    for (QChar c : digitos)
        partes << QString(c);
    return partes.join(QLatin1Char('.'));
}

} // namespace qrv::app
