#include "cashbook/frmVCaixa.h"

#include "ui_frmVCaixa.h"

namespace qrv::cashbook {

TfVCaixa::TfVCaixa(QWidget *parent) : QDialog(parent), ui(new Ui::TfVCaixa)
{
    ui->setupUi(this);
}

TfVCaixa::~TfVCaixa() { delete ui; }

} // namespace qrv::cashbook
