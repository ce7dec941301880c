/*
 * Pads text with spaces by character count, for centred lines and fixed-width fields.
 */
#include "app/funcoes/texto_recibo.h"

#include <algorithm>

namespace Funcoes {

QString centraliza(const QString &texto, int tamanho)
{
    if (texto.size() >= tamanho)
        return texto;
    const QString margem(int(tamanho - texto.size()) / 2, QLatin1Char(' '));
    QString linha = margem + texto + margem;
    // Halving drops an odd space: 5 characters in 32 give 13 + 5 + 13 = 31.
    if (linha.size() < tamanho)
        linha += QLatin1Char(' ');
    return linha;
}

QString e(const QString &texto, int quant, int tipo, int maximo)
{
    // A negative maximo counts as 0; left() would return the whole text for it.
    const QString mantido = texto.left(std::max(maximo, 0));
    const QString espacos(std::max<qsizetype>(quant - mantido.size(), 0), QLatin1Char(' '));
    return tipo != 0 ? mantido + espacos : espacos + mantido;
}

} // namespace Funcoes
