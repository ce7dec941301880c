/*
 * Stores a dues payment and reads what is needed to show or edit a member's dues: paid months, the
 * yearly grid, one receipt. A request becomes one row per month in linhasDoPedido; cadastraUmaVez
 * then opens a transaction, reads what the refusals need in one block and, when none applies,
 * sends the writes in a second block. The member's row is locked first and the commit comes after
 * the last check, so a refusal returns without reaching it. The rows of a payment share one
 * receipt number, drawn inside the write block for a new payment and kept for an edited one.
 */
#include "members/engine/pagamento.h"

#include "app/caixa/data_lancamento.h"
#include "app/caixa/saldo_diario.h"
#include "app/engine/gravacao.h"
#include "app/engine/log.h"
#include "core/dates.h"
#include "db/transaction.h"
#include "members/engine/inadimplencia.h"
#include "members/engine/recibo_mensalidade.h"

#include <set>
#include <utility>

namespace qrv::members {

namespace {

using P = db::Params;

QString cincoDigitos(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

// Numbers the months in one unbroken sequence so that differences and ranges can cross the year
// end: March 2024 is 2024 * 12 + 2 = 24290. Dividing by 12 gives the year back, and the remainder
// plus 1 the month. The SQL that looks for paid months repeats this formula and must stay equal to
// it.
int mesAbsoluto(int ano, int mes) { return ano * 12 + mes - 1; }

// One row to store.
struct Linha {
    int ano, mes;
    Money valor;
};

// The months the payment stores, in order, each with its value.
std::vector<Linha> linhasDoPedido(const PedidoPagamento &p, Money &total)
{
    std::vector<Linha> linhas;
    if (p.modoIntervalo) {
        // Both ends count: November 2023 (24286) to February 2024 (24289) gives n = 4. A backwards
        // interval returns no rows and leaves total untouched.
        const int de = mesAbsoluto(p.anoInicial, p.mesInicial);
        const int n = mesAbsoluto(p.anoFinal, p.mesFinal) - de + 1;
        if (n < 1)
            return linhas;
        // Whole cents per month; the last month takes what is left, so the
        // rows add up to the total.
        const Money parte = Money::fromCents(p.total.cents() / n);
        // A total of 100.00 over three months gives 3333 cents to each of the first two and 10000
        // - 2 * 3333 = 3334 to the last.
        for (int i = 0; i < n; ++i)
            linhas.push_back({(de + i) / 12, (de + i) % 12 + 1, i + 1 < n ? parte : p.total - parte * (n - 1)});
        total = p.total;
    } else {
        for (int m = 1; m <= 12; ++m)
            if (p.marcados[std::size_t(m - 1)])
                linhas.push_back({p.ano, m, p.mensalidade});
        total = p.mensalidade * std::int64_t(linhas.size());
    }
    return linhas;
}

// What a receipt puts into the cash balance: a cash payment that is not a
// correction entry moves it by its total.
Money efeitoNoCaixa(int tipoPag, int retificador, Money total)
{
    return tipoPag == int(Forma::Dinheiro) && retificador == 0 ? total : Money();
}

// leConfig reads these fields by position, so their order must match it. CURDATE() comes along to
// bring the database's date without another query.
const QString sqlConfig = QStringLiteral(
    "SELECT social, PagManual, meses, atualizaSaldoCaixa, impressora, CURDATE() FROM Config WHERE codstr = :c");

ConfigMensalidade leConfig(const db::ResultSet &r)
{
    ConfigMensalidade cfg;
    if (!r.rows.empty()) {
        const auto &row = r.rows[0];
        cfg.social = dinheiro(row[0]);
        cfg.pagManual = row[1].toInt() != 0;
        cfg.meses = row[2].toInt();
        cfg.atualizaSaldoCaixa = row[3].toInt() != 0;
        cfg.impressora = row[4].toInt();
        cfg.hoje = row[5].toDate();
    }
    return cfg;
}

// The receipt being edited, as stored.
struct ReciboAntigo {
    // The number of live rows. The other fields are taken from the first of them, since
    // insereLinhas writes the same total, form, correction mark and date on each row of a receipt.
    int linhas = 0;
    Money total;
    int tipoPag = 0, retificador = 0;
    QDate data;
};

} // namespace

QString falhaAoGravar()
{
    return QString::fromUtf8("Falha ao gravar informações. Verifique sua internet e tente novamente, se o problema "
                             "persistir entre em contato com a Tarvenna");
}

QString perguntaEdicao(int recibo)
{
    return QStringLiteral("Você esta editando o recibo ") + cincoDigitos(recibo) +
           QString::fromUtf8(" deseja salvar todas as informações modificadas?");
}

std::vector<Mensalidade> mensalidadesDoSocio(db::Connection &c, std::uint64_t idSocio)
{
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT id, ano, mes, valor FROM FINANCEIRO WHERE idSocio = :socio AND deletado = 0 "
                       "ORDER BY ano, mes, id"),
        P{{QStringLiteral("socio"), idSocio}});
    std::vector<Mensalidade> out;
    for (const auto &row : r.rows)
        out.push_back({row[0].toULongLong(), row[1].toInt(), row[2].toInt(), dinheiro(row[3])});
    return out;
}

