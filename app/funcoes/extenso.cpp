/*
 * Writes an amount by splitting its whole part into millions, thousands and units, each a group of
 * three digits that grupo puts into words. The public function joins the groups with their scale
 * words and commas, picks the currency word, and adds the cents. The floating overload only
 * screens out values that cannot be converted and passes the rest on as Money. Amounts above the
 * limit are reported through the prompt and give an empty text.
 */
#include "app/funcoes/extenso.h"

#include "core/prompt.h"

#include <cmath>
#include <cstdint>

namespace Funcoes {
namespace {

// Every word carries its own trailing space.
constexpr const char *unidades[20] = {
    "",         "um ",       "dois ",      "tres ",      "quatro ",
    "cinco ",   "seis ",     "sete ",      "oito ",      "nove ",
    "dez ",     "onze ",     "doze ",      "treze ",     "quatorze ",
    "quinze ",  "dezesseis ", "dezessete ", "dezoito ",  "dezenove ",
};
// Indexed by the tens digit. The first two entries are empty because 0 has no word and 10 to 19
// come whole from unidades.
constexpr const char *dezenas[10] = {
    "", "", "vinte ", "trinta ", "quarenta ", "cinquenta ",
    "sessenta ", "setenta ", "oitenta ", "noventa ",
};
// Entry 1 serves 101 to 199; exactly 100 is "cem " and is handled in grupo.
constexpr const char *centenas[10] = {
    "", "cento ", "duzentos ", "trezentos ", "quatrocentos ", "quinhentos ",
    "seiscentos ", "setecentos ", "oitocentos ", "novecentos ",
};

// The largest whole part that fits three groups of three digits; beyond it the millions group
// would pass 999 and grupo would index outside centenas.
constexpr std::int64_t maiorInteiro = 999'999'999;

QString palavra(const char *texto)
{
    return QString::fromLatin1(texto);
}

QString mensagemImpossivel()
{
    return QStringLiteral("VALOR SUPERIOR A R$ 999.999.999,99 MILHÕES,")
         + QStringLiteral("OU BASE PARA DESCRIÇÃO É NULO.")
         + QStringLiteral("EXTENSO IMPOSSÍVEL DE SER GERADO.")
         + QStringLiteral("FAVOR PROCEDER A CORREÇÃO.");
}

// One group of three digits (0 to 999).
QString grupo(int n)
{
    // The digits are taken apart from the left: 342 gives c = 3, d = 4, u = 2 and the text
    // "trezentos e quarenta e dois ". Zero gives an empty text, so an empty group leaves no word
    // behind.
    const int c = n / 100;
    const int d = n / 10 % 10;
    const int u = n % 10;
    const int dezena = n % 100;
    QString texto;
    if (n == 100)
        texto += QStringLiteral("cem ");
    else if (c > 0)
        texto += palavra(centenas[c]);
    // Joins the hundreds to what follows. It is used by the tens or by the teens, never both,
    // since d cannot be 1 and at least 2 at once.
    const QString primeiro = c > 0 ? QStringLiteral("e ") : QString();
    if (d >= 2)
        texto += primeiro + palavra(dezenas[d]);
    if (dezena >= 10 && dezena <= 19)
        texto += primeiro + palavra(unidades[dezena]);
    // The units need "e " when a hundred or a ten stands before them: 105 gives "cento e cinco ",
    // while 5 gives just "cinco ".
    const QString segundo = (c == 0 && d == 0) ? QString() : QStringLiteral("e ");
    if (d != 1 && u != 0)
        texto += segundo + palavra(unidades[u]);
    return texto;
}

} // namespace

QString extenso(qrv::Money valor)
{
    const std::int64_t centavosTotais = valor.cents() < 0 ? -valor.cents() : valor.cents();
    const std::int64_t inteiro = centavosTotais / 100;
    const int centavos = int(centavosTotais % 100);
    if (inteiro > maiorInteiro) {
        qrv::prompt().message(mensagemImpossivel());
        return {};
    }
    // 1,234,567 splits into m = 1, k = 234 and u = 567. The limit checked above keeps m at 999 or
    // less.
    const int m = int(inteiro / 1'000'000);
    const int k = int(inteiro / 1000 % 1000);
    const int u = int(inteiro % 1000);

    QString texto = grupo(m);
    const QString milhoes = m == 0 ? QString()
                          : m == 1 ? QStringLiteral("milhão ")
                                   : QStringLiteral("milhões ");
    texto += milhoes;
    // A comma is put only when another group follows. The word before it has its own trailing
    // space, so 1,000,005 reads "um milhão , cinco reais ".
    if ((k != 0 || u != 0) && m != 0)
        texto += QStringLiteral(", ");

    texto += grupo(k);
    if (k != 0)
        texto += QStringLiteral("mil ");
    if (u != 0 && k != 0)
        texto += QStringLiteral(", ");

    texto += grupo(u);

    // The rules apply in this order; a later one overrides an earlier one.
    QString moeda = QStringLiteral("reais ");
    // Round millions take "de": 2,000,000 reads "dois milhões de reais ". The test also holds for
    // a whole part of 0, which the next rule then clears.
    if (k == 0 && u == 0)
        moeda = QStringLiteral("de reais ");
    if (u == 0 && inteiro == 0)
        moeda.clear();
    if (u == 1)
        moeda = QStringLiteral("real ");
    if (k == 1)
        moeda = QStringLiteral("reais ");
    texto += moeda;

    // With no whole part there is nothing to join the cents to: 0.50 reads "cinquenta centavos ",
    // but 1.50 reads "um real e cinquenta centavos ".
    const QString conector = inteiro > 0 ? QStringLiteral("e ") : QString();
    const int c1 = centavos / 10;
    const int c2 = centavos % 10;
    if (c1 >= 2)
        texto += conector + palavra(dezenas[c1]);
    if (centavos >= 10 && centavos <= 19)
        texto += conector + palavra(unidades[centavos]);
    if (c1 != 1 && c2 != 0)
        texto += conector + palavra(unidades[c2]);
    if (centavos == 1)
        texto += QStringLiteral("centavo ");
    else if (centavos != 0)
        texto += QStringLiteral("centavos ");
    return texto;
}

QString extenso(double valor)
{
    // Far beyond the limit (or not a number at all): no conversion to cents
    // is attempted.
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e12) {
        qrv::prompt().message(mensagemImpossivel());
        return {};
    }
    // Values above the limit but below 1e12 still fit in cents and are refused by the Money
    // overload, with the same message.
    return extenso(qrv::Money::fromDouble(valor));
}

} // namespace Funcoes
