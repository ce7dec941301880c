#pragma once
// The receipts page of one side of the cash book ('Recibos de Saída' or
// 'Recibos de Entrada'): entering and issuing a receipt, and the group
// 'Histórico de Recibos' with the detail view, the locate and filter, the
// reprint and the deletion.
#include "app/engine/sessao.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/impressao.h"
#include "cashbook/engine/letras.h"
#include "cashbook/pages/impressao_guardado.h"
#include "db/connection.h"
#include "db/query.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;

namespace Ui {
class TfRecibos;
}

namespace qrv::db {
class DataSetModel;
}

namespace qrv::cashbook {

class PaginaRecibos : public QWidget {
    Q_OBJECT
public:
    PaginaRecibos(Lado lado, db::Connection &conn, const app::Sessao &sessao, QWidget *parent = nullptr);
    ~PaginaRecibos() override;

    Lado lado() const { return lado_; }

    // Where the receipt printer's lines go (the default printer unless
    // replaced); throws on a printer failure.
    std::function<void(QStringList &)> imprimeTexto;
    // Shows the A4 receipt of template `relatorio` (the preview unless
    // replaced); throws on a report failure.
    std::function<void(const QString &relatorio, const TextosRelatorio &textos, bool duasVias, const QByteArray &logo)>
        imprimeRelatorio;
    // Asks the reason of a deletion; nothing when cancelled.
    std::function<std::optional<QString>(const QString &pergunta)> pedeMotivo;
    // The other side's 'Duas Vias' (a reprint of the other kind follows it).
    std::function<bool()> duasViasDoOutroLado;
    bool duasVias() const;
    // The expense side's 'Apelido' (CheckBox10): the companies' list of
    // both sides shows nicknames by it. Unset, each side follows its own.
    std::function<bool()> apelidoDaSaida;
    bool apelido() const;

    // Page steps.
    void BitBtn29Click();   // add the item
    void BitBtn41Click();   // remove the selected item
    void BitBtn30Click();   // store and print the receipt
    void BitBtn33Click();   // new receipt
    void BitBtn31Click();   // reprint
    void BitBtn32Click();   // delete
    void BitBtn34Click();   // filter
    void rgPagRSClick();
    void cbNomeRSEnter();
    void cbEmpresaSEnter();
    void cbContaSEnter();
    void Edit14Change(const QString &texto);
    void PageControl13Change(int index);
    void dtsRecibosDataChange();
    // The lists again from the server.
    void atualizaListas();
    // The deleted receipts again, when they were read (a change of the
    // cash book's page shows deletions made at other workstations too).
    void atualizaExcluidos();

    // Prints a stored receipt on this side's report, of kind `tipo` (the
    // advances' and agreements' receipts too); when the printer fails the
    // user is offered a reprint, never a second receipt.
    void imprimeEmitido(const ReciboEmitido &feito, const QString &nome, int idNome, const QString &tipo, bool duasVias);

    // The side's next number, as the cash book's next-number panels show it
    // (they read the union's settings again at every change of page, so a
    // number another workstation took shows here too).
    void mostraSeguinte(const QString &numero);

    // Set while a receipt is being stored and printed; a second press does nothing.
    bool emitindo() const { return emitindo_; }


private:
    struct Nomes;
    void renomeia();
    void ligaControles();
    void mostraItens();
    void encheNomes(QComboBox &combo, bool apelido, const QString &qual);
    void imprimeRecibo(bool duasVias, const QString &nRecibo, int idRecibo, Money valor, const QDate &data,
                       const QString &nome, int idNome, const QString &tipo);
    ReciboAImprimir aImprimir(bool duasVias, const QString &nRecibo, int idRecibo, Money valor, const QDate &data,
                              const QString &nome, int idNome, const QString &tipo) const;
    // The entry cleared for the next receipt, its lists kept.
    void limpaEntrada();
    void imprimeDepoisDeSalvar(const ReciboEmitido &feito, const QString &nome, int idNome);
    QString letraPagamento() const;
    QString letraParte() const;

    Lado lado_;
    db::Connection &conn_;
    const app::Sessao &sessao_;
    std::unique_ptr<Ui::TfRecibos> ui;
    QButtonGroup *tipo_ = nullptr;
    QButtonGroup *pagamento_ = nullptr;
    QButtonGroup *filtro_ = nullptr;
    std::vector<ItemRecibo> itens_;
    db::Query rubricas_;
    db::Query lista_;
    db::Query excluidos_;
    db::DataSetModel *modeloLista_ = nullptr;
    db::DataSetModel *modeloExcluidos_ = nullptr;
    bool emitindo_ = false;
    // While a receipt is stored and printed the detail waits for its end,
    // shown then once; the items of the receipt just printed, by its id.
    bool detalheAdiado_ = false, detalhePendente_ = false;
    struct Impressos {
        int id = 0;
        QString tipo;
        std::vector<ItemImpresso> itens;
    } itensImpressos_;
};

} // namespace qrv::cashbook
