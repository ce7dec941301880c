#pragma once
// Fake cameras for the capture tests.
#include "capture/engine/cam_graph.h"
#include "v4l2/camera_falsa.h"

#include <linux/videodev2.h>

#include <cstring>

namespace qrv::capture::teste {

constexpr std::uint32_t kYUYV = fourcc('Y', 'U', 'Y', 'V');
constexpr std::uint32_t kMJPG = fourcc('M', 'J', 'P', 'G');

// A frame maker filling a YUYV picture with one colour (padding too).
inline v4l2::GeradorQuadro corYuyv(std::uint8_t y, std::uint8_t u, std::uint8_t v)
{
    return [=](std::uint8_t *d, std::size_t n, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
        for (std::size_t i = 0; i + 3 < n; i += 4) {
            d[i] = y;
            d[i + 1] = u;
            d[i + 2] = y;
            d[i + 3] = v;
        }
    };
}

// A UVC camera: YUYV at 640×480, 320×240 and 640×360, then MJPG 640×480.
inline v4l2::CameraFalsa cameraUvc(const std::string &nome = "USB Camera")
{
    v4l2::CameraFalsa c;
    c.cartao = nome;
    c.formatos = {{kYUYV, {{640, 480}, {320, 240}, {640, 360}}, false}, {kMJPG, {{640, 480}}, false}};
    c.controles = {{V4L2_CID_BRIGHTNESS, 0, 255, 1, 128, 100},
                   {V4L2_CID_CONTRAST, 10, 10, 1, 10, 10},
                   {V4L2_CID_GAIN, 0, 100, 0, 50, 20},
                   {V4L2_CID_AUTOGAIN, 0, 1, 1, 1, 1}};
    c.gerador = corYuyv(81, 90, 240);
    return c;
}

// A camera of one YUYV size, producing frames of one colour.
inline v4l2::CameraFalsa cameraSimples(const std::string &nome, std::uint32_t w, std::uint32_t h, int intervaloMs,
                                       v4l2::GeradorQuadro g)
{
    v4l2::CameraFalsa c;
    c.cartao = nome;
    c.formatos = {{kYUYV, {{w, h}}, false}};
    c.intervaloMs = intervaloMs;
    c.gerador = std::move(g);
    return c;
}

// A metadata node beside a camera (UVC drivers add one).
inline v4l2::CameraFalsa noMetadados(const std::string &nome)
{
    v4l2::CameraFalsa c;
    c.cartao = nome;
    c.capacidades = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING;
    return c;
}

} // namespace qrv::capture::teste