// Needs the rows ordered by year, as mensalidadesDoSocio gives them: a grid line starts whenever
// the year differs from the last line's, so mixed years would be split over several lines. A month
// outside 1 to 12 is skipped before it can index the cells or open a year. Of two rows for the
// same month, the later one shows.
std::vector<LinhaGrade> gradeMensalidades(const std::vector<Mensalidade> &linhas, bool pagManual)
{
    std::vector<LinhaGrade> grade;
    for (const auto &m : linhas) {
        if (m.mes < 1 || m.mes > 12)
            continue;
        if (grade.empty() || grade.back().ano != m.ano)
            grade.push_back({m.ano, {}});
        grade.back().celulas[std::size_t(m.mes - 1)] = pagManual ? QStringLiteral("PAGO") : m.valor.toDisplay();
    }
    return grade;
}

bool mesPago(db::Connection &c, std::uint64_t idSocio, int ano, int mes)
{
    return c.scalar(QStringLiteral("SELECT id FROM FINANCEIRO WHERE idSocio = :socio AND deletado = 0 AND ano = :ano "
                                   "AND mes = :mes LIMIT 1"),
                    P{{QStringLiteral("socio"), idSocio}, {QStringLiteral("ano"), ano}, {QStringLiteral("mes"), mes}})
        .isValid();
}

bool anoComPagamento(db::Connection &c, std::uint64_t idSocio, int ano)
{
    return c.scalar(QStringLiteral("SELECT id FROM FINANCEIRO WHERE idSocio = :socio AND deletado = 0 AND ano = :ano "
                                   "LIMIT 1"),
                    P{{QStringLiteral("socio"), idSocio}, {QStringLiteral("ano"), ano}})
        .isValid();
}

ConfigMensalidade configMensalidade(db::Connection &c, const QString &codStr)
{
    return leConfig(c.select(sqlConfig, P{{QStringLiteral("c"), codStr}}));
}

void gravaSocialPadrao(db::Connection &c, const QString &codStr, Money valor)
{
    // A change of the union's values: a values save opened before it is refused.
    c.exec(QStringLiteral("UPDATE Config SET social = :v, edicaoValores = edicaoValores + 1 WHERE codstr = :c"),
           P{{QStringLiteral("v"), valor}, {QStringLiteral("c"), codStr}});
}

// Unlike gravaSocialPadrao, this leaves edicaoValores alone: the cash option is not one of the
// values that counter follows.
void gravaAtualizaSaldoCaixa(db::Connection &c, const QString &codStr, bool atualiza)
{
    c.exec(QStringLiteral("UPDATE Config SET atualizaSaldoCaixa = :v WHERE codstr = :c"),
           P{{QStringLiteral("v"), atualiza ? 1 : 0}, {QStringLiteral("c"), codStr}});
}

// Works in integers: 12.5 percent is 1250, so 33.33 becomes 3333 * 8750 = 29163750, plus 5000,
// divided by 10000: 2916 cents, or 29.16. The division cuts toward zero, which is why the half is
// added or subtracted by sign. Text that cannot be read as a number counts as no discount.
Money valorComDesconto(Money social, const QString &perdesc)
{
    // perdesc in hundredths of a percent, exact; the result rounded half
    // away from zero to whole cents.
    const auto pct = Money::fromDecimalText(perdesc).value_or(Money());
    const std::int64_t num = social.cents() * (10000 - pct.cents());
    const std::int64_t cents = (num >= 0 ? num + 5000 : num - 5000) / 10000;
    return Money::fromCents(cents);
}

