#include "app/funcoes/documentos.h"

#include <span>

namespace Funcoes {
namespace {

struct Regra {
    int digitos;                     // length of the bare number
    const char *mascara;             // mask characters removed before checking
    std::span<const int> pesos1;     // weights of the first check digit
    std::span<const int> pesos2;     // weights of the second
};

constexpr int pesosCPF1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int pesosCPF2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int pesosCNPJ1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int pesosCNPJ2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

constexpr Regra cpf{11, ".-", pesosCPF1, pesosCPF2};
constexpr Regra cnpj{14, ".-/", pesosCNPJ1, pesosCNPJ2};

int digito(QChar c)
{
    return c.unicode() - u'0';
}

// The check digit over the first pesos.size() digits.
int digitoVerificador(const QString &numero, std::span<const int> pesos)
{
    int soma = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i)
        soma += digito(numero.at(qsizetype(i))) * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool confere(const QString &digitado, const Regra &regra)
{
    QString numero = digitado;
    for (const char *c = regra.mascara; *c; ++c)
        numero.remove(QLatin1Char(*c));
    numero = numero.trimmed();
    if (numero.size() < regra.digitos)
        return false;
    // Whatever follows the number's length takes no part.
    numero.truncate(regra.digitos);
    for (QChar c : numero)
        if (c < u'0' || c > u'9')
            return false;
    if (numero.count(numero.front()) == numero.size())
        return false;
    const auto n1 = qsizetype(regra.pesos1.size());
    const auto n2 = qsizetype(regra.pesos2.size());
    return digitoVerificador(numero, regra.pesos1) == digito(numero.at(n1))
        && digitoVerificador(numero, regra.pesos2) == digito(numero.at(n2));
}

} // namespace

bool validaCPF(const QString &numero)
{
    return confere(numero, cpf);
}

bool validaCNPJ(const QString &numero)
{
    return confere(numero, cnpj);
}

} // namespace Funcoes
