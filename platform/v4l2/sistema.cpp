/*
 * Passes device calls to the kernel and lets a different Sistema take their place. Callers go
 * through sistema(), which gives the object set by setSistema() or, when none is set, the real
 * one. Failed opens, closes, ioctls and unmaps come back as negative errno values, while a failed
 * mapping gives null.
 */
#include "v4l2/sistema.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qrv::v4l2 {

namespace {

// Node number of "videoN", or -1 for other names.
int numeroDoNo(const std::string &nome)
{
    static const std::string prefixo = "video";
    if (nome.size() <= prefixo.size() || nome.compare(0, prefixo.size(), prefixo) != 0)
        return -1;
    int n = 0;
    for (std::size_t i = prefixo.size(); i < nome.size(); ++i) {
        // Testing n before it grows keeps it at 1000009 or less, so it cannot overflow; "video12"
        // gives 12 and "video1x" gives -1.
        if (nome[i] < '0' || nome[i] > '9' || n > 100000)
            return -1;
        n = n * 10 + (nome[i] - '0');
    }
    return n;
}

class SistemaReal final : public Sistema {
public:
    std::vector<std::string> nos() override
    {
        std::vector<std::pair<int, std::string>> achados;
        if (DIR *d = ::opendir("/dev")) {
            while (const dirent *e = ::readdir(d)) {
                const int n = numeroDoNo(e->d_name);
                if (n >= 0)
                    achados.emplace_back(n, std::string("/dev/") + e->d_name);
            }
            ::closedir(d);
        }
        // readdir() has no set order; by number, video2 comes before video10.
        std::sort(achados.begin(), achados.end());
        std::vector<std::string> r;
        for (auto &a : achados)
            r.push_back(std::move(a.second));
        return r;
    }

    int abre(const std::string &caminho) override
    {
        // With O_NONBLOCK, dequeuing without a ready frame returns EAGAIN instead of waiting.
        const int fd = ::open(caminho.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        return fd < 0 ? -errno : fd;
    }

    int fecha(int fd) override { return ::close(fd) < 0 ? -errno : 0; }

    int ioctl(int fd, unsigned long pedido, void *arg) override
    {
        int r;
        do {
            r = ::ioctl(fd, pedido, arg);
        } while (r < 0 && errno == EINTR);
        return r < 0 ? -errno : 0;
    }

    void *mapeia(std::size_t tamanho, int fd, off_t deslocamento) override
    {
        void *p = ::mmap(nullptr, tamanho, PROT_READ | PROT_WRITE, MAP_SHARED, fd, deslocamento);
        return p == MAP_FAILED ? nullptr : p;
    }

    int desmapeia(void *endereco, std::size_t tamanho) override
    {
        return ::munmap(endereco, tamanho) < 0 ? -errno : 0;
    }
};

SistemaReal &real()
{
    static SistemaReal s;
    return s;
}

std::atomic<Sistema *> atual{nullptr};

} // namespace

Sistema &sistema()
{
    // Acquire pairs with the release in setSistema(), so a thread that sees the pointer also sees
    // the object built before it was set.
    Sistema *s = atual.load(std::memory_order_acquire);
    return s ? *s : real();
}

void setSistema(Sistema *s) { atual.store(s, std::memory_order_release); }

// Guards nest and must end in reverse order, as each restores the pointer it found; s is not owned
// and must outlive the guard.
SistemaGuard::SistemaGuard(Sistema &s) : anterior_(atual.load())
{
    setSistema(&s);
}

SistemaGuard::~SistemaGuard() { setSistema(anterior_); }

} // namespace qrv::v4l2
