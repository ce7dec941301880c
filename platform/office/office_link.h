#pragma once
// Reaching LibreOffice: the module that makes the calls is loaded on first
// use; an office already on the program's pipe is attached to, or one is
// started detached (it outlives the program, the sheet belongs to the user)
// and waited for until it opens its pipe.
#include "office/office_api.h"
#include "office/office_settings.h"

#include <QString>
#include <memory>

namespace qrv::office {

// Starts the office program detached, listening on the settings' pipe (an
// office the user already runs takes the start over and opens the pipe),
// and connects within the settings' time. Without a program it only
// connects. The office, or null with the reason in *why; an office this
// attempt started and that never answered is ended.
std::shared_ptr<Office> reachOffice(const OfficeSettings &settings, QString *why = nullptr);

// One connection attempt on the settings' pipe, starting nothing.
std::shared_ptr<Office> connectOffice(const OfficeSettings &settings, QString *why = nullptr);

} // namespace qrv::office
