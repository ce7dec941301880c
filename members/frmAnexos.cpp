#include "members/frmAnexos.h"

#include "ui_frmAnexos.h"

namespace qrv::members {

TfAnexos::TfAnexos(QWidget *parent) : QDialog(parent), ui(new Ui::TfAnexos)
{
    ui->setupUi(this);
}

TfAnexos::~TfAnexos() { delete ui; }

} // namespace qrv::members
