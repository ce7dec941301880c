// The rule applied on every change of tab: the user's restrictions, and
// what each page needs when it is entered.
#include "app/dm/frmDM.h"
#include "app/funcoes/mostra_recibos.h"
#include "app/forms/frmPrincipal.h"
#include "app/shell/protegido.h"
#include "ui_frmPrincipal.h"

namespace qrv::app {

namespace {

const char *const kSemPermissaoAba = "Você não tem permissão para utilizar esta aba!";
const char *const kSemPermissao = "Você não tem permisssão para atualizar essas informações!";

void atualiza(const char *nome)
{
    if (db::Query *q = DM->query(QString::fromLatin1(nome)); q && q->isActive())
        q->refresh();
}

} // namespace

void TfPrincipal::PageControl1Change(int index)
{
    struct RegraAba {
        QWidget *Ui_TfPrincipal::*pagina;
        bool TDM::*restricao;            // nullptr: open to every user
        void (TfPrincipal::*antes)();    // runs before the restriction is checked
        void (TfPrincipal::*liberada)(); // runs when the user may use the page
        bool escondeCaixa;               // a refusal also hides the cash panel
    };
    static const RegraAba regras[] = {
        {&Ui_TfPrincipal::TabSheet1, &TDM::p1, nullptr, &TfPrincipal::entraSocios, false},
        {&Ui_TfPrincipal::TabSheet2, &TDM::p2, nullptr, &TfPrincipal::entraMensalidades, false},
        {&Ui_TfPrincipal::TabSheet4, nullptr, nullptr, &TfPrincipal::entraRelatorios, false},
        {&Ui_TfPrincipal::TabSheet3, &TDM::p3, &TfPrincipal::entraFluxo, nullptr, true},
        {&Ui_TfPrincipal::TabSheet10, nullptr, nullptr, nullptr, false},
        {&Ui_TfPrincipal::TabSheet5, nullptr, nullptr, &TfPrincipal::carregaConfig, false},
        {&Ui_TfPrincipal::TabSheet6, nullptr, nullptr, nullptr, false},
        {&Ui_TfPrincipal::TabSheet7, nullptr, nullptr, &TfPrincipal::Terminar, false},
    };
    // A failure of what a page shows never lets a restricted user in: the
    // restriction is applied whatever the steps around it do.
    protegido([this] { mostraSaldo(); });
    QWidget *pagina = ui->PageControl1->widget(index);
    for (const RegraAba &r : regras) {
        if (ui->*r.pagina != pagina)
            continue;
        if (r.antes)
            protegido([&] { (this->*r.antes)(); });
        if (r.restricao && DM->*r.restricao) {
            if (r.escondeCaixa)
                ui->Panel22->hide();
            prompt().message(QString::fromUtf8(kSemPermissaoAba));
            // The page stays selectable, its controls stop responding.
            pagina->setEnabled(false);
            return;
        }
        if (r.liberada)
            protegido([&] { (this->*r.liberada)(); });
        return;
    }
}

bool TfPrincipal::semPermissao(bool restrito)
{
    if (restrito)
        prompt().message(QString::fromUtf8(kSemPermissao));
    return restrito;
}

void TfPrincipal::entraSocios()
{
    if (idSocio != QLatin1String("0"))
        editaSocio();
    atualiza("qryConsulta");
}

void TfPrincipal::entraMensalidades()
{
    ajustaPagamentoIntervalo(ui->CheckBox28->isChecked());
    atualiza("qryConsulta2");
}

void TfPrincipal::entraRelatorios()
{
    ui->PageControl4->setTabVisible(ui->PageControl4->indexOf(ui->TabSheet38), DM->master);
}

void TfPrincipal::entraFluxo()
{
    if (db::Query *config = DM->query(QStringLiteral("qryConfig")); config && config->isActive())
        Funcoes::mostraRecibos(*config, *ui->nReciboS, *ui->nReciboE);
}

} // namespace qrv::app
