#pragma once
// What the photo and logo dialogs hand back to the form that opened them,
// once per opening: nothing (leave the stored picture as it is), a JPEG to
// store as it stands, or "no picture" (the user cleared it).
#include <QByteArray>

#include <functional>

namespace qrv::capture {

struct RespostaImagem {
    enum class Tipo { Nada, Jpeg, SemImagem };
    Tipo tipo = Tipo::Nada;
    QByteArray jpeg;
};

using Resposta = std::function<void(const RespostaImagem &)>;

} // namespace qrv::capture
