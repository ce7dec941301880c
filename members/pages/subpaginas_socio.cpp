#include "members/pages/subpaginas_socio.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/protegido.h"
#include "core/prompt.h"
#include "db/query.h"
#include "members/engine/dependentes.h"
#include "members/pages/pagina_socios.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <memory>

namespace qrv::members {

using app::DM;

namespace {

// The member photo chosen for a record that is not stored yet, kept until
// its save; dropped when another record is opened.
struct FotoSocio {
    std::optional<QByteArray> pendente;
    int geracao = 0;
};

void poeNaAba(PaginaSocios &socios, const char *aba, QWidget *w)
{
    QWidget *tab = socios.findChild<QWidget *>(QLatin1String(aba));
    if (!tab)
        return;
    if (auto *l = qobject_cast<QBoxLayout *>(tab->layout()))
        l->insertWidget(0, w, 1);
}

} // namespace

SubPaginasSocio instalaSubPaginas(PaginaSocios &socios, AbreFoto abreFoto)
{
    SubPaginasSocio s;
    s.dependentes = new PaginaDependentes;
    s.dependentes->abreFoto = abreFoto;
    poeNaAba(socios, "TabDependentes", s.dependentes);

    s.posses = new PaginaPosses;
    poeNaAba(socios, "TabPosses", s.posses);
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
        QLabel *imagem = socios.findChild<QLabel *>(QStringLiteral("Image1"));
        // The photo is for the member open now.
        const std::uint64_t alvo = socios.idSocio().toULongLong();
        const int geracao = foto->geracao;
        const QImage atual = imagem ? imagem->pixmap().toImage() : QImage();
        abreFoto(atual, 0, [&socios, foto, alvo, geracao, imagem](std::optional<QByteArray> jpeg) {
            if (!jpeg)
                return;
            app::protegido([&] {
                if (alvo != 0)
                    if (const auto r = gravaFotoSocio(DM->Socios, DM->sessao(), alvo, *jpeg); !r)
                        return prompt().message(r.mensagem());
                if (geracao != foto->geracao || socios.idSocio().toULongLong() != alvo)
                    return;
                if (alvo == 0)
                    foto->pendente = *jpeg;
                if (imagem)
                    mostraJpeg(*imagem, *jpeg);
            });
        });
    };
    // 'Remover Conjuge' of 'Dados do Cônjuge'.
    if (auto *remove = socios.findChild<QPushButton *>(QStringLiteral("BitBtn87")))
        QObject::connect(remove, &QPushButton::clicked, &socios, [&socios] { app::protegido([&] { BitBtn87Click(socios); }); });
    return s;
}

void BitBtn87Click(PaginaSocios &socios)
{
    db::Query *dados = DM->query(QStringLiteral("qryDados"));
    if (!dados || !dados->isActive() || dados->isEmpty() || dados->field(QStringLiteral("id_1")).isNull())
        return;
    auto *nome = socios.findChild<QLineEdit *>(QStringLiteral("edConjuge"));
    if (!prompt().confirm(QStringLiteral("Deseja excluir o Conjuge ") + (nome ? nome->text() : QString()) +
                          QStringLiteral("?")))
        return;
    const auto r = removeConjuge(DM->Socios, DM->sessao(), dados->field(QStringLiteral("id_1")).asString().toULongLong());
    if (!r)
        prompt().message(r.mensagem());
    dados->close();
    dados->open();
    for (const char *campo : {"edConjuge", "edCID", "edCProfissao", "edCCPF", "edCNascimento"})
        if (auto *e = socios.findChild<QLineEdit *>(QLatin1String(campo)))
            e->clear();
}

} // namespace qrv::members
