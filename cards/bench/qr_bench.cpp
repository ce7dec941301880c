// Encoder throughput against libqrencode, and single symbols as BMP files.
//
//   qr_bench [SECONDS]
//       Encodes the card link and a 300-byte text over and over and prints
//       symbols per second for TQRCode and for libqrencode on the same
//       inputs: as each is used (own version choice), and like for like
//       (byte mode at one forced version). The output says what each line
//       measures.
//   qr_bench DATA-FILE LEVEL VERSION MASK OUTPUT.bmp
//       Encodes the file's bytes (automatic mode) as one symbol and writes it
//       at 1 pixel per module with the quiet zone.
#include "cards/card_link.h"
#include "cards/mqrcode.h"

#include <qrencode.h>

#include <QFile>
#include <QRandomGenerator>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

const char kUsage[] =
    "usage: qr_bench [SECONDS]\n"
    "       qr_bench DATA-FILE LEVEL VERSION MASK OUTPUT.bmp\n"
    "  SECONDS  time per measurement (default 1)\n"
    "  LEVEL    L, M, Q or H\n"
    "  VERSION  1 to 40, 0 for the smallest that fits\n"
    "  MASK     0 to 7, -1 for the automatic choice\n";

// Exit code 2 means wrong arguments; 1 is kept for a run that failed.
int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// Accepts a number only if it takes up the whole text: "12x" stops at the x and an empty string
// converts nothing, so both are refused. Overflow makes strtol return the limit of long, which
// lies outside the ranges used here. On failure out keeps its old value.
bool parseInt(const char *text, int low, int high, int &out)
{
    char *end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high)
        return false;
    out = int(v);
    return true;
}

// Runs work until the time is up; returns calls per second.
double rate(double seconds, const std::function<void()> &work)
{
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    long calls = 0;
    double elapsed = 0;
    // The clock is read once per 50 calls, so reading it hardly weighs on the result. At least one
    // batch runs however short the time, and the last may overrun it; dividing by the time really
    // elapsed keeps the rate right. At 1 ms per call and a limit of 0.01 s, 50 calls take 0.05 s
    // and give 1000 per second.
    do {
        for (int i = 0; i < 50; ++i)
            work();
        calls += 50;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < seconds);
    return double(calls) / elapsed;
}

QByteArray sampleText()
{
    QByteArray text;
    const QByteArray line = "Sindicato dos Trabalhadores Rurais - Carteira 2024, socio n. 001234; "
                            "mensalidades em dia ate 12/2024. ";
    // The line is 102 bytes, so three copies make 306, cut to exactly 300. It is plain ASCII
    // without a zero byte, which QRcode_encodeString below depends on.
    while (text.size() < 300)
        text += line;
    return text.left(300);
}

const char kLegend[] =
    "Every line encodes its input at level L with the automatic mask, over and over.\n"
    "  as used: each encoder chooses the version; TQRCode as the card print sets it (card link: byte\n"
    "    mode; text: automatic mode, whose segmentation may need a larger version than libqrencode's),\n"
    "    libqrencode with QRcode_encodeData (8-bit) for the link and QRcode_encodeString for the text.\n"
    "  like for like: both in byte mode at the same forced version (the one libqrencode's byte mode\n"
    "    picks), TQRCode at 1 pixel per module.\n"
    "  TQRCode encode: SymbolDebug, so the symbol is encoded (bit stream, error correction, placement,\n"
    "    eight masks scored) but not drawn; each drawing still releases and allocates a blank picture.\n"
    "  TQRCode encode + draw: the same with the dark modules drawn, at 3 pixels per module.\n"
    "  TQRCode overhead: drawing switched off: only Code copied and the blank picture allocated;\n"
    "    this part of the TQRCode lines is not encoding.\n"
    "  libqrencode: QRcode_encode* and QRcode_free, the module matrix only, no picture.\n";

struct Row {
    // The two text pointers are borrowed; the callers pass string literals.
    const char *input;
    int bytes;
    const char *what;
    int version;
    double rate;
};

// The field widths match those of the heading line in benchmark(); change both together.
void printRow(const Row &r)
{
    std::printf("%-14s %6d  %-26s %8d %14.0f\n", r.input, r.bytes, r.what, r.version, r.rate);
}

