#include "frmPrincipal.h"

#include "ui_frmPrincipal.h"

namespace qrv::app {

TfPrincipal::TfPrincipal(QWidget *parent) : QMainWindow(parent), ui(new Ui::TfPrincipal)
{
    ui->setupUi(this);
}

TfPrincipal::~TfPrincipal() { delete ui; }

void TfPrincipal::mostraTotalCadastros(int n) { ui->Label16->setText(QString::number(n)); }

void TfPrincipal::Terminar() { close(); }

} // namespace qrv::app
