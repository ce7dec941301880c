#pragma once
// The frame grabber: runs one camera through TCamGraph, copies each frame on
// the worker thread into a ring of three slots (free, newest, held by the
// user-interface thread), wakes the user-interface thread and there converts
// the newest frame into a 24-bit bitmap, counts frames per second and
// skipped frames, and calls the owner's frame event.
#include "capture/engine/cam_graph.h"

#include <QImage>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QSocketNotifier;

namespace qrv::capture {

enum TVideoProperty {
    VP_Brightness = 0,
    VP_Contrast,
    VP_Hue,
    VP_Saturation,
    VP_Sharpness,
    VP_Gamma,
    VP_ColorEnable,
    VP_WhiteBalance,
    VP_BacklightCompensation,
    VP_Gain,
};

class TCamImage : public QObject {
    Q_OBJECT
public:
    // Called on the user-interface thread for each handled frame; DataPtr and
    // Size are the raw frame, valid during the call.
    using TNewCamFrameEvent =
        std::function<void(TCamImage *Sender, int Width, int Height, const std::uint8_t *DataPtr, std::size_t Size)>;
    // Milliseconds, like the system's timer; tests give their own.
    using Relogio = std::function<std::uint32_t()>;

    explicit TCamImage(QObject *parent = nullptr);
    ~TCamImage() override;

    void GetListOfDevices(QStringList &DeviceList);
    // 0 started, 1 failed.
    int VideoStart(const QString &DeviceName);
    void VideoStop();
    void VideoPause();
    void VideoResume();
    // The newest frame, converted when not done yet.
    void GetBitmap(QImage &BMP);
    // Each handled frame is also drawn at (0, 0) of canvas (nullptr: off).
    void SetDisplayCanvas(QImage *Canvas) { fDisplayCanvas = Canvas; }
    void ShowProperty();
    void ShowProperty_Stream();
    HRESULT ShowVfWCaptureDlg();
    void GetListOfSupportedVideoSizes(QStringList &VidSize);
    void SetResolutionByIndex(int Index);
    HRESULT GetVideoPropertySettings(TVideoProperty VP, int &MinVal, int &MaxVal, int &StepSize, int &Default,
                                     int &Actual, bool &AutoMode);
    HRESULT SetVideoPropertySettings(TVideoProperty VP, int Actual, bool AutoMode);
    void GetBrightnessSettings(int &) {}
    void SetBrightnessSettings(int) {}

    bool IsPaused() const { return VideoSample && VideoSample->GetPlayState() == PS_Paused; }
    bool VideoRunning() const { return fVideoRunning; }
    int VideoWidth() const { return fWidth; }
    int VideoHeight() const { return fHeight; }
    std::uint32_t VideoFourCC() const { return fFourCC; }
    double FramesPerSecond() const { return fFPS.load(); }
    int FramesSkipped() const { return fSkipCnt.load(); }
    int FramesCounted() const { return fFrameCnt.load(); }
    void setOnNewVideoFrame(TNewCamFrameEvent e) { fOnNewFrame = std::move(e); }

    void setRelogio(Relogio r);

    // A frame from the worker thread (the capture graph's callback).
    void FrameCallBack(const std::uint8_t *pb, int Size);

private:
    struct Slot {
        std::vector<std::uint8_t> dados;
        std::size_t tamanho = 0;
        std::uint64_t seq = 0;
    };
    std::uint32_t agora() const;
    void AppEventIdle();
    void MessageWndProc();
    void DisplayFrame();
    int seguraNovo();
    void solta();
    void UnpackFrame(int slot);
    void aplicaFormato(int w, int h, std::uint32_t f);

    std::unique_ptr<TCamGraph> VideoSample;
    bool fVideoRunning = false;
    bool fBusy = false;
    std::atomic<int> fSkipCnt{0};
    std::atomic<int> fFrameCnt{0};
    std::atomic<std::uint32_t> f30FrameTick{0};
    std::atomic<double> fFPS{0};
    std::atomic<std::uint32_t> IdleEventTick{0};
    int fWidth = 0, fHeight = 0;
    std::uint32_t fFourCC = 0;
    QImage fBitmap;
    QImage *fDisplayCanvas = nullptr;
    TNewCamFrameEvent fOnNewFrame;

    // The ring. Under slotMutex_: which slot is newest, held by the user
    // interface, or being written; the worker writes only a free slot.
    std::mutex slotMutex_;
    Slot slots_[3];
    int novo_ = -1, segurado_ = -1;
    std::uint64_t seq_ = 0;
    std::uint64_t convertido_ = 0; // seq of the frame in fBitmap (UI thread)

    // The wake-up: the worker writes an eventfd the UI thread watches. It
    // carries no frame data.
    int acorda_ = -1;
    std::atomic<bool> acordando_{false};
    QSocketNotifier *notificador_ = nullptr;

    mutable std::mutex relogioMutex_;
    Relogio relogio_;
};

} // namespace qrv::capture
