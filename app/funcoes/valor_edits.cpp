/*
 * Ties a money edit's entrou and saiu signals to handlers that blank a zero on entry and put it
 * back on leaving. The RE and RS pairs run the same two handlers, so a change to either handler
 * affects both.
 */
#include "app/funcoes/valor_edits.h"

#include "gui/money_edit.h"

namespace Funcoes {

namespace {

void aoEntrar(qrv::gui::MoneyEdit &edit)
{
    if (edit.value().isZero())
        edit.clear();
}

void aoSair(qrv::gui::MoneyEdit &edit)
{
    // Empty, "R$ 0,00" or no amount at all: the value is 0.
    if (!edit.hasValue() || edit.value().isZero())
        edit.setValue(qrv::Money());
}

void liga(qrv::gui::MoneyEdit &edit, void (*entrar)(qrv::gui::MoneyEdit &), void (*sair)(qrv::gui::MoneyEdit &))
{
    // With the edit as context, the connection ends with it, so the captured reference cannot
    // outlive the edit.
    QObject::connect(&edit, &qrv::gui::MoneyEdit::entrou, &edit, [&edit, entrar] { entrar(edit); });
    QObject::connect(&edit, &qrv::gui::MoneyEdit::saiu, &edit, [&edit, sair] { sair(edit); });
}

} // namespace

void valorUnREEnter(qrv::gui::MoneyEdit &edit) { aoEntrar(edit); }
void valorUnREExit(qrv::gui::MoneyEdit &edit) { aoSair(edit); }
void valorUnRSEnter(qrv::gui::MoneyEdit &edit) { aoEntrar(edit); }
void valorUnRSExit(qrv::gui::MoneyEdit &edit) { aoSair(edit); }

void ligaValorUnRE(qrv::gui::MoneyEdit &edit) { liga(edit, valorUnREEnter, valorUnREExit); }
void ligaValorUnRS(qrv::gui::MoneyEdit &edit) { liga(edit, valorUnRSEnter, valorUnRSExit); }

} // namespace Funcoes
