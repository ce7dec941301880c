/*
 * Drives one V4L2 capture device: it finds the node by name or position, lists its sizes, moves it
 * to a format that can be converted and streams through memory-mapped buffers. A worker thread
 * waits on both the device and a stop eventfd, lends each good buffer to the callback and then
 * queues it again. The worker reads the descriptor, buffers and row sizes without a lock, so they
 * may change only while it is not running; stopping therefore joins it first, then ends the
 * stream, and the buffers are unmapped after that. Failed system calls come back as negative error
 * numbers and leave as HRESULT codes.
 */
#include "capture/engine/cam_graph.h"

#include "capture/engine/pixels.h"
#include "v4l2/sistema.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace qrv::capture {

using v4l2::sistema;

HRESULT falhaDoSistema(int erro)
{
    // Puts the error number in the low 16 bits under 0x8007, which makes the result negative as a
    // signed value: EBUSY (16) gives 0x80070010.
    return static_cast<HRESULT>(0x80070000u | (static_cast<std::uint32_t>(erro) & 0xFFFFu));
}

QString textoFourCC(std::uint32_t codigo)
{
    // The lowest byte is the first character: 0x56595559 reads as YUYV.
    QString s;
    for (int i = 0; i < 4; ++i)
        s += QChar(static_cast<char16_t>((codigo >> (8 * i)) & 0xFF));
    return s;
}

QString aparaNome(const QString &s)
{
    // Units below 33 are the control characters and the space. They go from both ends only, and a
    // string made of nothing else comes out empty.
    qsizetype i = 0, j = s.size();
    while (i < j && s[i].unicode() < 33)
        ++i;
    while (j > i && s[j - 1].unicode() < 33)
        --j;
    return s.mid(i, j - i);
}

namespace {

constexpr int kBuffers = 4;

HRESULT resultado(int r) { return r < 0 ? falhaDoSistema(-r) : S_OK; }

// The card name of a node that captures and streams, or nothing.
bool nomeDeCaptura(int fd, QString &nome)
{
    v4l2_capability cap{};
    if (sistema().ioctl(fd, VIDIOC_QUERYCAP, &cap) < 0)
        return false;
    // device_caps describes this node, while capabilities covers the whole device; without the
    // choice, a camera's metadata node could pass for a capture node.
    const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING))
        return false;
    const char *card = reinterpret_cast<const char *>(cap.card);
    // strnlen bounds the read in case the name fills the array without a terminator.
    nome = QString::fromUtf8(card, static_cast<qsizetype>(strnlen(card, sizeof cap.card)));
    return true;
}

// Walks the capture nodes in node order; visita gets the open descriptor
// and the card name, and returns true to keep the node open and stop.
template <typename F> int percorreCameras(F visita)
{
    // A descriptor that is returned stays open and is the caller's to close; the others are closed
    // here, and nodes that do not open are skipped.
    for (const std::string &no : sistema().nos()) {
        const int fd = sistema().abre(no);
        if (fd < 0)
            continue;
        QString nome;
        if (nomeDeCaptura(fd, nome) && visita(fd, nome))
            return fd;
        sistema().fecha(fd);
    }
    return -1;
}

// Pairs a control with the switch that lets the device adjust it by itself. Zero means none in
// either field, and existe refuses it.
struct Controle {
    std::uint32_t id;
    std::uint32_t automatico; // 0: none
};

// The V4L2 controls behind the picture properties, by property number.
constexpr Controle kControles[] = {
    {V4L2_CID_BRIGHTNESS, 0},
    {V4L2_CID_CONTRAST, 0},
    {V4L2_CID_HUE, V4L2_CID_HUE_AUTO},
    {V4L2_CID_SATURATION, 0},
    {V4L2_CID_SHARPNESS, 0},
    {V4L2_CID_GAMMA, 0},
    {0, 0}, // ColorEnable has no V4L2 control
    {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE},
    {V4L2_CID_BACKLIGHT_COMPENSATION, 0},
    {V4L2_CID_GAIN, V4L2_CID_AUTOGAIN},
};

const Controle *controleDe(tagVideoProcAmpProperty p)
{
    const int i = static_cast<int>(p);
    if (i < 0 || i >= static_cast<int>(std::size(kControles)) || kControles[i].id == 0)
        return nullptr;
    return &kControles[i];
}

