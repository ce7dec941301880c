#include "capture/frmWebcam.h"

#include "ui_frmWebcam.h"

namespace qrv::capture {

TfWebcam::TfWebcam(QWidget *parent) : QDialog(parent), ui(new Ui::TfWebcam)
{
    ui->setupUi(this);
}

TfWebcam::~TfWebcam() { delete ui; }

} // namespace qrv::capture
