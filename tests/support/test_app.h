#pragma once
// The application object of a test program, created on first use, and a
// wait that keeps events flowing.
#include <QApplication>
#include <QObject>
#include <functional>
#include <stdexcept>

namespace qrv::test {

// A QApplication (offscreen in the tests), for programs with widgets.
QApplication &guiApp();
// The application object already there, or a core one for programs
// without widgets.
QCoreApplication &coreApp();

// Processes events until cond() holds or ms milliseconds have passed;
// returns cond().
bool espera(const std::function<bool()> &cond, int ms = 5000);

// The child of `pai` of that class and object name; a missing one fails
// the test (the exception ends it with the name).
template <class T>
T *filho(const QObject &pai, const char *nome)
{
    T *c = pai.findChild<T *>(QString::fromLatin1(nome));
    if (!c)
        throw std::runtime_error(std::string("no child ") + nome);
    return c;
}

} // namespace qrv::test