namespace {

// The refusals checked before anything is written that need no row.
QString recusaDoPedido(const PedidoPagamento &p, const PagamentoGravado &g, const std::vector<Linha> &linhas)
{
    // Tested before the total because a backwards interval has no rows and a zero total too, and
    // would otherwise get the zero-total text.
    if (p.modoIntervalo && mesAbsoluto(p.anoFinal, p.mesFinal) < mesAbsoluto(p.anoInicial, p.mesInicial))
        return QString::fromUtf8("O mês final não pode ser anterior ao mês inicial!");
    if (g.retificador == 0 && g.total.isZero())
        return QString::fromUtf8("O valor total do recibo não pode ser 0 (zero)!");
    if (g.total.isNegative())
        return QString::fromUtf8("O valor total do recibo não pode ser negativo!");
    if (linhas.empty())
        return QString::fromUtf8("Marque ao menos um mês para pagar!");
    return QString();
}

// Every row of the receipt in one statement, numbered by the block's v_recibo.
void insereLinhas(db::Lote &l, const app::Sessao &s, const PedidoPagamento &p, const PagamentoGravado &g,
                  const std::vector<Linha> &linhas)
{
    // Values that differ by month get numbered parameters (:a0, :m0 and :v0 for the first row);
    // the others are shared by the rows. v_recibo is a variable of the block and is not bound.
    // linhas must not be empty, or nothing would follow VALUES; the caller refuses that case
    // beforehand. It also checks that a transfer has an account, which *p.conta relies on.
    QStringList valores;
    P v{{QStringLiteral("socio"), p.idSocio},
        {QStringLiteral("data"), p.data},
        {QStringLiteral("tipoPag"), int(p.forma)},
        {QStringLiteral("pagManual"), p.modoIntervalo ? 1 : 0},
        {QStringLiteral("retificador"), g.retificador},
        {QStringLiteral("total"), g.total},
        {QStringLiteral("str"), s.codStr}};
    v.set(QStringLiteral("conta"), nullptr);
    if (p.forma == Forma::Transferencia)
        v.set(QStringLiteral("conta"), *p.conta);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        valores << QStringLiteral("(:socio, :a%1, :m%1, :v%1, :data, :tipoPag, :conta, :total, :pagManual, 0, "
                                  ":retificador, v_recibo, :str)")
                       .arg(i);
        v.set(QStringLiteral("a%1").arg(i), linhas[i].ano);
        v.set(QStringLiteral("m%1").arg(i), linhas[i].mes);
        v.set(QStringLiteral("v%1").arg(i), linhas[i].valor);
    }
    l.faz(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, tipoPag, conta, Total, "
                         "PagManual, deletado, retificador, agrupador, str) VALUES ") +
              valores.join(QStringLiteral(", ")),
          v);
}

