#include "tests/support/corta_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace qrv::test {

namespace {

// Whether `dados` is a whole COM_QUERY packet of the text COMMIT.
bool ehCommit(const unsigned char *dados, ssize_t n)
{
    static const char texto[] = "COMMIT";
    const ssize_t tamanho = 1 + ssize_t(sizeof texto - 1);
    if (n != 4 + tamanho)
        return false;
    const ssize_t declarado = dados[0] | (dados[1] << 8) | (dados[2] << 16);
    return declarado == tamanho && dados[4] == 0x03 && strncasecmp(reinterpret_cast<const char *>(dados + 5), texto, sizeof texto - 1) == 0;
}

bool escreveTudo(int fd, const unsigned char *dados, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = ::send(fd, dados, size_t(n), MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        dados += w;
        n -= w;
    }
    return true;
}

int conectaServidor(const db::ConnectionParams &p)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(p.port));
    const QByteArray host = (p.host.isEmpty() || p.host == QLatin1String("localhost")) ? QByteArray("127.0.0.1") : p.host.toLatin1();
    ::inet_pton(AF_INET, host.constData(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

CortaLink::CortaLink(const db::ConnectionParams &servidor) : servidor_(servidor)
{
    escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int sim = 1;
    ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(escuta_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(escuta_, 16) != 0)
        throw std::runtime_error("the relay cannot listen");
    socklen_t t = sizeof a;
    ::getsockname(escuta_, reinterpret_cast<sockaddr *>(&a), &t);
    porta_ = ntohs(a.sin_port);
    aceitador_ = std::thread([this] { aceita(); });
}

CortaLink::~CortaLink()
{
    fim_ = true;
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

db::ConnectionParams CortaLink::params() const
{
    db::ConnectionParams p = servidor_;
    p.host = QStringLiteral("127.0.0.1");
    p.port = porta_;
    p.unixSocket.clear();
    return p;
}

void CortaLink::aceita()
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

void CortaLink::encaminha(int cliente)
{
    const int servidor = conectaServidor(servidor_);
    if (servidor < 0) {
        ::close(cliente);
        return;
    }
    unsigned char buf[65536];
    bool aberto = true;
    while (aberto && !fim_.load()) {
        pollfd pf[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
        if (::poll(pf, 2, 50) <= 0)
            continue;
        if (pf[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(cliente, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            Corte armado = corte_.load();
            if (armado != Corte::Nenhum && ehCommit(buf, n) && corte_.compare_exchange_strong(armado, Corte::Nenhum)) {
                if (armado == Corte::DepoisDaConfirmacao) {
                    escreveTudo(servidor, buf, n);
                    // The server's answer (an OK packet), thrown away.
                    pollfd ps{servidor, POLLIN, 0};
                    if (::poll(&ps, 1, 10000) > 0)
                        (void)::recv(servidor, buf, sizeof buf, 0);
                }
                ++cortes_;
                break;
            }
            aberto = escreveTudo(servidor, buf, n);
        }
        if (aberto && (pf[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::recv(servidor, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            aberto = escreveTudo(cliente, buf, n);
        }
    }
    ::shutdown(cliente, SHUT_RDWR);
    ::close(cliente);
    ::shutdown(servidor, SHUT_RDWR);
    ::close(servidor);
}

} // namespace qrv::test
