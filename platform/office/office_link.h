#pragma once
// Reaching LibreOffice: the module that makes the calls is loaded on first
// use, an office already on the program's pipe is attached to, or one is
// started detached (it outlives the program, the sheet belongs to the user)
// and waited for until it opens its pipe.
#include "office/office_api.h"
#include "office/office_settings.h"

#include <QString>
#include <memory>

namespace qrv::office {

enum class Reach {
    AttachOrStart, // an office on the pipe, else a new one
    Start,         // start the program (a running office takes the start over)
};

// The office, or null with the reason in *why. An office this attempt
// started and that never answered is ended.
std::shared_ptr<Office> reachOffice(Reach how, const OfficeSettings &settings, QString *why = nullptr);

// One connection attempt on the settings' pipe, starting nothing.
std::shared_ptr<Office> connectOffice(const OfficeSettings &settings, QString *why = nullptr);

} // namespace qrv::office
