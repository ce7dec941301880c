#pragma once
#include <QDialog>

namespace Ui {
class TfAdiantamentosD;
}

namespace qrv::cashbook {

class TfAdiantamentosD : public QDialog {
    Q_OBJECT
public:
    explicit TfAdiantamentosD(QWidget *parent = nullptr);
    ~TfAdiantamentosD() override;

private:
    Ui::TfAdiantamentosD *ui;
};

} // namespace qrv::cashbook
