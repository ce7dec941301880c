#pragma once
// TQRCode: a bitmap graphic that encodes its Code into one or more QR Code
// symbols (Model 2, versions 1 to 40, levels L/M/Q/H) and draws them.
//
// Every setter that affects the picture redraws at once. The picture is a
// QImage: hand Picture() to a label (QPixmap::fromImage) or a report
// picture, draw it with Draw()/StretchDraw(), or save it with SaveToFile().
// Drawing failures are never silent: SymbolDisped() is false, PaintSymbol()
// returns false. Besides data that does not fit, a drawing fails when its
// bitmap would be empty or larger than kMaxBitmapSide pixels a side or
// kMaxBitmapBytes, or when a position or size of its layout lies beyond
// kMaxCoordinate pixels.
#include "cards/qr_tables.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QRect;

namespace qrv {

enum TLocation { locLeft, locCenter, locRight };
enum TQRMode { qrSingle, qrConnect, qrPlus };
enum TNumbering { nbrNone, nbrHead, nbrTail, nbrIfVoid };

class TQRCode;
// Sender is the component; Watch is always false.
using TNotifyWatchEvent = std::function<void(TQRCode *Sender, bool Watch)>;

class TQRCode {
public:
    TQRCode();
    virtual ~TQRCode();
    TQRCode(const TQRCode &) = delete;
    TQRCode &operator=(const TQRCode &) = delete;

    // --- the bitmap ---
    const QImage &Picture() const { return FImage; }
    bool Empty() const { return FImage.isNull(); }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    // Draws the picture with its top-left corner at (x, y), or stretched
    // (without smoothing) into target. With Transparent set, the light
    // colour stays see-through.
    void Draw(QPainter &painter, int x, int y) const;
    void StretchDraw(QPainter &painter, const QRect &target) const;
    // Writes the picture as a BMP file; false when there is no picture or
    // the file cannot be written. BMP keeps no transparency: a see-through
    // ground is written in the light colour (BackColor, or SymbolColor with
    // Reverse).
    bool SaveToFile(const QString &fileName) const;

    static constexpr int kMaxBitmapSide = 32768;
    static constexpr qint64 kMaxBitmapBytes = qint64(256) << 20;  // 4 bytes a pixel
    static constexpr qint64 kMaxCoordinate = qint64(1) << 28;

    // --- operations ---
    virtual bool PaintSymbol();  // draws all symbols; returns SymbolDisped()
    virtual void Clear();        // releases the image
    virtual bool RepaintSymbol();
    // Start of the piece of symbol Index + 1 in the data bytes; Offset(Count)
    // is Len. Throws std::out_of_range outside 0..Count.
    int GetOffset(int Index) const;
    int Offset(int Index) const { return GetOffset(Index); }

    // --- properties ---
    bool AutoVersion() const { return FAutoVersion; }
    void SetAutoVersion(bool value);
    const QByteArray &Code() const { return FCode; }
    void SetCode(const QByteArray &value);
    int Len() const { return FLen; }
    bool Binary() const { return FBinary; }
    bool BinaryOperation() const { return FBinaryOperation; }
    void SetBinaryOperation(bool value);
    TQRMode Mode() const { return FMode; }
    void SetMode(TQRMode value);
    int Count() const { return FCount; }
    void SetCount(int value);
    int Column() const { return FColumn; }
    void SetColumn(int value);
    int Parity() const { return FParity; }
    TNumbering Numbering() const { return FNumbering; }
    void SetNumbering(TNumbering value);
    const QString &CommentUp() const { return FCommentUp; }
    void SetCommentUp(const QString &value);
    TLocation CommentUpLoc() const { return FCommentUpLoc; }
    void SetCommentUpLoc(TLocation value);
    const QString &CommentDown() const { return FCommentDown; }
    void SetCommentDown(const QString &value);
    TLocation CommentDownLoc() const { return FCommentDownLoc; }
    void SetCommentDownLoc(TLocation value);

