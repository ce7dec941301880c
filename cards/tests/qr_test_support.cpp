/*
 * Reads module matrices back out of drawn pictures and fetches comparison results from outside
 * programs. zbarDecode saves a picture as a temporary PNG for zbarimg, while segnoMatrices sends
 * one text line per case to a Python script and parses the matrices it prints; both go through
 * runProcess. A global test environment creates the Qt application before the first test and
 * destroys it after the last one.
 */
#include "cards/tests/qr_test_support.h"

#include "cards/mqrcode.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace qrtest {

namespace {
// The holder is a local static, so it exists on first use whatever the order of static
// initialisation.
std::unique_ptr<QGuiApplication> &application()
{
    static std::unique_ptr<QGuiApplication> app;
    return app;
}
} // namespace

void ensureApplication()
{
    // QGuiApplication keeps a reference to argc and the argv pointer, so both must live as long as
    // the application does.
    static int argc = 1;
    static char name[] = "qr_tests";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        application() = std::make_unique<QGuiApplication>(argc, argv);
}

void releaseApplication()
{
    application().reset();
}

Matrix readMatrix(const QImage &picture, int left, int top, int modules, int pxmag, QRgb dark)
{
    Matrix m(std::size_t(modules), std::string(std::size_t(modules), '0'));
    // Skips the quiet zone of four modules, then samples the top left pixel of each module. At
    // pxmag 3 the first sample is 12 pixels in. Any colour other than exactly dark counts as
    // light.
    const int x0 = left + 4 * pxmag;
    const int y0 = top + 4 * pxmag;
    for (int r = 0; r < modules; ++r)
        for (int c = 0; c < modules; ++c)
            if (picture.pixel(x0 + c * pxmag, y0 + r * pxmag) == dark)
                m[std::size_t(r)][std::size_t(c)] = '1';
    return m;
}

Matrix readSymbol(const qrv::TQRCode &qr)
{
    return readMatrix(qr.Picture(), 0, 0, 4 * qr.Version() + 17, qr.Pxmag());
}

ProcessResult runProcess(const QString &program, const QStringList &args, const QByteArray &input)
{
    ProcessResult result;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return result;
    result.started = true;
    p.write(input);
    // Closing standard input gives the child its end of file; a script that reads to the end would
    // wait without it.
    p.closeWriteChannel();
    p.waitForFinished(300000);
    // A crashed process reports -1, the same value as one that did not start.
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    result.out = p.readAllStandardOutput();
    result.err = p.readAllStandardError();
    return result;
}

QString findTool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

QByteArray zbarDecode(const QImage &picture)
{
    // The directory and the PNG in it are deleted on return, after zbarimg has finished reading.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    // zbar wants several pixels per module
    picture.scaled(picture.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(file, "PNG");
    const ProcessResult r = runProcess(findTool(QStringLiteral("zbarimg")),
                                       {QStringLiteral("--nodbus"), QStringLiteral("-q"), QStringLiteral("--raw"),
                                        QStringLiteral("-Sbinary"), file});
    return r.exitCode == 0 ? r.out : QByteArray();
}

std::vector<std::vector<Matrix>> segnoMatrices(const std::vector<SegnoCase> &cases, QString *errorOut)
{
    QByteArray input;
    // A case becomes a line such as "byte 2 L 3 2 4142". Hex keeps spaces and newlines in the data
    // from breaking the fields, and "-" keeps the last field present for empty data.
    for (const SegnoCase &c : cases) {
        input += c.mode.toLatin1() + ' ' + QByteArray::number(c.version) + ' ' + c.level + ' '
                 + QByteArray::number(c.mask) + ' ' + QByteArray::number(c.count) + ' '
                 + (c.data.isEmpty() ? QByteArray("-") : c.data.toHex()) + '\n';
    }
    const QString script = QDir(qEnvironmentVariable("QRV_SOURCE_DIR")).filePath(QStringLiteral("cards/tests/segno_matrices.py"));
    const ProcessResult r = runProcess(QStringLiteral("/usr/bin/python3"), {script}, input);
    std::vector<std::vector<Matrix>> out;
    if (r.exitCode != 0) {
        if (errorOut)
            *errorOut = QString::fromUtf8(r.err);
        return out;
    }
    // One line holds one case, with spaces between its symbols and commas between the rows of a
    // symbol. The final newline leaves an empty piece, which is skipped.
    for (const QByteArray &line : r.out.split('\n')) {
        if (line.isEmpty())
            continue;
        std::vector<Matrix> symbols;
        for (const QByteArray &sym : line.split(' ')) {
            Matrix m;
            for (const QByteArray &row : sym.split(','))
                m.push_back(row.toStdString());
            symbols.push_back(m);
        }
        out.push_back(symbols);
    }
    return out;
}

namespace {

// Every QR test program paints, so each gets the application object for
// its whole run.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ensureApplication(); }
    void TearDown() override { releaseApplication(); }
};
// The initialiser registers the environment before main runs any test. GoogleTest owns the object
// and deletes it.
[[maybe_unused]] const auto *const kAppEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace

} // namespace qrtest
