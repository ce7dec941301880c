#pragma once
// Small event hooks of the pages' controls.
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace qrv::cashbook {

// Runs `acao` whenever the control receives the focus (the lists that fill
// themselves on entering).
class AoEntrar : public QObject {
public:
    AoEntrar(QWidget *alvo, std::function<void()> acao) : QObject(alvo), acao_(std::move(acao)) { alvo->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            acao_();
        return false;
    }

private:
    std::function<void()> acao_;
};

// Runs `acao` on a mouse press on the control.
class AoClicar : public QObject {
public:
    AoClicar(QWidget *alvo, std::function<void()> acao) : QObject(alvo), acao_(std::move(acao)) { alvo->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            acao_();
        return false;
    }

private:
    std::function<void()> acao_;
};

} // namespace qrv::cashbook
