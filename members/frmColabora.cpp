#include "members/frmColabora.h"

#include "ui_frmColabora.h"

namespace qrv::members {

TfColabora::TfColabora(QWidget *parent) : QDialog(parent), ui(new Ui::TfColabora)
{
    ui->setupUi(this);
}

TfColabora::~TfColabora() { delete ui; }

} // namespace qrv::members
