#pragma once
// The 'Relatórios' page: the general member list, the removed members, the
// charts of the members and, for the master, the system log.
#include "app/abas/aba.h"
#include "members/engine/estatisticas.h"
#include "members/engine/listas.h"
#include "members/pages/relatorios_listas.h"
#include "members/engine/ficha.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
namespace qrv::db {
class Query;
}
namespace Funcoes {
class Acompanha;
}
class QStandardItemModel;
class QPagedPaintDevice;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace Ui {
class PaginaRelatorios;
}

namespace qrv::app {
class Contexto;
}

namespace qrv::members {

class PaginaRelatorios : public QWidget {
    Q_OBJECT
public:
    explicit PaginaRelatorios(app::Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaRelatorios() override;

    app::Aba registro();

    // 'Carteirinha/Ficha de Sócio': the member listed as current (0: none),
    // the sections chosen, and both prints.
    std::uint64_t socioAtual() const;
    SecoesFicha secoes() const;
    void Edit11Change();
    void BitBtn6Click();
    void BitBtn21Click();

    // 'Lista Geral': the choices on the sheet.
    EscolhaLista escolha() const;
    OpcoesImpressao opcoesImpressao() const;
    // 'Imprimir Lista com as opções selecionadas'.
    void BitBtn24Click();
    // The filter field chosen: its values into ComboBox2.
    void RadioGroup12Click();

    // 'Lista Cartões': the report of the chosen option.
    report::Report relatorioCartoesEscolhido();
    void BitBtn90Click();

    // 'Excluídos'.
    void atualizaExcluidos();
    void BitBtn60Click();
    void BitBtn84Click();
    std::optional<report::Report> relatorioExcluidosEscolhido();

    // 'Gráficos'.
    void desenhaGrafico();
    const Grafico &grafico() const { return grafico_; }
    QChart *chart() const { return chart_; }
    // One landscape page, the chart inside margins of 15/22/15/22 % of the page.
    void imprimeGrafico(QPagedPaintDevice &device);

    Ui::PaginaRelatorios *ui;

private:
    void entraRelatorios();
    void mostraLog();
    void ajustaLegenda();
    void ajustaBusca();
    void mostraNome();
    bool comSocio();
    db::Connection &conn();

    // The items of a radio group, by position.
    struct Radios {
        std::vector<QAbstractButton *> botoes;
        int checkedId() const;
        void aoClicar(QObject *dono, std::function<void(int)> f) const;
    };

    app::Contexto &ctx_;
    // The member search of the record sheet (the data module's list), read
    // when first used.
    db::Query &busca();
    Funcoes::Acompanha *log_ = nullptr;
    Radios busca_, opcao_, ordem_, optCartao_, filtro_, motivo_, grafOpcao_, grafTipo_, logFiltro_;
    QStandardItemModel *excluidos_;
    db::ResultSet linhasExcluidos_;
    Grafico grafico_;
    QChart *chart_;
    QChartView *chartView_;
};

} // namespace qrv::members