// The whole payment in two blocks inside its transaction: first the
// member's lock and what the refusals need, then every write.
Resultado<PagamentoGravado> cadastraUmaVez(db::Connection &c, const app::Sessao &s, const PedidoPagamento &p,
                                           app::gravacao::Marca &marca)
{
    if (p.idSocio == 0)
        return recusa(QString::fromUtf8("Selecione um sócio primeiro!"));
    const P socio{{QStringLiteral("socio"), p.idSocio}};
    PagamentoGravado g;
    // A payment that is neither printed nor put into the cash balance is stored as a correction
    // entry. The mark lifts the zero-total refusal and makes efeitoNoCaixa return zero.
    g.retificador = p.vias == Vias::NaoImprimir && !p.atualizaSaldoCaixa ? 1 : 0;
    g.editado = p.reciboEditado != 0;
    const std::vector<Linha> linhas = linhasDoPedido(p, g.total);
    const bool temConta = p.forma == Forma::Transferencia && p.conta;
    const P chave{{QStringLiteral("socio"), p.idSocio}, {QStringLiteral("recibo"), p.reciboEditado}};

    db::Transaction tx(c);
    // The member's row is the lock every payment of this member queues on;
    // only an active member of the session's union is paid for. It is the
    // action's first read, so everything read after it (the months already
    // paid, the member's count) includes what a payment that held it
    // before stored.
    db::Lote leitura;
    // le queues a query and returns its index, by which the answer is fetched once the block has
    // run. An index of -1 stands for a query that was not queued.
    const int iSocio = leitura.le(
        QStringLiteral("SELECT id FROM DADOS WHERE id = :socio AND cod = :cod AND status = 'A' FOR UPDATE"),
        P{{QStringLiteral("socio"), p.idSocio}, {QStringLiteral("cod"), s.codStr}});
    const int iConfig = leitura.le(sqlConfig, P{{QStringLiteral("c"), s.codStr}});
    // Only an account of the session's union.
    const int iConta = temConta ? leitura.le(QStringLiteral("SELECT id FROM Contas WHERE id = :conta AND codStr = :cod"),
                                             P{{QStringLiteral("conta"), *p.conta}, {QStringLiteral("cod"), s.codStr}})
                                : -1;
    // The receipt being edited, locked as stored.
    const int iAntigo = g.editado ? leitura.le(QStringLiteral("SELECT Total, tipoPag, retificador, data FROM FINANCEIRO "
                                                              "WHERE idSocio = :socio AND agrupador = :recibo "
                                                              "AND deletado = 0 FOR UPDATE"),
                                               chave)
                                  : -1;
    // The months already paid, read under the member's lock; an edited
    // receipt's own months are paid again by it.
    int iPagos = -1;
    // Without rows iPagos stays -1; recusaDoPedido refuses an empty payment before that index
    // would be used.
    if (!linhas.empty()) {
        P faixa = socio;
        faixa.set(QStringLiteral("de"), mesAbsoluto(linhas.front().ano, linhas.front().mes));
        faixa.set(QStringLiteral("ate"), mesAbsoluto(linhas.back().ano, linhas.back().mes));
        QString sql = QStringLiteral("SELECT ano, mes FROM FINANCEIRO WHERE idSocio = :socio AND deletado = 0 "
                                     "AND ano * 12 + mes - 1 BETWEEN :de AND :ate");
        if (g.editado) {
            // <=> also compares nulls: a paid row without a receipt number gives false and stays
            // in the result, where = would give NULL and hide a month that is already paid.
            sql += QStringLiteral(" AND NOT (agrupador <=> :recibo)");
            faixa.set(QStringLiteral("recibo"), p.reciboEditado);
        }
        iPagos = leitura.le(sql + QStringLiteral(" ORDER BY ano, mes"), faixa);
    }
    // What the receipt prints, when it prints.
    int iUniao = -1, iImpresso = -1;
    if (p.vias != Vias::NaoImprimir)
        leImpressaoDoRecibo(leitura, s.codStr, p.idSocio, iUniao, iImpresso);
    const db::RespostaLote lido = c.executa(leitura);

    if (lido.linhas(iSocio).rows.empty())
        return recusa(QString::fromUtf8("Este sócio não está mais ativo neste sindicato: foi excluído em "
                                        "outro computador. Nada foi gravado."));
    const ConfigMensalidade cfg = leConfig(lido.linhas(iConfig));
    g.config = cfg;
    // The request was filled in under one mode, and the two modes split the value differently, so
    // a setting changed since then is refused and not converted.
    if (cfg.pagManual != p.modoIntervalo)
        return recusa(QString::fromUtf8(
            "A forma de lançamento das mensalidades foi alterada nas configurações. Entre novamente na aba "
            "Mensalidades e refaça o lançamento; nada foi gravado."));
    if (const QString motivo = recusaDoPedido(p, g, linhas); !motivo.isEmpty())
        return recusa(motivo);
    // !temConta is tested first because iConta is -1 when no account was queued. An account
    // outside the session's union comes back as an empty result and gets the same text.
    if (p.forma == Forma::Transferencia && (!temConta || lido.linhas(iConta).rows.empty()))
        return recusa(QString::fromUtf8("Você deve especificar uma Conta quando a opção é Transferência/Depósito! "
                                        "(As contas são cadastradas no menu FLUXO DE CAIXA)"));
    if (isNullDate(p.data))
        return recusa(QString::fromUtf8("Informe a data do pagamento!"));
    // The date is held to the cash rules only when the payment moves the balance, so a transfer or
    // a correction entry skips the check. A separate query for the server's date is made only if
    // the settings brought none.
    const Money efeitoNovo = efeitoNoCaixa(int(p.forma), g.retificador, g.total);
    if (!efeitoNovo.isZero())
        if (const QString motivo = app::recusaDataCaixa(p.data, cfg.hoje.isValid() ? cfg.hoje : app::hojeNoServidor(c)); !motivo.isEmpty())
            return recusa(motivo);

    ReciboAntigo antigo;
    const QString mudou = QString::fromUtf8("O recibo %1 foi alterado ou excluído em outro computador. Nada foi "
                                            "gravado; selecione o sócio novamente.")
                              .arg(cincoDigitos(p.reciboEditado));
    // The count loaded for editing must match the rows now locked. A receipt loaded with three
    // rows and found with two, or with none, has changed meanwhile and is not overwritten.
    if (g.editado) {
        const db::ResultSet &r = lido.linhas(iAntigo);
        antigo.linhas = int(r.rows.size());
        if (antigo.linhas == 0 || antigo.linhas != p.linhasCarregadas)
            return recusa(mudou);
        antigo.total = dinheiro(r.rows[0][0]);
        antigo.tipoPag = r.rows[0][1].toInt();
        antigo.retificador = r.rows[0][2].toInt();
        antigo.data = r.rows[0][3].toDate();
    }

    {
        // The query returns the paid months between the first and the last requested one. With
        // March and June requested, a paid April is in the set too, so only the requested months
        // are looked up.
        std::set<int> jaPagos;
        for (const auto &row : lido.linhas(iPagos).rows)
            jaPagos.insert(mesAbsoluto(row[0].toInt(), row[1].toInt()));
        for (const Linha &l : linhas)
            if (jaPagos.count(mesAbsoluto(l.ano, l.mes)))
                return recusa(p.modoIntervalo ? QStringLiteral("Existem meses pagos nesse intervalo!")
                                              : QStringLiteral("O mês de ") + nomeMes(l.mes) +
                                                    QString::fromUtf8(" já foi pago no ano informado!"));
    }

    // Every write in one block: the number, the rows, the cash, the audit
    // row, the member's flag and the action's trace.
    db::Lote escrita;
    escrita.declara(QStringLiteral("v_recibo"), QStringLiteral("INT UNSIGNED"));
    int iApagado = -1;
    if (g.editado) {
        // An edit keeps its number: the old rows are deleted and the new ones stored under it. The
        // number of rows deleted is compared afterwards with the rows locked by the read block.
        escrita.faz(QStringLiteral("SET v_recibo = :recibo"), P{{QStringLiteral("recibo"), p.reciboEditado}});
        iApagado = escrita.grava(QStringLiteral("DELETE FROM FINANCEIRO WHERE idSocio = :socio AND agrupador = :recibo "
                                                "AND deletado = 0"),
                                 chave);
    } else {
        escrita.faz(QStringLiteral("SET v_recibo = incRecM(:codStr)"), P{{QStringLiteral("codStr"), s.codStr}});
    }
    insereLinhas(escrita, s, p, g, linhas);

    // The balance holds what every live receipt put into it.
    const Money efeitoAntigo = g.editado ? efeitoNoCaixa(antigo.tipoPag, antigo.retificador, antigo.total) : Money();
    // A cash receipt raised from 50.00 to 80.00 on the same date posts one movement of 30.00. If
    // it also moves from the 10th to the 12th, -50.00 goes to the 10th and 80.00 to the 12th.
    // Changed from cash to transfer, it posts -50.00. Zero movements are dropped, so a payment
    // that stays outside the cash posts nothing.
    std::vector<std::pair<Money, QDate>> movimentos;
    if (g.editado && antigo.data != p.data)
        movimentos = {{-efeitoAntigo, antigo.data}, {efeitoNovo, p.data}};
    else
        movimentos = {{efeitoNovo - efeitoAntigo, p.data}};
    std::erase_if(movimentos, [](const auto &m) { return m.first.isZero(); });
    if (!movimentos.empty())
        app::levaSaldoAte(escrita, s.codStr);
    std::vector<int> lancamentos;
    for (const auto &[variacao, dia] : movimentos)
        lancamentos.push_back(app::lancaNoSaldo(escrita, s.codStr, variacao, dia));
    // Queued after the postings so that the balance it reads includes them.
    const int iSaldo = movimentos.empty() ? -1 : app::saldoDoDiaDeHoje(escrita, s.codStr);

    app::gravaLog(escrita, s, g.editado ? QStringLiteral("Alterou") : QStringLiteral("Cadastrou"),
                  QStringLiteral("Mensalidades"), QStringLiteral("Recibo: "), QStringLiteral("v_recibo"));
    // Must follow insereLinhas: the recomputation counts the member's live rows as the block has
    // left them, with the new ones stored and the replaced ones gone.
    recalculaSocio(escrita, Momento::AposPagamento, p.idSocio, cfg.meses);
    // These reads also follow the writes, so the result carries the dues with this payment in them
    // and the number it was given.
    const int iLinhas = escrita.le(QString::fromUtf8(textoFinanceiro), socio);
    const int iRecibo = escrita.le(QStringLiteral("SELECT v_recibo"));
    marca.poe(escrita);
    const db::RespostaLote gravado = c.executa(escrita);
    if (iSaldo >= 0)
        app::anotaSaldoDaAcao(c, app::saldoDoDia(gravado.linhas(iSaldo)));

    // The writes have run by now but are not committed, so the checks from here down still end the
    // payment by leaving before tx.commit().
    if (g.editado && gravado.gravado(iApagado).affectedRows != std::uint64_t(antigo.linhas))
        return recusa(mudou);
    // A posting that changed no row would store the payment without its cash movement, so it is
    // raised as an error.
    for (const int i : lancamentos)
        if (gravado.gravado(i).affectedRows == 0)
            throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the cash posting reached no balance row"));
    const QVariant n = gravado.valor(iRecibo);
    if (!n.isValid() || n.isNull())
        throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the union has no settings row"));
    g.recibo = n.toInt();
    g.financeiro = gravado.linhas(iLinhas);
    // The member's last live row in (year, month) order.
    for (std::size_t i = 0; i < g.financeiro.columns.size(); ++i)
        if (!g.financeiro.rows.empty() && g.financeiro.columns[i].name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            g.ultimoId = g.financeiro.rows.back()[i].toULongLong();
    if (iUniao >= 0)
        g.impressao = impressaoDoRecibo(lido.linhas(iUniao), lido.linhas(iImpresso));
    tx.commit();

    if (p.modoIntervalo) {
        g.formaCurta = formaIntervalo(p.mesInicial, p.anoInicial, p.mesFinal, p.anoFinal);
        g.listaMeses = g.formaCurta;
    } else {
        g.listaMeses = listaMeses(p.marcados, p.ano);
        g.formaCurta = formaCurta(p.marcados, p.ano);
    }
    return g;
}

} // namespace

