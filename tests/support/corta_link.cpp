/*
 * Decides, for each piece a client sends, whether the relay drops the link there. The armed cut is
 * used up by the first COMMIT that claims it, and true tells the relay to close the link.
 */
#include "tests/support/corta_link.h"

#include <poll.h>
#include <sys/socket.h>

#include <cstring>

namespace qrv::test {

namespace {

// Whether `dados` is a whole COM_QUERY packet of the text COMMIT.
bool ehCommit(const unsigned char *dados, long n)
{
    static const char texto[] = "COMMIT";
    const long tamanho = 1 + long(sizeof texto - 1);
    if (n != 4 + tamanho)
        return false;
    // The length is three bytes, lowest first: COMMIT declares 7 (command byte plus 6 letters) in
    // 11 bytes overall.
    const long declarado = dados[0] | (dados[1] << 8) | (dados[2] << 16);
    return declarado == tamanho && dados[4] == 0x03 && strncasecmp(reinterpret_cast<const char *>(dados + 5), texto, sizeof texto - 1) == 0;
}

} // namespace

bool CortaLink::corta(int servidor, const unsigned char *dados, long n)
{
    Corte armado = corte_.load();
    // The exchange lets just one of two simultaneous COMMITs take the cut.
    if (armado == Corte::Nenhum || !ehCommit(dados, n) || !corte_.compare_exchange_strong(armado, Corte::Nenhum))
        return false;
    if (armado == Corte::DepoisDaConfirmacao) {
        (void)::send(servidor, dados, std::size_t(n), MSG_NOSIGNAL);
        // The server's answer (an OK packet), thrown away.
        pollfd ps{servidor, POLLIN, 0};
        unsigned char resposta[512];
        if (::poll(&ps, 1, 10000) > 0)
            (void)::recv(servidor, resposta, sizeof resposta, 0);
    }
    ++cortes_;
    return true;
}

} // namespace qrv::test
