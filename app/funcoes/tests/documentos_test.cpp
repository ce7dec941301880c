#include "app/funcoes/documentos.h"

#include <gtest/gtest.h>

using Funcoes::validaCNPJ;
using Funcoes::validaCPF;

TEST(Documentos, ChecksTheDigitsOfCpfAndCnpj)
{
    enum Tipo { CPF, CNPJ };
    struct Caso { Tipo tipo; const char *numero; bool valido; };
    const Caso casos[] = {
        {CPF, "529.982.247-25", true},
        {CPF, "52998224725", true},
        {CPF, "  529.982.247-25 ", true},
        {CPF, "111.444.777-35", true},
        {CPF, "123.456.789-09", true},
        {CPF, "529982247250", true},          // only the first eleven count
        {CPF, "529.982.247-24", false},       // second check digit wrong
        {CPF, "529.982.247-15", false},       // first check digit wrong
        {CPF, "111.111.111-11", false},       // all equal, though the digits add up
        {CPF, "00000000000", false},
        {CPF, "5299822472", false},           // too short
        {CPF, "", false},
        {CPF, "529 982 247 25", false},       // embedded spaces
        {CPF, "529.982.247-2a", false},
        {CNPJ, "11.222.333/0001-81", true},
        {CNPJ, "11222333000181", true},
        {CNPJ, "04.252.011/0001-10", true},
        {CNPJ, "112223330001810", true},      // only the first fourteen count
        {CNPJ, "11.222.333/0001-82", false},
        {CNPJ, "11.222.333/0001-91", false},
        {CNPJ, "00.000.000/0000-00", false},
        {CNPJ, "00000000000000", false},
        {CNPJ, "1122233300018", false},
        {CNPJ, "11 222 333 0001 81", false},
        {CNPJ, "529.982.247-25", false},      // a CPF is no CNPJ
    };
    for (const auto &c : casos) {
        const QString numero = QString::fromLatin1(c.numero);
        const bool resultado = c.tipo == CPF ? validaCPF(numero) : validaCNPJ(numero);
        EXPECT_EQ(resultado, c.valido) << (c.tipo == CPF ? "CPF " : "CNPJ ") << c.numero;
    }
}
