#include "cashbook/engine/emissao.h"

#include "app/engine/gravacao.h"
#include "app/engine/log.h"
#include "cashbook/engine/da_uniao.h"
#include "cashbook/engine/lancamento.h"
#include "cashbook/engine/numeracao.h"
#include "cashbook/engine/plano_contas.h"
#include "db/transaction.h"

namespace qrv::cashbook {

namespace {

constexpr int quantidadeMaxima = 100000;
constexpr int larguraTextoItem = 50;

const QString contaInvalida = QStringLiteral("A conta escolhida esta em branco ou é inválida!");
const QString contaChequeInvalida = QStringLiteral("A conta do cheque escolhida esta em branco ou é inválida!");
const QString nomeInvalido = QStringLiteral("O nome escolhido esta em branco ou é inválido!");

Resultado<> conferePagamento(const NovoRecibo &r)
{
    const QString &p = r.pagamento;
    if (r.lado == Lado::Saida) {
        if (p == pagamento::cheque) {
            if (r.idConta <= 0)
                return recusa(contaChequeInvalida);
            if (const QString m = recusaNumeroCheque(r.numeroCheque, QStringLiteral("O numero do cheque deve ser informado!"));
                !m.isEmpty())
                return recusa(m);
            return Feito{};
        }
        if (p == pagamento::pix || p == pagamento::transferencia)
            return r.idConta > 0 ? Resultado<>(Feito{}) : Resultado<>(recusa(contaInvalida));
        if (p == pagamento::dinheiro || p == pagamento::acumula)
            return Feito{};
    } else {
        if (p == pagamento::pix || p == pagamento::transferencia || p == pagamento::boleto)
            return r.idConta > 0 ? Resultado<>(Feito{}) : Resultado<>(recusa(contaInvalida));
        if (p == pagamento::dinheiro || p == pagamento::cheque)
            return Feito{};
    }
    return recusa(QStringLiteral("Escolha o tipo do pagamento!"));
}

// The party, the account and the items' rubrics and companies are the
// session's union's (a rubric may be a shared one).
Resultado<> confereDaUniao(db::Connection &c, const app::Sessao &s, const NovoRecibo &r)
{
    if (!daUniao(c, s, registroDaParte(r.parte), r.idNome))
        return recusa(nomeInvalido);
    if (pagamentoUsaConta(r.lado, r.pagamento) && !daUniao(c, s, Registro::Conta, r.idConta))
        return recusa(r.pagamento == pagamento::cheque ? contaChequeInvalida : contaInvalida);
    for (const ItemRecibo &item : r.itens) {
        if (!daUniao(c, s, rubricaDoLado(r.lado), item.idRubrica))
            return recusa(QStringLiteral("A Rubrica escolhida esta em branco ou é inválida!"));
        if (item.idEmpresa != 0 && !daUniao(c, s, Registro::Empresa, item.idEmpresa))
            return recusa(QStringLiteral("A empresa escolhida esta em branco ou é inválida!"));
    }
    return Feito{};
}

Resultado<> confere(db::Connection &c, const app::Sessao &s, const NovoRecibo &r)
{
    if (r.idNome <= 0 || (r.parte != parte::pessoa && r.parte != parte::socio && r.parte != parte::empresa))
        return recusa(nomeInvalido);
    if (r.itens.empty())
        return recusa(QStringLiteral("Você deve cadastrar as rúbricas primeiro!"));
    if (auto ok = conferePagamento(r); !ok)
        return ok;
    for (const ItemRecibo &item : r.itens) {
        if (auto ok = confereItem(item); !ok)
            return ok;
        if (item.adicional.size() > larguraTextoItem || item.dContabil.size() > larguraTextoItem)
            return recusa(QStringLiteral("O texto de um item pode ter no máximo %1 caracteres!").arg(larguraTextoItem));
    }
    if (!r.data.isValid())
        return recusa(QStringLiteral("Informe a data do Recibo!"));
    if (r.pagamento == pagamento::dinheiro)
        if (const QString motivo = recusaDataNoCaixa(c, r.data); !motivo.isEmpty())
            return recusa(motivo);
    return confereDaUniao(c, s, r);
}

QString rotulo(Lado lado, bool acentuado)
{
    if (lado == Lado::Entrada)
        return QStringLiteral("Recibo Entrada: ");
    return acentuado ? QStringLiteral("Recibo Saída: ") : QStringLiteral("Recibo Saida: ");
}

ReciboEmitido grava(db::Connection &c, const app::Sessao &s, const NovoRecibo &r, bool mesmo)
{
    db::Transaction tx(c);
    const auto numero = proximoRecibo(c, s.codStr, r.lado, mesmo);
    if (!numero)
        throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the union has no receipt counter"));
    ReciboEmitido feito;
    feito.nRecibo = *numero;
    feito.numero = formataRecibo(*numero);
    feito.total = totalItens(r.itens);

    int idPagamento = 0;
    if (r.lado == Lado::Saida && r.pagamento == pagamento::cheque) {
        idPagamento = int(c.exec(QStringLiteral("INSERT INTO Cheques (codStr, idConta, numero) VALUES (:codStr, :conta, :numero)"),
                                 {{QStringLiteral("codStr"), s.codStr},
                                  {QStringLiteral("conta"), r.idConta},
                                  {QStringLiteral("numero"), r.numeroCheque.trimmed().toULongLong()}})
                              .insertId);
    } else if (pagamentoUsaConta(r.lado, r.pagamento)) {
        idPagamento = r.idConta;
    }
    const QString tipo = r.tipo.isEmpty() ? letraDoLado(r.lado) : r.tipo;
    feito.id = int(c.exec(QStringLiteral("INSERT INTO Recibos (status, codStr, tipo, nRecibo, nome, idNome, pagamento, data, valor, idPagamento) "
                                         "VALUES (0, :codStr, :tipo, :nRecibo, :nome, :idNome, :pagamento, :data, :valor, :idPagamento)"),
                          {{QStringLiteral("codStr"), s.codStr},
                           {QStringLiteral("tipo"), tipo},
                           {QStringLiteral("nRecibo"), feito.nRecibo},
                           {QStringLiteral("nome"), r.parte},
                           {QStringLiteral("idNome"), r.idNome},
                           {QStringLiteral("pagamento"), r.pagamento},
                           {QStringLiteral("data"), r.data},
                           {QStringLiteral("valor"), feito.total},
                           {QStringLiteral("idPagamento"), idPagamento}})
                       .insertId);
    for (const ItemRecibo &item : r.itens) {
        const auto produto = c.exec(QStringLiteral("INSERT INTO Produtos (idRec, quantidade, valor, idRubrica) "
                                                   "VALUES (:idRec, :quantidade, :valor, :idRubrica)"),
                                    {{QStringLiteral("idRec"), feito.id},
                                     {QStringLiteral("quantidade"), item.quantidade},
                                     {QStringLiteral("valor"), item.valor},
                                     {QStringLiteral("idRubrica"), item.idRubrica}});
        if (item.adicional.isEmpty() && item.idEmpresa == 0 && item.dContabil.isEmpty())
            continue;
        c.exec(QStringLiteral("INSERT INTO Adicional (codstr, idProduto, dRecibo, idEmpresa, dContabil, Tipo) "
                              "VALUES (:codStr, :idProduto, :dRecibo, :idEmpresa, :dContabil, :tipo)"),
               {{QStringLiteral("codStr"), s.codStr},
                {QStringLiteral("idProduto"), produto.insertId},
                {QStringLiteral("dRecibo"), item.adicional},
                {QStringLiteral("idEmpresa"), item.idEmpresa},
                {QStringLiteral("dContabil"), item.dContabil},
                {QStringLiteral("tipo"), tipo}});
    }
    if (r.pagamento == pagamento::dinheiro)
        lancaNoCaixa(c, s.codStr, r.lado == Lado::Saida ? QStringLiteral("D") : QStringLiteral("C"), feito.total, r.data);
    app::gravaLog(c, s, QStringLiteral("Cadastrou"), QStringLiteral("Recibos"), rotulo(r.lado, true) + feito.numero);
    tx.commit();
    return feito;
}

} // namespace

Resultado<> confereItem(const ItemRecibo &item)
{
    if (item.idRubrica == idRaiz)
        return recusa(QStringLiteral("A rúbrica selecionada é a rúbrica principal. Por favor, selecione ou cadastre uma "
                                     "rúbrica para este lançamento!"));
    if (item.idRubrica <= 0)
        return recusa(QStringLiteral("A Rubrica escolhida esta em branco ou é inválida!"));
    if (item.valor.isZero())
        return recusa(QStringLiteral("O valor unitário não pode ser 0 (zero)!"));
    if (item.valor.isNegative())
        return recusa(QStringLiteral("O valor unitário não pode ser negativo!"));
    if (item.quantidade < 1 || item.quantidade > quantidadeMaxima)
        return recusa(QStringLiteral("A quantidade deve estar entre 1 e %1!").arg(quantidadeMaxima));
    return Feito{};
}

Money totalItens(const std::vector<ItemRecibo> &itens)
{
    Money t;
    for (const ItemRecibo &i : itens)
        t += i.total();
    return t;
}

QString recusaNumeroCheque(const QString &numero, const QString &semNumero, int digitos)
{
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return semNumero;
    for (const QChar ch : n)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return QStringLiteral("O Nº do Cheque aceita só os algarismos de 0 a 9!");
    if (n.size() > digitos)
        return QStringLiteral("O Nº do Cheque pode ter no máximo %1 algarismos!").arg(digitos);
    return QString();
}

bool numeroChequeValido(const QString &numero, int digitos)
{
    return recusaNumeroCheque(numero, QStringLiteral("-"), digitos).isEmpty();
}

QString erroAoSalvar()
{
    return QStringLiteral("Ocorreu um erro ao salvar o Recibo.");
}

bool pagamentoUsaConta(Lado lado, const QString &p)
{
    if (p == pagamento::pix || p == pagamento::transferencia)
        return true;
    if (lado == Lado::Saida)
        return p == pagamento::cheque;
    return p == pagamento::boleto;
}

Resultado<ReciboEmitido> emiteRecibo(db::Connection &c, const app::Sessao &s, const NovoRecibo &r)
{
    if (auto ok = confere(c, s, r); !ok)
        return recusa(ok.mensagem());
    const auto registraErro = [&] {
        // Nothing was stored; the number shown is again the next one.
        try {
            app::gravaLog(c, s, QStringLiteral("ERRO"), QStringLiteral("Recibos"),
                          rotulo(r.lado, false) + reciboSeguinte(c, s.codStr, r.lado));
        } catch (const db::Error &) {
            // The link itself is gone; the message still stands.
        }
    };
    try {
        Resultado<ReciboEmitido> feito = app::gravaUmaVez<ReciboEmitido>(
            c, s, QStringLiteral("Recibo"),
            [&]() -> Resultado<ReciboEmitido> {
                const bool mesmo = r.lado == Lado::Entrada && mesmaSequencia(c, s.codStr);
                return grava(c, s, r, mesmo);
            },
            [](const ReciboEmitido &e) { return reciboFoiSalvo(e.numero); });
        if (!feito)
            registraErro();
        return feito;
    } catch (const db::Error &e) {
        // An outcome that could not be found out passes as it is: the
        // receipt may stand, so no "ERRO" row and the entry stays for the
        // user to check.
        if (e.kind() == db::ErrorKind::CommitUnknown)
            throw;
        registraErro();
        // Another workstation held the rows through every run.
        if (e.kind() == db::ErrorKind::Conflict)
            return recusa(e.userMessage());
        return recusa(erroAoSalvar());
    }
}

QString reciboFoiSalvo(const QString &numero)
{
    return QString::fromUtf8("O recibo Nº %1 foi salvo.").arg(numero);
}

} // namespace qrv::cashbook
