/*
 * Checks typed text before it is stored and words the refusal with the caption the user sees
 * beside the field. recusaTextos walks the widgets of an area and passes the text of each editable
 * field, with its limit and the caption from legendaDe, to recusaTexto; the first refusal ends the
 * walk. An empty string means accepted throughout. textosGravaveis and textoGravavel put the
 * refusal on screen and turn it into a bool.
 */
#include "app/funcoes/textos_gravaveis.h"

#include "core/cp1252.h"
#include "core/prompt.h"

using qrv::fitsCp1252;

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace Funcoes {

namespace {

constexpr int semLimite = 32767; // QLineEdit's default maximum length

// Turns a label's text into a bare caption: "&Nome:" gives "Nome". The second trim removes a space
// that stood before the colon, as in "Nome :".
QString limpa(QString t)
{
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.trimmed();
}

// Takes the nearest occupied cell to the left in the field's row. If that cell holds something
// other than a label the answer is null; the search does not go past it.
QLabel *rotuloNaGrade(const QGridLayout &g, const QWidget &campo)
{
    const int i = g.indexOf(&campo);
    if (i < 0)
        return nullptr;
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    g.getItemPosition(i, &linha, &coluna, &linhas, &colunas);
    for (int c = coluna - 1; c >= 0; --c)
        if (QLayoutItem *item = g.itemAtPosition(linha, c))
            return qobject_cast<QLabel *>(item->widget());
    return nullptr;
}

QLabel *rotuloNaFila(const QBoxLayout &b, const QWidget &campo)
{
    const int i = b.indexOf(&campo);
    // Spacers and nested layouts have no widget and are passed over; the first widget to the left
    // decides, label or not.
    for (int k = i - 1; k >= 0; --k)
        if (QWidget *w = b.itemAt(k)->widget())
            return qobject_cast<QLabel *>(w);
    return nullptr;
}

// The layout that holds `campo`, searched from its parent's layout down.
QLayout *layoutDe(const QLayout *l, const QWidget &campo)
{
    if (!l)
        return nullptr;
    // indexOf sees just the layout's direct items, so nested layouts are searched by the recursion
    // below.
    if (l->indexOf(&campo) >= 0)
        return const_cast<QLayout *>(l);
    for (int k = 0; k < l->count(); ++k)
        if (QLayout *sub = l->itemAt(k)->layout())
            if (QLayout *achado = layoutDe(sub, campo))
                return achado;
    return nullptr;
}

// A label whose buddy is the field wins, wherever it is in the window; otherwise the position in
// the layout decides.
QLabel *rotuloDe(const QWidget &campo)
{
    const QWidget *janela = campo.window();
    for (QLabel *l : janela->findChildren<QLabel *>())
        if (l->buddy() == &campo)
            return l;
    const QWidget *pai = campo.parentWidget();
    if (!pai)
        return nullptr;
    QLayout *l = layoutDe(pai->layout(), campo);
    if (auto *g = qobject_cast<QGridLayout *>(l))
        return rotuloNaGrade(*g, campo);
    if (auto *f = qobject_cast<QFormLayout *>(l))
        return qobject_cast<QLabel *>(f->labelForField(const_cast<QWidget *>(&campo)));
    if (auto *b = qobject_cast<QBoxLayout *>(l))
        return rotuloNaFila(*b, campo);
    return nullptr;
}

bool recebeTexto(const QWidget &w)
{
    // isHidden() tells whether the widget itself is hidden, so fields of a window not yet shown
    // still count, where isVisible() would leave them out.
    return w.isEnabled() && !w.isHidden();
}

} // namespace

// Characters are checked before length, so a text that fails both is refused for its character. A
// negative largura means no limit.
QString recusaTexto(const QString &legenda, const QString &texto, int largura)
{
    if (!fitsCp1252(texto)) {
        QString fora;
        for (const QChar ch : texto)
            if (!fitsCp1252(QString(ch)) && !ch.isLowSurrogate()) {
                // A character outside the basic plane takes two QChars, and both must go into the
                // message. In "FILHO 😀" the high half is at index 6, and mid(6, 2) yields the
                // whole emoji.
                fora = ch.isHighSurrogate() ? texto.mid(texto.indexOf(ch), 2) : QString(ch);
                break;
            }
        return QStringLiteral("O campo %1 tem um caractere que não pode ser gravado (\"%2\"). Use só letras, números e "
                              "sinais do teclado.")
            .arg(legenda, fora);
    }
    if (largura >= 0 && texto.size() > largura)
        return QStringLiteral("O campo %1 aceita até %2 caracteres.").arg(legenda).arg(largura);
    return QString();
}

QString legendaDe(const QWidget &campo)
{
    const QWidget *alvo = &campo;
    // The edit inside an editable combo has no label of its own; labels and layouts refer to the
    // combo.
    if (auto *combo = qobject_cast<QComboBox *>(campo.parentWidget()); combo && combo->lineEdit() == &campo)
        alvo = combo;
    if (const QLabel *l = rotuloDe(*alvo); l && !limpa(l->text()).isEmpty())
        return limpa(l->text());
    // Goes outwards through the enclosing group boxes, passing over those without a title.
    for (const QWidget *p = alvo->parentWidget(); p; p = p->parentWidget())
        if (auto *g = qobject_cast<const QGroupBox *>(p); g && !limpa(g->title()).isEmpty())
            return limpa(g->title());
    return alvo->objectName();
}

QString recusaTextos(const QWidget &area, std::initializer_list<const QWidget *> fora)
{
    // An excluded container also excludes the fields inside it; null entries are ignored.
    const auto deFora = [&fora](const QWidget *w) {
        for (const QWidget *f : fora)
            if (f && (w == f || f->isAncestorOf(w)))
                return true;
        return false;
    };
    for (QWidget *w : area.findChildren<QWidget *>()) {
        if (!recebeTexto(*w) || deFora(w))
            continue;
        // A password is not stored as typed.
        if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->isReadOnly() && e->echoMode() == QLineEdit::Normal) {
            // A masked edit is stored as it is displayed.
            const QString texto = e->inputMask().isEmpty() ? e->text() : e->displayText();
            // A line edit left at the default length has no column limit to report, so it is
            // checked for characters alone.
            const int largura = e->maxLength() < semLimite ? e->maxLength() : -1;
            if (const QString m = recusaTexto(legendaDe(*e), texto, largura); !m.isEmpty())
                return m;
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w); m && !m->isReadOnly()) {
            const QVariant largura = m->property("largura");
            if (const QString r = recusaTexto(legendaDe(*m), m->toPlainText(), largura.isValid() ? largura.toInt() : -1);
                !r.isEmpty())
                return r;
        }
    }
    return QString();
}

bool textosGravaveis(const QWidget &area, std::initializer_list<const QWidget *> fora)
{
    const QString m = recusaTextos(area, fora);
    if (!m.isEmpty())
        qrv::prompt().message(m);
    return m.isEmpty();
}

bool textoGravavel(const QString &legenda, const QString &texto, int largura)
{
    const QString m = recusaTexto(legenda, texto, largura);
    if (!m.isEmpty())
        qrv::prompt().message(m);
    return m.isEmpty();
}

} // namespace Funcoes
