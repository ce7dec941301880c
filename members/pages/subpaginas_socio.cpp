/*
 * Joins the two sub-pages to the member record through the record's hooks. A member photo chosen
 * in the dialog is written at once for a stored member, or waits in a shared state until the new
 * record's save calls salvaFoto. The dialog may answer after the page has moved on, so its
 * callback remembers which record it was opened for.
 */
#include "members/pages/subpaginas_socio.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/protegido.h"
#include "core/prompt.h"
#include "db/query.h"
#include "members/engine/dependentes.h"
#include "members/pages/pagina_socios.h"

#include <memory>

namespace qrv::members {

using app::DM;

namespace {

// The member photo chosen for a record that is not stored yet, kept until
// its save; dropped when another record is opened.
struct FotoSocio {
    std::optional<QByteArray> pendente;
    // Raised at each clearing: two unsaved records both have id 0, so the id alone cannot tell
    // them apart.
    int geracao = 0;
};

} // namespace

SubPaginasSocio instalaSubPaginas(PaginaSocios &socios, AbreFoto abreFoto)
{
    SubPaginasSocio s;
    s.dependentes = new PaginaDependentes;
    s.dependentes->abreFoto = abreFoto;
    socios.poeSubPagina(PaginaSocios::Aba::Dependentes, s.dependentes);

    s.posses = new PaginaPosses;
    socios.poeSubPagina(PaginaSocios::Aba::Posses, s.posses);
    socios.ganchos.carregaPosses = [p = s.posses](std::uint64_t id) { p->carrega(id); };

    auto foto = std::make_shared<FotoSocio>();
    PaginaDependentes *dep = s.dependentes;
    socios.ganchos.carregaDependentes = [dep, foto](std::uint64_t id) {
        if (id == 0) {  // the record was cleared or another is being opened
            ++foto->geracao;
            foto->pendente.reset();
        }
        dep->carregaDependentes(id);
    };
    socios.ganchos.salvaFoto = [foto](std::uint64_t id) {
        if (!foto->pendente || id == 0)
            return;
        const auto r = gravaFotoSocio(DM->Socios, DM->sessao(), id, *foto->pendente);
        foto->pendente.reset();
        if (!r)
            prompt().message(r.mensagem());
    };
    socios.ganchos.abreFoto = [&socios, foto, abreFoto] {
        if (!abreFoto)
            return;
        // The photo is for the member open now.
        const std::uint64_t alvo = socios.idSocio().toULongLong();
        const int geracao = foto->geracao;
        abreFoto(socios.fotoMostrada(), 0, [&socios, foto, alvo, geracao](std::optional<QByteArray> jpeg) {
            // Only nullopt stops here; an empty array goes on as a choice.
            if (!jpeg)
                return;
            app::protegido([&] {
                // Written to the member the dialog was opened for, even if another is open by now.
                if (alvo != 0)
                    if (const auto r = gravaFotoSocio(DM->Socios, DM->sessao(), alvo, *jpeg); !r)
                        return prompt().message(r.mensagem());
                // The page and the waiting photo change only while that same record is open.
                if (geracao != foto->geracao || socios.idSocio().toULongLong() != alvo)
                    return;
                if (alvo == 0)
                    foto->pendente = *jpeg;
                socios.mostraFotoJpeg(*jpeg);
            });
        });
    };
    socios.ganchos.removeConjuge = [&socios] { BitBtn87Click(socios); };
    return s;
}

void BitBtn87Click(PaginaSocios &socios)
{
    // id_1 is null when the member has no spouse row.
    db::Query *dados = DM->query(QStringLiteral("qryDados"));
    if (!dados || !dados->isActive() || dados->isEmpty() || dados->field(QStringLiteral("id_1")).isNull())
        return;
    if (!prompt().confirm(QStringLiteral("Deseja excluir o Conjuge ") + socios.nomeConjuge() + QStringLiteral("?")))
        return;
    const auto r = removeConjuge(DM->Socios, DM->sessao(), dados->field(QStringLiteral("id_1")).asString().toULongLong());
    if (!r)
        prompt().message(r.mensagem());
    // Read again so that id_1 no longer holds the removed spouse.
    dados->close();
    dados->open();
    socios.limpaConjuge();
}

} // namespace qrv::members
