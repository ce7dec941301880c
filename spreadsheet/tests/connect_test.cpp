// Reaching the office, and every way of not reaching it.
#include "spreadsheet/tests/office_fixture.h"

#include "office/office_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qrv::spreadsheet;
using qrv::office::OfficeSettings;
using qrv::spreadsheet::test::newSheet;

namespace {

// Puts the process environment and the office settings back afterwards.
class Restore {
public:
    // Takes its copies on construction, so it has to be created before a test changes the settings
    // or the display variables.
    Restore() : settings_(qrv::office::officeSettings()), display_(qgetenv("DISPLAY")), wayland_(qgetenv("WAYLAND_DISPLAY")) {}
    ~Restore()
    {
        qrv::office::setOfficeSettings(settings_);
        set("DISPLAY", display_);
        set("WAYLAND_DISPLAY", wayland_);
    }

private:
    static void set(const char *name, const QByteArray &v)
    {
        // qgetenv gives an empty array for a variable that is not set, so empty is put back as
        // unset. A variable that was set to an empty text comes back unset as well.
        if (v.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, v);
    }
    OfficeSettings settings_;
    QByteArray display_, wayland_;
};

// An office folder whose program starts, writes its process id and never
// listens; withWindows false leaves out the window system, as in the
// headless office packages.
QString deafOffice(const QString &dir, bool withWindows)
{
    const QString program = dir + QStringLiteral("/soffice");
    QFile f(program);
    f.open(QIODevice::WriteOnly);
    // The shell writes its own process id and then becomes sleep through exec, which keeps that
    // id. The number in the pid file therefore belongs to the process the test later expects to be
    // gone.
    f.write(QStringLiteral("#!/bin/sh\necho $$ > '%1/pid'\nexec sleep 300\n").arg(dir).toUtf8());
    // Closed before it can be run, because Linux refuses to execute a file that is still open for
    // writing.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStringList others{QStringLiteral("soffice.bin")};
    if (withWindows)
        others << QStringLiteral("libvclplug_genlo.so");
    for (const QString &name : others) {
        QFile other(dir + QLatin1Char('/') + name);
        // Opening for writing creates the file, and an empty one is enough here; it is closed when
        // other goes out of scope.
        other.open(QIODevice::WriteOnly);
    }
    return program;
}

} // namespace

// Asking for skExcel must give a working Calc document that reports itself as skOpenOffice. A
// later ConnectToApp with skNone for both kinds must raise, and a second link with reuse set must
// get a document of its own with one sheet.
TEST(SheetConnect, ExcelRequestIsServedByCalc)
{
    QRV_NEED_OFFICE();
    auto s = newSheet();
    EXPECT_EQ(s->eTipo(), skOpenOffice);
    EXPECT_FALSE(s->IsExcel());
    EXPECT_TRUE(s->IsOpenOffice());
    EXPECT_TRUE(s->ProgLoaded());
    EXPECT_EQ(s->CountSheets(), 1);
    EXPECT_TRUE(s->FirstAddedSheet());
    EXPECT_TRUE(s->StillConnectedToApp());
    // Caught by hand so that the message can be compared. ADD_FAILURE throws nothing, so it marks
    // the missing error without landing in the catch.
    try {
        s->ConnectToApp(skNone, skNone, false);
        ADD_FAILURE() << "no error";
    } catch (const ESheetLink &e) {
        EXPECT_STREQ(e.what(), "TSheetLink.ConnectToApp failed, invalid requested type");
    }
    // Reuse attaches to the office already on the pipe.
    TSheetLink reused(skOpenOffice, false, true);
    EXPECT_EQ(reused.eTipo(), skOpenOffice);
    EXPECT_EQ(reused.CountSheets(), 1);
}

// Runs each way of failing with its own folder, pipe and settings, and expects the same error for
// both requested kinds. The pid file then tells whether the program was started and, if so,
// whether its process was ended.
TEST(SheetConnect, NoOfficeFailsCleanly)
{
    QRV_NEED_OFFICE();
    const QString soffice = qrv::office::findOfficeProgram(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty());
    // Only "never listens" combines a window system with a module that isn't broken, so it is the
    // one case where the program may be started. The others have to fail before that.
    const struct {
        const char *name;
        bool deaf;       // the program is the one that never listens
        bool windows;    // ... and has a window system
        bool badModule;  // the office module does not load
        bool display;
        QString program; // when not deaf
    } cases[] = {
        {"missing program", false, false, false, true, QStringLiteral("/nonexistent/soffice")},
        {"never listens", true, true, false, true, {}},
        {"module not loading", true, true, true, true, {}},
        {"no display", false, false, false, false, soffice},
        {"office without windows", true, false, false, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that the settings and the environment are put back after
        // each case, before the next one takes its own copies.
        Restore restore;
        QTemporaryDir dir;
        OfficeSettings s;
        // The pipe takes the unique name of the temporary folder, so a running office won't be
        // listening on it.
        s.pipe = QStringLiteral("qrv_nobody_%1").arg(QDir(dir.path()).dirName());
        s.connectTimeoutMs = 1500;
        s.program = c.deaf ? deafOffice(dir.path(), c.windows) : c.program;
        if (c.badModule) {
            s.module = dir.path() + QStringLiteral("/broken.so");
            QFile m(s.module);
            m.open(QIODevice::WriteOnly);
            m.write("not a module");
        }
        if (c.display) {
            qputenv("DISPLAY", ":975");
        } else {
            // Either variable can name a display, so both have to go.
            qunsetenv("DISPLAY");
            qunsetenv("WAYLAND_DISPLAY");
        }
        qrv::office::setOfficeSettings(s);
        for (TSheetKind kind : {skExcel, skOpenOffice}) {
            try {
                TSheetLink link(kind, true, false);
                ADD_FAILURE() << "connected";
            } catch (const ESheetLink &e) {
                // The text is the same whatever the cause, so the cases are told apart by the
                // trace and the pid file, not by the message.
                EXPECT_STREQ(e.what(), "TSheetLink.create failed, may be no Office is installed?");
                EXPECT_EQ(e.eTipo(), skError);
            }
        }
        // The program writes this file as its first act. If both kinds start it, the later start
        // overwrites the id, and the check below is on that last process.
        QFile pid(dir.path() + QStringLiteral("/pid"));
        if (pid.open(QIODevice::ReadOnly)) {
            // Text that is not a number gives 0, which the check for a positive id catches.
            const pid_t started = pid.readAll().trimmed().toInt();
            EXPECT_TRUE(c.windows && !c.badModule) << "started an office it could not use";
            EXPECT_GT(started, 0);
            EXPECT_FALSE(qrv::office::processAlive(started)) << "left process " << started;
        } else {
            EXPECT_FALSE(c.deaf && c.windows && !c.badModule) << "the program never ran";
        }
    }
}
