/*
 * Prints a member's consent term and issues the raffle cards. BitBtn6Click works in stages: it
 * reads the requested cards, asks their questions, has the engine write them, shows the notices,
 * and then prints the term if ticked and the cards. BitBtn1Click prints the term alone. Both
 * reports come from the same template file and go to mostra_ when it is set, otherwise to the
 * preview. The opener must set idSocio beforehand.
 */
#include "members/frmSorteio.h"

#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "report/modelos.h"
#include "report/report.h"

#include "ui_frmSorteio.h"

namespace qrv::members {

TfSorteio::TfSorteio(QWidget *parent) : QDialog(parent), ui(new Ui::TfSorteio)
{
    ui->setupUi(this);
    setFixedSize(419, 107);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfSorteio::BitBtn1Click);
    connect(ui->BitBtn6, &QPushButton::clicked, this, &TfSorteio::BitBtn6Click);
    // 'Imprimir relação de cartelas' does nothing.
}

// The controls below the visible button are reached with the keyboard,
// starting on 'Sócio Balcão'.
void TfSorteio::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ui->CheckBox1->setFocus();
}

TfSorteio::~TfSorteio() { delete ui; }

QString TfSorteio::arquivoDeModelos() const { return report::modelos(QStringLiteral("frmSorteio")); }

// When socioDoTermo finds no member this returns silently, and BitBtn6Click still goes on to its
// own steps.
void TfSorteio::imprimeTermo()
{
    const auto socio = socioDoTermo(app::DM->Socios, idSocio);
    if (!socio)
        return;
    const Entidades e = entidades(app::DM->Socios, app::DM->sessao().codStr, app::DM->settings());
    const TextoTermo t =
        textoDoTermo(*socio, e, app::DM->sessao().sindicato, hoje_.isValid() ? hoje_ : QDate::currentDate());
    report::Report rp = report::Report::fromFile(arquivoDeModelos(), QStringLiteral("rpTermo"));
    rp.setText(QStringLiteral("mTexto"), t.mTexto);
    rp.setText(QStringLiteral("mTexto2"), t.mTexto2);
    rp.setText(QStringLiteral("mData"), t.mData);
    rp.setText(QStringLiteral("mNome"), t.mNome);
    const report::PreviewOptions o{QStringLiteral("Termo de Consentimento"), t.pdf, {}};
    if (mostra_)
        mostra_(rp.prepare(), o);
    else
        report::showPreview(rp.prepare(), o, this);
}

void TfSorteio::BitBtn1Click() { imprimeTermo(); }

void TfSorteio::BitBtn6Click()
{
    // The questions on the cards as read, then the writes as answered.
    auto pedidas = leCartelas(app::DM->Socios, idSocio, ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked());
    // Only a card that came with a question is asked about, and the answer becomes its cancelar
    // mark. The others keep the mark they were read with.
    if (pedidas)
        for (CartelaPedida &pedida : *pedidas)
            if (!pedida.pergunta.isEmpty())
                pedida.cancelar = prompt().confirm(pedida.pergunta);
    // A refusal while reading is turned into the same result type as a refusal while writing, so a
    // single branch below reports both and nothing is written after a failed read.
    const Resultado<Cartelas> r =
        pedidas ? emiteCartelas(app::DM->Socios, app::DM->sessao(), idSocio, *pedidas) : Resultado<Cartelas>(recusa(pedidas.mensagem()));
    if (!r) {
        prompt().message(r.mensagem());
        // With neither box ticked the dialog stays open so that a card can be chosen. After any
        // other refusal it closes.
        if (!ui->CheckBox1->isChecked() && !ui->CheckBox2->isChecked())
            return;
        close();
        return;
    }
    for (const QString &aviso : r->avisos)
        prompt().message(aviso);
    // The term comes after the refusal branch, so a refused request prints neither the term nor
    // the cards.
    if (ui->CheckBox3->isChecked())
        imprimeTermo();
    const auto socio = socioDoTermo(app::DM->Socios, idSocio);
    if (r->algumaImpressa() && socio) {
        const Entidades e = entidades(app::DM->Socios, app::DM->sessao().codStr, app::DM->settings());
        report::Report rp = report::Report::fromFile(arquivoDeModelos(), QStringLiteral("rpSorteio"));
        // Each card has its own band, whose fields share names but for the suffix. With balcao 0
        // and sindical 42, ReportTitle1 is hidden and PageHeader1 gets "000042" in mNumero2.
        const std::pair<int, QString> bandas[] = {{r->balcao, QString()}, {r->sindical, QStringLiteral("2")}};
        const QString nomesBanda[] = {QStringLiteral("ReportTitle1"), QStringLiteral("PageHeader1")};
        for (int i = 0; i < 2; ++i) {
            const auto &[numero, sfx] = bandas[i];
            rp.setVisible(nomesBanda[i], numero != 0);
            // Zero means that no card of this kind is to be printed. The band has already been
            // hidden above, so its texts need no filling.
            if (numero == 0)
                continue;
            rp.setText(QStringLiteral("mFederacao") + sfx, e.federacao);
            rp.setText(QStringLiteral("mStr") + sfx, e.sindicato);
            rp.setText(QStringLiteral("mNome") + sfx, socio->nome);
            rp.setText(QStringLiteral("mCPF") + sfx, socio->cpf);
            rp.setText(QStringLiteral("mMatricula") + sfx, socio->matricula);
            // Padded with zeros to six digits; a longer number is printed whole, not cut.
            rp.setText(QStringLiteral("mNumero") + sfx, QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')));
        }
        const report::PreviewOptions o{QStringLiteral("Cartelas"),
                                       nomeDeArquivoSeguro(QStringLiteral("Cartela ") + socio->nome + QStringLiteral(".pdf")),
                                       {}};
        if (mostra_)
            mostra_(rp.prepare(), o);
        else
            report::showPreview(rp.prepare(), o, this);
    }
    // Reached even when no card was printed, for instance after notices alone.
    close();
}

} // namespace qrv::members
