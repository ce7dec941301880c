#pragma once
#include <QDialog>

namespace Ui {
class TfUsuarios;
}

namespace qrv::app {

class TfUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit TfUsuarios(QWidget *parent = nullptr);
    ~TfUsuarios() override;

private:
    Ui::TfUsuarios *ui;
};

} // namespace qrv::app