int benchmark(double seconds)
{
    // The link's shape is what matters; the key is random on every run.
    QByteArray key(32, '\0');
    for (auto &b : key)
        b = char(QRandomGenerator::global()->bounded(256));
    // The token has 20 digits for any key, so the input is 93 bytes on every run, byte order mark
    // included, and the rates of separate runs can be compared.
    const QByteArray link = qrv::cardLinkCode(
        qrv::cardLink(QStringLiteral("consulta.exemplo.org.br"), QStringLiteral("123456"), key).value_or(QString()));
    const QByteArray text = sampleText();

    struct Input {
        const char *name;
        QByteArray data;
        int emode;  // TQRCode mode as used: 2 byte (as the card does), -1 automatic
    };
    // The arrays live for the whole function: the byte pointers and the lambdas below read from
    // them without copying.
    const Input inputs[] = {{"card link", link, 2}, {"300-byte text", text, -1}};

    std::fputs(kLegend, stdout);
    std::printf("\n%.1f s per measurement (qr_bench -h for the BMP mode)\n", seconds);
    for (const bool alike : {false, true}) {
        std::printf("\n%s\n", alike ? "like for like (byte mode, forced version)" : "as used (automatic version)");
        std::printf("%-14s %6s  %-26s %8s %14s\n", "input", "bytes", "encoder", "version", "symbols/s");
        for (const Input &in : inputs) {
            const auto bytes = reinterpret_cast<const unsigned char *>(in.data.constData());
            const int size = int(in.data.size());
            // libqrencode's byte-mode version: the forced version of the like-for-like lines
            QRcode *sized = QRcode_encodeData(size, bytes, 0, QR_ECLEVEL_L);
            if (sized == nullptr) {
                std::fprintf(stderr, "qr_bench: libqrencode cannot encode %s\n", in.name);
                return 1;
            }
            // Read before the symbol is freed; the like-for-like setups and the libqrencode lambda
            // use it later.
            const int forced = sized->version;
            QRcode_free(sized);

            struct Setup { const char *what; bool debug; bool enabled; };
            const Setup setups[] = {{"TQRCode encode", true, true},
                                    {"TQRCode encode + draw", false, true},
                                    {"TQRCode overhead", true, false}};
            for (const Setup &st : setups) {
                if (alike && !st.debug)
                    continue;  // drawing is not like for like
                // A fresh object per setup, so that no property carries over. Level and mask stay
                // at the object's defaults, which have to match level L and the automatic mask for
                // the lines to be comparable.
                qrv::TQRCode qr;
                qr.SetSymbolDebug(st.debug);
                if (alike) {
                    qr.SetVersion(forced);
                    qr.SetEmode(2);
                } else {
                    qr.SetAutoVersion(true);
                    qr.SetPxmag(3);
                    qr.SetEmode(in.emode);
                }
                qr.SetCode(in.data);
                // Checked before timing, because rate() ignores the outcome of its calls and would
                // happily time failures.
                if (!qr.SymbolDisped()) {
                    std::fprintf(stderr, "qr_bench: %s does not encode\n", in.name);
                    return 1;
                }
                if (!st.enabled) {
                    qr.SetAutoVersion(false);  // keeps the version just chosen, so the same picture size
                    qr.SetSymbolEnabled(false);
                }
                // The setter itself is the work being timed. The figure is meaningful only as long
                // as SetCode encodes again when given the same bytes.
                const double r = rate(seconds, [&] { qr.SetCode(in.data); });
                printRow({in.name, size, st.what, qr.Version(), r});
            }

            // Version 0 lets libqrencode pick the smallest that fits. The link goes in with an
            // explicit length; QRcode_encodeString takes a zero-terminated string, with 8-bit as
            // the mode hint and 1 for case-sensitive.
            const auto encode = [&]() {
                if (alike || in.emode == 2)
                    return QRcode_encodeData(size, bytes, alike ? forced : 0, QR_ECLEVEL_L);
                return QRcode_encodeString(in.data.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
            };
            // One symbol outside the timing shows that the input encodes and tells its version;
            // the timed calls free each result at once.
            QRcode *probe = encode();
            if (probe == nullptr) {
                std::fprintf(stderr, "qr_bench: libqrencode cannot encode %s\n", in.name);
                return 1;
            }
            const int version = probe->version;
            QRcode_free(probe);
            const double r = rate(seconds, [&] { QRcode_free(encode()); });
            printRow({in.name, size, "libqrencode", version, r});
        }
    }
    return 0;
}

int writeSymbol(char **argv)
{
    // The position in this string is the number given to SetEclevel: L is 0, M 1, Q 2 and H 3.
    static const std::string levels = "LMQH";
    const std::string level = argv[2];
    int version = 0;
    int mask = 0;
    // The length test comes first, so level[0] is looked at only when there is exactly one
    // character. The numeric ranges keep 0 and -1 as the automatic choices for version and mask.
    if (level.size() != 1 || levels.find(level[0]) == std::string::npos || !parseInt(argv[3], 0, 40, version)
        || !parseInt(argv[4], -1, 7, mask))
        return usage();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qr_bench: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray data = file.readAll();

    qrv::TQRCode qr;
    qr.SetEclevel(int(levels.find(level[0])));
    qr.SetMasktype(mask);
    if (version == 0)
        qr.SetAutoVersion(true);
    else
        qr.SetVersion(version);
    // Set last, once level, mask and version are in place, so the symbol is encoded with them.
    qr.SetCode(data);
    if (!qr.SymbolDisped()) {
        std::fprintf(stderr, "qr_bench: %d bytes do not fit version %d-%s\n", int(data.size()), qr.Version(),
                     level.c_str());
        return 1;
    }
    if (!qr.SaveToFile(QString::fromLocal8Bit(argv[5]))) {
        std::fprintf(stderr, "qr_bench: cannot write %s\n", argv[5]);
        return 1;
    }
    // Version and mask come from qr, not from the arguments, since 0 and -1 leave the choice to
    // the encoder.
    std::printf("version %d-%s mask %d, %d x %d pixels\n", qr.Version(), level.c_str(), qr.MasktypeR(), qr.Width(),
                qr.Height());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Five arguments plus the program name select the BMP mode; one or none selects the benchmark.
    if (argc == 6)
        return writeSymbol(argv);
    if (argc > 2)
        return usage();
    double seconds = 1.0;
    if (argc == 2) {
        char *end = nullptr;
        seconds = std::strtod(argv[1], &end);
        // There is no separate help option: for "-h" strtod converts nothing, so it ends in the
        // usage text like any other non-number. Zero and negative times are refused too.
        if (end == argv[1] || *end != '\0' || seconds <= 0)
            return usage();
    }
    return benchmark(seconds);
}
