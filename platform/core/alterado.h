#pragma once
// The refusals of a write that found its row no longer as it was read:
// changed or removed at another workstation in the meantime.
#include <QString>

namespace qrv {

// A record's save when the record was changed elsewhere since it was
// opened; the page reads the record again.
inline QString textoCadastroAlterado()
{
    return QStringLiteral("Este cadastro foi alterado em outro computador. Os dados foram lidos de novo.");
}

} // namespace qrv
