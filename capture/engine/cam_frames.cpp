/*
 * Hands frames from the capture thread to the user-interface thread while holding a lock only to
 * pick or publish slot numbers; the pixels are copied and converted outside it. The worker fills a
 * free slot, publishes it and signals an eventfd; the notifier then holds the newest slot, draws
 * it and gives its raw bytes to the owner, so frames that were never picked up are simply
 * overwritten. Size, format and bitmap have no lock, so the calls that use them belong on the
 * user-interface thread. A format change must also forget the published slot and the last
 * converted frame.
 */
#include "capture/engine/cam_frames.h"

#include "capture/engine/pixels.h"

#include <QAbstractEventDispatcher>
#include <QPainter>
#include <QSocketNotifier>

#include <chrono>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

namespace qrv::capture {

namespace {

std::uint32_t relogioDoSistema()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days; ticks are
    // therefore compared by their difference.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

TCamImage::TCamImage(QObject *parent) : QObject(parent)
{
    acorda_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (acorda_ >= 0) {
        notificador_ = new QSocketNotifier(acorda_, QSocketNotifier::Read, this);
        connect(notificador_, &QSocketNotifier::activated, this, [this] { MessageWndProc(); });
    }
    // aboutToBlock comes just before the event loop sleeps, so each such moment refreshes the tick
    // that FrameCallBack measures against.
    if (auto *d = QAbstractEventDispatcher::instance(thread()))
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] { AppEventIdle(); });
}

TCamImage::~TCamImage()
{
    // The graph goes first because its worker may still write to acorda_, and the notifier goes
    // before the descriptor it watches is closed.
    VideoStop();
    fDisplayCanvas = nullptr;
    delete notificador_;
    notificador_ = nullptr;
    if (acorda_ >= 0)
        ::close(acorda_);
}

void TCamImage::setRelogio(Relogio r)
{
    // The worker reads the clock too, through agora. The clock runs with this lock held, so it
    // must not call setRelogio itself.
    std::lock_guard lk(relogioMutex_);
    relogio_ = std::move(r);
}

std::uint32_t TCamImage::agora() const
{
    std::lock_guard lk(relogioMutex_);
    return relogio_ ? relogio_() : relogioDoSistema();
}

// The user-interface thread is about to wait for events: it is idle.
void TCamImage::AppEventIdle() { IdleEventTick = agora(); }

void TCamImage::GetListOfDevices(QStringList &DeviceList) { ListVideoDevices(DeviceList); }

void TCamImage::aplicaFormato(int w, int h, std::uint32_t f)
{
    fWidth = w;
    fHeight = h;
    fFourCC = f;
    fBitmap = QImage(std::max(w, 0), std::max(h, 0), QImage::Format_BGR888);
    fBitmap.fill(Qt::black);
    // No published frame has number 0, since seq_ is raised before use, so the next frame is
    // converted into the new bitmap.
    convertido_ = 0;
}

int TCamImage::VideoStart(const QString &DeviceName)
{
    fSkipCnt = 0;
    fFrameCnt = 0;
    f30FrameTick = 0;
    fFPS = 0;
    if (VideoSample)
        VideoStop();
    {
        // A frame of the previous camera is not this one's.
        std::lock_guard lk(slotMutex_);
        novo_ = -1;
    }
    HRESULT hr = S_OK;
    VideoSample = std::make_unique<TCamGraph>(0, false, 0, hr);
    QString escolhido;
    HRESULT r = hr < 0 ? -1 : VideoSample->StartVideo(DeviceName, false, escolhido);
    if (r < 0) {
        VideoStop();
        return 1;
    }
    int w = 0, h = 0;
    std::uint32_t f = 0;
    r = VideoSample->GetStreamInfo(w, h, f);
    if (r < 0) {
        VideoStop();
        return 1;
    }
    // The stream already runs here, but its frames are dropped until a callback is set; size and
    // bitmap are thus settled before the first frame.
    aplicaFormato(w, h, f);
    VideoSample->SetCallBack([this](const std::uint8_t *pb, int Size) { FrameCallBack(pb, Size); });
    fVideoRunning = true;
    return 0;
}

