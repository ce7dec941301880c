/*
 * Gathers an employee's data and turns it into a filled card report that is then shown. The data
 * are read through the connection once; after that the link, the QR picture and the report are
 * built from that snapshot and the machine settings. A missing link or QR picture ends the work
 * before the report model is loaded, and the refusal travels up as a Resultado until the printing
 * function shows it through the prompt.
 */
#include "cards/dialogs/provisorio.h"

#include "cards/card_link.h"
#include "cards/engine/cartao.h"
#include "cards/engine/contadores.h"
#include "core/prompt.h"
#include "report/modelos.h"
#include "report/preview_dialog.h"

namespace qrv::cards {

namespace {

QString arquivoModelo() { return report::modelos(QStringLiteral("frmPrincipal")); }

} // namespace

CartaoProvisorio leCartaoProvisorio(db::Connection &c, const QString &codStr, const QString &codReg, std::uint64_t idFunc,
                                    const QImage &foto)
{
    CartaoProvisorio k;
    k.dados = leConfirmacao(c, codStr, codReg, idFunc);
    k.foto = foto;
    k.ogico = QString::number(idFunc);
    // The format must match the text that leConfirmacao writes. A text that does not parse gives
    // an invalid date, which imprimeProvisorioColabora replaces with this machine's date.
    k.hoje = QDate::fromString(k.dados.data, QStringLiteral("dd-MM-yyyy"));
    return k;
}

Resultado<report::Report> relatorioProvisorio(const MachineSettings &s, const CartaoProvisorio &c, const QDate &hoje)
{
    const auto link = linkDoCartao(s, c.ogico);
    if (!link)
        return recusa(link.mensagem());
    // The picture goes to the report as it is drawn: no file in between.
    const auto qr = cardLinkPicture(*link);
    if (!qr || qr->isNull())
        return recusa(QString::fromUtf8(
            "Não foi possível gerar o código QR do cartão. O cartão provisório não foi impresso."));

    report::Report rp = report::Report::fromFile(arquivoModelo(), QStringLiteral("Provisorio"));
    rp.setVisible(QStringLiteral("PageHeader1"), false);
    rp.setVisible(QStringLiteral("ReportTitle1"), true);
    rp.setPicture(QStringLiteral("Picture4"), *qr);
    // Picture3 is set on both paths, so a card without a photo does not keep whatever picture the
    // model holds there.
    if (c.foto.isNull())
        rp.clearPicture(QStringLiteral("Picture3"));
    else
        rp.setPicture(QStringLiteral("Picture3"), c.foto);
    const std::pair<const char *, QString> textos[] = {
        {"Memo1", QString::fromUtf8("CARTÃO PROVISÓRIO COLABORADOR")},
        {"Memo2", c.dados.sindicato},
        {"Memo3", c.dados.nome},
        {"Memo4", c.dados.cpf},
        {"Memo5", c.dados.rg},
        {"Memo6", QString()},
        {"Memo7", hoje.toString(QStringLiteral("dd/MM/yyyy"))},
        {"Memo8", validadeProvisorio(hoje)},
    };
    for (const auto &[memo, texto] : textos)
        rp.setText(QString::fromLatin1(memo), texto);
    return rp;
}

bool imprimeProvisorioColabora(const MachineSettings &s, const CartaoProvisorio &c, const MostraCartao &mostra)
{
    const auto rp = relatorioProvisorio(s, c, c.hoje.isValid() ? c.hoje : QDate::currentDate());
    if (!rp) {
        prompt().message(rp.mensagem());
        return false;
    }
    // Only a complete report gets here, so mostra is not called after a refusal.
    const report::PreparedReport pronto = rp->prepare();
    if (mostra)
        mostra(pronto);
    else
        report::showPreview(pronto, {QString::fromUtf8("Cartão Provisório"), QStringLiteral("Cartao Provisorio.pdf"), {}});
    return true;
}

} // namespace qrv::cards
