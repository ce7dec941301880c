#pragma once
// A relay between the workstations of a test and its server
// (tests/support/retransmissor.h) that can cut a link at the worst moment of
// an action: around its COMMIT. A workstation connected through it
// (params()) talks to the server as usual until the relay is armed; then,
// on the next COMMIT any link sends:
// - Corte::DepoisDaConfirmacao: the COMMIT reaches the server, which
//   commits and answers; the answer is thrown away and the link closed, as
//   a cable cut right after the server acknowledged it;
// - Corte::AntesDoCommit: the COMMIT never reaches the server and the link
//   is closed (the server rolls the transaction back).
// Only one cut per arming; the link made again afterwards passes freely.
#include "tests/support/retransmissor.h"

#include <atomic>

namespace qrv::test {

class CortaLink : public Retransmissor {
public:
    enum class Corte { Nenhum, DepoisDaConfirmacao, AntesDoCommit };

    explicit CortaLink(const db::ConnectionParams &servidor) : Retransmissor(servidor) {}
    ~CortaLink() override { encerra(); }

    void arma(Corte c) { corte_ = c; }
    // How many links were cut so far.
    int cortes() const { return cortes_.load(); }

protected:
    bool corta(int servidor, const unsigned char *dados, long n) override;

private:
    std::atomic<Corte> corte_{Corte::Nenhum};
    std::atomic<int> cortes_{0};
};

} // namespace qrv::test