bool existe(int fd, std::uint32_t id, v4l2_queryctrl &q)
{
    // The query is cleared because the driver fills it from the id alone. An id of 0 never reaches
    // the driver, so callers may pass an absent automatic switch.
    q = {};
    q.id = id;
    return id != 0 && sistema().ioctl(fd, VIDIOC_QUERYCTRL, &q) == 0 && !(q.flags & V4L2_CTRL_FLAG_DISABLED);
}

// num ÷ den to the nearest integer, halves to the even neighbour (den > 0).
long long arredondaPar(long long num, long long den)
{
    // Division truncates toward zero, so a negative remainder is shifted into 0..den-1 first. 5 /
    // 2 leaves a tie on the even 2 and stays 2; 7 / 2 ties on 3 and becomes 4; -5 / 2 is shifted
    // to -3 with remainder 1 and becomes -2.
    long long q = num / den, r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return q;
}

std::uint32_t bytesPorPixel(std::uint32_t f)
{
    if (f == fourcc('Y', 'U', 'Y', 'V'))
        return 2;
    if (f == V4L2_PIX_FMT_BGR24)
        return 3;
    // Zero means no fixed pixel size is known here, which also turns off row packing in ligaFluxo.
    return 0;
}

} // namespace

HRESULT ListVideoDevices(QStringList &list)
{
    list.clear();
    percorreCameras([&](int, const QString &nome) {
        list << nome;
        // Refusing every node makes the walk close each one and go on to the end.
        return false;
    });
    return list.isEmpty() ? S_FALSE : S_OK;
}

TCamGraph::TCamGraph(std::uintptr_t, bool, int, HRESULT &HR) { HR = S_OK; }

TCamGraph::~TCamGraph() { Destroy(); }

HRESULT TCamGraph::FindCaptureDevice(const QString &nome, QString &DeviceSelected)
{
    QString procurado = aparaNome(nome);
    // A blank name means the first camera. A '#' and one digit choose by position among the
    // capture nodes, counted from 1, so "#2" is the second and "#0" matches no position. Other
    // text is compared with the card names, ignoring case and outer blanks, and the first match
    // wins.
    if (procurado.isEmpty())
        procurado = QStringLiteral("#1");
    const QString chave = procurado.toUpper();
    int posicao = -1;
    if (procurado.size() == 2 && procurado[0] == u'#' && procurado[1] >= u'0' && procurado[1] <= u'9')
        posicao = procurado[1].unicode() - u'0';
    int contador = 0;
    fd_ = percorreCameras([&](int, const QString &card) {
        ++contador;
        if (aparaNome(card).toUpper() == chave || posicao == contador) {
            DeviceSelected = aparaNome(card);
            return true;
        }
        return false;
    });
    return fd_ < 0 ? E_FAIL : S_OK;
}

void TCamGraph::BuildFormatList()
{
    FormatArr.clear();
    int ordem = 0;
    for (std::uint32_t i = 0;; ++i) {
        v4l2_fmtdesc d{};
        d.index = i;
        d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The driver refuses the index after its last entry; that refusal is what ends both loops.
        if (sistema().ioctl(fd_, VIDIOC_ENUM_FMT, &d) < 0)
            break;
        for (std::uint32_t k = 0;; ++k) {
            v4l2_frmsizeenum s{};
            s.index = k;
            s.pixel_format = d.pixelformat;
            if (sistema().ioctl(fd_, VIDIOC_ENUM_FRAMESIZES, &s) < 0)
                break;
            auto junta = [&](std::uint32_t w, std::uint32_t h) {
                TFormatInfo f;
                f.Width = static_cast<std::int32_t>(w);
                f.Height = static_cast<std::int32_t>(h);
                // Formats without a fixed pixel size are counted at 2 bytes: 640 × 480 gives
                // 614400, and 921600 in BGR24.
                f.SSize = w * h * std::max<std::uint32_t>(bytesPorPixel(d.pixelformat), 2);
                // OIndex keeps the device's own order, which the sort below loses.
                f.OIndex = ordem++;
                f.FourCC = d.pixelformat;
                FormatArr.push_back(f);
            };
            if (s.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                junta(s.discrete.width, s.discrete.height);
            } else {
                // A range gives its two ends.
                junta(s.stepwise.min_width, s.stepwise.min_height);
                if (s.stepwise.max_width != s.stepwise.min_width || s.stepwise.max_height != s.stepwise.min_height)
                    junta(s.stepwise.max_width, s.stepwise.max_height);
                // A range is described by a single entry, so no further index is asked for.
                break;
            }
        }
    }
    // Stable sorting keeps formats of equal size in the device's order. The positions after the
    // sort are the indexes that SetVideoSizeByListIndex takes.
    std::stable_sort(FormatArr.begin(), FormatArr.end(), [](const TFormatInfo &a, const TFormatInfo &b) {
        return a.Width != b.Width ? a.Width < b.Width : a.Height < b.Height;
    });
}

