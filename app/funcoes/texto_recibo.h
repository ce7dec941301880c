#pragma once
// The 32-column text of receipt printers: centring a line and cutting or
// padding a field.
#include <QString>

namespace Funcoes {

// Width of a receipt line.
inline constexpr int larguraRecibo = 32;

// The text centred in `tamanho` characters; an odd leftover space goes to the
// right. A text of `tamanho` characters or more is returned unchanged, uncut.
QString centraliza(const QString &texto, int tamanho);

// A field: the first `maximo` characters of `texto`, padded with spaces to
// `quant` characters, on the left when `tipo` is 0 (right-aligned), on the
// right otherwise. Kept text longer than `quant` is not cut to it.
QString e(const QString &texto, int quant, int tipo, int maximo);

} // namespace Funcoes
