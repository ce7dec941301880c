// The export as the member and card lists make it, in an office with a
// window on a virtual display, and the message over the raised main window.
#include "core/prompt.h"
#include "gui/safe_application.h"
#include "office/office_process.h"
#include "gui/raise_main_window.h"
#include "office/private_office.h"
#include "spreadsheet/USheetLink.h"
#include "spreadsheet/tests/test_values.h"
#include "tests/support/test_app.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLocale>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <clocale>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace qrv::spreadsheet;
using qrv::office::CellKind;
using qrv::spreadsheet::test::asInt;

namespace {

// Whether an X server on the socket completes a connection setup.
bool accepts(const QString &socket)
{
    // A display whose socket file is missing counts as not ready, so the caller's polling loop
    // gets a quick false instead of a wait.
    if (!QFileInfo::exists(socket))
        return false;
    QLocalSocket s;
    s.connectToServer(socket);
    if (!s.waitForConnected(1000))
        return false;
    // Little-endian setup request, protocol 11.0, no authorisation.
    const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    s.write(setup, sizeof setup);
    s.waitForBytesWritten(1000);
    // Connecting alone proves little, because a socket can take connections before its server
    // handles them. An X server sends its reply after it has read the setup request, so an answer
    // here shows that it is working.
    if (!s.waitForReadyRead(2000))
        return false;
    // The first byte of an X11 setup reply is the outcome: 1 for success, 0 for refused, 2 for
    // more authentication wanted. The rest of the reply is left unread and the connection closes
    // with s.
    char status = 0;
    return s.read(&status, 1) == 1 && status == 1;
}

// A virtual X display of this program's own.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        // The process id spreads the first number tried over 90 to 389, so programs running side
        // by side seldom begin at the same display. Process 1234 starts at 90 + 34 = 124, then
        // goes on to 131, 138 and so on, below 1000.
        for (int n = 90 + ::getpid() % 300; n < 1000 && name_.isEmpty(); n += 7) {
            // A socket file already there means the number is taken, perhaps by a dead server. It
            // is skipped without starting anything.
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            proc_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                               QStringLiteral("-noreset")});
            proc_.waitForStarted(5000);
            // Up to 100 polls with 50 ms between them. The state check ends the wait early when
            // Xvfb exits, as it does when another server took the number first.
            for (int i = 0; i < 100 && proc_.state() == QProcess::Running; ++i) {
                if (accepts(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                    // The name is set after a completed setup and nowhere else, so an empty name()
                    // means that no display is usable. The tests assert on that before they go on.
                    name_ = QStringLiteral(":%1").arg(n);
                    break;
                }
                QThread::msleep(50);
            }
            // proc_ is used again for the next number, and a QProcess that is still running
            // refuses to start.
            if (name_.isEmpty())
                proc_.kill(), proc_.waitForFinished();
        }
    }
    ~VirtualDisplay()
    {
        // A polite end comes first, which lets Xvfb remove its socket and lock files; the kill
        // follows if it has not gone within 3 seconds.
        proc_.terminate();
        if (!proc_.waitForFinished(3000))
            proc_.kill(), proc_.waitForFinished();
    }
    QString name() const { return name_; }

private:
    QProcess proc_;
    QString name_;
};

// Spreadsheet files written since `since` straight into the home folder,
// its documents folder or the temporary folder.
QStringList spreadsheetFilesSince(const QDateTime &since)
{
    static const QStringList kinds{QStringLiteral("*.xls"), QStringLiteral("*.xlsx"), QStringLiteral("*.ods"),
                                   QStringLiteral("*.csv")};
    QStringList out;
    // Each folder is read without its subfolders. homePath() follows HOME, so the result depends
    // on the environment at the time of the call.
    for (const QString &dir : {QDir::homePath(), QDir::homePath() + QStringLiteral("/Documents"), QDir::tempPath()})
        for (const QFileInfo &f : QDir(dir).entryInfoList(kinds, QDir::Files))
            if (f.lastModified() >= since)
                out << f.absoluteFilePath();
    return out;
}

