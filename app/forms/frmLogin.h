#pragma once
// The login dialog "Acesso ao Sistema". Its creation opens the server link
// when the session's server is not the default one, points the connection
// at the session's server, checks the version and fills the list of unions
// (left open in qryGeral for the forms created after it). 'Entrar' checks
// the user and fills the session; it ends with Accepted after a good login.
#include "app/login/login.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TfLogin;
}

namespace qrv {
class Registry;
class RegistryKey;
namespace net { class ServerLink; }
}

namespace qrv::app {

class TfLogin : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAlturaNormal = 202;
    static constexpr int kAlturaServidor = 247;

    // portaServidor: the port of the server module on the database host.
    explicit TfLogin(QWidget *parent = nullptr, quint16 portaServidor = 20010);
    ~TfLogin() override;

    // 1 when the database asked for another version: the dialog closes as
    // soon as it is shown.
    int versao = 0;
    // Set when the server link failed: likewise.
    bool fechar = false;
    // The program's version as shown in the caption.
    QString verstr;

    // Asks for a text in a masked input box (tests replace it).
    using PedeTexto = std::function<std::optional<QString>(const QString &titulo, const QString &rotulo)>;
    void setPedeTexto(PedeTexto f) { pedeTexto_ = std::move(f); }

    void Button1Click();   // 'Entrar'
    void Image1DblClick(); // toggles the server-settings mode

    Ui::TfLogin *ui;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

public slots:
    void done(int r) override;

private:
    void FormCreate();
    void abreLinkServidor();
    void leRegistro();
    void fechaLink();

    quint16 portaServidor_;
    bool criado_ = false; // FormCreate has run
    std::unique_ptr<net::ServerLink> link_;
    std::unique_ptr<Registry> reg_;
    std::unique_ptr<RegistryKey> chave_;
    PedeTexto pedeTexto_;
};

} // namespace qrv::app
