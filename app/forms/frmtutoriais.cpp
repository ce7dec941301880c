/*
 * Shows the tutorial videos in a two-column table, grouped under bold headings, and opens a
 * video's address when its link cell is clicked. A fixed table in the code supplies the titles and
 * paths. Filling the grid joins each path to the site's host and stores the result in the link
 * cell, where a click finds it again. Videos without a path keep an empty address, which leads to
 * a message instead of a page.
 */
#include "app/forms/frmtutoriais.h"

#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "app/shell/site.h"
#include "ui_frmtutoriais.h"

#include <QDesktopServices>
#include <QHeaderView>

namespace qrv::app {

namespace {

// The address travels in the cell under its own role, apart from the text shown, so that text can
// change without touching the link.
enum Papel { PapelEndereco = Qt::UserRole + 1 };

// Both texts are UTF-8 and must be read with fromUtf8, as the titles carry accents.
struct Video {
    const char *titulo;
    const char *caminho; // nullptr: being updated
};
struct Grupo {
    const char *titulo;
    std::vector<Video> videos;
};

// Built at the first call and kept until the program ends, so the returned reference stays valid.
// The order here is the order on screen. To publish a pending video, replace its nullptr with a
// path; the row's text and address follow from it.
const std::vector<Grupo> &tutoriais()
{
    static const std::vector<Grupo> t = {
        {"Instalação",
         {{"Parte 01  - Como instalar, acessar e atualizar o sistema",
           "/Videos/Parte 1 - Instalação e Atualização do Sistema.mp4"}}},
        {"Sócios",
         {{"Parte 02  - Cadastros, exclusões e consultas", nullptr},
          {"Parte 03  - Cadastro de Informações adicionais", nullptr},
          {"Parte 04  - Cartão do Associado", nullptr}}},
        {"Mensalidades",
         {{"Parte 05  - Configurações", "/Videos/Parte 5 - Configurações e variáreis do módulo de mensalidades.mp4"},
          {"Parte 06  - Cadastros e consultas ", "/Videos/Parte 6 - Cadastro e Consultas de mensalidades.mp4"}}},
        {"Relatórios",
         {{"Parte 07  - Carteirinha, ficha de sócio e gráficos",
           "/Videos/Parte 07 - Carteirinha, ficha de sócio e gráficos.mp4"},
          {"Parte 08  - Listagem geral, excluídos e Log do sistema", nullptr}}},
        {"Fluxo de Caixa",
         {{"Parte 09  - Cadastros (Plano de contas, Pessoas, Empresas e Contas bancárias)",
           "/Videos/Parte 09 - Cadastros Plano de contas, Pessoas, Empresas e Contas bancárias.mp4"},
          {"Parte 10  - Recibos (Entrada, Saída)", "/Videos/Parte 10 - Recibos Entrada, Saída.mp4"},
          {"Parte 11  - Recibos (Acumulados)", "/Videos/Parte 11 - Recibos Acumulados.mp4"},
          {"Parte 12  - Contas a Pagar", "/Videos/Parte 12 - Contas a pagar.mp4"},
          {"Parte 13  - Pagamento de Salários", "/Videos/Parte 13 - Pagamentos de Salários.mp4"},
          {"Parte 14  - Movimentações", "/Videos/Parte 14 - Movimentações.mp4"},
          {"Parte 15  - Adiantamentos", "/Videos/Parte 15 - Adiantamentos.mp4"},
          {"Parte 16  - Relatórios e Consultas", "/Videos/Parte 16 - Relatórios.mp4"}}},
        {"Convênios",
         {{"Parte 17  - Cadastros e solicitação de pedidos ", "/Videos/Parte 17 - Cadastros e solicitação de pedidos.mp4"},
          {"Parte 18  - Controle de Pedidos", "/Videos/Parte 18 - Controle de Pedidos.mp4"}}},
        {"Configurações ", {{"Parte 19  - Configurações gerais", "/Videos/Parte 19 - Configurações gerais.mp4"}}},
    };
    return t;
}

} // namespace

TfTutoriais::TfTutoriais(QWidget *parent) : QDialog(parent), ui(new Ui::TfTutoriais)
{
    ui->setupUi(this);
    // Opening goes through a stored function, by default the desktop's handler for the address, so
    // another one can take its place without a change to cellClick.
    abre_ = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    ui->StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(ui->StringGrid1, &QTableWidget::cellClicked, this, &TfTutoriais::cellClick);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // The grid is filled once, here, with the host known at this moment. A later change of host
    // shows only after another call to preenche.
    preenche(DM ? DM->settings().siteHost : QString());
}

TfTutoriais::~TfTutoriais() { delete ui; }

void TfTutoriais::preenche(const QString &siteHost)
{
    QTableWidget *g = ui->StringGrid1;
    // Emptied first, so that a second call replaces the rows instead of adding to them.
    g->clearContents();
    g->setRowCount(0);
    QFont negrito = g->font();
    negrito.setBold(true);
    QFont link = g->font();
    link.setUnderline(true);
    for (const Grupo &grupo : tutoriais()) {
        // The count before the insertion is the index of the new row. The first group takes row 0
        // for its heading and row 1 for its video; the second has its heading at row 2 and its
        // videos at rows 3 to 5.
        const int titulo = g->rowCount();
        g->insertRow(titulo);
        auto *cab = new QTableWidgetItem(QString::fromUtf8(grupo.titulo));
        cab->setFont(negrito);
        g->setItem(titulo, 0, cab);
        // The heading covers both columns and gets no item in column 1. cellClick relies on that
        // missing item to ignore headings.
        g->setSpan(titulo, 0, 1, 2);
        for (const Video &v : grupo.videos) {
            const int r = g->rowCount();
            g->insertRow(r);
            g->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(v.titulo)));
            auto *cel = new QTableWidgetItem(v.caminho ? QStringLiteral("Link do Vídeo")
                                                       : QStringLiteral("Em Atualização..."));
            cel->setFont(link);
            cel->setForeground(palette().link());
            // A pending video still gets a cell, with an empty address. That is how a click tells
            // it from a heading, which has no cell here.
            cel->setData(PapelEndereco, v.caminho ? enderecoSite(siteHost, QString::fromUtf8(v.caminho)) : QUrl());
            // The table takes ownership of the items, so nothing here deletes them.
            g->setItem(r, 1, cel);
        }
    }
}

// Gives an empty address for a heading, a pending video or a row outside the table, since item()
// returns null where there is no cell.
QUrl TfTutoriais::endereco(int row) const
{
    const QTableWidgetItem *cel = ui->StringGrid1->item(row, 1);
    return cel ? cel->data(PapelEndereco).toUrl() : QUrl();
}

void TfTutoriais::cellClick(int row, int column)
{
    const QTableWidgetItem *cel = ui->StringGrid1->item(row, 1);
    // Clicks on titles and headings end here without a message; only the link column goes on.
    if (column != 1 || !cel)
        return;
    const QUrl url = endereco(row);
    if (url.isEmpty()) {
        prompt().message(QStringLiteral("O Vídeo desse tutorial esta em atualização!"));
        return;
    }
    // With no function set, the click does nothing.
    if (abre_)
        abre_(url);
}

} // namespace qrv::app
