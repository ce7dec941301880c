#pragma once
// What every window of the program shares, set once at the start: Qt's own
// texts in Portuguese (standard buttons, print preview, file dialogs)
// whatever the machine's language, and one application font.
#include <QFont>

class QApplication;

namespace qrv::app {

// The program's font: Calibri, or its metric twin Carlito where the
// workstation has that one; `pixels` high.
QFont fontePrograma(int pixels = 13);

// Loads Qt's Brazilian Portuguese translations into the application and
// makes fontePrograma() the font of every window. False when the
// translations are not installed (the standard texts then stay in English).
bool preparaAmbiente(QApplication &app);

} // namespace qrv::app
