/*
 * Plays a set of cameras in memory: ioctls move buffer indexes between two queues, and frames come
 * from entrega() or from a producer thread per node. A stream needs VIDIOC_REQBUFS before
 * VIDIOC_STREAMON, and a frame needs a buffer queued by VIDIOC_QBUF. entregaLocked fills that
 * buffer, moves its index from naFila to prontos and raises the eventfd count; VIDIOC_DQBUF takes
 * both back. One mutex, m_, guards the nodes, the call log and the planned failures, and the
 * helpers ending in Locked expect it held.
 */
#include "v4l2/camera_falsa.h"

#include <linux/videodev2.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <sys/eventfd.h>
#include <unistd.h>

namespace qrv::v4l2 {

// State of one node. usados and marcas run parallel to buffers and hold the byte count and flags
// of each buffer's last frame. Format, control values, sumiu and entregues outlive a close;
// buffers and queues do not.
struct SistemaFalso::No {
    std::string caminho;
    CameraFalsa cam;
    std::uint32_t fourcc = 0, largura = 0, altura = 0;
    int fd = -1;
    bool sumiu = false;
    bool transmitindo = false;
    int entregues = 0;
    std::vector<std::vector<std::uint8_t>> buffers;
    std::vector<std::uint32_t> usados, marcas;
    std::deque<std::uint32_t> naFila, prontos;
    std::thread produtor;
    bool pararProdutor = false;
    std::condition_variable cv;

