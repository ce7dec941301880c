#include "members/frmSorteio.h"

#include "ui_frmSorteio.h"

namespace qrv::members {

TfSorteio::TfSorteio(QWidget *parent) : QDialog(parent), ui(new Ui::TfSorteio)
{
    ui->setupUi(this);
}

TfSorteio::~TfSorteio() { delete ui; }

} // namespace qrv::members
