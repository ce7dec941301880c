/*
 * Sends a stored receipt to one of two outputs chosen by the configuration: text lines or a
 * report. One imprimeGuardado reads the configuration and the items, and the other builds the
 * output and hands it to the functions in Impressoras. A printing exception passes through both,
 * and imprimeComNovaTentativa turns it into a question to the user.
 */
#include "cashbook/pages/impressao_guardado.h"

#include "app/funcoes/impressao_recibo.h"
#include "cashbook/pages/relatorio_recibo.h"
#include "core/prompt.h"

#include <QDateTime>

namespace qrv::cashbook {

Impressoras impressorasPadrao(QWidget *pai)
{
    Impressoras imp;
    imp.texto = [](QStringList &linhas) { Funcoes::Imprimir(linhas); };
    imp.relatorio = [pai](const QString &relatorio, const TextosRelatorio &t, bool duasVias, const QByteArray &logo) {
        mostraRecibo(preparaRecibo(relatorio, t, duasVias, logo), QStringLiteral("Recibo"), pai);
    };
    return imp;
}

void imprimeGuardado(db::Connection &c, const app::Sessao &s, const Impressoras &imp, const ReciboAImprimir &r)
{
    // Both in one trip.
    db::Lote l;
    // These two calls return the places of their answers in the batch; the rows can be fetched
    // with them only after executa has run.
    const int cfg = leConfigRecibo(l, s.codStr);
    const int itens = itensRecibo(l, r.idRecibo, r.tipo);
    const db::RespostaLote lido = c.executa(l);
    imprimeGuardado(s, imp, r, configRecibo(lido.linhas(cfg)), itensImpressos(lido.linhas(itens)));
}

void imprimeGuardado(const app::Sessao &s, const Impressoras &imp, const ReciboAImprimir &r, const ConfigRecibo &cfg,
                     const std::vector<ItemImpresso> &itens)
{
    const DadosImpressao d{r.numero, r.idRecibo, r.valor, r.data, r.nome, r.idNome, r.tipo, s.nomeUsr};
    if (cfg.impressora == 1) {
        // Without duasVias only copy 1 is printed, with it copies 1 and 2. The lines are built
        // anew for each, as the copy number goes into them.
        for (int via = 1; via <= (r.duasVias ? 2 : 1); ++via) {
            QStringList linhas = linhasTexto(cfg, d, itens, via, QDateTime::currentDateTime());
            imp.texto(linhas);
        }
        return;
    }
    // Any impressora value other than 1 ends here, where segundaVia is passed on and duasVias
    // plays no part.
    imp.relatorio(r.lado == Lado::Saida ? QStringLiteral("rpSaida") : QStringLiteral("rpEntrada"), textosRelatorio(cfg, d, itens),
                  r.segundaVia, cfg.logo);
}

void imprimeComNovaTentativa(const QString &numero, const std::function<void(bool primeira)> &imprime)
{
    // Ends at the first success or at any answer but Yes. The callback may run many times, so it
    // must only print, never store; primeira is true on its first run alone.
    for (bool primeira = true;; primeira = false) {
        try {
            imprime(primeira);
            return;
        } catch (const std::exception &) {
            const QString pergunta = QStringLiteral("O Recibo Nº ") + numero +
                                     QStringLiteral(" foi salvo, mas não foi impresso. Deseja imprimir novamente?");
            if (prompt().ask(pergunta, QStringLiteral("Pergunta!"), Buttons::YesNo, Severity::Question) != Answer::Yes)
                return;
        }
    }
}

} // namespace qrv::cashbook
