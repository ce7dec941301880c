/*
 * Compares two texts character by character through a table of 256 weights, built on first use and
 * only read afterwards. compareAsServer() first measures both texts without their trailing blanks;
 * then the first pair of unequal weights decides, and if there is none the shorter text sorts
 * first.
 */
#include "db/collation.h"

#include <array>

namespace qrv::db {

namespace {

// Weight of each single-byte character: letters of either case and their
// accented forms weigh as the plain capital letter; Å, Ä and Ö sort after Z
// in that order.
const std::array<unsigned short, 256> &pesos()
{
    static const std::array<unsigned short, 256> tabela = [] {
        std::array<unsigned short, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = static_cast<unsigned short>(i);
        for (int c = 'a'; c <= 'z'; ++c)
            t[std::size_t(c)] = static_cast<unsigned short>(c - 'a' + 'A');
        const auto poe = [&](const char *letras, unsigned short peso) {
            const QString s = QString::fromUtf8(letras);
            for (const QChar ch : s) {
                t[ch.unicode()] = peso;
                t[ch.toLower().unicode()] = peso;
            }
        };
        poe("ÀÁÂÃ", 'A');
        poe("Ç", 'C');
        poe("Ð", 'D');
        poe("ÈÉÊË", 'E');
        poe("ÌÍÎÏ", 'I');
        poe("Ñ", 'N');
        poe("ÒÓÔÕ", 'O');
        poe("ÙÚÛ", 'U');
        poe("ÜÝ", 'Y');
        // Set by hand: the capital of ÿ is U+0178, outside the 256 entries, so poe() would write
        // past the table.
        t[0xFF] = 'Y';
        // The codes right after 'Z' (90) are 91, 92 and 93, which keep these three groups behind
        // it.
        poe("Å", '[');
        poe("ÄÆ", '\\');
        poe("ÖØ", ']');
        return t;
    }();
    return tabela;
}

unsigned peso(QChar c)
{
    const unsigned u = c.unicode();
    return u < 256 ? pesos()[u] : u;
}

qsizetype semBrancosNoFim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return n;
}

} // namespace

int compareAsServer(const QString &a, const QString &b)
{
    const qsizetype na = semBrancosNoFim(a), nb = semBrancosNoFim(b);
    for (qsizetype i = 0; i < na && i < nb; ++i) {
        const unsigned x = peso(a.at(i)), y = peso(b.at(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // "Ana " and "ana" both measure 3 and give 0; "Ana" against "Anabela" gives -1.
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

} // namespace qrv::db
