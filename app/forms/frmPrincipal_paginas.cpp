// The pages of the main window, in the order of their tabs. Each subsystem
// builds its page in its own folder; this table only places them.
#include "app/forms/frmDiretoria.h"
#include "app/forms/frmPrincipal.h"
#include "app/forms/frmUsuarios.h"
#include "app/forms/frmtutoriais.h"
#include "app/dm/frmDM.h"
#include "app/pages/pagina_configuracoes.h"
#include "app/pages/pagina_informacoes.h"
#include "app/programa.h"
#include "capture/frmLogo.h"
#include "cashbook/pages/pagina_convenios.h"
#include "cards/dialogs/frmRelacaoCartao.h"
#include "cards/engine/contadores.h"
#include "cashbook/pages/pagina_fluxo.h"
#include "members/frmAnexos.h"
#include "members/frmColabora.h"
#include "members/frmSorteio.h"
#include "members/pages/pagina_mensalidades.h"
#include "members/pages/pagina_relatorios.h"
#include "members/pages/pagina_socios.h"
#include "members/pages/pagina_sorteios.h"
#include "core/prompt.h"
#include "db/query.h"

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
    informacoes->abreRelacaoCartao = [] {
        if (fRelacaoCartao)
            fRelacaoCartao->exec();
    };
    // Card requests are made only in the federation's newer system.
    socios->ganchos.pedeCartao = [](std::uint64_t) {
        prompt().message(cards::mensagemPedirCartao(DM->settings().webSystemHost));
    };
    // The member record's attachments and its consent term and raffle cards.
    socios->ganchos.anexos = [](std::uint64_t id) {
        db::Query *dados = DM->query(QStringLiteral("qryDados"));
        const bool aberto = dados && dados->isActive() && !dados->isEmpty();
        if (fAnexos)
            fAnexos->abre(int(id), aberto ? dados->field(QStringLiteral("nome")).asString() : QString());
    };
    socios->ganchos.termo = [socios](std::uint64_t) {
        if (!members::podeAbrirSorteio([socios] { return socios->camposDoTermo(); },
                                       [socios] { socios->btSalvaClick(); }, prompt()))
            return;
        if (fSorteio) {
            fSorteio->idSocio = socios->idSocio().toInt();
            fSorteio->exec();
        }
    };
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
             (new members::PaginaRelatorios(ctx_))->registro(),
             (new cashbook::PaginaFluxo(ctx_))->registro(),
             (new cashbook::PaginaConvenios(ctx_))->registro(),
             (new members::PaginaSorteios(ctx_))->registro(),
             config->registro(),
             informacoes->registro(),
             std::move(sair),
         })
        registra(std::move(aba));
}

} // namespace qrv::app