    // A 640 pixel YUYV row takes 1280 bytes plus the padding. The planar formats give the stride
    // of the Y plane, and other formats report no row length, hence 0.
    std::uint32_t bytesPorLinha() const
    {
        switch (fourcc) {
        case V4L2_PIX_FMT_YUYV: return largura * 2 + cam.preenchimentoLinha;
        case V4L2_PIX_FMT_BGR24: return largura * 3 + cam.preenchimentoLinha;
        case V4L2_PIX_FMT_YUV420:
        case V4L2_PIX_FMT_YVU420: return largura;
        default: return 0;
        }
    }
    // 640x480 takes 460800 bytes in planar 4:2:0 and 614400 in unpadded YUYV. Other formats get
    // room for two bytes per pixel.
    std::uint32_t tamanhoImagem() const
    {
        switch (fourcc) {
        case V4L2_PIX_FMT_YUV420:
        case V4L2_PIX_FMT_YVU420: return largura * altura * 3 / 2;
        case V4L2_PIX_FMT_YUYV:
        case V4L2_PIX_FMT_BGR24: return bytesPorLinha() * altura;
        default: return largura * altura * 2;
        }
    }
    void sinaliza(std::uint64_t n = 1) const
    {
        if (fd >= 0)
            [[maybe_unused]] auto r = ::write(fd, &n, sizeof n);
    }
};

namespace {

const std::map<unsigned long, const char *> &nomesIoctl()
{
    static const std::map<unsigned long, const char *> t = {
        {VIDIOC_QUERYCAP, "VIDIOC_QUERYCAP"},   {VIDIOC_ENUM_FMT, "VIDIOC_ENUM_FMT"},
        {VIDIOC_ENUM_FRAMESIZES, "VIDIOC_ENUM_FRAMESIZES"},
        {VIDIOC_G_FMT, "VIDIOC_G_FMT"},         {VIDIOC_S_FMT, "VIDIOC_S_FMT"},
        {VIDIOC_REQBUFS, "VIDIOC_REQBUFS"},     {VIDIOC_QUERYBUF, "VIDIOC_QUERYBUF"},
        {VIDIOC_QBUF, "VIDIOC_QBUF"},           {VIDIOC_DQBUF, "VIDIOC_DQBUF"},
        {VIDIOC_STREAMON, "VIDIOC_STREAMON"},   {VIDIOC_STREAMOFF, "VIDIOC_STREAMOFF"},
        {VIDIOC_QUERYCTRL, "VIDIOC_QUERYCTRL"}, {VIDIOC_G_CTRL, "VIDIOC_G_CTRL"},
        {VIDIOC_S_CTRL, "VIDIOC_S_CTRL"},
    };
    return t;
}

} // namespace

SistemaFalso::SistemaFalso() = default;

SistemaFalso::~SistemaFalso()
{
    std::unique_lock lk(m_);
    for (auto &[caminho, n] : nos_) {
        // A std::thread destroyed while joinable ends the program, so each producer is joined
        // before its node goes.
        paraProdutor(lk, *n);
        if (n->fd >= 0)
            ::close(n->fd);
    }
}

void SistemaFalso::adiciona(int numero, CameraFalsa c)
{
    auto n = std::make_unique<No>();
    n->caminho = "/dev/video" + std::to_string(numero);
    n->cam = std::move(c);
    if (!n->cam.formatos.empty() && !n->cam.formatos[0].tamanhos.empty()) {
        n->fourcc = n->cam.formatos[0].fourcc;
        n->largura = n->cam.formatos[0].tamanhos[0].first;
        n->altura = n->cam.formatos[0].tamanhos[0].second;
    }
    std::lock_guard lk(m_);
    nos_[n->caminho] = std::move(n);
}

std::vector<std::string> SistemaFalso::nos()
{
    std::lock_guard lk(m_);
    std::vector<std::pair<int, std::string>> v;
    // Position 10 is just past "/dev/video". Sorting by number puts video2 before video10, which
    // the map's text order does not.
    for (auto &[c, n] : nos_)
        v.emplace_back(std::stoi(c.substr(10)), c);
    std::sort(v.begin(), v.end());
    std::vector<std::string> r;
    for (auto &p : v)
        r.push_back(p.second);
    return r;
}

bool SistemaFalso::deveFalhar(const std::string &nome, int &erro)
{
    // The oldest matching entry wins and, unless permanent, is used up, so two one-time entries
    // for a name fail two calls in turn.
    for (auto it = falhas_.begin(); it != falhas_.end(); ++it) {
        if (it->nome == nome) {
            erro = it->erro;
            if (!it->sempre)
                falhas_.erase(it);
            return true;
        }
    }
    return false;
}

SistemaFalso::No *SistemaFalso::noDoFd(int fd)
{
    auto it = fds_.find(fd);
    return it == fds_.end() ? nullptr : it->second;
}

int SistemaFalso::abre(const std::string &caminho)
{
    std::lock_guard lk(m_);
    chamadas_.push_back("open " + caminho);
    int erro = 0;
    if (deveFalhar("open", erro))
        return -erro;
    auto it = nos_.find(caminho);
    if (it == nos_.end())
        return -ENOENT;
    No &n = *it->second;
    if (n.sumiu)
        return -ENODEV;
    if (n.fd >= 0)
        return -EBUSY;
    // In semaphore mode a read takes one from the count, so one read matches one frame; a
    // nonblocking read returns at once when none is left.
    n.fd = ::eventfd(0, EFD_NONBLOCK | EFD_SEMAPHORE | EFD_CLOEXEC);
    if (n.fd < 0)
        return -errno;
    fds_[n.fd] = &n;
    return n.fd;
}

// Stops and joins the node's producer; lk must hold m_ and holds it again on return. The lock is
// released in between, so callers must not rely on queue contents read before the call.
void SistemaFalso::paraProdutor(std::unique_lock<std::mutex> &lk, No &n)
{
    if (!n.produtor.joinable())
        return;
    n.pararProdutor = true;
    n.cv.notify_all();
    // Moved out under the lock, so another caller finds nothing to join. The producer needs m_ to
    // see the flag and leave, so joining with the lock held would deadlock.
    std::thread t = std::move(n.produtor);
    lk.unlock();
    t.join();
    lk.lock();
    n.pararProdutor = false;
}

int SistemaFalso::fecha(int fd)
{
    std::unique_lock lk(m_);
    No *n = noDoFd(fd);
    if (!n)
        return -EBADF;
    chamadas_.push_back("close " + n->caminho);
    // The producer writes into buffers, so it ends before they are freed. Pointers from mapeia()
    // are invalid afterwards.
    paraProdutor(lk, *n);
    n->transmitindo = false;
    n->buffers.clear();
    n->naFila.clear();
    n->prontos.clear();
    fds_.erase(fd);
    ::close(fd);
    n->fd = -1;
    return 0;
}

void *SistemaFalso::mapeia(std::size_t tamanho, int fd, off_t deslocamento)
{
    std::lock_guard lk(m_);
    No *n = noDoFd(fd);
    if (!n)
        return nullptr;
    chamadas_.push_back("mmap " + n->caminho);
    int erro = 0;
    if (deveFalhar("mmap", erro))
        return nullptr;
    // Reverses the offset given by VIDIOC_QUERYBUF, which is a token and not a real distance: 8192
    // is buffer 2 whatever the buffer size. The returned pointer leads straight into the vector
    // and lasts until buffers are requested again or the node is closed.
    const std::size_t i = static_cast<std::size_t>(deslocamento) / 4096;
    if (i >= n->buffers.size() || tamanho != n->buffers[i].size())
        return nullptr;
    return n->buffers[i].data();
}

// Only logs the call: the memory stays with the node, and an address of no current buffer is
// logged as "munmap ?" yet still succeeds.
int SistemaFalso::desmapeia(void *endereco, std::size_t)
{
    std::lock_guard lk(m_);
    for (auto &[c, n] : nos_)
        for (auto &b : n->buffers)
            if (b.data() == endereco) {
                chamadas_.push_back("munmap " + c);
                return 0;
            }
    chamadas_.push_back("munmap ?");
    return 0;
}

int SistemaFalso::ioctl(int fd, unsigned long pedido, void *arg)
{
    std::unique_lock lk(m_);
    No *n = noDoFd(fd);
    if (!n)
        return -EBADF;
    auto nm = nomesIoctl().find(pedido);
    const std::string nome = nm == nomesIoctl().end() ? "ioctl?" : nm->second;
    // The two per-frame calls stay out of the log. The rest is logged before failures are applied,
    // so failed calls show up too.
    if (pedido != VIDIOC_DQBUF && pedido != VIDIOC_QBUF)
        chamadas_.push_back(nome + " " + n->caminho);
    int erro = 0;
    if (deveFalhar(nome, erro))
        return -erro;
    if (n->sumiu)
        return -ENODEV;
    // Done before ioctlLocked clears the queues, because the lock is dropped while joining and a
    // last frame may still arrive.
    if (pedido == VIDIOC_STREAMOFF) {
        paraProdutor(lk, *n);
    }
    const int r = ioctlLocked(*n, nome, pedido, arg);
    // The new thread first waits for m_, so it delivers nothing until this call lets go of the
    // lock. A repeated VIDIOC_STREAMON finds it joinable and starts no second one.
    if (r == 0 && pedido == VIDIOC_STREAMON && n->cam.intervaloMs > 0 && !n->produtor.joinable())
        n->produtor = std::thread([this, n] { produz(n); });
    return r;
}

int SistemaFalso::ioctlLocked(No &n, const std::string &, unsigned long pedido, void *arg)
{
    const auto &cam = n.cam;
    switch (pedido) {
    case VIDIOC_QUERYCAP: {
        auto *c = static_cast<v4l2_capability *>(arg);
        std::memset(c, 0, sizeof *c);
        std::strncpy(reinterpret_cast<char *>(c->driver), "uvcvideo", sizeof c->driver - 1);
        std::strncpy(reinterpret_cast<char *>(c->card), cam.cartao.c_str(), sizeof c->card - 1);
        c->device_caps = cam.capacidades;
        c->capabilities = cam.capacidades | V4L2_CAP_DEVICE_CAPS;
        return 0;
    }
    case VIDIOC_ENUM_FMT: {
        auto *f = static_cast<v4l2_fmtdesc *>(arg);
        if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || f->index >= cam.formatos.size())
            return -EINVAL;
        f->pixelformat = cam.formatos[f->index].fourcc;
        return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
        auto *s = static_cast<v4l2_frmsizeenum *>(arg);
        for (const auto &f : cam.formatos) {
            if (f.fourcc != s->pixel_format)
                continue;
            // A range is one entry at index 0: sizes 160x120 and 1920x1080 answer widths 160 to
            // 1920 and heights 120 to 1080, in steps of 16.
            if (f.faixa) {
                if (s->index != 0 || f.tamanhos.size() < 2)
                    return -EINVAL;
                s->type = V4L2_FRMSIZE_TYPE_STEPWISE;
                s->stepwise = {f.tamanhos[0].first, f.tamanhos[1].first, 16,
                               f.tamanhos[0].second, f.tamanhos[1].second, 16};
                return 0;
            }
            if (s->index >= f.tamanhos.size())
                return -EINVAL;
            s->type = V4L2_FRMSIZE_TYPE_DISCRETE;
            s->discrete = {f.tamanhos[s->index].first, f.tamanhos[s->index].second};
            return 0;
        }
        return -EINVAL;
    }
    case VIDIOC_G_FMT:
    case VIDIOC_S_FMT: {
        auto *f = static_cast<v4l2_format *>(arg);
        if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE)
            return -EINVAL;
        if (pedido == VIDIOC_S_FMT) {
            // Buffers are sized for the current format, so it stays fixed until VIDIOC_REQBUFS
            // with count 0 or a close frees them.
            if (!n.buffers.empty())
                return -EBUSY;
            for (const auto &fm : cam.formatos) {
                if (fm.fourcc != f->fmt.pix.pixelformat || fm.tamanhos.empty())
                    continue;
                // The first size is the fallback: with 640x480 and 1280x720 listed, a request for
                // 800x600 gets 640x480. An unknown pixel format changes nothing and still returns
                // 0, so callers must read back the answer.
                n.fourcc = fm.fourcc;
                n.largura = fm.tamanhos[0].first;
                n.altura = fm.tamanhos[0].second;
                for (const auto &t : fm.tamanhos)
                    if (t.first == f->fmt.pix.width && t.second == f->fmt.pix.height) {
                        n.largura = t.first;
                        n.altura = t.second;
                    }
            }
        }
        // Cleared only now, since the request above was read from the same struct.
        std::memset(&f->fmt.pix, 0, sizeof f->fmt.pix);
        f->fmt.pix.width = n.largura;
        f->fmt.pix.height = n.altura;
        f->fmt.pix.pixelformat = n.fourcc;
        f->fmt.pix.bytesperline = n.bytesPorLinha();
        f->fmt.pix.sizeimage = n.tamanhoImagem();
        f->fmt.pix.field = V4L2_FIELD_NONE;
        return 0;
    }
    case VIDIOC_REQBUFS: {
        auto *r = static_cast<v4l2_requestbuffers *>(arg);
        if (r->memory != V4L2_MEMORY_MMAP || n.transmitindo)
            return -EINVAL;
        n.buffers.assign(r->count, std::vector<std::uint8_t>(n.tamanhoImagem()));
        n.usados.assign(r->count, 0);
        n.marcas.assign(r->count, 0);
        n.naFila.clear();
        n.prontos.clear();
        return 0;
    }
    case VIDIOC_QUERYBUF: {
        auto *b = static_cast<v4l2_buffer *>(arg);
        if (b->index >= n.buffers.size())
            return -EINVAL;
        b->length = static_cast<std::uint32_t>(n.buffers[b->index].size());
        b->m.offset = b->index * 4096;
        return 0;
    }
    case VIDIOC_QBUF: {
        auto *b = static_cast<v4l2_buffer *>(arg);
        if (b->index >= n.buffers.size())
            return -EINVAL;
        n.naFila.push_back(b->index);
        n.cv.notify_all();
        return 0;
    }
    case VIDIOC_DQBUF: {
        auto *b = static_cast<v4l2_buffer *>(arg);
        std::uint64_t v = 0;
        // The count is read only when a frame is ready, which keeps it in step with the length of
        // prontos and the descriptor readable while frames remain.
        if (n.prontos.empty() || ::read(n.fd, &v, sizeof v) != sizeof v)
            return -EAGAIN;
        b->index = n.prontos.front();
        n.prontos.pop_front();
        b->bytesused = n.usados[b->index];
        b->flags = n.marcas[b->index];
        return 0;
    }
    case VIDIOC_STREAMON:
        if (n.buffers.empty())
            return -EINVAL;
        n.transmitindo = true;
        return 0;
    case VIDIOC_STREAMOFF:
        n.transmitindo = false;
        n.naFila.clear();
        n.prontos.clear();
        {
            std::uint64_t v;
            // Takes back the counts of the frames dropped above, or poll() would wake for frames
            // that are gone. The descriptor is nonblocking, so the loop ends at zero.
            while (::read(n.fd, &v, sizeof v) == sizeof v) {
            }
        }
        return 0;
    case VIDIOC_QUERYCTRL: {
        auto *q = static_cast<v4l2_queryctrl *>(arg);
        for (const auto &c : cam.controles)
            if (c.id == q->id) {
                q->minimum = c.minimo;
                q->maximum = c.maximo;
                q->step = c.passo;
                q->default_value = c.padrao;
                q->flags = 0;
                return 0;
            }
        return -EINVAL;
    }
    case VIDIOC_G_CTRL:
    case VIDIOC_S_CTRL: {
        auto *c = static_cast<v4l2_control *>(arg);
        for (auto &k : n.cam.controles)
            if (k.id == c->id) {
                if (pedido == VIDIOC_G_CTRL) {
                    c->value = k.valor;
                } else {
                    if (c->value < k.minimo || c->value > k.maximo)
                        return -ERANGE;
                    k.valor = c->value;
                }
                return 0;
            }
        return -EINVAL;
    }
    default:
        return -ENOTTY;
    }
}

