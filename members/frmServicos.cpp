#include "members/frmServicos.h"

#include "ui_frmServicos.h"

namespace qrv::members {

TfServicos::TfServicos(QWidget *parent) : QDialog(parent), ui(new Ui::TfServicos)
{
    ui->setupUi(this);
}

TfServicos::~TfServicos() { delete ui; }

} // namespace qrv::members
