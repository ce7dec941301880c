#include "cards/dialogs/frmRelacaoCartao.h"

#include "ui_frmRelacaoCartao.h"

namespace qrv::cards {

TfRelacaoCartao::TfRelacaoCartao(QWidget *parent) : QDialog(parent), ui(new Ui::TfRelacaoCartao)
{
    ui->setupUi(this);
}

TfRelacaoCartao::~TfRelacaoCartao() { delete ui; }

} // namespace qrv::cards
