// The provisional employee card, read back from its PDF: its texts, and its
// QR code decoded from the printed page by an outside reader.
#include "cards/dialogs/provisorio.h"
#include "core/prompt.h"
#include "tests/support/uniao_fixture.h"
#include "report/painter_backend.h"
#include "tests/support/oracle.h"
#include "tests/support/test_app.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qrv;
using namespace qrv::cards;

namespace {

const QString kChave = QStringLiteral("chave-de-teste");
const QString kHost = QStringLiteral("cartoes.exemplo.org");

// Runs a program to its end with entrada as its standard input and returns what it printed. A
// nonzero exit code gives an empty array, so the comparisons in the tests fail instead of using
// partial output.
QByteArray roda(const QString &programa, const QStringList &args, const QByteArray &entrada = {})
{
    QProcess p;
    p.start(programa, args);
    p.write(entrada);
    // A program that reads its input to the end, as openssl does here, would otherwise keep
    // waiting for more.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

// The token as the card check service computes it, by openssl: the first 8
// bytes of the HMAC-SHA-256 as a number, 20 digits.
QString tokenOpenssl(const QByteArray &id)
{
    const QByteArray saida = roda(QStringLiteral("openssl"), {"dgst", "-sha256", "-hmac", kChave}, id).trimmed();
    // openssl prints a label before the digest, so the hex digits are what follows the last space.
    // Without a space lastIndexOf gives -1 and the whole text is taken.
    const QByteArray hex = saida.mid(saida.lastIndexOf(' ') + 1);
    // Sixteen hex digits are the first 8 bytes. The largest such number has 20 decimal digits and
    // smaller ones are padded: 255 becomes 00000000000000000255.
    return QStringLiteral("%1").arg(hex.left(16).toULongLong(nullptr, 16), 20, 10, QLatin1Char('0'));
}

class ProvisorioTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        qrv::test::guiApp();
        UniaoTest::SetUp();
        // The id is fixed because the expected link and token are built from 20. A row left under
        // that id would make the insert fail.
        admin().exec(QStringLiteral("DELETE FROM Portal.Funcionarios WHERE id = 20"));
        admin().exec(QStringLiteral("INSERT INTO Portal.Funcionarios (id, CodStr, Nome, CPF, RG) "
                                    "VALUES (20, :c, 'PEDRO DA SILVA', '111.444.777-35', '12345')"),
                     {{QStringLiteral("c"), cod}});
        // The last day of December makes the validity cross into the next year and land in a month
        // that has no day 31.
        conn->exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2024-12-31 10:00:00')"));
        settings.cardCheckKey = kChave;
        settings.cardCheckHost = kHost;
        foto = QImage(84, 108, QImage::Format_RGB32);
        foto.fill(Qt::gray);
    }
    CartaoProvisorio cartao() { return leCartaoProvisorio(*conn, cod, QStringLiteral("77"), 20, foto); }
    // Prints the card as the user would, into pdf; false when nothing was shown.
    bool imprime(const QString &pdf)
    {
        // Passing mostra replaces the modal preview, which would wait for a user, and counts each
        // showing.
        return imprimeProvisorioColabora(settings, cartao(), [&](const report::PreparedReport &r) {
            ++mostrados;
            EXPECT_TRUE(report::writePdf(r, pdf));
        });
    }
    MachineSettings settings;
    QImage foto;
    int mostrados = 0;
    ScriptedPrompt avisos;
    // Declared after avisos so that it is destroyed first, while the prompt it refers to still
    // exists.
    PromptGuard guarda{avisos};
};

TEST_F(ProvisorioTest, CardTextsAndQrCodeFromThePrintedPage)
{
    for (const char *t : {"pdftotext", "pdftoppm", "zbarimg", "openssl"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(t)).isEmpty())
            QRV_ORACLE_MISSING(t);
    QTemporaryDir saida;
    const QString pdf = saida.filePath(QStringLiteral("cartao.pdf"));
    // Nothing of the card passes through the temporary folder.
    QTemporaryDir temp;
    // The variable is changed only around the printing, and saida was created before it, so the
    // PDF and the tools' files stay out of the watched folder.
    const QByteArray tempAntes = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    // With an English default locale, "fevereiro 2025" in the page shows that the month's name
    // does not follow the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const bool mostrado = imprime(pdf);
    // Locale and folder are put back before the ASSERT, which leaves the test at once when it
    // fails.
    QLocale::setDefault(QLocale::c());
    qputenv("TMPDIR", tempAntes);
    ASSERT_TRUE(mostrado) << avisos.lastText().toStdString();
    EXPECT_EQ(mostrados, 1);
    EXPECT_TRUE(avisos.messages.isEmpty());
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    const QString texto = QString::fromUtf8(roda(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}));
    for (const char *t : {"CARTÃO PROVISÓRIO COLABORADOR", "SINDICATO DOS TRABALHADORES RURAIS", "PEDRO DA SILVA",
                          "111.444.777-35", "12345", "31/12/2024", "fevereiro 2025"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();

    // With -singlefile the page number is left out of the name, so the picture is exactly
    // pagina.png.
    roda(QStringLiteral("pdftoppm"), {"-r", "300", "-png", "-singlefile", pdf, saida.filePath(QStringLiteral("pagina"))});
    // Binary mode keeps the symbol's bytes as they are, so the byte order mark can be compared
    // too.
    const QByteArray lido = roda(QStringLiteral("zbarimg"), {"--nodbus", "-q", "--raw", "-Sbinary",
                                                           saida.filePath(QStringLiteral("pagina.png"))});
    const QByteArray esperado = QByteArray("\xEF\xBB\xBF") + kHost.toUtf8() + "/ConsultaQRSocio.dll?eave="
                                + tokenOpenssl("20").toUtf8() + "&ogico=20&ipo=020";
    // The reader may end its output with a line feed that is not part of the symbol; one is
    // dropped.
    EXPECT_EQ(lido.endsWith('\n') ? lido.chopped(1) : lido, esperado);
}

TEST_F(ProvisorioTest, NoPreviewWithoutItsQrCode)
{
    // The cases stop at different steps. The long host still gives a link, but 3000 characters
    // exceed the 2953 bytes of the largest symbol at level L, so the picture fails. Without a key
    // linkDoCartao already refuses, and its own message is shown.
    const struct {
        const char *caso;
        QString host, chave, mensagem;
    } casos[] = {
        {"host too long for a QR code", QString(3000, QLatin1Char('h')), kChave,
         QString::fromUtf8("Não foi possível gerar o código QR do cartão. O cartão provisório não foi impresso.")},
        {"no key", kHost, QString(), QString::fromUtf8("A chave de verificação dos cartões não está configurada.")},
    };
    QTemporaryDir saida;
    for (const auto &c : casos) {
        settings.cardCheckHost = c.host;
        settings.cardCheckKey = c.chave;
        avisos.messages.clear();
        EXPECT_FALSE(imprime(saida.filePath(QStringLiteral("x.pdf")))) << c.caso;
        EXPECT_EQ(avisos.messages, QStringList{c.mensagem}) << c.caso;
    }
    // Counted over both cases: mostra was not called for either.
    EXPECT_EQ(mostrados, 0);
}

} // namespace
