#include "frmDiretoria.h"

#include "ui_frmDiretoria.h"

namespace qrv::app {

TfDiretoria::TfDiretoria(QWidget *parent) : QDialog(parent), ui(new Ui::TfDiretoria)
{
    ui->setupUi(this);
}

TfDiretoria::~TfDiretoria() { delete ui; }

} // namespace qrv::app
