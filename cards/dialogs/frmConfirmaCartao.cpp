#include "cards/dialogs/frmConfirmaCartao.h"

#include "ui_frmConfirmaCartao.h"

namespace qrv::cards {

TfConfirmaCartao::TfConfirmaCartao(QWidget *parent) : QDialog(parent), ui(new Ui::TfConfirmaCartao)
{
    ui->setupUi(this);
}

TfConfirmaCartao::~TfConfirmaCartao() { delete ui; }

} // namespace qrv::cards
