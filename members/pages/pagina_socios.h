#pragma once
// The 'Sócios' page: the member search, the record with its 'Dados
// Adicionais', and the save. The dependants, the land, the photo dialog,
// the removal, the services, the consent term, the attachments and the card
// request belong to their own pages and dialogs, which plug into the hooks.
#include "app/abas/aba.h"
#include "members/engine/socio.h"
#include "members/engine/sorteio.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace Ui {
class PaginaSocios;
}
namespace qrv::app {
class Contexto;
}
namespace qrv::db {
class Connection;
class Query;
struct ResultSet;
} // namespace qrv::db

namespace qrv::members {

class BuscaSocios;

// What the later pages and dialogs fill in. An empty hook does nothing.
struct GanchosSocios {
    std::function<void(std::uint64_t)> carregaDependentes;       // 'Dependentes' of a member (0: none)
    std::function<void(std::uint64_t)> carregaPosses;            // 'Posses e Culturas' (0: none)
    std::function<void(std::uint64_t)> salvaFoto;                // after a save: the photo shown
    std::function<void()> abreFoto;                              // a click on the photo
    std::function<void(std::uint64_t, const QString &)> exclui;  // removal dialog, with its label
    std::function<void(std::uint64_t)> servicos;
    std::function<void(std::uint64_t)> anexos;
    std::function<void(std::uint64_t)> termo;
    std::function<void(std::uint64_t)> pedeCartao;
    std::function<void()> dependentesMudaram;                    // the spouse's mirror dependant came or went
    std::function<void()> removeConjuge;                         // 'Remover Conjuge' of 'Dados do Cônjuge'
};

// The start-up task's job: runs on its own thread over the given connection.
using TarefaDaPartida = std::function<void(db::Connection &, const std::atomic<bool> &)>;

class PaginaSocios : public QWidget {
    Q_OBJECT
public:
    // Works on the data module's connection, its member list qryConsulta
    // and the open member qryDados, which other pages read.
    explicit PaginaSocios(app::Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaSocios() override;

    // The tab and its steps, for the main window.
    app::Aba registro();

    // Opens member `id` ("0" does nothing but clear the page).
    void editaSocio(const QString &id);
    // Reopens the open member.
    void editaSocio() { editaSocio(idSocio()); }
    // Clears the page; with true, offers the next registration number.
    void novoSocio(bool comMatricula);
    // Loads the shown sub-page of the open member.
    void carregaAdicionais();
    static QString boolStr(bool valor) { return valor ? QStringLiteral("1") : QStringLiteral("0"); }
    // 'Novo Cadastro'.
    void btNovoClick();
    // 'Salvar Dados'.
    void btSalvaClick();
    // The CPF check when leaving edCPF.
    void edCPFExit();
    // What 'Imprimir Termo' checks of the record's fields.
    CamposDoTermo camposDoTermo() const;

    // The member open on the page; "0" for none (kept in the context).
    QString idSocio() const;
    // Busy mark of the dependants panel.
    int estouAtualizandoDep = 0;
    GanchosSocios ganchos;
    // The start-up task's job, for the main window: the recount of the
    // union's good-standing flags, with the union and the tolerance that
    // each showing takes before the task starts.
    TarefaDaPartida tarefaInicial() const;
    Ui::PaginaSocios *ui;

    // What the sub-pages and the photo dialog use of the record, so that
    // none of them looks for the record's controls by name.
    enum class Aba { Dependentes, Posses };
    // Puts a sub-page at the top of its tab.
    void poeSubPagina(Aba aba, QWidget *subPagina);
    // The member's photo as shown, and a new photo to show.
    QImage fotoMostrada() const;
    void mostraFotoJpeg(const QByteArray &jpeg);
    // The spouse's name in 'Dados do Cônjuge', and the clearing of its fields.
    QString nomeConjuge() const;
    void limpaConjuge();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void ajustaLinhaDeBotoes();
    void encheMunicipios();
    void entraSocios();
    void preparaTarefaInicial();
    void setIdSocio(const QString &id);
    Socio socioDaPagina() const;
    void mostraSocio(const Socio &m);
    void mostraSituacao(int inadimplente);
    void mostraFoto(const QByteArray &jpeg);
    bool semSocio();
    // qryDados on the open member: read again, or from rows read with others.
    void abreDados(const db::ResultSet *lidas = nullptr);

    app::Contexto &ctx_;
    db::Connection &conn_;
    db::Query &consulta_;
    db::Query *dados_;
    BuscaSocios *busca_;
    QString cpfGuardado_;
    unsigned edicao_ = 0;  // the open member's edition as shown
    bool salvando_ = false;
    struct ParametrosTarefa {
        std::mutex m; // a showing may come while an earlier task starts
        QString codStr;
        int tolerancia = 2;
    };
    std::shared_ptr<ParametrosTarefa> tarefa_ = std::make_shared<ParametrosTarefa>();
};

} // namespace qrv::members
