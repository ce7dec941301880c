#include "members/frmAnexosFunc.h"

#include "ui_frmAnexosFunc.h"

namespace qrv::members {

TfAnexosFunc::TfAnexosFunc(QWidget *parent) : QDialog(parent), ui(new Ui::TfAnexosFunc)
{
    ui->setupUi(this);
}

TfAnexosFunc::~TfAnexosFunc() { delete ui; }

} // namespace qrv::members
