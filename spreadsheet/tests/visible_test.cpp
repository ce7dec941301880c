// The export as the member and card lists make it, in an office with a
// window on a virtual display, and the message over the raised main window.
#include "core/prompt.h"
#include "gui/raise_main_window.h"
#include "office/private_office.h"
#include "spreadsheet/USheetLink.h"
#include "tests/support/test_app.h"

#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace qrv::spreadsheet;
using qrv::office::CellKind;

namespace {

// A virtual X display of this program's own.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        for (int n = 90 + ::getpid() % 300; n < 1000 && name_.isEmpty(); n += 7) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            proc_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            proc_.waitForStarted(5000);
            for (int i = 0; i < 100 && proc_.state() == QProcess::Running; ++i) {
                if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                    name_ = QStringLiteral(":%1").arg(n);
                    break;
                }
                QThread::msleep(50);
            }
            if (name_.isEmpty())
                proc_.kill(), proc_.waitForFinished();
        }
    }
    ~VirtualDisplay()
    {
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
    for (const QString &dir : {QDir::homePath(), QDir::homePath() + QStringLiteral("/Documents"), QDir::tempPath()})
        for (const QFileInfo &f : QDir(dir).entryInfoList(kinds, QDir::Files))
            if (f.lastModified() >= since)
                out << f.absoluteFilePath();
    return out;
}

long long asInt(const qrv::office::Value &v)
{
    if (const auto *n = std::get_if<long long>(&v))
        return *n;
    if (const auto *d = std::get_if<double>(&v))
        return std::llround(*d);
    if (const auto *b = std::get_if<bool>(&v))
        return *b;
    return -1;
}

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

} // namespace

TEST(SheetVisible, ExportLeavesAShownSheetOfTexts)
{
    qrv::test::guiApp();
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb could not start";
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qrv::office::PrivateOffice office(true);
    ASSERT_TRUE(office.started()) << office.error().toStdString();
    qrv::office::setOfficeSettings(office.settings());
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);

    std::shared_ptr<qrv::office::Document> doc;
    {
        std::unique_ptr<SheetWriter> sheet = Create(skExcel, true, false);
        auto *link = dynamic_cast<TSheetLink *>(sheet.get());
        ASSERT_NE(link, nullptr);
        doc = link->Document();
        const QStringList header{QStringLiteral("Nome"), QStringLiteral("Matricula"), QStringLiteral("CPF")};
        const QStringList row{QStringLiteral("ANA"), QStringLiteral("00042"), QStringLiteral("123.456.789-09")};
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
    QWidget other;
    other.show();
    other.activateWindow();
    qrv::test::espera([&] { return other.isActiveWindow(); }, 2000);
    main.showMinimized();
    WindowPrompt prompt;
    qrv::PromptGuard guard(prompt);
    qrv::mostraSobreJanelaPrincipal(
        QStringLiteral("Relatório gerado com sucesso! A planilha encontra-se aberta atras da janela deste Sistema"), &other);
    ASSERT_EQ(prompt.texts.size(), 1);
    EXPECT_EQ(prompt.over, &main);
    EXPECT_FALSE(main.isMinimized());

    doc->dispose();
    office.stop();
}
