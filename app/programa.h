#pragma once
// The program's start: splash, connection settings in the per-user key, the
// data module, every form in its fixed order, the login, and the union's
// shared queries after a good login.
#include "core/machine_settings.h"
#include "core/registry.h"

#include <QStringList>
#include <functional>
#include <memory>

class QApplication;
class QWidget;

namespace qrv::capture { class TfFoto; class TfLogo; class TfWebcam; }
namespace qrv::members { class TfExclusao; class TfServicos; class TfAnexos; class TfColabora; class TfSorteio; class TfAnexosFunc; }
namespace qrv::cashbook { class TfVCaixa; class TfAdiantamentosD; }
namespace qrv::cards { class TfConfirmaCartao; class TfRelacaoCartao; }

namespace qrv::app {

class TDM;
class TfPrincipal;
class TfUsuarios;
class TfLogin;
class TfDiretoria;
class TfTutoriais;
class TfAbertura;

// The global instances, alive from their creation to the end of the run.
extern TfPrincipal *fPrincipal;
extern capture::TfFoto *fFoto;
extern capture::TfLogo *fLogo;
extern members::TfExclusao *fExclusao;
extern TfUsuarios *fUsuarios;
extern TfLogin *fLogin;
extern cashbook::TfVCaixa *fVCaixa;
extern cashbook::TfAdiantamentosD *fAdiantamentosD;
extern TfDiretoria *fDiretoria;
extern members::TfServicos *fServicos;
extern members::TfAnexos *fAnexos;
extern cards::TfConfirmaCartao *fConfirmaCartao;
extern capture::TfWebcam *fWebcam;
extern members::TfColabora *fColabora;
extern cards::TfRelacaoCartao *fRelacaoCartao;
extern TfTutoriais *fTutoriais;
extern members::TfSorteio *fSorteio;
extern members::TfAnexosFunc *fAnexosFunc;

inline constexpr int kVersao = 4042;
inline constexpr const char *kRegistryKey = "\\SOFTWARE\\QRV3\\";

class Programa {
public:
    Programa(MachineSettings settings, Registry &registry);
    ~Programa();
    Programa(const Programa &) = delete;
    Programa &operator=(const Programa &) = delete;

    // The whole run; returns the exit code.
    int run(QApplication &app);

    // The steps, in order (tests run them one by one).
    void mostraAbertura();
    void escreveRegistro();
    void criaDM(bool connect = true);
    void criaFormularios();
    bool executaLogin();
    void aposLogin();
    void fechaAbertura();

    // Replaces the modal login (tests); returns true for a good login.
    void setLoginRunner(std::function<bool()> f) { loginRunner_ = std::move(f); }
    // The forms in the order they were created.
    const QStringList &ordemCriacao() const { return ordem_; }
    TDM *dm() const { return dm_.get(); }

private:
    MachineSettings settings_;
    Registry &registry_;
    std::unique_ptr<TDM> dm_;
    std::vector<std::unique_ptr<QWidget>> forms_; // destroyed in reverse order
    std::unique_ptr<TfAbertura> abertura_;
    QStringList ordem_;
    std::function<bool()> loginRunner_;
};

} // namespace qrv::app