    // Sizes in pixels. Those with the spaces saturate at the ends of the
    // int range (the setters take any value); a drawing with such sizes fails.
    int SymbolWidth() const;   // one symbol with its quiet zone
    int SymbolWidthS() const;  // one cell of the layout
    int SymbolWidthA() const;  // the whole layout
    int SymbolHeight() const { return SymbolWidth(); }
    int SymbolHeightS() const;
    int SymbolHeightA() const;
    int QuietZone() const { return 4 * FPxmag; }

    int SymbolLeft() const { return FSymbolLeft; }
    void SetSymbolLeft(int value);
    int SymbolTop() const { return FSymbolTop; }
    void SetSymbolTop(int value);
    int SymbolSpaceUp() const { return FSymbolSpaceUp; }
    void SetSymbolSpaceUp(int value);
    int SymbolSpaceDown() const { return FSymbolSpaceDown; }
    void SetSymbolSpaceDown(int value);
    int SymbolSpaceLeft() const { return FSymbolSpaceLeft; }
    void SetSymbolSpaceLeft(int value);
    int SymbolSpaceRight() const { return FSymbolSpaceRight; }
    void SetSymbolSpaceRight(int value);

    int Version() const { return FVersion; }
    void SetVersion(int value);  // 1..40, or 0 for the smallest that fits
    int Emode() const { return FEmode; }
    void SetEmode(int value);    // -1 automatic, 0 numeric, 1 alphanumeric, 2 byte, 3 Kanji
    int Eclevel() const { return FEclevel; }
    void SetEclevel(int value);  // 0 L, 1 M, 2 Q, 3 H
    int Masktype() const { return FMasktype; }
    void SetMasktype(int value); // 0..7, -1 automatic
    int MasktypeR() const { return FMasktypeR; }
    int Capacity() const;
    int Pxmag() const { return FPxmag; }
    void SetPxmag(int value);    // 1..10
    // Reverse draws the symbol with its two colours exchanged (light
    // modules on a dark ground); the comment lines keep their colours.
    bool Reverse() const { return FReverse; }
    void SetReverse(bool value);
    bool Match() const { return FMatch; }
    void SetMatch(bool value);
    const QFont &ComFont() const { return FComFont; }
    void SetComFont(const QFont &value);
    // Colour of the comment text (a QFont carries none).
    const QColor &ComFontColor() const { return FComFontColor; }
    void SetComFontColor(const QColor &value);
    // Writing Transparent also leaves the ground unpainted (light modules,
    // quiet zone and cell spaces stay transparent); Match(true) switches the
    // unpainted ground off again.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    const QColor &SymbolColor() const { return FSymbolColor; }
    void SetSymbolColor(const QColor &value);
    const QColor &BackColor() const { return FBackColor; }
    void SetBackColor(const QColor &value);
    bool SymbolEnabled() const { return FSymbolEnabled; }
    void SetSymbolEnabled(bool value);
    bool SymbolDebug() const { return FSymbolDebug; }
    void SetSymbolDebug(bool value);
    bool SymbolDisped() const { return FSymbolDisped; }
    bool ClearOption() const { return FClearOption; }
    void SetClearOption(bool value);

    // --- events ---
    TNotifyWatchEvent OnChangeCode;     // before a new Code is stored
    TNotifyWatchEvent OnPaintSymbol;    // before the first symbol of a drawing
    TNotifyWatchEvent OnPaintedSymbol;  // after the last symbol of a drawing
    TNotifyWatchEvent OnChangedCode;    // after a new Code has been drawn

protected:
    virtual void DoChangeCode();
    virtual void DoPaintSymbol();
    virtual void DoPaintedSymbol();
    virtual void DoChangedCode();

private:
    // Results of the bit stream encoders.
    static constexpr int kEncoded = 0;
    static constexpr int kTooLong = -1;     // does not fit the version and level
    static constexpr int kBadByte = -2;     // a byte the fixed mode cannot write

