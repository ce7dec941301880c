/*
 * Builds the Portuguese month texts of a receipt from month numbers and a twelve-slot mark array
 * whose index 0 is January. Names come from a fixed table, so the process locale does not change
 * them.
 */
#include "members/engine/meses.h"

namespace qrv::members {

namespace {

const char *const nomes[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QString nomeMes(int mes) { return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString(); }

// Each name brings its own trailing space, which is why "de" follows without a separator; with no
// mark the text is just "de 2024".
QString listaMeses(const MesesMarcados &marcados, int ano)
{
    QString t;
    for (int m = 1; m <= 12; ++m)
        if (marcados[std::size_t(m - 1)])
            t += nomeMes(m) + QLatin1Char(' ');
    return t + QStringLiteral("de ") + QString::number(ano);
}

// Several months show as first to last, so January and March read the same as January to March:
// "De 01 ate 03/2024".
QString formaCurta(const MesesMarcados &marcados, int ano)
{
    int primeiro = 0, ultimo = 0, n = 0;
    for (int m = 1; m <= 12; ++m)
        if (marcados[std::size_t(m - 1)]) {
            if (!primeiro)
                primeiro = m;
            ultimo = m;
            ++n;
        }
    if (n == 1)
        return doisDigitos(primeiro) + QLatin1Char('/') + QString::number(ano);
    return QStringLiteral("De ") + doisDigitos(primeiro) + QStringLiteral(" ate ") + doisDigitos(ultimo) +
           QLatin1Char('/') + QString::number(ano);
}

QString formaIntervalo(int mesInicial, int anoInicial, int mesFinal, int anoFinal)
{
    return QStringLiteral("De %1/%2 ").arg(mesInicial).arg(anoInicial) + QString::fromUtf8("até") +
           QStringLiteral(" %1/%2").arg(mesFinal).arg(anoFinal);
}

QString dataPorExtenso(int dia, int mes, int ano)
{
    return QStringLiteral("%1 de %2 de %3").arg(doisDigitos(dia), nomeMes(mes).toLower()).arg(ano);
}

} // namespace qrv::members
