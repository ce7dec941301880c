#pragma once
// "Verifique os Dados!": the user confirms an employee's card data before
// the request; on confirming, a provisional card may be printed.
#include "cards/engine/confirmacao.h"

#include <QDialog>
#include <QImage>
#include <functional>

namespace Ui {
class TfConfirmaCartao;
}

namespace qrv::cards {

class TfConfirmaCartao : public QDialog {
    Q_OBJECT
public:
    explicit TfConfirmaCartao(QWidget *parent = nullptr);
    ~TfConfirmaCartao() override;

    // Set by the opener before each showing: the kind (2 = employee), the
    // holder's data and photo, the provisional card's print.
    int tipo = 2;
    DadosConfirmacao dados;
    QImage foto;
    std::function<void()> imprimeProvisorio;
    // Read by the opener after the showing: 1 once the data were
    // confirmed, 0 for a cancel or a dialog closed any other way.
    int sn = 0;

    void BitBtn1Click();
    void BitBtn2Click();
    Ui::TfConfirmaCartao *ui;

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace qrv::cards
