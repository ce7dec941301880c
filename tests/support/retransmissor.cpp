/*
 * Passes bytes both ways between local clients and the server, with an optional delay, and counts
 * round trips. One thread accepts clients and starts a thread for each link; that thread alone
 * owns the link's two sockets and queues. What arrives from one side waits in the other side's
 * queue until its time. The threads share the end flag, the delay and the trip count, and notice
 * the end within about 50 ms because no wait is longer. A derived class can cut a link through
 * corta().
 */
#include "tests/support/retransmissor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <stdexcept>

namespace qrv::test {

namespace {

using Relogio = std::chrono::steady_clock;

// send() may take only part of the data, so it repeats until all is gone. MSG_NOSIGNAL turns a
// closed peer into an error instead of a signal that would end the test program.
bool escreveTudo(int fd, const unsigned char *dados, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::send(fd, dados, n, MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        dados += w;
        n -= std::size_t(w);
    }
    return true;
}

int conectaServidor(const db::ConnectionParams &p)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(p.port));
    // inet_pton reads only numeric addresses, so an empty host or localhost is replaced here;
    // other names are not looked up.
    const QByteArray host = (p.host.isEmpty() || p.host == QLatin1String("localhost")) ? QByteArray("127.0.0.1") : p.host.toLatin1();
    ::inet_pton(AF_INET, host.constData(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What one direction of a link holds back, each piece until its time.
struct Fila {
    struct Pedaco {
        Relogio::time_point quando;
        std::vector<unsigned char> dados;
    };
    int destino;
    std::deque<Pedaco> pedacos;

    // Sends every piece whose time has come; false when the link fails.
    bool envia(Relogio::time_point agora)
    {
        // Stops at the first piece not yet due. If the delay drops from 100 ms to 0, a newer piece
        // still waits behind the older one, which keeps the bytes in order.
        while (!pedacos.empty() && pedacos.front().quando <= agora) {
            if (!escreveTudo(destino, pedacos.front().dados.data(), pedacos.front().dados.size()))
                return false;
            pedacos.pop_front();
        }
        return true;
    }
    // Milliseconds until the next piece is due, at most `teto`.
    int espera(Relogio::time_point agora, int teto) const
    {
        if (pedacos.empty())
            return teto;
        // Rounded up, so 0.4 ms left waits 1 ms instead of polling in a tight loop; an overdue
        // piece gives 0.
        const auto falta = std::chrono::ceil<std::chrono::milliseconds>(pedacos.front().quando - agora).count();
        return int(std::clamp<long long>(falta, 0, teto));
    }
};

} // namespace

Retransmissor::Retransmissor(const db::ConnectionParams &servidor) : servidor_(servidor)
{
    escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int sim = 1;
    ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the system picks a free one, read back just below.
    if (::bind(escuta_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(escuta_, 16) != 0)
        throw std::runtime_error("the relay cannot listen");
    socklen_t t = sizeof a;
    ::getsockname(escuta_, reinterpret_cast<sockaddr *>(&a), &t);
    porta_ = ntohs(a.sin_port);
    // Started last, when the socket and port it depends on are ready.
    aceitador_ = std::thread([this] { aceita(); });
}

Retransmissor::~Retransmissor()
{
    encerra();
}

void Retransmissor::encerra()
{
    // Only the first call does the work. A derived class that overrides corta() calls this in its
    // own destructor, because link threads must not call the override once that part of the object
    // is gone.
    if (fim_.exchange(true))
        return;
    // With the acceptor finished, no link can be added while the list is taken and joined.
    aceitador_.join();
    ::close(escuta_);
    std::vector<std::thread> links;
    {
        std::lock_guard l(m_);
        links.swap(links_);
    }
    for (auto &t : links)
        t.join();
}

db::ConnectionParams Retransmissor::params() const
{
    // User, password and the rest stay the server's; only the address changes.
    db::ConnectionParams p = servidor_;
    p.host = QStringLiteral("127.0.0.1");
    p.port = porta_;
    p.unixSocket.clear();
    return p;
}

bool Retransmissor::corta(int, const unsigned char *, long)
{
    return false;
}

void Retransmissor::aceita()
{
    while (!fim_.load()) {
        pollfd pf{escuta_, POLLIN, 0};
        if (::poll(&pf, 1, 50) <= 0)
            continue;
        const int cliente = ::accept(escuta_, nullptr, nullptr);
        if (cliente < 0)
            continue;
        std::lock_guard l(m_);
        links_.emplace_back([this, cliente] { encaminha(cliente); });
    }
}

void Retransmissor::encaminha(int cliente)
{
    const int servidor = conectaServidor(servidor_);
    if (servidor < 0) {
        ::close(cliente);
        return;
    }
    Fila aoServidor{servidor, {}}, aoCliente{cliente, {}};
    // The client has sent since the server last answered.
    bool esperaResposta = false;
    unsigned char buf[65536];
    // Reads one side into the other's queue; false when that side closed.
    const auto recebe = [&](int de, Fila &para) {
        const ssize_t n = ::recv(de, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        // Counts one trip per exchange: an answer that arrives in three pieces counts once, and
        // the server's greeting, sent before the client speaks, does not count.
        if (de == servidor && esperaResposta) {
            // Counted before it goes on: a client that holds its answer
            // finds the trip already counted.
            ++viagens_;
            esperaResposta = false;
        }
        // The delay is read for each piece, so a change affects only what arrives later.
        para.pedacos.push_back({Relogio::now() + std::chrono::milliseconds(atraso_.load()),
                                std::vector<unsigned char>(buf, buf + n)});
        return true;
    };
    bool aberto = true;
    while (aberto && !fim_.load()) {
        const auto agora = Relogio::now();
        if (!aoServidor.envia(agora) || !aoCliente.envia(agora))
            break;
        pollfd pf[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
        // The inner wait is the outer one's ceiling, so the shorter wins: 30 ms for the server and
        // 80 ms for the client give 30.
        if (::poll(pf, 2, aoCliente.espera(agora, aoServidor.espera(agora, 50))) <= 0)
            continue;
        if (pf[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            aberto = recebe(cliente, aoServidor);
            // The piece is queued but not yet sent, so leaving the loop here means the relay never
            // forwards it.
            if (aberto && corta(servidor, aoServidor.pedacos.back().dados.data(), long(aoServidor.pedacos.back().dados.size())))
                break;
            esperaResposta = true;
        }
        if (aberto && (pf[1].revents & (POLLIN | POLLHUP | POLLERR)))
            aberto = recebe(servidor, aoCliente);
        if (!aberto) {
            // What was on its way still arrives, in its time, before the close.
            while (!fim_.load() && !(aoServidor.pedacos.empty() && aoCliente.pedacos.empty())) {
                const auto t = Relogio::now();
                if (!aoServidor.envia(t) || !aoCliente.envia(t))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(aoCliente.espera(t, aoServidor.espera(t, 50))));
            }
        }
    }
    ::shutdown(cliente, SHUT_RDWR);
    ::close(cliente);
    ::shutdown(servidor, SHUT_RDWR);
    ::close(servidor);
}

} // namespace qrv::test
