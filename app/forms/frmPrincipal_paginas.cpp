// The pages of the main window, in the order of their tabs. Each subsystem
// builds its page in its own folder; this table only places them.
#include "app/dm/frmDM.h"
#include "app/forms/frmDiretoria.h"
#include "app/forms/frmPrincipal.h"
#include "app/forms/frmUsuarios.h"
#include "app/forms/frmtutoriais.h"
#include "app/pages/pagina_configuracoes.h"
#include "app/pages/pagina_informacoes.h"
#include "app/programa.h"
#include "capture/frmFoto.h"
#include "capture/frmLogo.h"
#include "cards/dialogs/frmRelacaoCartao.h"
#include "cards/engine/contadores.h"
#include "cashbook/pages/pagina_convenios.h"
#include "cashbook/pages/pagina_fluxo.h"
#include "core/prompt.h"
#include "db/query.h"
#include "members/frmAnexos.h"
#include "members/frmColabora.h"
#include "members/frmExclusao.h"
#include "members/frmServicos.h"
#include "members/frmSorteio.h"
#include "members/pages/pagina_mensalidades.h"
#include "members/pages/pagina_relatorios.h"
#include "members/pages/pagina_socios.h"
#include "members/pages/pagina_sorteios.h"
#include "members/pages/subpaginas_socio.h"

namespace qrv::app {

// Builds the pages, ties their hooks to the dialogs, then hands the tabs over in one go. The
// settings, information and members pages come first because callbacks are set on them below; the
// other pages need no wiring and are made inside the list at the end.
void TfPrincipal::criaPaginas()
{
    auto *config = new PaginaConfiguracoes(ctx_);
    config->abreDiretoria = [this] { diretoria()->exec(); };
    // The dialog pointer is tested when the callback runs, not now, so the dialog may be created
    // after this method has finished.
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
    // The answer reaches volta in three forms: nullopt for Nada, the bytes for Jpeg, an empty
    // array for SemImagem. Nullopt and the empty array must stay distinct, since only the first
    // means that there is no answer to apply.
    members::instalaSubPaginas(*socios, [](const QImage &atual, int SD,
                                           std::function<void(std::optional<QByteArray>)> volta) {
        // Without the dialog volta is not called at all.
        if (!fFoto)
            return;
        fFoto->escolhe(atual, SD, [volta = std::move(volta)](const capture::RespostaImagem &r) {
            switch (r.tipo) {
            case capture::RespostaImagem::Tipo::Nada: volta(std::nullopt); break;
            case capture::RespostaImagem::Tipo::Jpeg: volta(r.jpeg); break;
            case capture::RespostaImagem::Tipo::SemImagem: volta(QByteArray()); break;
            }
        });
    });
    // The label serves twice: shown whole, and cut at its spaces for the name. "Excluir o Sócio
    // Ana Lima" has Excluir, o and Sócio as sections 0 to 2, so section 3 to the end gives "Ana
    // Lima".
    socios->ganchos.exclui = [socios, informacoes](std::uint64_t id, const QString &rotulo) {
        if (!fExclusao)
            return;
        fExclusao->idSocio = QString::number(id);
        fExclusao->setLabel(rotulo);
        // The label is "Excluir o Sócio " and the record's name.
        fExclusao->nome = rotulo.section(QLatin1Char(' '), 3);
        // Replaced before each exec(), which blocks until the dialog closes, so everything the
        // dialog needs is set by then.
        fExclusao->aposExcluir = [socios, informacoes] {
            informacoes->AtualizaInfoCartao();
            socios->btNovoClick();
        };
        fExclusao->exec();
    };
    socios->ganchos.servicos = [](std::uint64_t id) {
        if (!fServicos)
            return;
        // The open member's name and number, as the record shows them.
        QString nome, matricula;
        // The order of the tests matters: fields are read only from an existing, open query with a
        // row. Otherwise both texts stay empty and the dialog still opens for the id.
        if (db::Query *dados = DM->query(QStringLiteral("qryDados")); dados && dados->isActive() && !dados->isEmpty()) {
            nome = dados->field(QStringLiteral("nome")).asString();
            matricula = dados->field(QStringLiteral("matricula")).asString();
        }
        fServicos->abre(int(id), matricula, nome);
        fServicos->exec();
    };
    informacoes->abreTutoriais = [this] { tutoriais()->exec(); };
    informacoes->abreRelacaoCartao = [] {
        if (fRelacaoCartao)
            fRelacaoCartao->exec();
    };
    // Card requests are made only in the federation's newer system.
    socios->ganchos.pedeCartao = [](std::uint64_t) {
        // The host is read at each request, so a changed setting shows without rebuilding the
        // page.
        prompt().message(cards::mensagemPedirCartao(DM->settings().webSystemHost));
    };
    // The member record's attachments and its consent term and raffle cards.
    socios->ganchos.anexos = [](std::uint64_t id) {
        db::Query *dados = DM->query(QStringLiteral("qryDados"));
        const bool aberto = dados && dados->isActive() && !dados->isEmpty();
        // Called even when no record is open, then with an empty name.
        if (fAnexos)
            fAnexos->abre(int(id), aberto ? dados->field(QStringLiteral("nome")).asString() : QString());
    };
    // The id passed in is ignored; the page's own idSocio() is used after the check. The check
    // receives the page's fields and its save action as functions, and a refusal shows its message
    // and opens nothing.
    socios->ganchos.termo = [socios](std::uint64_t) {
        if (const auto pode = members::podeAbrirSorteio([socios] { return socios->camposDoTermo(); },
                                                         [socios] { socios->btSalvaClick(); });
            !pode) {
            prompt().message(pode.mensagem());
            return;
        }
        if (fSorteio) {
            // toInt() gives 0 when the text is not a number.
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
    // Runs as the tab's entry step, from PageControl1Change.
    sair.entra = [this] { Terminar(); };

    // The order of this list is the order of the tabs, and also the order in which the shell runs
    // the pages' steps. The temporary vector lives until the loop ends, so each entry can be moved
    // out of it.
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
