#include "frmLogin.h"

#include "ui_frmLogin.h"

namespace qrv::app {

TfLogin::TfLogin(QWidget *parent) : QDialog(parent), ui(new Ui::TfLogin)
{
    ui->setupUi(this);
}

TfLogin::~TfLogin() { delete ui; }

} // namespace qrv::app
