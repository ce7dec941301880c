/*
 * Records members' monthly dues, shows the paid months in a grid of years and prints receipts.
 * Choosing a member resets the entry panel, puts the member's id in the shared context and
 * rebuilds the grid. config_.pagManual picks the way of entry: months ticked within one year with
 * a computed total, or a span of months with a typed total. btnCadastraPagamentoClick gathers the
 * controls into one request, has it stored, then redraws, prints and clears. In the ticked mode, a
 * double click on a paid month loads its receipt into the same panel for a change or a reprint.
 */
#include "members/pages/pagina_mensalidades.h"

#include "app/abas/contexto.h"
#include "app/caixa/caixa.h"
#include "app/dm/frmDM.h"
#include "app/funcoes/enche_contas.h"
#include "app/funcoes/impressao_recibo.h"
#include "app/funcoes/valor_edits.h"
#include "app/funcoes/maiusculas.h"
#include "app/funcoes/protegido.h"
#include "core/prompt.h"
#include "db/query.h"
#include "members/engine/recibo_mensalidade.h"
#include "members/pages/busca_socios.h"
#include "members/pages/campos.h"
#include "members/pages/exclusao_recibos.h"
#include "members/pages/rp_recibo.h"
#include "report/preview_dialog.h"
#include "ui_pagMensalidades.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

