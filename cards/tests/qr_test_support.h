#pragma once
// Helpers of the QR tests: the module matrix read back from a picture, the
// external decoder and encoder used as oracles.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace qrv { class TQRCode; }

namespace qrtest {

// A GUI application for the text of comment lines (offscreen platform),
// created before the tests and released after them.
void ensureApplication();
void releaseApplication();

// Rows of '0' (light) and '1' (dark).
using Matrix = std::vector<std::string>;

// The modules of the symbol whose quiet zone starts at (left, top) in a
// picture drawn at pxmag pixels per module in the given dark colour.
Matrix readMatrix(const QImage &picture, int left, int top, int modules, int pxmag, QRgb dark = 0xFF000000);
// The one symbol of qr (no spaces, no offset).
Matrix readSymbol(const qrv::TQRCode &qr);

struct ProcessResult {
    bool started = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
ProcessResult runProcess(const QString &program, const QStringList &args, const QByteArray &input = {});

// Full path of a tool, empty when it is not installed.
QString findTool(const QString &name);

// Decodes every symbol of the picture with zbarimg (scaled up first) and
// returns the raw bytes it reads.
QByteArray zbarDecode(const QImage &picture);

// One case for segno: mode name, version, level letter, mask, symbol count
// (1 for a single symbol, more for a structured append sequence), data.
struct SegnoCase {
    QString mode;
    int version = 1;
    char level = 'L';
    int mask = 0;
    int count = 1;
    QByteArray data;
};
// The matrices segno builds for each case (one list per case); an empty
// result means segno could not be run (the error is in errorOut).
std::vector<std::vector<Matrix>> segnoMatrices(const std::vector<SegnoCase> &cases, QString *errorOut);

} // namespace qrtest
