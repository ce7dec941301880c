#pragma once
// What an engine call gives back: its value, or a refusal carrying the
// Portuguese message the page shows. A refusal means that nothing of the
// action was written. Database failures are not refusals: they leave the
// call as db::Error.
//
//   Resultado<int> r = novoRecibo(c, sessao, ...);
//   if (!r) { prompt().message(r.mensagem()); return; }
//   use(*r);
#include <QString>

#include <utility>
#include <variant>

namespace qrv {

struct Recusa {
    QString mensagem;
};

// The value of a call that gives nothing but success.
struct Feito {};

template <class T = Feito> class [[nodiscard]] Resultado {
public:
    Resultado(T valor) : v_(std::move(valor)) {}
    Resultado(Recusa recusa) : v_(std::move(recusa)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &valor() const & { return std::get<0>(v_); }
    T &valor() & { return std::get<0>(v_); }
    T &&valor() && { return std::get<0>(std::move(v_)); }
    const T &operator*() const & { return valor(); }
    T &operator*() & { return valor(); }
    const T *operator->() const { return &valor(); }
    T *operator->() { return &valor(); }

    // The refusal's message; empty when the call succeeded.
    QString mensagem() const { return ok() ? QString() : std::get<1>(v_).mensagem; }

    // A success the user must hear about before the page goes on (a receipt
    // found stored after the link fell while it was confirmed); empty as a
    // rule.
    QString aviso() const { return aviso_; }
    void avisa(QString texto) { aviso_ = std::move(texto); }

private:
    std::variant<T, Recusa> v_;
    QString aviso_;
};

inline Recusa recusa(QString mensagem) { return Recusa{std::move(mensagem)}; }

} // namespace qrv