bool SistemaFalso::entregaLocked(No &n, const std::vector<std::uint8_t> *dados, std::uint32_t flags)
{
    if (!n.transmitindo || n.naFila.empty() || n.sumiu)
        return false;
    const std::uint32_t i = n.naFila.front();
    n.naFila.pop_front();
    auto &b = n.buffers[i];
    if (dados) {
        // A longer frame is cut to the buffer; a shorter one leaves old bytes behind it, and
        // usados tells where it ends.
        const std::size_t k = std::min(b.size(), dados->size());
        std::memcpy(b.data(), dados->data(), k);
        n.usados[i] = static_cast<std::uint32_t>(k);
    } else {
        // Runs with m_ held, so a generator that calls back into this object would deadlock.
        // Without one, the buffer goes out with its old contents.
        if (n.cam.gerador)
            n.cam.gerador(b.data(), b.size(), n.fourcc, n.largura, n.altura, n.bytesPorLinha());
        n.usados[i] = static_cast<std::uint32_t>(b.size());
    }
    n.marcas[i] = flags;
    n.prontos.push_back(i);
    ++n.entregues;
    n.sinaliza();
    return true;
}

bool SistemaFalso::entrega(const std::string &no, const std::vector<std::uint8_t> &dados, std::uint32_t flags)
{
    std::lock_guard lk(m_);
    auto it = nos_.find(no);
    return it != nos_.end() && entregaLocked(*it->second, &dados, flags);
}

