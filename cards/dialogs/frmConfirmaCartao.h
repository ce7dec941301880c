#pragma once
#include <QDialog>

namespace Ui {
class TfConfirmaCartao;
}

namespace qrv::cards {

class TfConfirmaCartao : public QDialog {
    Q_OBJECT
public:
    explicit TfConfirmaCartao(QWidget *parent = nullptr);
    ~TfConfirmaCartao() override;

private:
    Ui::TfConfirmaCartao *ui;
};

} // namespace qrv::cards
