#include "capture/frmLogo.h"

#include "ui_frmLogo.h"

namespace qrv::capture {

TfLogo::TfLogo(QWidget *parent) : QDialog(parent), ui(new Ui::TfLogo)
{
    ui->setupUi(this);
}

TfLogo::~TfLogo() { delete ui; }

} // namespace qrv::capture
