// How long the member list's export takes in Calc: the office start, a new
// document, the cells sent one by one (a flush after every call, as the
// export was first written) and sent in blocks, and whether both sheets
// hold the same cells.
//
//   sheet_bench [members]      (default 5000 members x 12 columns)
#include "office/private_office.h"
#include "spreadsheet/USheetLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

using namespace qrv::spreadsheet;

namespace {

// The position in this list is the field number that value() switches on, and its length sets the
// number of columns exported and compared.
const QStringList kFields{
    QStringLiteral("Nome"), QStringLiteral("Matricula"), QStringLiteral("CPF"), QStringLiteral("Endereco"),
    QStringLiteral("Localidade"), QStringLiteral("Fone"), QStringLiteral("Nascimento"), QStringLiteral("Associacao"),
    QStringLiteral("Sexo"), QStringLiteral("Atividade"), QStringLiteral("Mensa"), QStringLiteral("email")};

// Depends only on its arguments, so both exports write identical texts and can be compared. Member
// 7 gets "00007" in field 1.
QString value(int member, int field)
{
    switch (field) {
    case 0: return QStringLiteral("SÓCIO NÚMERO %1 DA CONCEIÇÃO").arg(member);
    case 1: return QStringLiteral("%1").arg(member, 5, 10, QLatin1Char('0'));
    case 2: return QStringLiteral("%1.%2.%3-%4").arg(member % 1000, 3, 10, QLatin1Char('0')).arg(123).arg(456).arg(member % 100, 2, 10, QLatin1Char('0'));
    case 3: return QStringLiteral("SÍTIO BOA VISTA, KM %1").arg(member % 90);
    case 4: return QStringLiteral("LOCALIDADE %1").arg(member % 40);
    case 5: return QStringLiteral("(83) 9%1-%2").arg(member % 10000, 4, 10, QLatin1Char('0')).arg(member % 7000, 4, 10, QLatin1Char('0'));
    // Days stay within 01 to 28 and years within 1940 to 1999, so each date exists.
    case 6: return QStringLiteral("%1/03/19%2").arg(1 + member % 28, 2, 10, QLatin1Char('0')).arg(40 + member % 60);
    case 7: return QStringLiteral("05/03/2024");
    case 8: return member % 2 ? QStringLiteral("M") : QStringLiteral("F");
    case 9: return QStringLiteral("AGRICULTOR");
    // Every third member gets a text that looks like a formula, to show that both ways of sending
    // store it as text.
    case 10: return member % 3 ? QStringLiteral("R$ 10,00") : QStringLiteral("=1+1");
    default: return QStringLiteral("socio%1@exemplo.com.br").arg(member);
    }
}

// Writes the export into the sheet; with flushEachCall, every call goes to
// the office on its own.
void exportTo(TSheetLink &s, int members, bool flushEachCall)
{
    const auto step = [&] {
        if (flushEachCall)
            s.Flush();
    };
    for (int c = 0; c < kFields.size(); ++c) {
        s.SetCellText(1, c + 1, kFields[c]);
        step();
        // Bold flushes through calc(), so the headers leave one by one in both modes. Only the
        // member rows can gather into a block.
        s.Bold(1, c + 1);
    }
    for (int m = 1; m <= members; ++m)
        for (int c = 0; c < kFields.size(); ++c) {
            s.SetCellText(m + 1, c + 1, value(m, c));
            step();
        }
    // In block mode the first AutoFit sends all the member rows, which keeps that cost inside the
    // measured time.
    for (int c = 0; c < kFields.size(); ++c)
        s.AutoFit(c + 1);
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number gives 0 members, and only the header row is written.
    const int members = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int cols = int(kFields.size());
    std::printf("export of %d members x %d columns\n", members, cols);

    QElapsedTimer t;
    t.start();
    // Declared before both links, so it is destroyed after them.
    qrv::office::PrivateOffice office;
    if (!office.started()) {
        std::fprintf(stderr, "no office: %s\n", qPrintable(office.error()));
        return 1;
    }
    // Must come before the first TSheetLink, whose connection reads these settings.
    qrv::office::setOfficeSettings(office.settings());
    std::printf("%-34s %8.2f s\n", "office start and connection", seconds(t));

    t.restart();
    TSheetLink oneByOne(skExcel, false, false);
    std::printf("%-34s %8.2f s\n", "new document", seconds(t));

    t.restart();
    exportTo(oneByOne, members, true);
    std::printf("%-34s %8.2f s\n", "cell by cell", seconds(t));

    TSheetLink blocks(skExcel, false, false);
    // Restarted after the second document exists, so its creation is not counted.
    t.restart();
    exportTo(blocks, members, false);
    std::printf("%-34s %8.2f s\n", "in blocks (setDataArray)", seconds(t));

    // One row more than the members, for the header. The last row and column are compared too, to
    // catch cells outside this area.
    const auto a = oneByOne.ActiveSheet()->formulaArray(0, 0, cols, members + 1);
    const auto b = blocks.ActiveSheet()->formulaArray(0, 0, cols, members + 1);
    const bool same = a == b && oneByOne.LastRow() == blocks.LastRow() && oneByOne.LastCol() == blocks.LastCol();
    std::printf("%-34s %8s\n", "both sheets hold the same cells", same ? "yes" : "NO");
    // 2 means the sheets differ; 1 is returned above when no office started.
    return same ? 0 : 2;
}