void TCamImage::VideoStop()
{
    fFPS = 0;
    // Destroying the graph joins its worker: no frame arrives after this.
    VideoSample.reset();
    fVideoRunning = false;
}

void TCamImage::VideoPause()
{
    if (VideoSample)
        VideoSample->PauseVideo();
}

void TCamImage::VideoResume()
{
    if (VideoSample)
        VideoSample->ResumeVideo();
}

void TCamImage::FrameCallBack(const std::uint8_t *pb, int Size)
{
    if (!pb || Size <= 0)
        return;
    const int n = fFrameCnt.fetch_add(1) + 1;
    const std::uint32_t now = agora();
    // The rate comes from the time between marks 30 frames apart: 1000 ms gives 30000 / 1000 = 30,
    // and 2000 ms gives 15. The first mark only stores its tick, and equal ticks are skipped to
    // avoid dividing by zero.
    if (n % 30 == 0) {
        const std::uint32_t t = f30FrameTick.load();
        if (t != 0 && now != t)
            fFPS = 30000.0 / static_cast<std::int32_t>(now - t);
        f30FrameTick = now;
    }
    // The signed difference survives the wrap of the counter: now = 5 and an idle tick of
    // 4294967291 give 10. It can be negative when the interface goes idle after now was read.
    const std::int32_t distancia = static_cast<std::int32_t>(now - IdleEventTick.load());
    if (distancia > 1000 || distancia < -1000) {
        // The user interface has not been idle for over a second.
        fSkipCnt.fetch_add(1);
        return;
    }
    int livre;
    {
        std::lock_guard lk(slotMutex_);
        // At most two of the three slots are taken, so the search ends inside the array: with
        // novo_ 0 and segurado_ 1 it gives 2. The copy can then run unlocked, because seguraNovo
        // takes only the published slot.
        livre = 0;
        while (livre == novo_ || livre == segurado_)
            ++livre;
    }
    Slot &s = slots_[livre];
    if (s.dados.size() != static_cast<std::size_t>(Size))
        s.dados.assign(static_cast<std::size_t>(Size), 0);
    std::memcpy(s.dados.data(), pb, static_cast<std::size_t>(Size));
    s.tamanho = static_cast<std::size_t>(Size);
    {
        std::lock_guard lk(slotMutex_);
        s.seq = ++seq_;
        novo_ = livre;
    }
    // One write stands for many frames: while the flag is up, later frames only replace novo_.
    if (!acordando_.exchange(true) && acorda_ >= 0) {
        const std::uint64_t um = 1;
        [[maybe_unused]] auto w = ::write(acorda_, &um, sizeof um);
    }
}

int TCamImage::seguraNovo()
{
    std::lock_guard lk(slotMutex_);
    segurado_ = novo_;
    return segurado_;
}

void TCamImage::solta()
{
    std::lock_guard lk(slotMutex_);
    segurado_ = -1;
}

void TCamImage::MessageWndProc()
{
    std::uint64_t v;
    // Reading resets the eventfd counter; otherwise the descriptor would stay readable and the
    // notifier would keep firing.
    [[maybe_unused]] auto r = ::read(acorda_, &v, sizeof v);
    // The flag drops before the slot is taken, so a frame published after that writes a new
    // wake-up instead of going unnoticed.
    acordando_ = false;
    if (!fVideoRunning)
        return; // a wake-up that outlived its camera
    // An owner's event that runs its own event loop can lead back here; the nested call must leave
    // before it releases the slot still in use.
    if (fBusy) {
        fSkipCnt.fetch_add(1);
        return;
    }
    const int slot = seguraNovo();
    if (slot < 0) {
        solta();
        return;
    }
    struct Fim {
        TCamImage *t;
        ~Fim()
        {
            t->solta();
            t->fBusy = false;
        }
    } fim{this};
    fBusy = true;
    DisplayFrame();
    if (fOnNewFrame)
        fOnNewFrame(this, fWidth, fHeight, slots_[slot].dados.data(), slots_[slot].tamanho);
}