    void LoadTables();
    int ParseCode();
    void SplitData();
    void CheckData();
    bool RaiseVersionToFit();
    void LoadPiece(int index);
    void EncodeSymbol(int cellLeft, int cellTop, const QString &up, const QString &down);
    void DrawComment(QPainter &painter, const QString &text, TLocation loc, int cellLeft, int y,
                     int width, int height) const;
    // Sizes the bitmap; false (and no image) when it would be empty or
    // beyond the limits.
    bool SetBitmapSize(qint64 width, qint64 height);
    qint64 CellWidth() const;
    qint64 CellHeight() const;
    qint64 LayoutWidth() const;
    qint64 LayoutHeight() const;
    // Every position and size the drawing computes stays within
    // kMaxCoordinate, so none of its int arithmetic can overflow.
    bool LayoutInRange() const;

    // bit stream of one symbol
    void StartBitStream();
    void PutBits(int n, std::uint32_t value);
    int RemainingBits() const;
    void PutSegment(int mode, int start, int n);
    int EncodeAuto();
    int EncodeFixed();
    void TerminateAndFill();
    int FitVersion() const;

    // symbol construction
    void AddErrorCorrection();
    void InterleaveCodewords();
    void PutFunctionPatterns();
    void PlaceData();
    void ApplyMask(int k);
    int MaskPenalty() const;
    void ChooseMask();
    void PutFormatInfo();
    std::uint8_t &Module(int row, int col) { return symbol[row * qr::kMaxModules + col]; }

    const qr::VersionRecord &Ver() const { return vertable[FVersion]; }
    const qr::LevelRecord &Lev() const { return vertable[FVersion].level[FEclevel]; }

    // picture
    QImage FImage;

    // properties
    bool FAutoVersion = false;
    QByteArray FCode;
    int FLen = 0;
    bool FBinary = false;
    bool FBinaryOperation = false;
    TQRMode FMode = qrSingle;
    int FCount = 1;
    int FColumn = 16;
    int FParity = 0;
    TNumbering FNumbering = nbrIfVoid;
    QString FCommentUp;
    TLocation FCommentUpLoc = locLeft;
    QString FCommentDown;
    TLocation FCommentDownLoc = locLeft;
    int FSymbolLeft = 0;
    int FSymbolTop = 0;
    int FSymbolSpaceUp = 0;
    int FSymbolSpaceDown = 0;
    int FSymbolSpaceLeft = 0;
    int FSymbolSpaceRight = 0;
    int FVersion = 1;
    int FEmode = -1;
    int FEclevel = 0;
    int FMasktype = -1;
    int FMasktypeR = -1;
    int FPxmag = 1;
    bool FReverse = false;
    bool FMatch = false;
    QFont FComFont;
    QColor FComFontColor = Qt::black;
    bool FTransparent = false;         // own flag: the ground is not painted
    bool FGraphicTransparent = false;  // the light colour is see-through when drawn
    QColor FSymbolColor = Qt::black;
    QColor FBackColor = QColor(0xFF, 0xFF, 0xFF);
    bool FSymbolEnabled = true;
    bool FSymbolDebug = false;
    bool FSymbolDisped = false;
    bool FClearOption = false;
    bool FFitPending = false;  // Version(0): the next drawing that encodes makes sure the data fits

    // working state, sized for version 40: a drawing allocates nothing but
    // the image
    std::vector<std::uint8_t> FMemory;  // data bytes and four zero bytes
    std::array<int, 1025> offsets{};
    int icount = 1;
    std::array<std::uint8_t, qr::kMaxPiece> source{};
    int srclen = 0;
    std::array<std::uint8_t, qr::kMaxDataCodewords> dataword{};
    std::array<std::uint8_t, qr::kMaxEcCodewords> ecword{};
    std::array<std::uint8_t, qr::kMaxCodewords> codeword{};
    std::array<std::uint8_t, 123> rswork{};
    std::array<std::uint8_t, qr::kMaxModules * qr::kMaxModules> symbol{};
    int dwpos = 0;
    int dwbit = 7;
    int xpos = 0, ypos = 0, xdir = -1, ydir = -1;
    qr::VersionTable vertable{};
    int FEmodeR = -1;
};

} // namespace qrv
