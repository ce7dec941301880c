#include "frmtutoriais.h"

#include "ui_frmtutoriais.h"

namespace qrv::app {

TfTutoriais::TfTutoriais(QWidget *parent) : QDialog(parent), ui(new Ui::TfTutoriais)
{
    ui->setupUi(this);
}

TfTutoriais::~TfTutoriais() { delete ui; }

} // namespace qrv::app
