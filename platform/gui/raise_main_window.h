#pragma once
// Brings the program's main window back in front (after an export left a
// spreadsheet window over it) and shows a message over it.
#include <QString>

class QWidget;

namespace qrv {

// The main window: the window of `from`'s top-level parent chain that is a
// QMainWindow, else the first visible QMainWindow of the program. Null when
// there is none.
QWidget *mainWindow(QWidget *from = nullptr);

// Restores the main window when minimised, raises and activates it, and
// returns it.
QWidget *raiseMainWindow(QWidget *from = nullptr);

// raiseMainWindow, then the message through the prompt layer.
void mostraSobreJanelaPrincipal(const QString &texto, QWidget *from = nullptr);

} // namespace qrv
