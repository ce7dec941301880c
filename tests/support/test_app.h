#pragma once
// The application object of a test program, created on first use, and a
// wait that keeps events flowing.
#include <QApplication>
#include <functional>

namespace qrv::test {

// A QApplication (offscreen in the tests), for programs with widgets.
QApplication &guiApp();
// The application object already there, or a core one for programs
// without widgets.
QCoreApplication &coreApp();

// Processes events until cond() holds or ms milliseconds have passed;
// returns cond().
bool espera(const std::function<bool()> &cond, int ms = 5000);

} // namespace qrv::test