void SistemaFalso::produz(No *n)
{
    std::unique_lock lk(m_);
    // The first frame is tried at once. wait_for gives up m_ while waiting, so ioctls can run, and
    // its condition ends the wait early only for a stop, not for a newly queued buffer.
    while (!n->pararProdutor) {
        entregaLocked(*n, nullptr, 0);
        n->cv.wait_for(lk, std::chrono::milliseconds(n->cam.intervaloMs), [n] { return n->pararProdutor; });
    }
}

void SistemaFalso::some(const std::string &no)
{
    std::lock_guard lk(m_);
    auto it = nos_.find(no);
    if (it == nos_.end())
        return;
    it->second->sumiu = true;
    // A count this high keeps the descriptor readable, so a waiting poll() wakes and the next
    // ioctl gets ENODEV.
    it->second->sinaliza(1u << 20);
}

void SistemaFalso::falha(const std::string &nome, int erro, bool sempre)
{
    std::lock_guard lk(m_);
    // Entries belong to no node: the next call of that name on any node uses them.
    falhas_.push_back({nome, erro, sempre});
}

std::vector<std::string> SistemaFalso::chamadas() const
{
    std::lock_guard lk(m_);
    return chamadas_;
}

void SistemaFalso::limpaChamadas()
{
    std::lock_guard lk(m_);
    chamadas_.clear();
}

int SistemaFalso::abertos() const
{
    std::lock_guard lk(m_);
    return static_cast<int>(fds_.size());
}

std::int32_t SistemaFalso::controle(const std::string &no, std::uint32_t id) const
{
    std::lock_guard lk(m_);
    auto it = nos_.find(no);
    if (it != nos_.end())
        for (const auto &c : it->second->cam.controles)
            if (c.id == id)
                return c.valor;
    return INT32_MIN;
}

int SistemaFalso::quadrosEntregues(const std::string &no) const
{
    std::lock_guard lk(m_);
    auto it = nos_.find(no);
    // Counts frames handed to prontos, even if never dequeued; the count runs on across streams
    // and closes.
    return it == nos_.end() ? 0 : it->second->entregues;
}

} // namespace qrv::v4l2
