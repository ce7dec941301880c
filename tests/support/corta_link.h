#pragma once
// A relay between the workstations of a test and its server, on a loopback
// port of its own, that can cut a link at the worst moment of an action:
// around its COMMIT. A workstation connected through it (params()) talks to
// the server as usual until the relay is armed; then, on the next COMMIT
// any link sends:
// - Corte::DepoisDaConfirmacao: the COMMIT reaches the server, which
//   commits and answers; the answer is thrown away and the link closed, as
//   a cable cut right after the server acknowledged it;
// - Corte::AntesDoCommit: the COMMIT never reaches the server and the link
//   is closed (the server rolls the transaction back).
// Only one cut per arming; the link made again afterwards passes freely.
#include "db/connection.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qrv::test {

class CortaLink {
public:
    enum class Corte { Nenhum, DepoisDaConfirmacao, AntesDoCommit };

    explicit CortaLink(const db::ConnectionParams &servidor);
    ~CortaLink();
    CortaLink(const CortaLink &) = delete;
    CortaLink &operator=(const CortaLink &) = delete;

    // The server's params with the relay's port (TCP, no socket).
    db::ConnectionParams params() const;
    void arma(Corte c) { corte_ = c; }
    // How many links were cut so far.
    int cortes() const { return cortes_.load(); }

private:
    void aceita();
    void encaminha(int cliente);

    db::ConnectionParams servidor_;
    int escuta_ = -1;
    unsigned porta_ = 0;
    std::atomic<Corte> corte_{Corte::Nenhum};
    std::atomic<int> cortes_{0};
    std::atomic<bool> fim_{false};
    std::thread aceitador_;
    std::mutex m_;
    std::vector<std::thread> links_;
    std::vector<int> abertos_;
};

} // namespace qrv::test