void TCamImage::UnpackFrame(int slot)
{
    // Slots are reused, so the sequence number and not the index tells whether this frame is
    // already in fBitmap.
    if (slot < 0 || slots_[slot].seq == convertido_)
        return;
    converteQuadro(fFourCC, slots_[slot].dados.data(), slots_[slot].tamanho, fBitmap);
    convertido_ = slots_[slot].seq;
}

void TCamImage::DisplayFrame()
{
    if (!fDisplayCanvas)
        return;
    UnpackFrame(segurado_);
    QPainter p(fDisplayCanvas);
    p.drawImage(0, 0, fBitmap);
}

void TCamImage::GetBitmap(QImage &BMP)
{
    if (segurado_ >= 0) {
        UnpackFrame(segurado_); // inside the frame event: the slot is held already
    } else {
        // With nothing published the slot is -1, no conversion happens and the caller gets the
        // bitmap as it stands.
        UnpackFrame(seguraNovo());
        solta();
    }
    BMP = fBitmap.copy();
}

void TCamImage::ShowProperty()
{
    if (VideoSample)
        VideoSample->ShowPropertyDialog();
}

void TCamImage::ShowProperty_Stream()
{
    if (!VideoSample)
        return;
    VideoSample->ShowPropertyDialog_CaptureStream();
    int w = 0, h = 0;
    std::uint32_t f = 0;
    if (VideoSample->GetStreamInfo(w, h, f) < 0) {
        VideoStop();
        return;
    }
    aplicaFormato(w, h, f);
    VideoSample->SetCallBack([this](const std::uint8_t *pb, int Size) { FrameCallBack(pb, Size); });
}

HRESULT TCamImage::ShowVfWCaptureDlg() { return VideoSample ? VideoSample->ShowVfWCaptureDlg() : S_FALSE; }

void TCamImage::GetListOfSupportedVideoSizes(QStringList &VidSize)
{
    VidSize.clear();
    if (VideoSample)
        VideoSample->GetListOfVideoSizes(&VidSize);
}

void TCamImage::SetResolutionByIndex(int Index)
{
    if (!VideoSample)
        return;
    VideoSample->SetVideoSizeByListIndex(Index);
    int w = 0, h = 0;
    std::uint32_t f = 0;
    if (VideoSample->GetStreamInfo(w, h, f) < 0)
        return;
    {
        std::lock_guard lk(slotMutex_);
        // What was published up to here may have the former size and must not be converted into
        // the new bitmap; a pending wake-up then finds no slot and returns.
        novo_ = -1;
    }
    aplicaFormato(w, h, f);
}

HRESULT TCamImage::GetVideoPropertySettings(TVideoProperty VP, int &MinVal, int &MaxVal, int &StepSize,
                                            int &Default, int &Actual, bool &AutoMode)
{
    const auto iniciais = [&] {
        MinVal = -1;
        MaxVal = -1;
        StepSize = 0;
        Default = 0;
        Actual = 0;
        AutoMode = true;
    };
    iniciais();
    if (!VideoSample)
        return S_FALSE;
    if (VP < VP_Brightness || VP > VP_Gain)
        return S_FALSE;
    int flags = 0;
    const HRESULT r = VideoSample->GetVideoPropAmpEx(static_cast<tagVideoProcAmpProperty>(VP), MinVal, MaxVal,
                                                     StepSize, Default, flags, Actual);
    // A failure can come after the range was filled in, so the defaults are put back. S_FALSE
    // comes before anything is written and needs no reset.
    if (r < 0)
        iniciais();
    else if (r == S_OK) {
        AutoMode = flags == VideoProcAmp_Flags_Auto;
    }
    return r;
}

HRESULT TCamImage::SetVideoPropertySettings(TVideoProperty VP, int Actual, bool AutoMode)
{
    // The property is checked before the camera: an unknown one gives S_FALSE even with no camera,
    // while a known one then gives S_OK.
    if (VP < VP_Brightness || VP > VP_Gain)
        return S_FALSE;
    if (!VideoSample)
        return S_OK;
    return VideoSample->SetVideoPropAmpEx(static_cast<tagVideoProcAmpProperty>(VP),
                                          AutoMode ? VideoProcAmp_Flags_Auto : VideoProcAmp_Flags_Manual, Actual);
}

} // namespace qrv::capture
