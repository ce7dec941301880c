#pragma once
// Runs a user action so that a database failure ends the action with the
// layer's Portuguese message instead of leaving the event loop.
#include "db/error.h"
#include "core/prompt.h"

#include <exception>

namespace qrv::app {

// Returns false when the action was stopped by an error (already shown).
template <typename F>
bool protegido(F &&acao)
{
    try {
        acao();
        return true;
    } catch (const db::Error &e) {
        prompt().message(e.userMessage());
    } catch (const std::exception &e) {
        prompt().message(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace qrv::app
