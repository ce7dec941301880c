#include "gui/raise_main_window.h"

#include "core/prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

namespace qrv {

QWidget *mainWindow(QWidget *from)
{
    for (QWidget *w = from; w; w = w->parentWidget())
        if (qobject_cast<QMainWindow *>(w))
            return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}

QWidget *raiseMainWindow(QWidget *from)
{
    QWidget *w = mainWindow(from);
    if (!w)
        return nullptr;
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
    // The window system activates it a moment later; the message box that
    // follows takes the active window as its parent.
    QElapsedTimer t;
    t.start();
    while (!w->isActiveWindow() && t.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return w;
}

void mostraSobreJanelaPrincipal(const QString &texto, QWidget *from)
{
    raiseMainWindow(from);
    prompt().message(texto);
}

} // namespace qrv
