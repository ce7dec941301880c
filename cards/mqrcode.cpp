// TQRCode: properties, conversion and division of the data, the drawing of
// the symbols with their comment lines, and the bitmap.
#include "cards/mqrcode.h"
#include "cards/qr_mask.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace qrv {

using namespace qr;

namespace {

// Turns a byte string into one or more QR symbols on a single bitmap. ParseCode fills FMemory and
// FLen from the code; PaintSymbol then has SplitData cut those bytes at offsets, settles the
// version, and passes the pieces one at a time through LoadPiece and EncodeSymbol. These steps
// share the working arrays and icount, so they must run in that order, one symbol after another.
// Failure to draw travels through FSymbolDisped, which is true after a drawing when its last
// symbol was completed, while an inconsistent division of the data throws std::invalid_argument.
constexpr int kMaxSymbols = 1024;

int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Control bytes that only an escape can bring in.
bool isBinaryByte(std::uint8_t b)
{
    // Tab (0x09), line feed (0x0A) and carriage return (0x0D) do not count, nor do bytes from 0x20
    // up.
    return b <= 0x08 || b == 0x0B || b == 0x0C || (b >= 0x0E && b <= 0x1F);
}

int saturated(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::invalid_argument illegal(const QString &name, int value)
{
    return std::invalid_argument(QStringLiteral("Illegal %1 : %2").arg(name).arg(value).toStdString());
}

// With text Lote and n 3, nbrHead gives "3 Lote", nbrTail "Lote 3" and nbrIfVoid "Lote"; an empty
// text becomes "3" in all three. nbrNone returns the text as it is.
QString numbered(TNumbering numbering, const QString &text, int n)
{
    const QString num = QString::number(n);
    switch (numbering) {
    case nbrHead: return text.isEmpty() ? num : num + QLatin1Char(' ') + text;
    case nbrTail: return text.isEmpty() ? num : text + QLatin1Char(' ') + num;
    case nbrIfVoid: return text.isEmpty() ? num : text;
    default: return text;
    }
}

} // namespace

TQRCode::TQRCode()
{
    FMemory.assign(4, 0);
    LoadTables();
}

TQRCode::~TQRCode() = default;

void TQRCode::LoadTables()
{
    vertable = versionTable();
}

// --- the bitmap ---

bool TQRCode::SetBitmapSize(qint64 width, qint64 height)
{
    // The sides are tested first, so the product is at most 32768 * 32768 * 4 and cannot overflow.
    // 8192 by 8192 pixels is exactly 256 MiB and still passes.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide
        || width * height * 4 > kMaxBitmapBytes) {
        FImage = QImage();
        return false;
    }
    if (!FImage.isNull() && FImage.width() == width && FImage.height() == height)
        return true;
    FImage = QImage(int(width), int(height), FTransparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (FImage.isNull())  // out of memory
        return false;
    FImage.fill(FTransparent ? QColor(Qt::transparent) : FBackColor);
    return true;
}

void TQRCode::Draw(QPainter &painter, int x, int y) const
{
    StretchDraw(painter, QRect(x, y, FImage.width(), FImage.height()));
}

void TQRCode::StretchDraw(QPainter &painter, const QRect &target) const
{
    if (FImage.isNull())
        return;
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // This case arises, for instance, when SetMatch(true) follows SetTransparent(true): the ground
    // was painted opaque, so the light colour is keyed out on a copy and FImage stays unchanged.
    if (FGraphicTransparent && !FImage.hasAlphaChannel()) {
        QImage keyed = FImage.convertToFormat(QImage::Format_ARGB32);
        const QRgb light = (FReverse ? FSymbolColor : FBackColor).rgb();
        for (int y = 0; y < keyed.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if ((line[x] | 0xFF000000u) == (light | 0xFF000000u))
                    line[x] = 0;
        }
        painter.drawImage(target, keyed);
    } else {
        painter.drawImage(target, FImage);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

bool TQRCode::SaveToFile(const QString &fileName) const
{
    if (FImage.isNull())
        return false;
    if (!FImage.hasAlphaChannel())
        return FImage.save(fileName, "BMP");
    QImage flat(FImage.size(), QImage::Format_RGB32);
    flat.fill(FReverse ? FSymbolColor : FBackColor);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, FImage);
    }
    return flat.save(fileName, "BMP");
}

// --- operations ---

void TQRCode::Clear()
{
    if (FSymbolDisped)
        FSymbolDisped = false;
    FImage = QImage();
}

bool TQRCode::RepaintSymbol()
{
    return PaintSymbol();
}

int TQRCode::GetOffset(int Index) const
{
    if (Index < 0 || Index > FCount)
        throw std::out_of_range(QStringLiteral("%1 is not within the valid range of %2..%3")
                                    .arg(Index).arg(0).arg(FCount).toStdString());
    return offsets[Index];
}

int TQRCode::ParseCode()
{
    FBinary = false;
    const int size = int(FCode.size());
    // Decoding never makes the data longer, since "~~" gives one byte and "~4142~" two, so the
    // length of FCode is room enough for the output.
    FMemory.assign(std::size_t(size) + 4, 0);
    if (size == 0)
        return 0;
    if (FBinaryOperation) {
        // Escapes: "~~" is one tilde, "~4142~" the bytes 0x41 0x42.
        int out = 0;
        bool valid = true;
        bool binary = false;
        for (int i = 0; i < size && valid;) {
            const char ch = FCode[i];
            if (ch != '~') {
                FMemory[out++] = std::uint8_t(ch);
                ++i;
                continue;
            }
            if (i + 1 < size && FCode[i + 1] == '~') {
                FMemory[out++] = '~';
                i += 2;
                continue;
            }
            const int close = int(FCode.indexOf('~', i + 1));
            if (close < 0 || (close - i - 1) % 2 != 0) {
                valid = false;
                break;
            }
            for (int p = i + 1; p < close; p += 2) {
                const int hi = hexDigit(FCode[p]);
                const int lo = hexDigit(FCode[p + 1]);
                if (hi < 0 || lo < 0) {
                    valid = false;
                    break;
                }
                const auto b = std::uint8_t(hi * 16 + lo);
                binary = binary || isBinaryByte(b);
                FMemory[out++] = b;
            }
            i = close + 1;
        }
        if (valid) {
            FBinary = binary;
            return out;
        }
        // A malformed escape switches the property off and the code is stored as it was given:
        // "A~4~" becomes four bytes, tildes included. Escapes stay off for later codes until
        // SetBinaryOperation(true).
        FBinaryOperation = false;
        FBinary = false;
        std::fill(FMemory.begin(), FMemory.end(), std::uint8_t(0));
    }
    std::copy(FCode.cbegin(), FCode.cend(), FMemory.begin());
    return size;
}

void TQRCode::SplitData()
{
    // Empty data still gives one symbol, which keeps the next line from dividing by zero. The
    // limit of 1024 leaves offsets, with its 1025 entries, room for the end mark.
    FCount = std::clamp(std::min(FCount, FLen), 1, kMaxSymbols);
    int n = FLen / FCount;
    // The piece size is rounded up when the larger size still leaves data for the last symbol: 10
    // bytes in 4 symbols go 3, 3, 3, 1. For 8 bytes in 6 symbols, 2 * 5 is not below 8, so the
    // size stays 1 and the last symbol takes 3.
    if (n * FCount < FLen && (n + 1) * (FCount - 1) < FLen)
        ++n;
    // The workstation's code page (Windows-1252) is single-byte; data written
    // in Kanji mode is Shift JIS, and there a cut never falls on the second
    // byte of a double-byte character (a lead byte 0x81-0x9F or 0xE0-0xFC and
    // the byte after it) when that byte is a trail byte (0x40-0x7E or
    // 0x80-0xFC): the cut moves back one byte when it stays after the
    // previous cut, else forward one byte, and the division ends when that
    // reaches Len. The characters are read from the start of the data, once.
    const bool shiftJis = FEmode == ModeKanji;
    const auto isLead = [](std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
    const auto isTrail = [](std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); };
    int character = 0;  // start of the character at or before the cut looked at
    // Tells whether a cut at c falls on the second byte of a pair. character is kept between
    // calls, so cuts must be asked about in rising order.
    const auto insidePair = [&](int c) {
        for (;;) {
            const int size = isLead(FMemory[std::size_t(character)]) && character + 1 < FLen ? 2 : 1;
            if (character + size > c)
                break;
            character += size;
        }
        return character + 1 == c && isTrail(FMemory[std::size_t(c)]);
    };
    offsets[0] = 0;
    int pieces = 1;
    for (int c = n; pieces < FCount && c < FLen; c += n) {
        // Three double-byte characters in 2 symbols: n is 3, the cut at 3 splits the second
        // character and moves back to 2, giving pieces of 2 and 4 bytes. The next cut is counted
        // from the moved one.
        if (shiftJis && insidePair(c)) {
            if (c - 1 > offsets[pieces - 1])
                --c;
            else if (++c >= FLen)
                break;
        }
        offsets[pieces++] = c;
    }
    offsets[pieces] = FLen;
    // Count takes the number of pieces really made, and Mode follows it: one piece is qrSingle,
    // more than 16 exceed what structured append can number and become qrPlus, and 2 to 16 keep
    // their mode unless it was qrSingle.
    FCount = pieces;
    if (FCount == 1)
        FMode = qrSingle;
    else if (FCount > 16)
        FMode = qrPlus;
    else if (FMode == qrSingle)
        FMode = qrConnect;
}

void TQRCode::CheckData()
{
    const auto offsetName = [](int i) { return QStringLiteral("Offset[%1]").arg(i); };
    if (FLen < 0)
        throw illegal(QStringLiteral("Len"), FLen);
    if (FCount < 1 || FCount > kMaxSymbols)
        throw illegal(QStringLiteral("Count"), FCount);
    if (FMode != qrSingle && FMode != qrConnect && FMode != qrPlus)
        throw illegal(QStringLiteral("Mode"), int(FMode));
    if (FColumn < 1 || FColumn > kMaxSymbols)
        throw illegal(QStringLiteral("Column"), FColumn);
    if (FLen == 0) {
        if (FCount != 1)
            throw illegal(QStringLiteral("Count"), FCount);
        if (FMode != qrSingle)
            throw illegal(QStringLiteral("Mode"), int(FMode));
        if (offsets[0] != 0)
            throw illegal(offsetName(0), offsets[0]);
        if (offsets[1] != 0)
            throw illegal(offsetName(1), offsets[1]);
    } else {
        if (FLen < FCount || (FMode == qrSingle && FCount != 1)
            || (FMode == qrConnect && (FCount < 2 || FCount > 16))
            || (FMode == qrPlus && (FCount < 2 || FCount > kMaxSymbols)))
            throw illegal(QStringLiteral("Count"), FCount);
        if (offsets[0] != 0)
            throw illegal(offsetName(0), offsets[0]);
        if (offsets[FCount] != FLen)
            throw illegal(offsetName(FCount), offsets[FCount]);
        for (int i = 1; i <= FCount; ++i)
            if (offsets[i] <= offsets[i - 1])
                throw illegal(offsetName(i), offsets[i]);
    }
    // Structured append symbols carry the XOR of all bytes of the undivided data, so that a reader
    // can tell which symbols belong together: bytes 0x41 and 0x42 give 0x03. Other modes leave
    // FParity as it was.
    if (FMode == qrConnect && FLen / FCount <= kMaxPiece) {
        std::uint8_t parity = 0;
        for (int i = 0; i < FLen; ++i)
            parity ^= FMemory[std::size_t(i)];
        FParity = parity;
    }
}

// index counts from 1. source holds kMaxPiece bytes, so callers compare the piece length with that
// before calling.
void TQRCode::LoadPiece(int index)
{
    icount = index;
    srclen = offsets[index] - offsets[index - 1];
    std::copy_n(FMemory.begin() + offsets[index - 1], srclen, source.begin());
}

// The version that the length alone suggests can be too small for the real
// stream (segment headers, count indicators that grow at versions 10 and 27,
// the structured append header): take the next versions until every piece
// fits. Returns true when the version changed.
bool TQRCode::RaiseVersionToFit()
{
    const int chosen = FVersion;
    // After a step up, the check starts again with the first piece, because the version applies to
    // all symbols.
    for (;;) {
        bool tooLong = false;
        for (int i = 1; i <= FCount && !tooLong; ++i) {
            // Such a piece cannot be loaded into source, and the search ends with the version
            // reached so far.
            if (offsets[i] - offsets[i - 1] > kMaxPiece)
                break;
            LoadPiece(i);
            const int r = FEmode == -1 ? EncodeAuto() : EncodeFixed();
            if (r == kBadByte)
                return FVersion != chosen;
            tooLong = r == kTooLong;
        }
        if (!tooLong || FVersion == kMaxVersion)
            return FVersion != chosen;
        ++FVersion;
    }
}

bool TQRCode::PaintSymbol()
{
    const bool fit = FAutoVersion || FFitPending;
    Clear();
    if (FAutoVersion)
        FVersion = FitVersion();
    SetBitmapSize(SymbolWidth(), SymbolHeight());
    // A disabled component stops here with a blank bitmap, before the paint events run, and
    // FFitPending stays set for a later drawing.
    if (!FSymbolEnabled)
        return false;
    FSymbolDisped = false;
    SplitData();
    CheckData();
    if (fit && RaiseVersionToFit())
        SetBitmapSize(SymbolWidth(), SymbolHeight());
    FFitPending = false;
    // Needs the final Count and version, and guards the int arithmetic for left and top in the
    // loop.
    const bool inRange = LayoutInRange();
    icount = 1;
    DoPaintSymbol();

    const int originLeft = FSymbolLeft;
    const int originTop = FSymbolTop;
    for (int n = 1; inRange && n <= FCount; ++n) {
        // Reset for each symbol, so that a break below leaves it false even when earlier symbols
        // were drawn; those stay in the picture unless FClearOption is set.
        FSymbolDisped = false;
        // Cells fill row by row: with FColumn 2, symbol 3 goes to column 0 of row 1.
        const int left = originLeft + ((n - 1) % FColumn) * SymbolWidthS();
        const int top = originTop + ((n - 1) / FColumn) * SymbolHeightS();
        QString up = FCommentUp;
        QString down = FCommentDown;
        if (FCount > 1 && FNumbering != nbrNone) {
            up = numbered(FNumbering, FCommentUp, n);
            down = numbered(FNumbering, FCommentDown, n);
        }
        if (offsets[n] - offsets[n - 1] > kMaxPiece)
            break;
        LoadPiece(n);
        EncodeSymbol(left, top, up, down);
        if (!FSymbolDisped)
            break;
    }

    DoPaintedSymbol();
    if (!FSymbolDisped && FClearOption && !FSymbolDebug)
        Clear();
    return FSymbolDisped;
}

void TQRCode::EncodeSymbol(int cellLeft, int cellTop, const QString &up, const QString &down)
{
    if ((FEmode == -1 ? EncodeAuto() : EncodeFixed()) != kEncoded)
        return;
    // The order matters: the function patterns claim their modules before the data is placed
    // around them, and the format information names the mask, so it follows ChooseMask.
    AddErrorCorrection();
    InterleaveCodewords();
    PutFunctionPatterns();
    PlaceData();
    ChooseMask();
    PutFormatInfo();
    // Debug stops with the finished modules in symbol and counts as success, with nothing painted.
    if (FSymbolDebug) {
        FSymbolDisped = true;
        return;
    }

    // Sized once, for the whole layout plus the origin's offset; resizing at a later symbol would
    // discard those already drawn.
    if (FMatch && icount == 1)
        SetBitmapSize(LayoutWidth() + cellLeft, LayoutHeight() + cellTop);
    if (FImage.isNull())
        return;  // no bitmap to draw on: the symbol is not drawn
    const QColor dark = FReverse ? FBackColor : FSymbolColor;
    const QColor light = FReverse ? FSymbolColor : FBackColor;
    QPainter painter(&FImage);
    // The ground of all cells is painted with the first symbol, as painting it later would cover
    // earlier ones. With FMatch it starts at 0, 0, so the margin before the origin is light too.
    if (icount == 1 && !FTransparent) {
        const int x0 = FMatch ? 0 : cellLeft;
        const int y0 = FMatch ? 0 : cellTop;
        painter.fillRect(QRect(x0, y0, cellLeft + SymbolWidthA() - x0, cellTop + SymbolHeightA() - y0), light);
    }

    const int s = Ver().modules;
    const int x0 = cellLeft + FSymbolSpaceLeft + 4 * FPxmag;
    const int y0 = cellTop + FSymbolSpaceUp + 4 * FPxmag;
    for (int r = 0; r < s; ++r) {
        const std::uint8_t *row = symbol.data() + r * kMaxModules;
        // Adjacent dark modules are painted as one rectangle: seven in a row at FPxmag 3 become 21
        // by 3 pixels.
        for (int a = 0; a < s;) {
            if (!(row[a] & ModuleDark)) {
                ++a;
                continue;
            }
            int b = a + 1;
            while (b < s && (row[b] & ModuleDark))
                ++b;
            painter.fillRect(QRect(x0 + a * FPxmag, y0 + r * FPxmag, (b - a) * FPxmag, FPxmag), dark);
            a = b;
        }
    }

    if (!up.isEmpty() || !down.isEmpty()) {
        painter.setFont(FComFont);
        const QFontMetrics fm(FComFont, &FImage);
        const int h = fm.height();
        if (!up.isEmpty()) {
            // The line starts at the top of the cell, or higher when the space is too low for it:
            // with a space of 8 and a height of 12 it starts 4 pixels above and ends where the
            // quiet zone begins.
            const int y = std::min(cellTop, cellTop + FSymbolSpaceUp - h);
            DrawComment(painter, up, FCommentUpLoc, cellLeft, y, fm.horizontalAdvance(up), h);
        }
        if (!down.isEmpty()) {
            const int below = cellTop + FSymbolSpaceUp + SymbolHeight();
            // The lower line ends at the bottom of the cell, or runs past it when the space is too
            // low, and does not reach into the symbol.
            const int y = std::max(below, below + FSymbolSpaceDown - h);
            DrawComment(painter, down, FCommentDownLoc, cellLeft, y, fm.horizontalAdvance(down), h);
        }
    }
    FSymbolDisped = true;
}

void TQRCode::DrawComment(QPainter &painter, const QString &text, TLocation loc, int cellLeft, int y,
                          int width, int height) const
{
    // room is what the text leaves free: in a cell 100 wide, text of 40 starts at 30 centred or 60
    // right. Text wider than the cell gives a negative room and starts at the left edge.
    const int room = SymbolWidth() + FSymbolSpaceLeft + FSymbolSpaceRight - width;
    const int s = loc == locCenter ? room / 2 : loc == locRight ? room : 0;
    const int x = cellLeft + std::max(0, s);
    painter.fillRect(QRect(x, y, width, height), FBackColor);
    painter.setPen(FComFontColor);
    painter.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// --- events ---

void TQRCode::DoChangeCode()
{
    if (FSymbolEnabled && OnChangeCode)
        OnChangeCode(this, false);
}

void TQRCode::DoPaintSymbol()
{
    if (OnPaintSymbol)
        OnPaintSymbol(this, false);
}

void TQRCode::DoPaintedSymbol()
{
    if (OnPaintedSymbol)
        OnPaintedSymbol(this, false);
}

void TQRCode::DoChangedCode()
{
    if (FSymbolEnabled && OnChangedCode)
        OnChangedCode(this, false);
}

// --- sizes ---

int TQRCode::SymbolWidth() const { return (Ver().modules + 8) * FPxmag; }
// Widened before adding, since the spaces may hold any int value.
qint64 TQRCode::CellWidth() const { return qint64(SymbolWidth()) + FSymbolSpaceLeft + FSymbolSpaceRight; }
qint64 TQRCode::CellHeight() const { return qint64(SymbolHeight()) + FSymbolSpaceUp + FSymbolSpaceDown; }
qint64 TQRCode::LayoutWidth() const { return std::min(FCount, FColumn) * CellWidth(); }

qint64 TQRCode::LayoutHeight() const
{
    // Rounded up: 5 symbols in 2 columns take 3 rows.
    const int rows = FCount / FColumn + (FCount % FColumn != 0 ? 1 : 0);
    return rows * CellHeight();
}

int TQRCode::SymbolWidthS() const { return saturated(CellWidth()); }
int TQRCode::SymbolWidthA() const { return saturated(LayoutWidth()); }
int TQRCode::SymbolHeightS() const { return saturated(CellHeight()); }
int TQRCode::SymbolHeightA() const { return saturated(LayoutHeight()); }

bool TQRCode::LayoutInRange() const
{
    // The cells' origins lie between the layout's origin and its far end.
    const qint64 values[] = {FSymbolLeft, FSymbolTop, FSymbolSpaceLeft, FSymbolSpaceRight, FSymbolSpaceUp,
                             FSymbolSpaceDown, CellWidth(), CellHeight(), LayoutWidth(), LayoutHeight(),
                             FSymbolLeft + LayoutWidth(), FSymbolTop + LayoutHeight()};
    // The limit is 2^28, an eighth of the int range, so sums of a few such values still fit; the
    // sums tested here are computed in 64 bits.
    return std::all_of(std::begin(values), std::end(values),
                       [](qint64 v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; });
}

// --- setters ---

void TQRCode::SetAutoVersion(bool value) { FAutoVersion = value; }

// OnChangeCode runs while Code() still gives the old value. FLen must be renewed before
// PaintSymbol, which divides the data by it. OnChangedCode follows even when the symbol could not
// be drawn, so a handler has to look at SymbolDisped().
void TQRCode::SetCode(const QByteArray &value)
{
    FImage = QImage();
    DoChangeCode();
    FCode = value;
    FLen = ParseCode();
    PaintSymbol();
    DoChangedCode();
}

void TQRCode::SetBinaryOperation(bool value)
{
    FBinaryOperation = value;
    FLen = ParseCode();
    PaintSymbol();
}

// Brings Count into the range of the new mode: qrConnect turns 1 into 2 and 40 into 16. SplitData
// may lower it again for short data, and Mode with it.
void TQRCode::SetMode(TQRMode value)
{
    switch (value) {
    case qrSingle:
        FCount = 1;
        break;
    case qrConnect:
        FCount = std::clamp(FCount, 2, 16);
        break;
    case qrPlus:
        FCount = std::clamp(FCount, 2, kMaxSymbols);
        break;
    default:
        return;
    }
    FMode = value;
    PaintSymbol();
}

void TQRCode::SetCount(int value)
{
    if (value < 1 || value > kMaxSymbols)
        return;
    FCount = value;
    PaintSymbol();
}

void TQRCode::SetColumn(int value)
{
    if (value < 1 || value > kMaxSymbols)
        return;
    FColumn = value;
    PaintSymbol();
}

void TQRCode::SetNumbering(TNumbering value)
{
    if (value < nbrNone || value > nbrIfVoid)
        return;
    FNumbering = value;
    if (FCount > 1)
        PaintSymbol();
}

void TQRCode::SetCommentUp(const QString &value)
{
    FCommentUp = value;
    PaintSymbol();
}

void TQRCode::SetCommentUpLoc(TLocation value)
{
    FCommentUpLoc = value;
    if (!FCommentUp.isEmpty())
        PaintSymbol();
}

void TQRCode::SetCommentDown(const QString &value)
{
    FCommentDown = value;
    PaintSymbol();
}

void TQRCode::SetCommentDownLoc(TLocation value)
{
    FCommentDownLoc = value;
    if (!FCommentDown.isEmpty())
        PaintSymbol();
}

// Positions and spaces accept any int, negative ones too; LayoutInRange turns extreme values down
// when drawing.
void TQRCode::SetSymbolLeft(int value) { FSymbolLeft = value; PaintSymbol(); }
void TQRCode::SetSymbolTop(int value) { FSymbolTop = value; PaintSymbol(); }
void TQRCode::SetSymbolSpaceUp(int value) { FSymbolSpaceUp = value; PaintSymbol(); }
void TQRCode::SetSymbolSpaceDown(int value) { FSymbolSpaceDown = value; PaintSymbol(); }
void TQRCode::SetSymbolSpaceLeft(int value) { FSymbolSpaceLeft = value; PaintSymbol(); }
void TQRCode::SetSymbolSpaceRight(int value) { FSymbolSpaceRight = value; PaintSymbol(); }

void TQRCode::SetVersion(int value)
{
    if (value < 0 || value > kMaxVersion)
        return;
    // For 0, FitVersion gives a first choice, and the pending flag lets the drawing raise it if a
    // piece does not fit. A version from 1 to 40 cancels the flag and is used as given unless
    // FAutoVersion is on.
    FFitPending = value == 0;
    FVersion = value == 0 ? FitVersion() : value;
    PaintSymbol();
}

void TQRCode::SetEmode(int value)
{
    if (value < -1 || value > 3)
        return;
    FEmode = value;
    FEmodeR = value;
    PaintSymbol();
}

void TQRCode::SetEclevel(int value)
{
    if (value < 0 || value > 3)
        return;
    FEclevel = value;
    PaintSymbol();
}

void TQRCode::SetMasktype(int value)
{
    if (value < -1 || value > 7)
        return;
    FMasktype = value;
    FMasktypeR = value;
    PaintSymbol();
}

void TQRCode::SetPxmag(int value)
{
    if (value < 1 || value > 10)
        return;
    FPxmag = value;
    PaintSymbol();
}

void TQRCode::SetReverse(bool value)
{
    FReverse = value;
    PaintSymbol();
}

void TQRCode::SetMatch(bool value)
{
    FMatch = value;
    if (value)
        FTransparent = false;
    PaintSymbol();
}

void TQRCode::SetComFont(const QFont &value)
{
    if (&value == &FComFont)
        return;
    FComFont = value;
    PaintSymbol();
}

void TQRCode::SetComFontColor(const QColor &value)
{
    FComFontColor = value;
    PaintSymbol();
}

void TQRCode::SetTransparent(bool value)
{
    FGraphicTransparent = value;
    FTransparent = value;
    PaintSymbol();
}

void TQRCode::SetSymbolColor(const QColor &value)
{
    FSymbolColor = value;
    PaintSymbol();
}

void TQRCode::SetBackColor(const QColor &value)
{
    FBackColor = value;
    PaintSymbol();
}

void TQRCode::SetSymbolEnabled(bool value)
{
    if (value == FSymbolEnabled)
        return;
    FSymbolEnabled = value;
    // Switching off leaves the picture as it is; switching on draws with the properties set
    // meanwhile.
    if (value)
        PaintSymbol();
}

void TQRCode::SetSymbolDebug(bool value) { FSymbolDebug = value; }

void TQRCode::SetClearOption(bool value)
{
    if (!value) {
        FClearOption = false;
        return;
    }
    if (FClearOption)
        return;
    // Turning the option on also drops the remains of a drawing that has already failed.
    FClearOption = true;
    if (!FSymbolDisped)
        Clear();
}

} // namespace qrv
