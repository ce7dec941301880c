#pragma once
// The check a page makes before it sends typed text to the database: every
// character must have a byte in the database's single-byte code page and the
// text must fit its column. The refusal names the field by its caption, in
// Portuguese, so the user knows what to change.
#include <QString>

#include <initializer_list>

class QWidget;

namespace Funcoes {

// The refusal of one text (empty when it can be stored); `largura` < 0: no
// column width to check.
QString recusaTexto(const QString &legenda, const QString &texto, int largura = -1);

// The first refusal among the fields under `area` the user types into (line
// edits, editable combo boxes and memos, enabled and writable; passwords
// are left out), in the order
// of the form; a line edit's width is its maximum length, a memo's the
// "largura" property when set. Empty when everything can be stored. The
// fields under `fora` (areas saved by actions of their own) are left out.
QString recusaTextos(const QWidget &area, std::initializer_list<const QWidget *> fora = {});

// The check of a save action: shows the first refusal (qrv::prompt()) and
// says false, so the action stops before anything is sent.
//   if (!Funcoes::textosGravaveis(*ui->GroupPessoas)) return;
bool textosGravaveis(const QWidget &area, std::initializer_list<const QWidget *> fora = {});
bool textoGravavel(const QString &legenda, const QString &texto, int largura = -1);

// The caption of a field: the label that names it (its buddy, the label left
// of it in its grid or form, or before it in its row), or the title of its
// group, without the trailing colon.
QString legendaDe(const QWidget &campo);

} // namespace Funcoes
