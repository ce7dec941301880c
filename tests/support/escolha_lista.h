#pragma once
// A list's item picked as a user does: entering the list, then a click on
// the item in the open list, Enter on it, or the arrow keys on the closed box.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QtTest/QTest>

namespace qrv::test {

enum class Escolha { Mouse, Enter, Setas };

inline const char *nomeDa(Escolha como)
{
    return como == Escolha::Mouse ? "mouse" : como == Escolha::Enter ? "Enter" : "setas";
}

// Enters the list as the Tab key does (the list fills itself then).
inline void entra(QComboBox &lista)
{
    lista.setFocus(Qt::TabFocusReason);
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&lista, &entra);
}

// Picks the item at `alvo` of the list already entered.
inline void escolhe(QComboBox &lista, int alvo, Escolha como)
{
    if (como == Escolha::Setas) {
        lista.setCurrentIndex(-1);
        for (int i = 0; i <= alvo; ++i)
            QTest::keyClick(&lista, Qt::Key_Down);
        return;
    }
    lista.showPopup();
    QAbstractItemView *vista = lista.view();
    const QModelIndex item = vista->model()->index(alvo, lista.modelColumn(), vista->rootIndex());
    vista->scrollTo(item);
    if (como == Escolha::Mouse) {
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier, vista->visualRect(item).center());
    } else {
        vista->setCurrentIndex(item);
        QTest::keyClick(vista, Qt::Key_Return);
    }
    // The popup closing gives the focus back to the list, as it does on screen.
    QFocusEvent volta(QEvent::FocusIn, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(&lista, &volta);
}

} // namespace qrv::test
