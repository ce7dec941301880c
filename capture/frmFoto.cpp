#include "capture/frmFoto.h"

#include "ui_frmFoto.h"

namespace qrv::capture {

TfFoto::TfFoto(QWidget *parent) : QDialog(parent), ui(new Ui::TfFoto)
{
    ui->setupUi(this);
}

TfFoto::~TfFoto() { delete ui; }

} // namespace qrv::capture
