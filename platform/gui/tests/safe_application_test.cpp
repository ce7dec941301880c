/*
 * Runs a real event loop in which four timer handlers throw, then checks that the loop survived
 * and which errors became messages.
 */
#include "core/already_shown.h"
#include "db/error.h"
#include "core/prompt.h"
#include "gui/safe_application.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace qrv;

TEST(SafeApplication, AnErrorLeavingAHandlerIsShownAndTheLoopGoesOn)
{
    int argc = 1;
    char name[] = "platform_gui_tests";
    char *argv[] = {name, nullptr};
    SafeApplication app(argc, argv);
    ScriptedPrompt p;
    PromptGuard guard(p);
    QObject target;
    QTimer::singleShot(0, &target, [] {
        throw db::Error(db::ErrorKind::DataTooLong, 1406, QStringLiteral("Data too long for column 'nome' at row 1"));
    });
    QTimer::singleShot(0, &target, [] {
        throw db::Error(db::ErrorKind::ConnectionLost, 2013, QStringLiteral("Lost connection"));
    });
    // Its message was shown where it was raised: not again, and no text of
    // the server's after it.
    QTimer::singleShot(0, &target, [] { throw AlreadyShown("Duplicate entry '42' for key 'PRIMARY'"); });
    QTimer::singleShot(0, &target, [] { throw std::runtime_error("boom"); });
    // The later quit gives the zero-delay timers time to throw first. exec() can return 0 only if
    // the loop outlived them.
    QTimer::singleShot(20, &app, &QApplication::quit);
    EXPECT_EQ(app.exec(), 0);
    // Four errors but two messages: the lost connection and the AlreadyShown stay silent, which
    // leaves the too-long text and the plain runtime_error.
    ASSERT_EQ(p.messages.size(), 2);
    EXPECT_EQ(p.messages[0], QString::fromUtf8("O texto do campo \"nome\" é longo demais. Nada foi gravado."));
    EXPECT_EQ(p.messages[1], QStringLiteral("Erro inesperado: boom"));
}
