#pragma once
// An error whose message the user has already seen. Whoever catches it
// stops the action and says nothing more: the event-handler guard and the
// application's handler stay silent for it. Throw it (or a class derived
// from it) after showing a Portuguese message through the prompt layer.
#include <stdexcept>

namespace qrv {

class AlreadyShown : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qrv
