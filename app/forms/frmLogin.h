#pragma once
#include <QDialog>

namespace Ui {
class TfLogin;
}

namespace qrv::app {

class TfLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfLogin(QWidget *parent = nullptr);
    ~TfLogin() override;

private:
    Ui::TfLogin *ui;
};

} // namespace qrv::app
