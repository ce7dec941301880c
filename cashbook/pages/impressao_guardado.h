#pragma once
// Printing a stored receipt of any kind: on the receipt printer (its lines,
// a second copy when asked) or as the side's A4 report in the preview.
#include "app/engine/sessao.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/impressao.h"
#include "db/connection.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace qrv::cashbook {

// Where the lines and the report go; each throws on a printer failure.
struct Impressoras {
    std::function<void(QStringList &)> texto;
    std::function<void(const QString &relatorio, const TextosRelatorio &textos, bool duasVias, const QByteArray &logo)> relatorio;
};

// The receipt printer and the preview (over `pai`).
Impressoras impressorasPadrao(QWidget *pai);

struct ReciboAImprimir {
    Lado lado = Lado::Entrada;   // rpSaida or rpEntrada
    QString numero;
    int idRecibo = 0;
    Money valor;
    QDate data;
    QString nome;
    int idNome = 0;
    QString tipo;
    bool duasVias = false;       // receipt printer: a second copy
    bool segundaVia = false;     // report: the second copy
};
void imprimeGuardado(db::Connection &c, const app::Sessao &s, const Impressoras &imp, const ReciboAImprimir &r);
// The same with the union's row and the items already read.
void imprimeGuardado(const app::Sessao &s, const Impressoras &imp, const ReciboAImprimir &r, const ConfigRecibo &cfg,
                     const std::vector<ItemImpresso> &itens);

// A receipt just stored: printed once; when the printer fails the user is
// offered a reprint, never a second receipt.
void imprimeComNovaTentativa(const QString &numero, const std::function<void(bool primeira)> &imprime);

} // namespace qrv::cashbook
