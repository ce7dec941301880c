#pragma once
// The seam between the camera code and the operating system: the video
// nodes, open, close, ioctl and mmap. The program uses the real calls; tests
// install a fake camera behind the same interface, so the real V4L2 code
// runs against it.
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qrv::v4l2 {

class Sistema {
public:
    virtual ~Sistema() = default;
    // The video nodes ("/dev/video0", ...) in node order.
    virtual std::vector<std::string> nos() = 0;
    // A descriptor, or -errno. The descriptor can be polled for frames.
    virtual int abre(const std::string &caminho) = 0;
    virtual int fecha(int fd) = 0;
    // 0, or -errno.
    virtual int ioctl(int fd, unsigned long pedido, void *arg) = 0;
    // The mapping, or nullptr.
    virtual void *mapeia(std::size_t tamanho, int fd, off_t deslocamento) = 0;
    virtual int desmapeia(void *endereco, std::size_t tamanho) = 0;
};

// The calls in force: the real system unless a test installed another.
Sistema &sistema();
// Installs s (not owned); nullptr restores the real system.
void setSistema(Sistema *s);

// Installs a system for the lifetime of the guard.
class SistemaGuard {
public:
    explicit SistemaGuard(Sistema &s);
    ~SistemaGuard();
    SistemaGuard(const SistemaGuard &) = delete;
    SistemaGuard &operator=(const SistemaGuard &) = delete;

private:
    Sistema *anterior_;
};

} // namespace qrv::v4l2
