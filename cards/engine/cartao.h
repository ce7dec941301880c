#pragma once
// The verification token and link of a card holder, with the installation's
// key and card check host from the machine settings, for the main window and
// the card dialogs alike. A refusal says why none can be made.
#include "core/machine_settings.h"
#include "core/resultado.h"

#include <QString>

namespace qrv::cards {

// The token of the holder's id (decimal text), as the card check service
// recomputes it with the key both share.
Resultado<QString> tokenDoCartao(const MachineSettings &s, const QString &ogico);
// The link a provisional card's QR code carries for that holder.
Resultado<QString> linkDoCartao(const MachineSettings &s, const QString &ogico);

} // namespace qrv::cards
