#pragma once
// A relay between the workstations of a test and its server, on a loopback
// port of its own: what the network sees of a link.
//
// - viagens(): the round trips as the network counts them, over every link
//   made through it: each time the server answers after the client sent (a
//   burst of requests that waits for the server's answer is one trip,
//   whatever the data layer says of itself). The server's greeting, sent
//   before the client says anything, is none; a request that waits for no
//   answer (closing a statement) travels with the next one.
// - atrasa(ms): every byte waits this long in each direction before it goes
//   on, so a round trip costs twice that, as on a link far from the server.
//
// Subclasses may stop a link on what the client sends (CortaLink).
#include "db/connection.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace qrv::test {

class Retransmissor {
public:
    explicit Retransmissor(const db::ConnectionParams &servidor);
    virtual ~Retransmissor();
    Retransmissor(const Retransmissor &) = delete;
    Retransmissor &operator=(const Retransmissor &) = delete;

    // The server's params with the relay's port (TCP, no socket).
    db::ConnectionParams params() const;
    std::uint64_t viagens() const { return viagens_.load(); }
    void atrasa(int milissegundos) { atraso_ = milissegundos; }

protected:
    // What the client sent (`n` bytes as they came): true ends the link
    // without passing them on. `servidor` is the link's socket to the
    // server, for a subclass that passes them itself first.
    virtual bool corta(int servidor, const unsigned char *dados, long n);
    // Ends the accepting thread and every link; a subclass calls it first in
    // its destructor, so no link calls corta() on a half-destroyed object.
    void encerra();

private:
    void aceita();
    void encaminha(int cliente);

    db::ConnectionParams servidor_;
    int escuta_ = -1;
    unsigned porta_ = 0;
    std::atomic<int> atraso_{0};
    std::atomic<std::uint64_t> viagens_{0};
    std::atomic<bool> fim_{false};
    std::thread aceitador_;
    std::mutex m_;
    std::vector<std::thread> links_;
};

} // namespace qrv::test
