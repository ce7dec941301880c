#pragma once
#include <QDialog>

namespace Ui {
class TfVCaixa;
}

namespace qrv::cashbook {

class TfVCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TfVCaixa(QWidget *parent = nullptr);
    ~TfVCaixa() override;

private:
    Ui::TfVCaixa *ui;
};

} // namespace qrv::cashbook