// Records each message together with the window that was active when it came, and answers No to
// every question, so no dialog waits for a user.
class WindowPrompt : public qrv::Prompt {
public:
    void message(const QString &text) override
    {
        texts << text;
        over = QApplication::activeWindow();
    }
    qrv::Answer ask(const QString &, const QString &, qrv::Buttons, qrv::Severity) override { return qrv::Answer::No; }
    QStringList texts;
    QWidget *over = nullptr;
};

// Processes whose command line holds `marker`, with their parent and
// command line.
struct Proc {
    pid_t pid;
    pid_t parent;
    QString cmdline;
};

// Takes one snapshot of /proc. Processes may end while it runs, so one whose command line cannot
// be opened is left out rather than reported as an error.
std::vector<Proc> processesWith(const QString &marker)
{
    std::vector<Proc> out;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = entry.toInt(&ok);
        if (!ok)
            continue;
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmd.open(QIODevice::ReadOnly))
            continue;
        // The kernel separates the arguments with zero bytes; as spaces they can be searched and
        // printed as one line.
        const QString line = QString::fromLocal8Bit(cmd.readAll()).replace(QChar(0), QLatin1Char(' '));
        if (!line.contains(marker))
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        stat.open(QIODevice::ReadOnly);
        const QString st = QString::fromLocal8Bit(stat.readAll());
        // The program name stands in parentheses and may itself hold spaces or parentheses, so the
        // split starts after the last one. "812 (a b) S 790 1" leaves "S 790 1", and field 1 gives
        // the parent, 790. An empty stat leaves one field and the parent becomes 0.
        const QStringList fields = st.mid(st.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        out.push_back({pid, fields.size() > 1 ? pid_t(fields[1].toInt()) : 0, line});
    }
    return out;
}

// Puts environment variables back afterwards.
class EnvGuard {
public:
    // Keeps the name pointers, not copies, so the names must outlive the guard; string literals
    // do.
    explicit EnvGuard(std::initializer_list<const char *> names)
    {
        for (const char *n : names)
            saved_.push_back({n, qgetenv(n), qEnvironmentVariableIsSet(n)});
    }
    ~EnvGuard()
    {
        // The set flag tells a variable that was empty from one that was missing, which qgetenv
        // returns alike.
        for (const auto &s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char *name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
};

// The Brazilian locale for the program and the offices it starts.
class BrazilianLocale : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Three settings are needed: the environment reaches child processes, setlocale changes
        // the C library here, and QLocale has a default of its own.
        qputenv("LC_ALL", "pt_BR.UTF-8");
        std::setlocale(LC_ALL, "pt_BR.UTF-8");
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
};

// The initialiser registers the environment before the tests run. GoogleTest owns the object and
// deletes it.
const auto *const g_locale = ::testing::AddGlobalTestEnvironment(new BrazilianLocale);

} // namespace

TEST(SheetVisible, TheUsersOfficeStartsDetachedWithAWindow)
{
    qrv::test::guiApp();
    // Declared before the display and the folder, so it is destroyed after them and the old values
    // return last.
    EnvGuard env{"DISPLAY", "HOME", "XDG_CONFIG_HOME"};
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb could not start";
    QTemporaryDir home;
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qrv::office::OfficeSettings settings;
    // The process id makes the pipe name this run's own, so processesWith finds the offices of
    // this test and no others.
    settings.pipe = QStringLiteral("qrv_user_office_%1").arg(::getpid());
    qrv::office::setOfficeSettings(settings);
    {
        TSheetLink link(skExcel, true, false);
        EXPECT_EQ(link.eTipo(), skOpenOffice);
        EXPECT_TRUE(link.Document()->windowVisible());
        const auto procs = processesWith(settings.pipe);
        EXPECT_FALSE(procs.empty());
        for (const Proc &p : procs) {
            EXPECT_NE(p.parent, ::getpid()) << "not detached: " << p.cmdline.toStdString();
            EXPECT_FALSE(p.cmdline.contains(QStringLiteral("--headless"))) << p.cmdline.toStdString();
        }
        link.Programa()->terminate();
    }
    // Gives the office about 5 seconds to leave by itself; what remains is then ended, since its
    // display and home folder are about to go.
    for (int i = 0; i < 100 && !processesWith(settings.pipe).empty(); ++i)
        QThread::msleep(50);
    for (const Proc &p : processesWith(settings.pipe))
        qrv::office::endProcess(p.pid);
}

