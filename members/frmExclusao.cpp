#include "members/frmExclusao.h"

#include "ui_frmExclusao.h"

namespace qrv::members {

TfExclusao::TfExclusao(QWidget *parent) : QDialog(parent), ui(new Ui::TfExclusao)
{
    ui->setupUi(this);
}

TfExclusao::~TfExclusao() { delete ui; }

} // namespace qrv::members
