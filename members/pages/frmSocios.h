#pragma once
// The 'Sócios' page: the member search, the record with its 'Dados
// Adicionais', and the save. The dependants, the land, the photo dialog,
// the removal, the services, the consent term, the attachments and the card
// request belong to their own pages and dialogs, which plug into the hooks.
#include "app/engine/sessao.h"
#include "members/engine/socio.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class TfSocios;
}
namespace qrv::db {
class Connection;
class Query;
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
    std::function<void()> socioSalvo;                            // the other member lists to refresh
};

class TfSocios : public QWidget {
    Q_OBJECT
public:
    // `consulta` is the union's member list (qryConsulta); `dados`, when
    // given, the open member (qryDados) other pages read.
    TfSocios(db::Connection &conn, app::Sessao sessao, db::Query &consulta, db::Query *dados = nullptr,
             QWidget *parent = nullptr);
    ~TfSocios() override;

    // Opens member `id` ("0" does nothing but clear the page).
    void editaSocio(const QString &id);
    // Reopens the open member.
    void editaSocio() { editaSocio(idSocio); }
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
    // The municipalities the main window lists.
    void setMunicipios(const QStringList &nomes);

    // The member open on the page; "0" for none.
    QString idSocio = QStringLiteral("0");
    GanchosSocios ganchos;
    Ui::TfSocios *ui;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Socio socioDaPagina() const;
    void mostraSocio(const Socio &m);
    void mostraSituacao(int inadimplente);
    void mostraFoto(std::uint64_t id);
    bool semSocio();
    void abreDados();

    db::Connection &conn_;
    app::Sessao sessao_;
    db::Query &consulta_;
    db::Query *dados_;
    BuscaSocios *busca_;
    QString cpfGuardado_;
    bool salvando_ = false;
};

} // namespace qrv::members
