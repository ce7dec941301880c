/*
 * Maps the prompt interface's buttons, severities and answers to Qt's modal dialogs and back. Each
 * call blocks in exec() until the user has answered, and takes the active window as parent so that
 * the dialog lies over it.
 */
#include "gui/message_box_prompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace qrv {

void MessageBoxPrompt::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

Answer MessageBoxPrompt::ask(const QString &text, const QString &title, Buttons buttons, Severity severity)
{
    QMessageBox::StandardButtons b;
    switch (buttons) {
    case Buttons::Ok: b = QMessageBox::Ok; break;
    case Buttons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    }
    QMessageBox::Icon icon = QMessageBox::Question;
    switch (severity) {
    case Severity::Information: icon = QMessageBox::Information; break;
    case Severity::Warning: icon = QMessageBox::Warning; break;
    case Severity::Error: icon = QMessageBox::Critical; break;
    case Severity::Question: icon = QMessageBox::Question; break;
    }
    // An empty title falls back to the application name, as in message().
    QMessageBox box(icon, title.isEmpty() ? QApplication::applicationName() : title, text, b,
                    QApplication::activeWindow());
    // Closing the box or pressing Esc yields Qt's escape button: No for Yes/No, Cancel where there
    // is one, and Ok when it stands alone.
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return Answer::Cancel;
    }
}

std::optional<QString> MessageBoxPrompt::askText(const QString &title, const QString &label, int maxLength)
{
    QInputDialog d(QApplication::activeWindow());
    d.setWindowTitle(title);
    d.setLabelText(label);
    d.setInputMode(QInputDialog::TextInput);
    // The text input mode makes the dialog build its line edit, so findChild() has to come after
    // setInputMode(). Zero or less means no limit.
    if (maxLength > 0)
        if (auto *edit = d.findChild<QLineEdit *>())
            edit->setMaxLength(maxLength);
    // Giving up returns no value, which callers can tell from an empty text that was accepted.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    // Cuts once more, so the limit holds even if no line edit was found above.
    return maxLength > 0 ? d.textValue().left(maxLength) : d.textValue();
}

} // namespace qrv
