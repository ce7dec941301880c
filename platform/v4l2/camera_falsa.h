#pragma once
// A stand-in for the video nodes: each camera answers a UVC camera's ioctls
// (capabilities, formats, frame sizes, format, mmap buffers, streaming,
// controls). Every call is recorded, open nodes are counted, a chosen call
// can fail, and each open node is an eventfd, so the real poll loop wakes
// when a frame is delivered.
#include "v4l2/sistema.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qrv::v4l2 {

struct FormatoFalso {
    std::uint32_t fourcc = 0;
    // Discrete sizes; with faixa, the first is the smallest and the second
    // the largest of a stepwise range.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tamanhos;
    bool faixa = false;
};

struct ControleFalso {
    std::uint32_t id = 0;
    std::int32_t minimo = 0, maximo = 0, passo = 1, padrao = 0, valor = 0;
};

// Fills one frame of the current format into a buffer of the given size.
using GeradorQuadro = std::function<void(std::uint8_t *dados, std::size_t tamanho, std::uint32_t fourcc,
                                         std::uint32_t largura, std::uint32_t altura, std::uint32_t bytesPorLinha)>;

struct CameraFalsa {
    std::string cartao = "USB Camera";
    std::uint32_t capacidades = 0x04000001; // V4L2_CAP_STREAMING | V4L2_CAP_VIDEO_CAPTURE
    std::vector<FormatoFalso> formatos;
    std::vector<ControleFalso> controles;
    std::uint32_t preenchimentoLinha = 0; // extra bytes at the end of each packed row
    // While streaming, frames are made every intervaloMs (0: only entrega()).
    int intervaloMs = 0;
    GeradorQuadro gerador;
};

class SistemaFalso final : public Sistema {
public:
    SistemaFalso();
    ~SistemaFalso() override;

    // Adds a node "/dev/videoN" (N = numero) answering as camera c.
    void adiciona(int numero, CameraFalsa c);

    // Delivers one frame to the node's stream (when a buffer is queued):
    // dados are copied into the buffer, which is marked with flags.
    bool entrega(const std::string &no, const std::vector<std::uint8_t> &dados, std::uint32_t flags = 0);
    // The device vanishes: every later call on it fails with ENODEV.
    void some(const std::string &no);
    // The next call named nome ("open", "VIDIOC_S_FMT", ...) fails with erro;
    // sempre: every such call.
    void falha(const std::string &nome, int erro, bool sempre = false);

    std::vector<std::string> chamadas() const; // "VIDIOC_STREAMON /dev/video0", "close /dev/video0", ...
    int abertos() const;
    std::int32_t controle(const std::string &no, std::uint32_t id) const;
    int quadrosEntregues(const std::string &no) const;
    void limpaChamadas();

    // Sistema
    std::vector<std::string> nos() override;
    int abre(const std::string &caminho) override;
    int fecha(int fd) override;
    int ioctl(int fd, unsigned long pedido, void *arg) override;
    void *mapeia(std::size_t tamanho, int fd, off_t deslocamento) override;
    int desmapeia(void *endereco, std::size_t tamanho) override;

private:
    struct No;
    int ioctlLocked(No &n, const std::string &nome, unsigned long pedido, void *arg);
    bool entregaLocked(No &n, const std::vector<std::uint8_t> *dados, std::uint32_t flags);
    void produz(No *n);
    void paraProdutor(std::unique_lock<std::mutex> &lk, No &n);
    bool deveFalhar(const std::string &nome, int &erro);
    No *noDoFd(int fd);

    mutable std::mutex m_;
    std::map<std::string, std::unique_ptr<No>> nos_;
    std::map<int, No *> fds_;
    std::vector<std::string> chamadas_;
    struct Falha {
        std::string nome;
        int erro;
        bool sempre;
    };
    std::vector<Falha> falhas_;
};

} // namespace qrv::v4l2
