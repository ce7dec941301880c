#pragma once
// Runs a user action so that a database failure ends the action with the
// layer's Portuguese message instead of leaving the event loop; shows the
// refusal of an engine call.
#include "core/prompt.h"
#include "core/resultado.h"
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

// Shows an engine call's refusal, when it carries a message, or the notice
// of a success the user must hear about (Resultado::aviso); true when the
// call went through.
template <typename T>
bool aceito(const Resultado<T> &r)
{
    if (!r && !r.mensagem().isEmpty())
        prompt().message(r.mensagem());
    if (r && !r.aviso().isEmpty())
        prompt().message(r.aviso());
    return r.ok();
}

} // namespace qrv::app
