#pragma once
// The main window.
#include <QMainWindow>

namespace Ui {
class TfPrincipal;
}

namespace qrv::app {

class TfPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfPrincipal(QWidget *parent = nullptr);
    ~TfPrincipal() override;

    // 0 right after a good login: the first showing expands the chart of
    // accounts once.
    int inicio = 1;
    // The session's union code, set at the first showing.
    QString codSTR;
    // The member open on the 'Sócios' page; "0" for none.
    QString idSocio = QStringLiteral("0");

    // Shows the number of active members in the 'Sócios' page.
    void mostraTotalCadastros(int n);
    // Closes the main window, which ends the program.
    void Terminar();

    Ui::TfPrincipal *ui;
};

} // namespace qrv::app
