#pragma once
// The hourglass while a statement runs on the GUI thread.
namespace qrv {

// Installs the database layer's busy hook. Call once, after QApplication.
void installWaitCursor();

} // namespace qrv
