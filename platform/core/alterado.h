#pragma once
// The refusals of a write that found its row no longer as it was read:
// changed or removed at another workstation in the meantime. One wording
// for each case, here; engines refuse with it and pages recognise it.
#include <QString>

namespace qrv {

// A record's save when the record was changed elsewhere since it was
// opened; the page reads the record again.
inline QString textoCadastroAlterado()
{
    return QStringLiteral("Este cadastro foi alterado em outro computador. Os dados foram lidos de novo.");
}

// A record's save when the record was removed elsewhere since it was
// opened; nothing of the save is stored.
inline QString textoCadastroExcluido()
{
    return QStringLiteral("Este cadastro foi excluído em outro computador. Os dados não foram salvos.");
}

// An action on a row of a list (settling, deleting, restoring, a cell edited
// in its grid) when the row was changed or removed elsewhere since the list
// was read; the page reads the list again.
inline QString textoListaAlterada()
{
    return QStringLiteral("Este registro foi alterado ou excluído em outro computador. A lista foi atualizada.");
}

} // namespace qrv