TEST(SheetVisible, TheErrorBoxShowsTheSheetsTextAsItStands)
{
    const ESheetLink e(QStringLiteral("TSheetLink.create failed, may be no Office is installed?"), skError);
    EXPECT_EQ(qrv::mensagemDeErro(e), QStringLiteral("TSheetLink.create failed, may be no Office is installed?"));
}

TEST(SheetVisible, ExportLeavesAShownSheetOfTexts)
{
    qrv::test::guiApp();
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb could not start";
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qrv::office::PrivateOffice office(true);
    ASSERT_TRUE(office.started()) << office.error().toStdString();
    qrv::office::setOfficeSettings(office.settings());
    // One second of slack, for file times that are coarser than the clock.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);

    std::shared_ptr<qrv::office::Document> doc;
    {
        std::unique_ptr<SheetWriter> sheet = Create(skExcel, true, false);
        auto *link = dynamic_cast<TSheetLink *>(sheet.get());
        ASSERT_NE(link, nullptr);
        // This shared pointer outlives the writer, so the document can be examined after the block
        // ends.
        doc = link->Document();
        const QStringList header{QStringLiteral("Nome"), QStringLiteral("Matricula"), QStringLiteral("CPF")};
        // "00042" would lose its zeros if the cell took it as a number, which the text and kind
        // checks below would show.
        const QStringList row{QStringLiteral("ANA"), QStringLiteral("00042"), QStringLiteral("123.456.789-09")};
        // The writer counts from 1 and takes row before column; the document counts from 0 and
        // takes column first. Cell (2, 1) here is (0, 1) in the checks.
        for (int c = 1; c <= 3; ++c) {
            sheet->SetCellText(1, c, header[c - 1]);
            sheet->Bold(1, c);
        }
        for (int c = 1; c <= 3; ++c)
            sheet->SetCellText(2, c, row[c - 1]);
        for (int c = 1; c <= 3; ++c)
            sheet->AutoFit(c);
        sheet->SetKeepAlive(true);
    }
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->windowVisible());
    auto sh = doc->sheetByIndex(0);
    const char *header[] = {"Nome", "Matricula", "CPF"};
    const char *row[] = {"ANA", "00042", "123.456.789-09"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(sh->string(c, 0), header[c]);
        // 150 is the office's weight for bold. It arrives as a float, which asInt rounds.
        EXPECT_EQ(asInt(sh->cellProperty(c, 0, "CharWeight")), 150);
        EXPECT_EQ(sh->string(c, 1), row[c]);
        EXPECT_EQ(sh->kind(c, 1), CellKind::Text);
        EXPECT_EQ(asInt(sh->columnProperty(c, "OptimalWidth")), 1);
    }
    EXPECT_EQ(doc->url(), "");
    EXPECT_EQ(spreadsheetFilesSince(start), QStringList());

    // The message comes over the main window, brought back in front.
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Quorvane"));
    main.show();
    // A second window takes the focus and the main one is minimised, so the main window can be
    // active at the message only if the call under test restored it.
    QWidget other;
    other.show();
    other.activateWindow();
    qrv::test::espera([&] { return other.isActiveWindow(); }, 2000);
    main.showMinimized();
    WindowPrompt prompt;
    qrv::PromptGuard guard(prompt);
    qrv::mostraSobreJanelaPrincipal(mensagemPlanilhaAberta(), &other);
    ASSERT_EQ(prompt.texts.size(), 1);
    EXPECT_EQ(prompt.texts[0],
              QString::fromUtf8("Relatório gerado com sucesso! A planilha encontra-se aberta atras da janela deste Sistema"));
    EXPECT_EQ(prompt.over, &main);
    EXPECT_FALSE(main.isMinimized());

    doc->dispose();
    office.stop();
}
