#pragma once
// Small event hooks of the pages' controls.
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace qrv::cashbook {

// Runs `acao` whenever the user enters the control (the lists that fill
// themselves on entering). The focus a list gets back when its own popup
// closes is no entering: refilling then would drop the item just picked
// with the mouse or with Enter.
class AoEntrar : public QObject {
public:
    AoEntrar(QWidget *alvo, std::function<void()> acao) : QObject(alvo), acao_(std::move(acao)) { alvo->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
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