// A format the grabber cannot convert (H.264, for one) is switched to YUYV,
// else to Motion JPEG, at the same size when the device offers it.
HRESULT TCamGraph::ajustaFormatoConvertivel()
{
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (const int r = sistema().ioctl(fd_, VIDIOC_G_FMT, &f); r < 0)
        return resultado(r);
    if (formatoConvertivel(f.fmt.pix.pixelformat))
        return S_OK;
    for (const std::uint32_t alvo : {fourcc('Y', 'U', 'Y', 'V'), fourcc('M', 'J', 'P', 'G')}) {
        const TFormatInfo *escolhido = nullptr;
        for (const TFormatInfo &e : FormatArr) {
            if (e.FourCC != alvo)
                continue;
            // The first entry of the wanted format, the narrowest after the sort, is the fallback;
            // a later one with the current size replaces it.
            if (!escolhido || (std::uint32_t(e.Width) == f.fmt.pix.width && std::uint32_t(e.Height) == f.fmt.pix.height))
                escolhido = &e;
        }
        if (escolhido) {
            v4l2_format n{};
            n.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            n.fmt.pix.width = static_cast<std::uint32_t>(escolhido->Width);
            n.fmt.pix.height = static_cast<std::uint32_t>(escolhido->Height);
            n.fmt.pix.pixelformat = alvo;
            n.fmt.pix.field = V4L2_FIELD_ANY;
            return resultado(sistema().ioctl(fd_, VIDIOC_S_FMT, &n));
        }
    }
    return S_FALSE;
}

HRESULT TCamGraph::StartVideo(const QString &CaptureDeviceName, bool Visible, QString &DeviceSelected)
{
    // The former camera must be released before fd_ is overwritten, or its descriptor would stay
    // open.
    Destroy();
    fVisible = Visible; // there is no preview window: frames go only to the callback
    if (const HRESULT r = FindCaptureDevice(CaptureDeviceName, DeviceSelected); r != S_OK)
        return r;
    BuildFormatList();
    // The result does not stop the start: when no switch is possible, streaming goes on in the
    // device's current format.
    ajustaFormatoConvertivel();
    return RestartVideo();
}

HRESULT TCamGraph::RestartVideo() { return ConnectAndRun(); }

HRESULT TCamGraph::ConnectAndRun()
{
    const HRESULT r = ligaFluxo();
    g_psCurrent = PS_Running;
    pausado_ = false;
    return r;
}

HRESULT TCamGraph::ligaFluxo()
{
    if (fd_ < 0)
        return E_FAIL;
    // A joinable worker means the stream was already set up, so a second call changes nothing. It
    // stays joinable, even after trabalha has returned, until paraFluxo joins it.
    if (worker_.joinable())
        return S_OK;
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (const int r = sistema().ioctl(fd_, VIDIOC_G_FMT, &f); r < 0)
        return resultado(r);
    fourcc_ = f.fmt.pix.pixelformat;
    largura_ = f.fmt.pix.width;
    altura_ = f.fmt.pix.height;
    bytesPorLinha_ = f.fmt.pix.bytesperline;
    const std::uint32_t linha = largura_ * bytesPorPixel(fourcc_);
    // Space is set aside only when the driver pads its rows: BGR24 at width 638 needs 1914 bytes,
    // so a bytesperline of 1920 is padded. An empty vector tells entregaQuadro to pass the data on
    // as it is.
    empacotado_.assign(linha != 0 && bytesPorLinha_ > linha ? std::size_t(linha) * altura_ : 0, 0);

    v4l2_requestbuffers req{};
    req.count = kBuffers;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (const int r = sistema().ioctl(fd_, VIDIOC_REQBUFS, &req); r < 0)
        return resultado(r);
    // The driver may grant a different number than was asked for, so the loop follows the count it
    // wrote back.
    for (std::uint32_t i = 0; i < req.count; ++i) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        b.index = i;
        if (const int r = sistema().ioctl(fd_, VIDIOC_QUERYBUF, &b); r < 0) {
            liberaBuffers();
            return resultado(r);
        }
        void *p = sistema().mapeia(b.length, fd_, b.m.offset);
        if (!p) {
            liberaBuffers();
            return E_FAIL;
        }
        buffers_.push_back({p, b.length});
        // The driver fills only queued buffers, so each one is queued before the stream is
        // switched on.
        if (const int r = sistema().ioctl(fd_, VIDIOC_QBUF, &b); r < 0) {
            liberaBuffers();
            return resultado(r);
        }
    }
    int tipo = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (const int r = sistema().ioctl(fd_, VIDIOC_STREAMON, &tipo); r < 0) {
        liberaBuffers();
        return resultado(r);
    }
    transmitindo_ = true;
    pare_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (pare_ < 0) {
        paraFluxo();
        liberaBuffers();
        return falhaDoSistema(errno);
    }
    // The thread starts last, when everything it reads without a lock is in place.
    worker_ = std::thread([this] { trabalha(); });
    return S_OK;
}