namespace qrv::members {

namespace {

// Index 0 is January, while the grid keeps column 0 for the year, so a month's column equals its
// number from 1 to 12.
const char *const titulos[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
const QColor corPago(185, 255, 185);

} // namespace

using app::DM;

PaginaMensalidades::PaginaMensalidades(app::Contexto &ctx, QWidget *parent)
    : QWidget(parent), ui(new Ui::PaginaMensalidades), ctx_(ctx), conn_(DM->Socios),
      consulta_(*DM->query(QStringLiteral("qryConsulta2")))
{
    ui->setupUi(this);
    // After the union's values are saved: the value edit and the entry panel.
    connect(&ctx_, &app::Contexto::valoresGravados, this, [this](Money social) {
        app::protegido([&] {
            // The settings are read before limpaFin, because limpaFin ends in verificaSocial,
            // which works out the fee from config_.social.
            config_ = configMensalidade(conn_, ctx_.sessao().codStr);
            copiaMensalidade(social);
            limpaFin();
        });
    });
    busca_ = new BuscaSocios(consulta_, {ui->RadioGroup70, ui->RadioGroup71, ui->RadioGroup72}, *ui->Label5, *ui->Edit3,
                             *ui->DBGrid2, this);
    app::emMaiusculas(ui->Edit3);
    connect(busca_, &BuscaSocios::escolhido, this, [this] {
        app::protegido([&] {
            // Clearing first drops a receipt of the previous member that was open for editing;
            // chamaFinanceiro then fills in the new member's fee and grid.
            limpaFin();
            chamaFinanceiro();
        });
    });
    // The items are made before itemChanged is connected, so setting their first state does not
    // run marcaMes and its question about a chosen member.
    for (int m = 1; m <= 12; ++m) {
        auto *item = new QListWidgetItem(nomeMes(m), ui->CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // marcando_ is up while the code itself changes ticks. Without it, ticking twelve months at
    // once would run the check and the sum of marcaMes twelve times.
    connect(ui->CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!marcando_)
            app::protegido([&] { marcaMes(ui->CheckListBox1->row(item) + 1); });
    });
    connect(ui->CheckBox1, &QCheckBox::clicked, this, [this] { app::protegido([&] { CheckBox1Click(); }); });
    connect(ui->CheckBox26, &QCheckBox::clicked, this, [this] { app::protegido([&] { CheckBox26Click(); }); });
    connect(ui->btnCadastraPagamento, &QPushButton::clicked, this,
            [this] { app::protegido([&] { btnCadastraPagamentoClick(); }); });
    connect(ui->BitBtn20, &QPushButton::clicked, this, [this] { app::protegido([&] { limpaFin(); }); });
    // A new fee reprices the months already ticked: with 3 ticks, going from 20,00 to 25,00 turns
    // the total from 60,00 into 75,00. With no tick, or in the interval mode, the total is left
    // alone.
    connect(ui->Mensalidade, &QLineEdit::textChanged, this, [this] {
        if (const int n = marcados(); n > 0 && !config_.pagManual)
            ui->MTotal->setValue(ui->Mensalidade->value() * n);
    });
    Funcoes::ligaValorUnRE(*ui->Mensalidade);
    Funcoes::ligaValorUnRE(*ui->MTotal);
    // The account list is open for choice only with RadioGroup51, the transfer. The cash balance
    // box depends on the same choice, so its visibility is worked out again.
    connect(ui->RadioGroup50, &QRadioButton::toggled, this, [this] {
        ui->ComboBox1->setEnabled(ui->RadioGroup51->isChecked());
        ajustaCheckBox26();
    });
    for (int i = 0; i < 4; ++i)
        connect(grupo(*this, QStringLiteral("RadioGroup9"), 4).botao(i), &QRadioButton::toggled, this,
                [this] { ajustaCheckBox26(); });
    // These defaults are set after the connections, so that the changes they make reach the
    // handlers above.
    ui->RadioGroup50->setChecked(true);
    ui->RadioGroup90->setChecked(true);

    ui->sg->setColumnCount(13);
    QStringList cab{QStringLiteral("Ano")};
    for (const char *t : titulos)
        cab << QString::fromLatin1(t);
    ui->sg->setHorizontalHeaderLabels(cab);
    // The year and its twelve months always in sight: the columns share the
    // grid's width.
    ui->sg->horizontalHeader()->setMinimumSectionSize(40);
    ui->sg->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The selection is kept in selRow and selCol for sgDblClick. montaFinanceiro also moves the
    // current cell, so the pair follows a rebuilt grid.
    connect(ui->sg, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        selRow = row;
        selCol = col;
    });
    connect(ui->sg, &QTableWidget::cellDoubleClicked, this, [this] { app::protegido([&] { sgDblClick(); }); });
    ui->dtaPagto->setDate(QDate::currentDate());
    for (QSpinBox *s : {ui->SpinEdit1, ui->SpinEdit12, ui->SpinEdit13})
        s->setValue(QDate::currentDate().year());
    ui->SpinEdit10->setValue(1);
    ui->SpinEdit11->setValue(12);
    limpaGrade(*ui->sg);
    // The Delete key on the grid and the sheet of deleted receipts.
    new ExclusaoRecibos(*this);
}

PaginaMensalidades::~PaginaMensalidades() { delete ui; }

// Hands the page to the main window as a tab with its callbacks: entra reads the settings,
// accounts and member list, exibe refreshes the settings and the balance box, and escala resizes
// the grid.
app::Aba PaginaMensalidades::registro()
{
    app::Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Mensalidades");
    a.restricao = &app::Sessao::p2;
    a.entra = [this] { entraNaAba(); };
    a.exibe = [this] { atualizaSaldoMensalidades(); };
    a.escala = [this](int delta) { ajustaGradeMensalidades(delta); };
    return a;
}

QString PaginaMensalidades::idSocioFin() const { return ctx_.idSocioFin(); }

void PaginaMensalidades::ajustaGradeMensalidades(int delta)
{
    QHeaderView *colunas = ui->sg->horizontalHeader();
    QHeaderView *linhas = ui->sg->verticalHeader();
    colunas->setDefaultSectionSize(std::max(20, colunas->defaultSectionSize() + delta));
    // Rows grow by a quarter of the column step in whole numbers: a delta of 8 gives 8 and 2, a
    // delta of 3 gives 3 and 0. The lower limits keep cells from shrinking to nothing.
    linhas->setDefaultSectionSize(std::max(12, linhas->defaultSectionSize() + delta / 4));
}

void PaginaMensalidades::entraNaAba()
{
    // The settings come first, since ajustaModo lays out the panel from config_.pagManual.
    config_ = configMensalidade(conn_, ctx_.sessao().codStr);
    ajustaModo();
    Funcoes::encheContas(*ui->ComboBox1, conn_, ctx_.sessao().codStr);
    consulta_.refresh(); // read the first time the page is entered
}

void PaginaMensalidades::ajustaModo()
{
    // In the interval mode the total is typed and the fee and year are locked; in the other mode
    // the total is computed and read-only. The standard fee is needed only for the latter, hence
    // the check.
    const bool intervalo = config_.pagManual;
    if (!intervalo)
        verificaSocial();
    ui->Panel47->setVisible(intervalo);
    ui->CheckListBox1->setVisible(!intervalo);
    ui->CheckBox1->setVisible(!intervalo);
    ui->Mensalidade->setEnabled(!intervalo);
    ui->SpinEdit1->setEnabled(!intervalo);
    ui->MTotal->setReadOnly(!intervalo);
}

void PaginaMensalidades::atualizaSaldoMensalidades()
{
    config_ = configMensalidade(conn_, ctx_.sessao().codStr);
    // setChecked does not emit clicked, so showing the stored choice does not write it back
    // through CheckBox26Click.
    ui->CheckBox26->setChecked(config_.atualizaSaldoCaixa);
}

void PaginaMensalidades::copiaMensalidade(Money valor) { ui->Mensalidade->setValue(valor); }

void PaginaMensalidades::ajustaCheckBox26()
{
    // The box is offered only for a cash payment without a printed receipt; both groups of buttons
    // call this when they change.
    ui->CheckBox26->setVisible(vias() == Vias::NaoImprimir && ui->RadioGroup50->isChecked());
}

void PaginaMensalidades::CheckBox26Click() { gravaAtualizaSaldoCaixa(conn_, ctx_.sessao().codStr, ui->CheckBox26->isChecked()); }

Vias PaginaMensalidades::vias() const
{
    const int i = grupo(*this, QStringLiteral("RadioGroup9"), 4).marcado();
    // No marked button counts as one copy. Otherwise the button's index is cast directly, so the
    // order of the RadioGroup9 buttons must match the values of Vias.
    return i < 0 ? Vias::Uma : Vias(i);
}

int PaginaMensalidades::marcados() const
{
    int n = 0;
    for (int i = 0; i < 12; ++i)
        n += ui->CheckListBox1->item(i)->checkState() == Qt::Checked;
    return n;
}

// Leaves MTotal as it is, because marcaMes is held off meanwhile; a caller that needs another
// total sets it afterwards.
void PaginaMensalidades::desmarcaTodos()
{
    marcando_ = true;
    for (int i = 0; i < 12; ++i)
        ui->CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    marcando_ = false;
}

// A standard fee of zero brings a message and leaves the fee field untouched. Otherwise the
// discount comes from the current row of the search list, and counts as "0" when no member is
// chosen or the list is empty.
void PaginaMensalidades::verificaSocial()
{
    if (config_.social.isZero()) {
        prompt().message(QStringLiteral("O valor da social especificado nas configurações esta como 0 (zero). "
                                        "Especifique o valor mensal da social para o sistema preencher automaticamente."));
        return;
    }
    const QString perdesc =
        consulta_.isActive() && !consulta_.isEmpty() && idSocioFin() != QLatin1String("0")
            ? consulta_.field(QStringLiteral("perdesc")).asString()
            : QStringLiteral("0");
    ui->Mensalidade->setValue(valorComDesconto(config_.social, perdesc));
}

void PaginaMensalidades::limpaFin()
{
    // The ticks go before the fee is set at the end: with ticks still present, the change of fee
    // would compute a total again and undo the zero. recibo keeps its number, and editandoFin at 0
    // is what ends the editing.
    desmarcaTodos();
    ui->CheckBox1->setChecked(false);
    ui->MTotal->setValue(Money());
    ui->btnCadastraPagamento->setText(QStringLiteral("Cadastrar Pagamento"));
    editandoFin = 0;
    linhasCarregadas_ = 0;
    ui->dtaPagto->setDate(QDate::currentDate());
    for (QSpinBox *s : {ui->SpinEdit1, ui->SpinEdit12, ui->SpinEdit13})
        s->setValue(QDate::currentDate().year());
    ui->SpinEdit10->setValue(1);
    ui->SpinEdit11->setValue(12);
    ui->GroupBox29->hide();
    verificaSocial();
}

void PaginaMensalidades::chamaFinanceiro()
{
    if (consulta_.isEmpty())
        return;
    // The id is stored before anything else, because the history hook and montaFinanceiro both
    // read the member from the context.
    ctx_.setIdSocioFin(consulta_.field(QStringLiteral("id")).asString());
    if (ui->PageControlFin->currentWidget() == ui->TabExcluidos && ganchos.historicoExcluidos)
        ganchos.historicoExcluidos(idSocioFin().toULongLong());
    const QString nome = consulta_.field(QStringLiteral("nome")).asString();
    const QString perdesc = consulta_.field(QStringLiteral("perdesc")).asString();
    // A discount text that cannot be read as a number counts as zero, so no reminder appears.
    const Money pct = Money::fromDecimalText(perdesc).value_or(Money());
    if (!pct.isZero()) {
        const QString p = pct.toPlain(QLatin1Char(','));
        prompt().message(config_.pagManual
                             ? QStringLiteral("Lembrete!!! O associado ") + nome + QStringLiteral(" possui ") + p +
                                   QStringLiteral("% de desconto na mensalidade!")
                             : QStringLiteral("O associado ") + nome + QStringLiteral(" possui ") + p +
                                   QString::fromUtf8("% de desconto na mensalidade! O campo mensalidade será "
                                                     "automaticamente calculado com este desconto."));
    }
    ui->Mensalidade->setValue(valorComDesconto(config_.social, perdesc));
    ui->Label22->setText(nome);
    montaFinanceiro();
}

// One blank row remains, so the grid is not left without a cell to select. Updates are held back
// so the steps are not painted one by one.
void PaginaMensalidades::limpaGrade(QTableWidget &grade)
{
    grade.setUpdatesEnabled(false);
    grade.clearContents();
    grade.setRowCount(1);
    grade.setUpdatesEnabled(true);
}

void PaginaMensalidades::montaFinanceiro() { montaFinanceiro(nullptr); }

void PaginaMensalidades::montaFinanceiro(const db::ResultSet &linhas) { montaFinanceiro(&linhas); }

void PaginaMensalidades::montaFinanceiro(const db::ResultSet *lidas)
{
    // The data module's dues rows follow the chosen member (the deletion and
    // the record sheet read them), from the rows given or read; the grid
    // shows the same rows.
    std::vector<Mensalidade> linhas;
    if (db::Query *fin = DM->query(QStringLiteral("qryFinanceiro"))) {
        fin->setParam(QStringLiteral("socio"), idSocioFin().toLongLong());
        // Rows handed in, as after a payment, are put into the query without another reading;
        // otherwise it is refreshed if open and opened if not.
        if (lidas)
            fin->isActive() ? fin->atualizaCom(*lidas) : fin->abreCom(*lidas);
        else if (fin->isActive())
            fin->refresh();
        else
            fin->open();
        for (int i = 0; i < fin->recordCount(); ++i)
            linhas.push_back({fin->fieldAt(i, QStringLiteral("id")).value().toULongLong(),
                              fin->fieldAt(i, QStringLiteral("ano")).asInt(), fin->fieldAt(i, QStringLiteral("mes")).asInt(),
                              fin->fieldAt(i, QStringLiteral("valor")).asMoney()});
    } else {
        linhas = mensalidadesDoSocio(conn_, idSocioFin().toULongLong());
    }
    limpaGrade(*ui->sg);
    const auto grade = gradeMensalidades(linhas, config_.pagManual);
    // A member without payments gives no years, yet the grid keeps one empty row.
    ui->sg->setRowCount(std::max<int>(1, int(grade.size())));
    for (int r = 0; r < int(grade.size()); ++r) {
        ui->sg->setItem(r, 0, new QTableWidgetItem(QString::number(grade[std::size_t(r)].ano)));
        for (int m = 0; m < 12; ++m) {
            const QString &t = grade[std::size_t(r)].celulas[std::size_t(m)];
            // Unpaid months get no item at all; sgDblClick takes a missing item as nothing to
            // open.
            if (t.isEmpty())
                continue;
            auto *item = new QTableWidgetItem(t);
            item->setBackground(corPago);
            ui->sg->setItem(r, m + 1, item);
        }
    }
    ui->sg->setCurrentCell(ui->sg->rowCount() - 1, 12);
}

// Runs after the tick has already changed, so a refusal must put it back. With a fee of 25,00 and
// a total of 50,00, ticking an unpaid month gives 75,00 and unticking it gives 50,00 again.
void PaginaMensalidades::marcaMes(int mes)
{
    QListWidgetItem *item = ui->CheckListBox1->item(mes - 1);
    const bool marcou = item->checkState() == Qt::Checked;
    // Restores the former state under marcando_, otherwise the restored tick would come back here
    // as a new change and alter the total.
    auto desfaz = [&] {
        marcando_ = true;
        item->setCheckState(marcou ? Qt::Unchecked : Qt::Checked);
        marcando_ = false;
    };
    if (idSocioFin() == QLatin1String("0")) {
        prompt().message(QString::fromUtf8("Selecione um sócio primeiro!"));
        desfaz();
        return;
    }
    // Unticking needs no look at the database: the month's fee is simply taken off the total.
    if (!marcou) {
        ui->MTotal->setValue(ui->MTotal->value() - ui->Mensalidade->value());
    } else if (!mesPago(conn_, idSocioFin().toULongLong(), ui->SpinEdit1->value(), mes)) {
        ui->MTotal->setValue(ui->MTotal->value() + ui->Mensalidade->value());
    } else {
        prompt().message(QStringLiteral("O mês de ") + nomeMes(mes) + QString::fromUtf8(" já foi pago no ano informado!"));
        desfaz();
    }
}

void PaginaMensalidades::CheckBox1Click()
{
    if (idSocioFin() == QLatin1String("0")) {
        prompt().message(QString::fromUtf8("Selecione um sócio primeiro!"));
        ui->CheckBox1->setChecked(false);
        return;
    }
    if (!ui->CheckBox1->isChecked()) {
        desmarcaTodos();
        ui->MTotal->setValue(Money());
        return;
    }
    // One payment in the year is enough to refuse the box, since ticking the whole year would
    // include a month already paid. The months then have to be ticked singly.
    if (anoComPagamento(conn_, idSocioFin().toULongLong(), ui->SpinEdit1->value())) {
        prompt().message(QString::fromUtf8("Ja existem pagamentos realizados no ano selecionado! Não é possivel utilizar o "
                                           "marcador de todos os meses."));
        ui->CheckBox1->setChecked(false);
        return;
    }
    marcando_ = true;
    for (int i = 0; i < 12; ++i)
        ui->CheckListBox1->item(i)->setCheckState(Qt::Checked);
    marcando_ = false;
    // The ticks were set with marcaMes held off, so the total is set here in one go: a fee of
    // 25,00 gives 300,00.
    ui->MTotal->setValue(ui->Mensalidade->value() * 12);
}

// Copies the controls of both ways of entry; modoIntervalo tells the engine which of them applies.
// The account stays at its default when none is selected.
PedidoPagamento PaginaMensalidades::pedido() const
{
    PedidoPagamento p;
    p.idSocio = idSocioFin().toULongLong();
    p.modoIntervalo = config_.pagManual;
    p.ano = ui->SpinEdit1->value();
    for (int i = 0; i < 12; ++i)
        p.marcados[std::size_t(i)] = ui->CheckListBox1->item(i)->checkState() == Qt::Checked;
    p.mensalidade = ui->Mensalidade->value();
    p.mesInicial = ui->SpinEdit10->value();
    p.anoInicial = ui->SpinEdit12->value();
    p.mesFinal = ui->SpinEdit11->value();
    p.anoFinal = ui->SpinEdit13->value();
    p.total = ui->MTotal->value();
    p.data = ui->dtaPagto->date();
    p.forma = ui->RadioGroup51->isChecked() ? Forma::Transferencia : Forma::Dinheiro;
    if (ui->ComboBox1->currentIndex() >= 0)
        p.conta = ui->ComboBox1->currentData().toULongLong();
    p.vias = vias();
    p.atualizaSaldoCaixa = ui->CheckBox26->isChecked();
    // recibo still holds the last number after a payment, so it counts only while editandoFin is
    // set; 0 means a new receipt.
    p.reciboEditado = editandoFin ? recibo : 0;
    p.linhasCarregadas = linhasCarregadas_;
    return p;
}

void PaginaMensalidades::btnCadastraPagamentoClick()
{
    // The questions and messages below keep handling events, so a second click could arrive before
    // the first has finished; it is dropped here.
    if (salvando_)
        return;
    Ocupado ocupado(salvando_);
    if (editandoFin == 1 && prompt().ask(perguntaEdicao(recibo), QStringLiteral("Confirma"), Buttons::YesNo) != Answer::Yes)
        return;
    if (idSocioFin() == QLatin1String("0")) {
        prompt().message(QString::fromUtf8("Selecione um sócio primeiro!"));
        return;
    }
    busca_->localizaId(idSocioFin().toULongLong());
    // The settings the page holds (read on entering and at every showing;
    // the payment checks the entry mode again under its lock); a default
    // value still missing is asked about as the settings stand now.
    if (!config_.pagManual && config_.social.isZero())
        config_ = configMensalidade(conn_, ctx_.sessao().codStr);
    // Answering No still lets the payment go on with the typed fee; Yes also stores that fee as
    // the standard one.
    if (!config_.pagManual && config_.social.isZero() &&
        prompt().ask(QString::fromUtf8("Você deseja salvar o valor ") + ui->Mensalidade->text() +
                         QString::fromUtf8(" como o valor padrão da mensalidade?"),
                     QStringLiteral("Pergunta!"), Buttons::YesNo) == Answer::Yes)
        gravaSocialPadrao(conn_, ctx_.sessao().codStr, ui->Mensalidade->value());
    // Taken after the questions and reused for printing, so what is printed follows the same
    // request that was stored.
    const PedidoPagamento p = pedido();
    Resultado<PagamentoGravado> r = recusa(QString());
    try {
        r = cadastraPagamento(conn_, ctx_.sessao(), p);
    } catch (const db::Error &e) {
        // Nothing is printed. Another workstation that held the rows, or a
        // link that fell while the payment was confirmed (and could not be
        // asked again), is said as it is; any other failure stored nothing.
        const bool propria = e.kind() == db::ErrorKind::Conflict || e.kind() == db::ErrorKind::CommitUnknown;
        prompt().message(propria ? e.userMessage() : falhaAoGravar());
        return;
    }
    if (!r) {
        prompt().message(r.mensagem());
        return;
    }
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso());
    recibo = r->recibo;
    // The settings returned with the payment replace the held ones before the grid is drawn and
    // the receipt printed, as those steps read pagManual and impressora.
    config_ = r->config;
    montaFinanceiro(r->financeiro);
    // The payment stands; a printer that fails says so and the panel is
    // cleared all the same.
    app::protegido([&] { imprime(*r, p); });
    limpaFin();
}

