#pragma once
// Runs a user action so that a database failure ends the action with the
// layer's Portuguese message instead of leaving the event loop.
#include "core/prompt.h"
#include "gui/safe_application.h"

#include <exception>

namespace qrv::app {

// Returns false when the action was stopped by an error (shown once).
template <typename F>
bool protegido(F &&acao)
{
    try {
        acao();
        return true;
    } catch (const std::exception &e) {
        if (const QString texto = mensagemDeErro(e); !texto.isEmpty())
            prompt().message(texto);
    }
    return false;
}

} // namespace qrv::app
