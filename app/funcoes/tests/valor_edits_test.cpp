// The money edit and the shared entering/leaving behaviour of the money edits.
#include "app/funcoes/valor_edits.h"
#include "gui/money_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

using qrv::Money;
using qrv::gui::MoneyEdit;

namespace {

// Sends the key straight to the edit, so no shown window or real focus is needed.
void tecla(MoneyEdit &edit, int key, const QString &texto, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, texto);
    QCoreApplication::sendEvent(&edit, &press);
}

void digita(MoneyEdit &edit, const QString &texto)
{
    // For digits, comma, full stop and minus the character code equals the Qt key code. For a
    // small letter it does not, so the event's text carries the character.
    for (const QChar c : texto)
        tecla(edit, c.unicode(), QString(c));
}

// Only the event is delivered; the edit need not hold the application's focus.
void foco(MoneyEdit &edit, bool entra)
{
    QFocusEvent ev(entra ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&edit, &ev);
}

TEST(MoneyEdit, TypingKeepsOnlyAmountsWithTwoDecimals)
{
    // Keys arrive one at a time and an unacceptable one is dropped without undoing the rest:
    // "7a,5" loses the a and reads 7,5, which is 750 cents. A full stop is accepted between
    // thousands.
    const struct { const char *digitado; const char *texto; std::int64_t centavos; } casos[] = {
        {"1234,56", "1234,56", 123456},
        {"12,345", "12,34", 1234},      // a third decimal is not taken
        {"7a,5", "7,5", 750},
        {"-3", "3", 300},               // no negative amounts by default
        {"1.234,5", "1.234,5", 123450},
    };
    for (const auto &c : casos) {
        MoneyEdit edit;
        edit.clear();
        digita(edit, QString::fromUtf8(c.digitado));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.texto)) << c.digitado;
        EXPECT_EQ(edit.value().cents(), c.centavos) << c.digitado;
    }
}

TEST(MoneyEdit, EnterAndTheKeypadPlusConfirmWithoutTyping)
{
    MoneyEdit edit;
    edit.clear();
    digita(edit, QStringLiteral("10"));
    // Attached after the typing, so it counts only the two confirming keys.
    QSignalSpy confirmou(&edit, &MoneyEdit::confirmado);
    // The keypad modifier is what sets this plus apart from a typed one; the text must stay "10".
    tecla(edit, Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier);
    tecla(edit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(confirmou.count(), 2);
    EXPECT_EQ(edit.text(), QStringLiteral("10"));
}

TEST(ValorEdits, EnteringClearsAZeroAndLeavingEmptyShowsZero)
{
    // Both pairs go through the same checks, so a difference between them would show.
    for (auto liga : {&Funcoes::ligaValorUnRS, &Funcoes::ligaValorUnRE}) {
        MoneyEdit edit;
        liga(edit);
        edit.setValue(Money());
        // The value is set before entering, since the clearing happens on entry.
        foco(edit, true);
        EXPECT_TRUE(edit.text().isEmpty());
        foco(edit, false);
        EXPECT_EQ(edit.text(), Money().toDisplay());
        EXPECT_TRUE(edit.value().isZero());

        edit.setValue(Money::fromCents(550));
        foco(edit, true);
        EXPECT_EQ(edit.value(), Money::fromCents(550));   // a value stays for editing
        // The exit handler leaves amounts other than zero alone, so the full display form comes
        // from the edit itself.
        edit.setText(QStringLiteral("5,5"));
        foco(edit, false);
        EXPECT_EQ(edit.text(), Money::fromCents(550).toDisplay());
    }
}

} // namespace
