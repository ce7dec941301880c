#pragma once
// One video input device on V4L2: lists the devices, opens one by name,
// streams its frames through mmap buffers to a callback on a worker thread,
// lists and sets its capture sizes and reads and sets its picture controls.
// Results follow the COM convention the rest of the capture code expects:
// 0 done, 1 nothing done, negative a failure.
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qrv::capture {

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
// A failed system call: 0x80070000 | errno.
HRESULT falhaDoSistema(int erro);

enum TPLAYSTATE { PS_Stopped = 0, PS_Paused = 1, PS_Running = 2 };

enum tagVideoProcAmpProperty {
    VideoProcAmp_Brightness = 0,
    VideoProcAmp_Contrast,
    VideoProcAmp_Hue,
    VideoProcAmp_Saturation,
    VideoProcAmp_Sharpness,
    VideoProcAmp_Gamma,
    VideoProcAmp_ColorEnable,
    VideoProcAmp_WhiteBalance,
    VideoProcAmp_BacklightCompensation,
    VideoProcAmp_Gain,
};
inline constexpr int VideoProcAmp_Flags_Auto = 1;
inline constexpr int VideoProcAmp_Flags_Manual = 2;

// FourCC as a number whose lowest byte is the first character.
constexpr std::uint32_t fourcc(char a, char b, char c, char d)
{
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 |
           std::uint32_t(std::uint8_t(c)) << 16 | std::uint32_t(std::uint8_t(d)) << 24;
}
QString textoFourCC(std::uint32_t codigo);
// A device name without the characters below 33 at either end.
QString aparaNome(const QString &s);

struct TFormatInfo {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint32_t SSize = 0;
    std::int32_t OIndex = 0;
    std::uint32_t FourCC = 0;
};

// Receives a frame's bytes and their count on the worker thread; the bytes
// are valid only during the call.
using TCamGraphCallBack = std::function<void(const std::uint8_t *pb, int Size)>;

// The friendly names of the capture devices, in node order; 1 when none.
HRESULT ListVideoDevices(QStringList &list);

class TCamGraph {
public:
    // The window handle and the callback method of the original graph have
    // no use here; the object is always usable and HR is 0.
    TCamGraph(std::uintptr_t VideoCanvasHandle, bool ForceRGB, int WhichMethodToCallback, HRESULT &HR);
    ~TCamGraph();
    TCamGraph(const TCamGraph &) = delete;
    TCamGraph &operator=(const TCamGraph &) = delete;

    HRESULT StartVideo(const QString &CaptureDeviceName, bool Visible, QString &DeviceSelected);
    HRESULT RestartVideo();
    HRESULT PauseVideo();
    HRESULT ResumeVideo();
    HRESULT StopVideo();
    HRESULT SetPreviewState(bool nShow);
    TPLAYSTATE GetPlayState() const { return g_psCurrent.load(); }
    void SetCallBack(TCamGraphCallBack CB);

    HRESULT GetStreamInfo(int &Width, int &Height, std::uint32_t &FourCC);
    void GetListOfVideoSizes(QStringList *VidSize) const;
    HRESULT SetVideoSizeByListIndex(int ListIndex);
    const std::vector<TFormatInfo> &formatos() const { return FormatArr; }

    HRESULT GetVideoPropAmpEx(tagVideoProcAmpProperty prop, int &minimo, int &maximo, int &passo, int &padrao,
                              int &flags, int &atual);
    HRESULT SetVideoPropAmpEx(tagVideoProcAmpProperty prop, int flags, int valor);
    void GetVideoPropAmpPercent(tagVideoProcAmpProperty Prop, int &AcPerCent);
    void SetVideoPropAmpPercent(tagVideoProcAmpProperty Prop, int AcPerCent);

    // The device's own dialogs do not exist on V4L2.
    HRESULT ShowPropertyDialog() { return S_FALSE; }
    HRESULT ShowPropertyDialog_CaptureStream() { return S_FALSE; }
    HRESULT ShowVfWCaptureDlg() { return S_FALSE; }
    HRESULT GetCaptureIAMStreamConfig() { return E_NOTIMPL; }
    HRESULT GetExProp() { return E_NOTIMPL; }
    HRESULT SetExProp() { return E_NOTIMPL; }
    HRESULT GetImageBuffer() { return E_FAIL; }
    void GetVideoSize(int &Width, int &height) const { Width = 0; height = 0; }
    void ResizeVideoWindow() {}

    // Stops streaming and closes the device.
    void Destroy();

private:
    struct Buffer {
        void *inicio = nullptr;
        std::size_t tamanho = 0;
    };
    HRESULT FindCaptureDevice(const QString &nome, QString &DeviceSelected);
    void BuildFormatList();
    HRESULT ajustaFormatoConvertivel();
    HRESULT ConnectAndRun();
    HRESULT ligaFluxo();
    void paraFluxo();
    void liberaBuffers();
    void trabalha();
    void entregaQuadro(const std::uint8_t *dados, std::size_t usados);

    int fd_ = -1;
    int pare_ = -1; // eventfd that ends the worker
    std::vector<Buffer> buffers_;
    bool transmitindo_ = false;
    std::thread worker_;
    std::atomic<TPLAYSTATE> g_psCurrent{PS_Stopped};
    std::atomic<bool> pausado_{false};
    bool fVisible = false;
    std::vector<TFormatInfo> FormatArr;
    // Row layout of the current format, for packing padded rows.
    std::uint32_t fourcc_ = 0, largura_ = 0, altura_ = 0, bytesPorLinha_ = 0;
    std::vector<std::uint8_t> empacotado_;

    mutable std::mutex cbMutex_;
    std::shared_ptr<const TCamGraphCallBack> CallBack;
};

} // namespace qrv::capture
