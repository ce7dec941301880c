/*
 * Builds the QInputDialog itself rather than calling the static getText, which leaves the line
 * edit inside within reach, to be capped at larguraMotivo characters before the box is shown.
 */
#include "cashbook/pages/dialogo_motivo.h"

#include "cashbook/engine/baixas.h"

#include <QInputDialog>
#include <QLineEdit>

namespace qrv::cashbook {

std::optional<QString> DialogoMotivo::pergunta(QWidget *parent, const QString &texto)
{
    QInputDialog d(parent);
    d.setWindowTitle(QStringLiteral("Motivo"));
    d.setLabelText(texto);
    d.setInputMode(QInputDialog::TextInput);
    // The edit exists once the dialog has its mode.
    if (auto *edit = d.findChild<QLineEdit *>())
        edit->setMaxLength(larguraMotivo);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.textValue();
}

} // namespace qrv::cashbook
