/*
 * Runs one modal correction of a day's stored cash balance. corrige reads the balance, keeps the
 * connection, session, day and shown value in members, and blocks in exec(). The save slot works
 * from those members and leaves its result in gravado_, which corrige returns once the dialog has
 * closed.
 */
#include "cashbook/frmVCaixa.h"

#include "cashbook/engine/correcao_caixa.h"
#include "core/dates.h"
#include "core/prompt.h"

#include "ui_frmVCaixa.h"

#include <QGuiApplication>
#include <QScreen>

namespace qrv::cashbook {

TfVCaixa::TfVCaixa(QWidget *parent) : QDialog(parent), ui(new Ui::TfVCaixa)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    ui->edCaixa->setAllowNegative(true);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfVCaixa::BitBtn2Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfVCaixa::BitBtn1Click);
    // Enter in the value saves, as the default button does elsewhere.
    connect(ui->edCaixa, &gui::MoneyEdit::confirmado, this, &TfVCaixa::BitBtn2Click);
}

TfVCaixa::~TfVCaixa() { delete ui; }

std::optional<Money> TfVCaixa::corrige(db::Connection &c, const app::Sessao &sessao, const QDate &dia)
{
    // A null date skips the query, so both refusals end in the branch below and differ only in
    // their message.
    const std::optional<Money> saldo = isNullDate(dia) ? std::nullopt : saldoDoDia(c, sessao.codStr, dia);
    if (!saldo) {
        prompt().message(isNullDate(dia)
                             ? QString::fromUtf8("Não há saldo do Caixa para corrigir.")
                             : QString::fromUtf8("Não há saldo do Caixa em %1.").arg(dateText(dia)));
        return std::nullopt;
    }
    conn_ = &c;
    sessao_ = sessao;
    dia_ = dia;
    mostrado_ = *saldo;
    // The same dialog can be run again; without this reset a cancelled second run would return the
    // balance saved by the first.
    gravado_.reset();
    ui->lblDia->setText(QStringLiteral("Dia: ") + dateText(dia));
    ui->edCaixa->setValue(*saldo);
    ui->edCaixa->selectAll();
    ui->edCaixa->setFocus();
    adjustSize();
    setFixedSize(sizeHint());
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    exec();
    return gravado_;
}

void TfVCaixa::BitBtn2Click()
{
    if (!conn_)
        return;
    // Both ends of the change go to the engine: shown 100,00 and typed 120,00 mean a move of
    // 20,00, not a new total.
    const auto r = corrigeCaixa(*conn_, sessao_, dia_, mostrado_, ui->edCaixa->value());
    // A refusal closes the dialog with gravado_ still empty, so corrige returns nothing and
    // another try reads the balance afresh.
    if (!r) {
        prompt().message(r.mensagem());
        reject();
        return;
    }
    if (!r.aviso().isEmpty())
        prompt().message(r.aviso()); // found stored after the link fell
    if (!r->aviso.isEmpty())
        prompt().message(r->aviso);
    gravado_ = r->saldo;
    accept();
}

void TfVCaixa::BitBtn1Click() { reject(); }

} // namespace qrv::cashbook