void PaginaMensalidades::imprime(const PagamentoGravado &g, const PedidoPagamento &p)
{
    if (p.vias == Vias::NaoImprimir)
        return;
    const DadosRecibo d = leDadosRecibo(conn_, ctx_.sessao(), p.idSocio, g, p.data);
    // A value of 1 sends plain text lines to the printer; other values go through the report,
    // which receives the number of copies itself.
    if (config_.impressora != 1) {
        imprimeRelatorio(d, p.vias);
        return;
    }
    for (int via = 1; via <= copiasTexto(p.vias); ++via) {
        // The lines are built again for each copy because they carry the copy's number and the
        // time. A missing hook, or one that returns null, leaves the choice of destination to
        // Imprimir.
        memoImp = linhasRecibo(d, via, QDateTime::currentDateTime());
        if (Funcoes::DestinoImpressao *destino = ganchos.destinoTexto ? ganchos.destinoTexto() : nullptr)
            Funcoes::Imprimir(memoImp, *destino);
        else
            Funcoes::Imprimir(memoImp);
    }
}

void PaginaMensalidades::imprimeRelatorio(const DadosRecibo &d, Vias vias)
{
    const report::PreparedReport pronto = preparaRpRecibo(d, vias);
    if (ganchos.mostraRecibo)
        ganchos.mostraRecibo(pronto);
    else
        report::showPreview(pronto, {}, this);
}

