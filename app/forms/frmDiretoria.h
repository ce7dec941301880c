#pragma once
#include <QDialog>

namespace Ui {
class TfDiretoria;
}

namespace qrv::app {

class TfDiretoria : public QDialog {
    Q_OBJECT
public:
    explicit TfDiretoria(QWidget *parent = nullptr);
    ~TfDiretoria() override;

private:
    Ui::TfDiretoria *ui;
};

} // namespace qrv::app
