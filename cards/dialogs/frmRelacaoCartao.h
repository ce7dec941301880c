#pragma once
#include <QDialog>

namespace Ui {
class TfRelacaoCartao;
}

namespace qrv::cards {

class TfRelacaoCartao : public QDialog {
    Q_OBJECT
public:
    explicit TfRelacaoCartao(QWidget *parent = nullptr);
    ~TfRelacaoCartao() override;

private:
    Ui::TfRelacaoCartao *ui;
};

} // namespace qrv::cards
