#pragma once
// What a tab page of the main window tells the shell: its title, the
// restriction that closes it and the message shown then, and the steps the
// shell runs for it. The page builds this about itself; the shell adds the
// tab and runs the steps, in the tabs' order.
#include "app/engine/sessao.h"

#include <QString>
#include <functional>

class QWidget;

namespace qrv::app {

inline const QString kSemPermissaoAba = QStringLiteral("Você não tem permissão para utilizar esta aba!");

struct Aba {
    QWidget *pagina = nullptr;         // the tab widget takes it over
    QString titulo;                    // the tab's caption
    bool oculta = false;               // kept in the tab widget, never shown
    bool Sessao::*restricao = nullptr; // set in the session: the page is refused
    QString recusa = kSemPermissaoAba; // the refusal's message

    // Entering the tab: `antes` before the restriction is checked, then
    // `entra` when the user may use the page or `recusada` when not.
    std::function<void()> antes;
    std::function<void()> entra;
    std::function<void()> recusada;
    // Every showing of the main window, and the first showing after a login.
    std::function<void()> exibe;
    std::function<void()> primeiraExibicao;
    // Enlarging (+delta) or restoring (-delta) the window.
    std::function<void(int delta)> escala;
};

} // namespace qrv::app
