/*
 * Limits typing with a validator, while reading and showing the amount is left to Money. The text
 * is the only state: value() and hasValue() parse it anew at each call, and leaving the edit
 * writes the parsed amount back.
 */
#include "gui/money_edit.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace qrv::gui {

namespace {

// Digit groups may be short or empty, because the text must also match while half typed: "1." on
// the way to "1.234,56". The sign follows the prefix, so "R$ -3" matches and "-R$ 3" does not.
QRegularExpression padraoValor(bool negativo)
{
    // Optional currency prefix, optional sign, digits with "." between the
    // thousands, at most two decimals after a ",".
    return QRegularExpression(QStringLiteral("^(R\\$\\s?)?%1\\d{0,12}(\\.\\d{0,3})*(,\\d{0,2})?$")
                                  .arg(negativo ? QStringLiteral("-?") : QString()));
}

} // namespace

MoneyEdit::MoneyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(24);
    setAllowNegative(false);
    setValue(Money());
}

void MoneyEdit::setAllowNegative(bool allow)
{
    setValidator(new QRegularExpressionValidator(padraoValor(allow), this));
}

Money MoneyEdit::value() const
{
    return Money::parseUserText(text()).value_or(Money());
}

bool MoneyEdit::hasValue() const
{
    return Money::parseUserText(text()).has_value();
}

void MoneyEdit::setValue(Money v)
{
    setText(v.toDisplay());
}

void MoneyEdit::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool maisDoTeclado = e->key() == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier);
    if (enter || maisDoTeclado) {
        // Accepted and not passed to the base class, so Enter does not travel on to a dialog's
        // default button.
        e->accept();
        emit confirmado();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void MoneyEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    emit entrou();
}

void MoneyEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Text that reads no amount stays as typed; an emptied edit is not turned into zero.
    if (hasValue())
        setValue(value());
    emit saiu();
}

} // namespace qrv::gui
