#include "cashbook/frmAdiantamentosD.h"

#include "ui_frmAdiantamentosD.h"

namespace qrv::cashbook {

TfAdiantamentosD::TfAdiantamentosD(QWidget *parent) : QDialog(parent), ui(new Ui::TfAdiantamentosD)
{
    ui->setupUi(this);
}

TfAdiantamentosD::~TfAdiantamentosD() { delete ui; }

} // namespace qrv::cashbook
