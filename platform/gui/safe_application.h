#pragma once
// The program's application object: an error that leaves an event handler
// is shown to the user instead of ending the program abruptly.
#include <QApplication>

namespace qrv {

class SafeApplication : public QApplication {
    Q_OBJECT
public:
    SafeApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The message for an error that reached the event loop or an action's
// guard: the database layer's own sentence, a ShownError's text as it
// stands, or the error's text. Empty when nothing should be shown: the user
// has already been told (AlreadyShown) or already chose to give up after a
// lost link.
QString mensagemDeErro(const std::exception &e);

} // namespace qrv
