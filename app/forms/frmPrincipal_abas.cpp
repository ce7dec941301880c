// The tab rule, applied on every change of tab: the restriction the page
// registered, and the page's steps around it.
#include "app/dm/frmDM.h"
#include "app/forms/frmPrincipal.h"
#include "app/funcoes/protegido.h"
#include "ui_frmPrincipal.h"

namespace qrv::app {

void TfPrincipal::PageControl1Change(int index)
{
    // A failure of what a page shows never lets a restricted user in: the
    // restriction is applied whatever the steps around it do.
    protegido([this] { mostraSaldo(); });
    QWidget *pagina = ui->PageControl1->widget(index);
    for (const Aba &a : abas_) {
        if (a.pagina != pagina)
            continue;
        if (a.antes)
            protegido(a.antes);
        if (a.restricao && DM->sessao().*a.restricao) {
            if (a.recusada)
                protegido(a.recusada);
            prompt().message(a.recusa);
            // The page stays selectable, its controls stop responding.
            pagina->setEnabled(false);
            return;
        }
        if (a.entra)
            protegido(a.entra);
        return;
    }
}

} // namespace qrv::app