// gravaUmaVez supplies the marca that cadastraUmaVez puts into its write block, and the second
// lambda turns a result into the text naming the saved receipt.
Resultado<PagamentoGravado> cadastraPagamento(db::Connection &c, const app::Sessao &s, const PedidoPagamento &p)
{
    return app::gravaUmaVez<PagamentoGravado>(
        c, s, QStringLiteral("Mensalidades"), [&](app::gravacao::Marca &marca) { return cadastraUmaVez(c, s, p, marca); },
        [](const PagamentoGravado &g) { return reciboFoiSalvo(g.recibo); });
}

QString reciboFoiSalvo(int recibo)
{
    return QString::fromUtf8("O recibo Nº %1 foi salvo.").arg(cincoDigitos(recibo));
}

// Finds the receipt through one of its months, then loads the live rows under its number. If the
// month has more than one live row, the highest id decides which receipt is opened; with none the
// result is empty.
std::optional<ReciboCarregado> carregaRecibo(db::Connection &c, std::uint64_t idSocio, int ano, int mes)
{
    const QVariant ag = c.scalar(
        QStringLiteral("SELECT agrupador FROM FINANCEIRO WHERE idSocio = :socio AND deletado = 0 AND ano = :ano "
                       "AND mes = :mes ORDER BY id DESC LIMIT 1"),
        P{{QStringLiteral("socio"), idSocio}, {QStringLiteral("ano"), ano}, {QStringLiteral("mes"), mes}});
    if (!ag.isValid())
        return std::nullopt;
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT ano, mes, valor, data FROM FINANCEIRO WHERE idSocio = :socio AND agrupador = :ag "
                       "AND deletado = 0 ORDER BY ano, mes"),
        P{{QStringLiteral("socio"), idSocio}, {QStringLiteral("ag"), ag.toInt()}});
    ReciboCarregado rc;
    rc.recibo = ag.toInt();
    // Counts the same rows an edit locks: same member, same number, not deleted. cadastraUmaVez
    // relies on such a count to notice a changed receipt.
    rc.linhas = int(r.rows.size());
    // The marks add up over the rows, while year, value and date are overwritten by each, so the
    // latest month decides them. Rows stored in months mode agree on all three.
    for (const auto &row : r.rows) {
        const int m = row[1].toInt();
        if (m >= 1 && m <= 12)
            rc.marcados[std::size_t(m - 1)] = true;
        rc.ano = row[0].toInt();
        rc.valor = dinheiro(row[2]);
        rc.data = row[3].toDate();
    }
    return rc;
}

} // namespace qrv::members
