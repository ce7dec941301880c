#pragma once
// The logged-in user's session as the engines see it: a plain value that a
// page passes to every engine call along with the connection.
#include <QString>

namespace qrv::app {

struct Sessao {
    QString codStr;    // union code, "0000" format
    QString codReg;    // region code
    QString sindicato; // union name
    QString nomeUsr;   // user name
    int usa = 0;       // user id
    // Restrictions (set = not allowed) and the master user's mark.
    bool p1 = false, p2 = false, p3 = false, p4 = false, p5 = false;
    bool master = false;
};

} // namespace qrv::app
