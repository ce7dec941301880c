/*
 * Turns the connection's busy reports into a push or pop of the wait cursor.
 */
#include "gui/wait_cursor.h"

#include "db/connection.h"

#include <QApplication>
#include <QThread>

namespace qrv {

void installWaitCursor()
{
    db::Connection::setBusyHook([](bool busy) {
        // Cursors belong to the GUI thread, so statements on other threads change nothing.
        if (!qApp || QThread::currentThread() != qApp->thread())
            return;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

} // namespace qrv
