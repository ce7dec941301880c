#pragma once
// Small helpers of the member and dues pages' controls: radio groups read as
// an item index, date edits that may be empty, the status panel's colour and
// the lower case and length limits of the edits.
#include <QColor>
#include <QDate>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace qrv::members {

// The radio buttons <prefixo>0 .. <prefixo>n-1 of a page as one group.
class Grupo {
public:
    explicit Grupo(std::vector<QRadioButton *> botoes) : botoes_(std::move(botoes)) {}
    // Checks item i; any other value leaves none checked.
    void marca(int i);
    // The checked item, -1 for none.
    int marcado() const;
    QRadioButton *botao(int i) const { return botoes_.at(std::size_t(i)); }

private:
    std::vector<QRadioButton *> botoes_;
};
Grupo grupo(const QWidget &pagina, const QString &prefixo, int n);

// A "dd/mm/yyyy" masked edit: an invalid or null date empties it; an empty
// or unreadable edit reads the null date.
void poeData(QLineEdit &edit, const QDate &d);
QDate leData(const QLineEdit &edit);

void pintaPainel(QLabel &painel, const QColor &cor);

// An action's busy mark, set for the action's whole run, errors included.
class Ocupado {
public:
    explicit Ocupado(bool &marca) : marca_(marca) { marca_ = true; }
    ~Ocupado() { marca_ = false; }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;

private:
    bool &marca_;
};

// Whatever is typed becomes lower case (e-mail addresses).
void emMinusculas(QLineEdit &edit);
// A memo that holds at most `maximo` characters.
void limitaMemo(QPlainTextEdit &memo, int maximo);

} // namespace qrv::members
