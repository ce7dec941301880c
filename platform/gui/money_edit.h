#pragma once
// A one-line edit for an amount of money with two decimals. What the user
// may type is limited to an amount ("1234,56", "R$ 1.234,56", "-3"); the
// value is exact (qrv::Money). Leaving the edit shows the value again in the
// program's form ("R$ 1234,56"). Enter and the keypad "+" do not type
// anything: they emit confirmado(), the pages' "add this item" key.
#include "core/money.h"

#include <QLineEdit>

namespace qrv::gui {

class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr);

    // The value shown; an empty edit or text that is not an amount reads 0.
    Money value() const;
    void setValue(Money v);
    // True when the text reads an amount (an empty edit reads none).
    bool hasValue() const;
    // Negative amounts are refused while typing unless allowed.
    void setAllowNegative(bool allow);

signals:
    void confirmado();
    // Focus came in / went out (after the text was shown again).
    void entrou();
    void saiu();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

} // namespace qrv::gui
