/*
 * Checks the two text helpers of the receipt against exact strings, spaces included: centring in
 * 32 columns, and cutting and padding a field. Texts at and around the limits show where padding
 * stops and that nothing is cut to the width.
 */
#include "app/funcoes/texto_recibo.h"

#include <gtest/gtest.h>

using Funcoes::centraliza;
using Funcoes::e;

TEST(TextoRecibo, CentralizaCentresWithinTheWidth)
{
    struct Caso { QString texto; QString esperado; };
    const QString x31(31, u'x'), x30(30, u'x'), x40(40, u'x'), x32(32, u'x');
    // Width counts characters, not bytes: SÓCIO is 5, leaving 27 spaces, 13 on the left and 14 on
    // the right.
    const Caso casos[] = {
        {x31, x31 + u' '},
        {x30, u' ' + x30 + u' '},
        {QString(), QString(32, u' ')},
        {x40, x40},
        {x32, x32},
        {QStringLiteral("RECIBO"), QString(13, u' ') + QStringLiteral("RECIBO") + QString(13, u' ')},
        {QStringLiteral("SÓCIO"), QString(13, u' ') + QStringLiteral("SÓCIO") + QString(14, u' ')},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(centraliza(c.texto, 32), c.esperado) << c.texto.toStdString();
        // Centring again must change nothing, since receipt memos can be printed twice.
        EXPECT_EQ(centraliza(centraliza(c.texto, 32), 32), c.esperado) << "twice: " << c.texto.toStdString();
    }
}

TEST(TextoRecibo, ECutsAndPadsAField)
{
    struct Caso { const char *texto; int quant, tipo, maximo; const char *esperado; };
    // A tipo of 2 behaves like 1, and a maximo of 0 keeps no text, leaving just quant spaces.
    const Caso casos[] = {
        {"ABC", 6, 0, 40, "   ABC"},
        {"ABC", 6, 1, 40, "ABC   "},
        {"ABCDEFGH", 5, 1, 3, "ABC  "},
        {"ABCDEFGH", 5, 0, 3, "  ABC"},
        {"ABC", 3, 0, 40, "ABC"},              // quant equal to the kept length
        {"ABCDEFGH", 5, 1, 8, "ABCDEFGH"},     // max above quant: longer than quant
        {"ABCDEFGH", 5, 2, 40, "ABCDEFGH"},
        {"", 4, 1, 10, "    "},
        {"ABC", 2, 1, 0, "  "},
    };
    for (const auto &c : casos)
        EXPECT_EQ(e(QString::fromLatin1(c.texto), c.quant, c.tipo, c.maximo), QString::fromLatin1(c.esperado))
            << c.texto << " " << c.quant << " " << c.tipo << " " << c.maximo;
}