void PaginaMensalidades::sgDblClick()
{
    if (config_.pagManual)
        return;
    const QTableWidgetItem *cell = ui->sg->item(selRow, selCol);
    const QTableWidgetItem *ano = ui->sg->item(selRow, 0);
    // Column 0 is the year, and a cell without text is an unpaid month; neither has a receipt.
    // Past this point selCol is the month itself, so column 3 asks for March.
    if (selCol < 1 || !cell || cell->text().isEmpty() || !ano)
        return;
    const auto rc = carregaRecibo(conn_, idSocioFin().toULongLong(), ano->text().toInt(), selCol);
    if (!rc)
        return;
    desmarcaTodos();
    ui->btnCadastraPagamento->setText(QStringLiteral("Alterar/Reimprimir"));
    marcando_ = true;
    for (int i = 0; i < 12; ++i)
        ui->CheckListBox1->item(i)->setCheckState(rc->marcados[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
    marcando_ = false;
    // Passing through zero makes the text change even when the field already showed the receipt's
    // fee. That change recomputes the total from the ticks just set: 3 months at 25,00 give 75,00.
    ui->Mensalidade->setValue(Money());
    ui->Mensalidade->setValue(rc->valor);
    ui->SpinEdit1->setValue(rc->ano);
    ui->dtaPagto->setDate(rc->data);
    recibo = rc->recibo;
    // These rows and the receipt number go back in the request when the button is pressed, and
    // editandoFin makes the button ask for confirmation first.
    linhasCarregadas_ = rc->linhas;
    editandoFin = 1;
    ui->Label79->setText(QStringLiteral("Editando Recibo: ") + QString::number(recibo));
    ui->GroupBox29->show();
}

} // namespace qrv::members
