// The pages of the main window, in the order of their tabs. Each subsystem
// builds its page in its own folder; this table only places them.
#include "app/forms/frmDiretoria.h"
#include "app/forms/frmPrincipal.h"
#include "app/forms/frmUsuarios.h"
#include "app/forms/frmtutoriais.h"
#include "app/pages/pagina_configuracoes.h"
#include "app/pages/pagina_informacoes.h"
#include "app/pages/pagina_relatorios.h"
#include "app/programa.h"
#include "capture/frmLogo.h"
#include "cashbook/pages/pagina_fluxo.h"
#include "members/frmColabora.h"
#include "members/pages/pagina_convenios.h"
#include "members/pages/pagina_mensalidades.h"
#include "members/pages/pagina_socios.h"
#include "members/pages/pagina_sorteios.h"

namespace qrv::app {

void TfPrincipal::criaPaginas()
{
    auto *config = new PaginaConfiguracoes(ctx_);
    config->abreDiretoria = [this] { diretoria()->exec(); };
    config->abreUsuarios = [] {
        if (fUsuarios)
            fUsuarios->exec();
    };
    config->abreLogo = [](const QImage &atual, capture::Resposta resposta) {
        if (fLogo)
            fLogo->escolhe(atual, std::move(resposta));
    };
    auto *informacoes = new PaginaInformacoes(ctx_);
    auto *socios = new members::PaginaSocios(ctx_);
    tarefa_.setJob(socios->tarefaInicial());
    informacoes->abreTutoriais = [this] { tutoriais()->exec(); };
    informacoes->abreColaboradores = [] {
        if (fColabora)
            fColabora->exec();
    };

    // 'Sair' closes the program as soon as it is entered.
    Aba sair;
    sair.pagina = new QWidget;
    sair.pagina->setObjectName(QStringLiteral("TabSheet7"));
    sair.titulo = QStringLiteral("Sair");
    sair.entra = [this] { Terminar(); };

    for (Aba &aba : std::vector<Aba>{
             socios->registro(),
             (new members::PaginaMensalidades(ctx_))->registro(),
             (new PaginaRelatorios(ctx_))->registro(),
             (new cashbook::PaginaFluxo(ctx_))->registro(),
             (new members::PaginaConvenios(ctx_))->registro(),
             (new members::PaginaSorteios(ctx_))->registro(),
             config->registro(),
             informacoes->registro(),
             std::move(sair),
         })
        registra(std::move(aba));
}

} // namespace qrv::app
