#pragma once
// Edits that take text in capitals, as the union's registers keep names.
class QLineEdit;

namespace qrv::app {

// Whatever is typed or pasted into `edit` becomes upper case.
void emMaiusculas(QLineEdit *edit);

} // namespace qrv::app
