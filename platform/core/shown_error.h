#pragma once
// An error whose text is meant for the user as it stands: the error box for
// errors leaving an event handler shows it without further words.
#include <stdexcept>
#include <string>

namespace qrv {

class ShownError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qrv
