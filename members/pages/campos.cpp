/*
 * Gives the pages' plain Qt controls the behaviour they lack: radio buttons handled by index,
 * dates that may be blank, a coloured panel, lower-case edits and memos of limited length. The
 * last two attach themselves to the control and go on working after the call.
 */
#include "members/pages/campos.h"

#include "core/dates.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QValidator>

namespace qrv::members {

namespace {

class Minusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // The validator is used to rewrite the text in place as it is typed. It accepts
        // everything, so no input is ever rejected.
        input = input.toLower();
        return Acceptable;
    }
};

} // namespace

void Grupo::marca(int i)
{
    // An exclusive group cannot be emptied by unchecking its button.
    for (QRadioButton *b : botoes_)
        b->setAutoExclusive(false);
    // An index outside the group, such as -1, matches no button and so unchecks them all.
    for (std::size_t k = 0; k < botoes_.size(); ++k)
        botoes_[k]->setChecked(int(k) == i);
    // Restored so that the user's clicks exclude one another again.
    for (QRadioButton *b : botoes_)
        b->setAutoExclusive(true);
}

int Grupo::marcado() const
{
    for (std::size_t k = 0; k < botoes_.size(); ++k)
        if (botoes_[k]->isChecked())
            return int(k);
    return -1;
}

Grupo grupo(const QWidget &pagina, const QString &prefixo, int n)
{
    std::vector<QRadioButton *> bs;
    // A name missing from the page yields a null pointer, which marca and marcado would
    // dereference, so all n buttons must exist.
    for (int i = 0; i < n; ++i)
        bs.push_back(pagina.findChild<QRadioButton *>(prefixo + QString::number(i)));
    return Grupo(std::move(bs));
}

void poeData(QLineEdit &edit, const QDate &d)
{
    if (isNullDate(d))
        edit.clear();
    else
        edit.setText(dateText(d));
}

QDate leData(const QLineEdit &edit)
{
    const QDate d = parseDateText(edit.displayText());
    return d.isValid() ? d : nullDate();
}

void pintaPainel(QLabel &painel, const QColor &cor)
{
    QPalette p = painel.palette();
    p.setColor(QPalette::Window, cor);
    // A label does not paint its own background by default; without this the colour would not
    // show.
    painel.setAutoFillBackground(true);
    painel.setPalette(p);
}

void emMinusculas(QLineEdit &edit) { edit.setValidator(new Minusculas(&edit)); }

void limitaMemo(QPlainTextEdit &memo, int maximo)
{
    // The width the pages' text check reads (Funcoes::recusaTextos).
    memo.setProperty("largura", maximo);
    QObject::connect(&memo, &QPlainTextEdit::textChanged, &memo, [&memo, maximo] {
        const QString t = memo.toPlainText();
        if (t.size() > maximo) {
            // Setting the text fires textChanged again, but by then the length equals the limit,
            // so the second pass stops. With a limit of 100, a paste reaching 103 loses its last 3
            // characters.
            memo.setPlainText(t.left(maximo));
            // Replacing the text sends the cursor to the start, which would make further typing
            // land there.
            memo.moveCursor(QTextCursor::End);
        }
    });
}

} // namespace qrv::members
