/*
 * Checks how amounts are written out in Portuguese words, how floating amounts are rounded first,
 * and how amounts above the limit are refused. Messages to the user are captured by a scripted
 * prompt, so a test can require silence or exactly one message.
 */
#include "app/funcoes/extenso.h"
#include "core/prompt.h"

#include <QStringList>
#include <gtest/gtest.h>

using Funcoes::extenso;
using qrv::Money;

namespace {

// Collects what the routine tells the user, for the length of one test.
struct AvisosColhidos {
    // Declared first because the guard and the reference below are bound to it; it is also
    // destroyed last.
    qrv::ScriptedPrompt prompt;
    qrv::PromptGuard guarda{prompt};
    const QStringList &textos = prompt.messages;
};

// The two literals join without a space after "NULO.", and the comparison is exact.
const QString mensagemImpossivel = QStringLiteral(
    "VALOR SUPERIOR A R$ 999.999.999,99 MILHÕES,OU BASE PARA DESCRIÇÃO É NULO."
    "EXTENSO IMPOSSÍVEL DE SER GERADO.FAVOR PROCEDER A CORREÇÃO.");

} // namespace

TEST(Extenso, WritesEveryAmountInWords)
{
    struct Caso { std::int64_t centavos; const char *palavras; };
    // The spacing is part of the result: a space before each comma and one at the end. "de reais"
    // follows only round millions: 1.000.000,00 has it, 1.011.000,00 does not. Zero gives an empty
    // text.
    const Caso casos[] = {
        {100, "um real "},
        {1, "um centavo "},
        {50, "cinquenta centavos "},
        {15, "quinze centavos "},
        {10000, "cem reais "},
        {10100, "cento e um reais "},
        {2101, "vinte e um reais e um centavo "},
        {123456, "um mil , duzentos e trinta e quatro reais e cinquenta e seis centavos "},
        {100000, "um mil reais "},
        {100000000, "um milhão de reais "},
        {200000000, "dois milhões de reais "},
        {101100000, "um milhão , onze mil reais "},
        {99999999999, "novecentos e noventa e nove milhões , novecentos e noventa e nove mil , "
                      "novecentos e noventa e nove reais e noventa e nove centavos "},
        {0, ""},
    };
    AvisosColhidos avisos;
    for (const auto &c : casos)
        EXPECT_EQ(extenso(Money::fromCents(c.centavos)), QString::fromUtf8(c.palavras)) << c.centavos;
    // No amount up to 999.999.999,99 may raise a message, and neither may zero.
    EXPECT_TRUE(avisos.textos.isEmpty());
}

TEST(Extenso, RoundsAFloatingAmountOnceToTheCentsShown)
{
    double soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += 0.30;   // 2.9999999999999996
    // The same ten instalments added as whole cents: 10 times 30 is exactly 300.
    Money somaExata;
    for (int i = 0; i < 10; ++i)
        somaExata += Money::fromDouble(0.30);
    EXPECT_EQ(extenso(soma), QStringLiteral("tres reais "));
    EXPECT_EQ(extenso(somaExata), QStringLiteral("tres reais "));
    EXPECT_EQ(extenso(9.999), QStringLiteral("dez reais "));
    // Rounding twice would go wrong here: 1.0049999 to three decimals is 1.005, which could then
    // become 1.01.
    EXPECT_EQ(extenso(1.0049999), QStringLiteral("um real "));
    EXPECT_EQ(extenso(1234.56), QStringLiteral("um mil , duzentos e trinta e quatro reais e cinquenta e seis centavos "));
}

TEST(Extenso, AboveTheLimitTellsTheUserAndGivesNothing)
{
    const Money acima[] = {Money::fromReais(1'000'000'000), Money::fromDouble(999999999.995),
                           Money::fromReais(123'456'789'012)};
    for (Money valor : acima) {
        // A fresh collector for each amount, so that each must give exactly one message.
        AvisosColhidos avisos;
        EXPECT_EQ(extenso(valor), QString()) << valor.toDecimalText().toStdString();
        EXPECT_EQ(avisos.textos, QStringList{mensagemImpossivel});
    }
    AvisosColhidos avisos;
    // Far beyond what 64-bit cents can hold; it must be refused like the others.
    EXPECT_EQ(extenso(1e300), QString());
    EXPECT_EQ(avisos.textos, QStringList{mensagemImpossivel});
}
