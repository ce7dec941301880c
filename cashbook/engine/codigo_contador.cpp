/*
 * Decomposes the name so that an accent becomes a separate non-ASCII mark the letter filter drops:
 * "São José" and "7" give "SAO7".
 */
#include "cashbook/engine/codigo_contador.h"

namespace qrv::cashbook {

QString codigoContador(const QString &sindicato, const QString &codStr)
{
    QString letras;
    for (const QChar ch : sindicato.normalized(QString::NormalizationForm_D)) {
        const char c = ch.toLatin1();
        if (ch.unicode() < 128 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            letras += ch.toUpper();
        if (letras.size() == 3)
            break;
    }
    return letras.leftJustified(3, QLatin1Char('X')) + codStr;
}

} // namespace qrv::cashbook
