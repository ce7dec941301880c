#include "frmUsuarios.h"

#include "ui_frmUsuarios.h"

namespace qrv::app {

TfUsuarios::TfUsuarios(QWidget *parent) : QDialog(parent), ui(new Ui::TfUsuarios)
{
    ui->setupUi(this);
}

TfUsuarios::~TfUsuarios() { delete ui; }

} // namespace qrv::app