void TCamGraph::trabalha()
{
    for (;;) {
        // The wait has no time limit, so a write to pare_ is what wakes an idle worker to stop it.
        pollfd p[2] = {{fd_, POLLIN, 0}, {pare_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A stop request wins over a frame that became ready at the same moment.
        if (p[1].revents)
            return;
        if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            return; // the device went away: streaming ends quietly
        if (!(p[0].revents & POLLIN))
            continue;
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        const int r = sistema().ioctl(fd_, VIDIOC_DQBUF, &b);
        if (r == -EAGAIN || r == -EINTR)
            continue;
        if (r < 0 || b.index >= buffers_.size())
            return;
        // A damaged frame, or one that arrives during a pause, is not delivered, but its buffer
        // still goes back below; otherwise the driver would run out of buffers. The limit keeps
        // the reported length inside the mapping.
        if (!(b.flags & V4L2_BUF_FLAG_ERROR) && !pausado_.load())
            entregaQuadro(static_cast<const std::uint8_t *>(buffers_[b.index].inicio),
                          std::min<std::size_t>(b.bytesused, buffers_[b.index].tamanho));
        // The buffer goes back only after the callback has returned, so the frame's memory is
        // valid just during that call.
        if (sistema().ioctl(fd_, VIDIOC_QBUF, &b) < 0)
            return;
    }
}

void TCamGraph::entregaQuadro(const std::uint8_t *dados, std::size_t usados)
{
    // The copied pointer keeps the callback alive while it runs, even if SetCallBack replaces it
    // meanwhile. The call is made without the lock, so SetCallBack can return while the former
    // callback is still running.
    std::shared_ptr<const TCamGraphCallBack> cb;
    {
        std::lock_guard lk(cbMutex_);
        cb = CallBack;
    }
    if (!cb || usados == 0)
        return;
    if (!empacotado_.empty()) {
        // Rows padded by the driver are packed to the picture's width.
        const std::size_t linha = empacotado_.size() / altura_;
        // The last row needs no padding: 638 × 480 in BGR24 with 1920-byte rows takes 1920 × 479 +
        // 1914 = 921594 bytes. A shorter frame is dropped, since the copy would read past its
        // data.
        if (usados < std::size_t(bytesPorLinha_) * (altura_ - 1) + linha)
            return;
        for (std::uint32_t y = 0; y < altura_; ++y)
            std::memcpy(empacotado_.data() + y * linha, dados + std::size_t(y) * bytesPorLinha_, linha);
        dados = empacotado_.data();
        usados = empacotado_.size();
    }
    (*cb)(dados, static_cast<int>(usados));
}

void TCamGraph::SetCallBack(TCamGraphCallBack CB)
{
    // An empty function is stored as a null pointer, which turns delivery off while the stream
    // goes on.
    auto novo = CB ? std::make_shared<const TCamGraphCallBack>(std::move(CB)) : nullptr;
    std::lock_guard lk(cbMutex_);
    CallBack = std::move(novo);
}

void TCamGraph::paraFluxo()
{
    // This must not be called from the frame callback, because the worker would then have to join
    // itself.
    if (worker_.joinable()) {
        const std::uint64_t um = 1;
        [[maybe_unused]] auto w = ::write(pare_, &um, sizeof um);
        worker_.join();
    }
    // The eventfd is closed after the join, since the worker polls it until it ends.
    if (pare_ >= 0) {
        ::close(pare_);
        pare_ = -1;
    }
    // This has its own flag because the stream can be on without a worker, when creating the
    // eventfd failed.
    if (transmitindo_) {
        int tipo = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        sistema().ioctl(fd_, VIDIOC_STREAMOFF, &tipo);
        transmitindo_ = false;
    }
}

void TCamGraph::liberaBuffers()
{
    if (buffers_.empty())
        return;
    for (const Buffer &b : buffers_)
        sistema().desmapeia(b.inicio, b.tamanho);
    buffers_.clear();
    // Asking for zero buffers frees the driver's set, without which it can refuse a new format as
    // busy. The mappings are removed first because they can keep that memory in use.
    v4l2_requestbuffers req{};
    req.count = 0;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    sistema().ioctl(fd_, VIDIOC_REQBUFS, &req);
}

HRESULT TCamGraph::PauseVideo()
{
    switch (g_psCurrent.load()) {
    case PS_Stopped: return S_FALSE;
    case PS_Paused: return S_OK;
    case PS_Running: break;
    }
    // The stream itself goes on and the worker keeps returning buffers, so resuming needs no
    // restart. A delivery already under way still completes.
    pausado_ = true;
    g_psCurrent = PS_Paused;
    return S_OK;
}

HRESULT TCamGraph::ResumeVideo()
{
    if (g_psCurrent.load() == PS_Stopped)
        return S_FALSE;
    pausado_ = false;
    g_psCurrent = PS_Running;
    return S_OK;
}

HRESULT TCamGraph::StopVideo()
{
    // The descriptor and the format list are kept, unlike in Destroy, so SetPreviewState can start
    // the same camera again.
    paraFluxo();
    liberaBuffers();
    g_psCurrent = PS_Stopped;
    return S_OK;
}

HRESULT TCamGraph::SetPreviewState(bool nShow)
{
    if (!nShow)
        return StopVideo();
    const HRESULT r = ligaFluxo();
    g_psCurrent = PS_Running;
    return r;
}

HRESULT TCamGraph::GetStreamInfo(int &Width, int &Height, std::uint32_t &FourCC)
{
    // On failure the size is zero and FourCC keeps the caller's value.
    Width = 0;
    Height = 0;
    if (fd_ < 0)
        return E_FAIL;
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (const int r = sistema().ioctl(fd_, VIDIOC_G_FMT, &f); r < 0)
        return resultado(r);
    Width = static_cast<int>(f.fmt.pix.width);
    Height = static_cast<int>(f.fmt.pix.height);
    // BGR24 rows arrive top-down, in the order the grabber copies them.
    FourCC = f.fmt.pix.pixelformat == V4L2_PIX_FMT_BGR24 ? 0 : f.fmt.pix.pixelformat;
    return S_OK;
}

void TCamGraph::GetListOfVideoSizes(QStringList *VidSize) const
{
    if (!VidSize)
        return;
    VidSize->clear();
    if (g_psCurrent.load() == PS_Stopped)
        return;
    // Entries follow FormatArr one for one, in the form 640*480  (YUYV), so a position in this
    // list can be used as the index for SetVideoSizeByListIndex.
    for (const TFormatInfo &f : FormatArr)
        *VidSize << QStringLiteral("%1*%2  (%3)").arg(f.Width).arg(f.Height).arg(textoFourCC(f.FourCC));
}

HRESULT TCamGraph::SetVideoSizeByListIndex(int ListIndex)
{
    if (ListIndex < 0 || ListIndex >= static_cast<int>(FormatArr.size()))
        return S_FALSE;
    const TFormatInfo e = FormatArr[static_cast<std::size_t>(ListIndex)];
    // Worker and buffers must be gone before the switch, as a driver can refuse a new format while
    // buffers are allocated.
    paraFluxo();
    liberaBuffers();
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    f.fmt.pix.width = static_cast<std::uint32_t>(e.Width);
    f.fmt.pix.height = static_cast<std::uint32_t>(e.Height);
    f.fmt.pix.pixelformat = e.FourCC;
    f.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver may settle on a nearby size instead of refusing, so the format has to be read
    // back, as ligaFluxo does. An error from the switch takes precedence over the result of the
    // restart.
    const HRESULT r = resultado(sistema().ioctl(fd_, VIDIOC_S_FMT, &f));
    // Streaming starts again whatever the switch gave.
    const HRESULT s = ligaFluxo();
    return r != S_OK ? r : s;
}

HRESULT TCamGraph::GetVideoPropAmpEx(tagVideoProcAmpProperty prop, int &minimo, int &maximo, int &passo,
                                     int &padrao, int &flags, int &atual)
{
    const Controle *c = controleDe(prop);
    v4l2_queryctrl q{};
    // S_FALSE means there is no such control, and the outputs are left untouched.
    if (fd_ < 0 || !c || !existe(fd_, c->id, q))
        return S_FALSE;
    minimo = q.minimum;
    maximo = q.maximum;
    passo = q.step;
    padrao = q.default_value;
    // The default stands in for the current value if the read below fails, in which case flags is
    // not set.
    atual = padrao;
    v4l2_control v{};
    v.id = c->id;
    if (const int r = sistema().ioctl(fd_, VIDIOC_G_CTRL, &v); r < 0)
        return resultado(r);
    atual = v.value;
    flags = VideoProcAmp_Flags_Manual;
    v4l2_queryctrl qa{};
    v4l2_control a{};
    a.id = c->automatico;
    // Automatic is reported only when the switch exists, can be read and is on; otherwise the
    // control counts as manual.
    if (existe(fd_, c->automatico, qa) && sistema().ioctl(fd_, VIDIOC_G_CTRL, &a) == 0 && a.value != 0)
        flags = VideoProcAmp_Flags_Auto;
    return S_OK;
}

HRESULT TCamGraph::SetVideoPropAmpEx(tagVideoProcAmpProperty prop, int flags, int valor)
{
    const Controle *c = controleDe(prop);
    v4l2_queryctrl q{};
    if (fd_ < 0 || !c || !existe(fd_, c->id, q))
        return S_FALSE;
    const bool automatico = flags == VideoProcAmp_Flags_Auto;
    v4l2_queryctrl qa{};
    // The switch is set before the value, because a device in automatic mode may refuse or
    // override a manual one. Turning automatic on leaves valor unused, while a control without a
    // switch takes valor whichever flag is given.
    if (existe(fd_, c->automatico, qa)) {
        v4l2_control a{};
        a.id = c->automatico;
        a.value = automatico ? 1 : 0;
        if (const int r = sistema().ioctl(fd_, VIDIOC_S_CTRL, &a); r < 0)
            return resultado(r);
        if (automatico)
            return S_OK;
    }
    v4l2_control v{};
    v.id = c->id;
    v.value = valor;
    return resultado(sistema().ioctl(fd_, VIDIOC_S_CTRL, &v));
}

void TCamGraph::GetVideoPropAmpPercent(tagVideoProcAmpProperty Prop, int &AcPerCent)
{
    int mn = 0, mx = 0, passo = 0, padrao = 0, flags = 0, atual = 0;
    // A percentage needs a range wider than one value; -1 says there is none.
    if (GetVideoPropAmpEx(Prop, mn, mx, passo, padrao, flags, atual) != S_OK || mx <= mn) {
        AcPerCent = -1;
        return;
    }
    // The sums use long long so that a wide range cannot overflow. A value of 128 in 0..255 gives
    // 12800 / 255, rounded to 50; a value of 5 in 0..200 gives 2.5, a tie that goes to 2.
    AcPerCent = static_cast<int>(arredondaPar((static_cast<long long>(atual) - mn) * 100, static_cast<long long>(mx) - mn));
}

void TCamGraph::SetVideoPropAmpPercent(tagVideoProcAmpProperty Prop, int AcPerCent)
{
    int mn = 0, mx = 0, passo = 0, padrao = 0, flags = 0, atual = 0;
    // A single-valued range has no percentage.
    if (GetVideoPropAmpEx(Prop, mn, mx, passo, padrao, flags, atual) != S_OK || mx <= mn)
        return;
    if (passo <= 0)
        passo = 1;
    // A percentage outside 0..100 selects the control's default.
    int valor = padrao;
    if (AcPerCent >= 0 && AcPerCent <= 100) {
        const long long r = arredondaPar((static_cast<long long>(mx) - mn) * AcPerCent, 100);
        // The offset is cut down to a whole number of steps from the minimum, so it cannot pass
        // the maximum. For 0..255 in steps of 10, 50 percent gives 127.5, rounded to 128 and cut
        // to 120.
        valor = static_cast<int>(mn + (r / passo) * passo);
    }
    // The mode just read is passed back, so a control found in automatic stays there and valor is
    // not written.
    SetVideoPropAmpEx(Prop, flags, valor);
}

void TCamGraph::Destroy()
{
    // Worker, stream and buffers all use fd_, so they end before it is closed. Each step checks
    // its own state, which lets this run again on a graph that is already closed.
    paraFluxo();
    liberaBuffers();
    if (fd_ >= 0) {
        sistema().fecha(fd_);
        fd_ = -1;
    }
    g_psCurrent = PS_Stopped;
    pausado_ = false;
    FormatArr.clear();
}

} // namespace qrv::capture
