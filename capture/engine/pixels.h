#pragma once
// Frame conversions of the grabber: the colour tables, packed 4:2:2 and
// planar 4:2:0 to 24-bit BGR rows (a vector path where the processor has
// one, the table loop elsewhere), and one call that converts a frame of any
// supported format into the grabber's bitmap.
#include <QImage>

#include <cstddef>
#include <cstdint>

namespace qrv::capture {

// Colour tables, integer thousandths rounded half to even.
struct TabelasYUV {
    std::int32_t ValueY_298[256];
    std::int32_t ValueU_100[256];
    std::int32_t ValueU_516[256];
    std::int32_t ValueV_409[256];
    std::int32_t ValueV_208[256];
    std::uint8_t clip(std::int32_t k) const { return k < 0 ? 0 : k > 255 ? 255 : static_cast<std::uint8_t>(k); }
};
const TabelasYUV &tabelasYUV();

enum class Caminho { Automatico, Tabelas, Vetor };
// True when this processor runs the vector path.
bool vetorDisponivel();

// One pixel by the tables: blue, green, red.
void pixelYUV(int y, int u, int v, std::uint8_t bgr[3]);

// Packed Y0 U Y1 V rows, top to bottom, into rows of dst (stride bytes apart).
void yuy2ParaBgr(const std::uint8_t *src, int largura, int altura, std::uint8_t *dst, std::ptrdiff_t stride,
                 Caminho c = Caminho::Automatico);
// Planar 4:2:0: the luma plane, then the U and V planes (vPrimeiro: V, then U)
// of (largura × altura) / 4 bytes each, rows of largura / 2 bytes. Nothing is
// read past the frame's (largura × altura × 3) / 2 bytes: with an odd width or
// height the planes lack their last rows, which repeat the last whole one.
void i420ParaBgr(const std::uint8_t *src, int largura, int altura, bool vPrimeiro, std::uint8_t *dst,
                 std::ptrdiff_t stride, Caminho c = Caminho::Automatico);

// The pixel formats the grabber converts (V4L2 codes; 0 is BGR24).
bool formatoConvertivel(std::uint32_t fourcc);

// Converts one frame into bmp (BGR888, the stream's size). A frame whose
// byte count does not fit its format, an undecodable JPEG or another format
// gives the two lines "Unknown compression" and "DataSize: ...  FourCC: ...",
// black on white, over the previous picture.
void converteQuadro(std::uint32_t fourcc, const std::uint8_t *dados, std::size_t tamanho, QImage &bmp);

} // namespace qrv::capture
