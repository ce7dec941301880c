#pragma once
// Monthly dues: the member's paid months, the dues value with the member's
// discount, and the payment of a receipt (new or edited) as one transaction:
// its rows, its number, its cash posting, its audit row and the member's
// good-standing flag stand together or not at all.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"
#include "members/engine/meses.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qrv::members {

// 'Impressão do recibo'.
enum class Vias { Uma = 0, Duas = 1, Tres = 2, NaoImprimir = 3 };
// 'Forma de pagamento' (FINANCEIRO.tipoPag).
enum class Forma { Dinheiro = 0, Transferencia = 1 };

// The message of a payment that could not be stored.
QString falhaAoGravar();

// One live dues row of a member.
struct Mensalidade {
    std::uint64_t id = 0;
    int ano = 0, mes = 0;
    Money valor;
};
// The member's live rows in (year, month) order.
std::vector<Mensalidade> mensalidadesDoSocio(db::Connection &c, std::uint64_t idSocio);

// One row of the dues grid: a year and its twelve cells ("" for an unpaid
// month). Years without any live row get no row.
struct LinhaGrade {
    int ano = 0;
    std::array<QString, 12> celulas;
};
// Paid cells show "PAGO" in interval mode, otherwise the month's value as
// "R$ 0,00" (the system's decimal separator).
std::vector<LinhaGrade> gradeMensalidades(const std::vector<Mensalidade> &linhas, bool pagManual);

bool mesPago(db::Connection &c, std::uint64_t idSocio, int ano, int mes);
bool anoComPagamento(db::Connection &c, std::uint64_t idSocio, int ano);

// The union's settings that the dues page reads.
struct ConfigMensalidade {
    Money social;
    bool pagManual = false;
    int meses = 2;
    bool atualizaSaldoCaixa = false;
    int impressora = 0;
    QDate hoje;  // the server's date, read with them
};
ConfigMensalidade configMensalidade(db::Connection &c, const QString &codStr);
// Stores the default monthly value (the offer of a payment in months mode).
void gravaSocialPadrao(db::Connection &c, const QString &codStr, Money valor);
void gravaAtualizaSaldoCaixa(db::Connection &c, const QString &codStr, bool atualiza);

// Monthly value less the member's discount ("10.00" percent), in whole cents.
Money valorComDesconto(Money social, const QString &perdesc);

// What the page holds when 'Cadastrar Pagamento' is pressed.
struct PedidoPagamento {
    std::uint64_t idSocio = 0;       // 0: no member chosen
    bool modoIntervalo = false;      // the entry mode the page shows
    // Months mode: the marked months of 'Ano do pagamento' at one value.
    int ano = 0;
    MesesMarcados marcados{};
    Money mensalidade;
    // Interval mode: the months from the start to the end, sharing the total.
    int mesInicial = 1, anoInicial = 0, mesFinal = 12, anoFinal = 0;
    Money total;                      // 'Valor Total' (interval mode)
    QDate data;                       // payment date
    Forma forma = Forma::Dinheiro;
    std::optional<std::uint64_t> conta;
    Vias vias = Vias::Uma;
    bool atualizaSaldoCaixa = false;  // the box 'Atualizar o saldo do Caixa'
    // An edit: the receipt loaded by the double click and how many live rows
    // it had then; 0 for a new receipt.
    int reciboEditado = 0;
    int linhasCarregadas = 0;
};

// What the dues receipt prints of the union's row (its logo, or the
// federation's) and of the member.
struct ImpressaoDoRecibo {
    QString sindicato, endereco, cep, municipio, cnpj;
    QByteArray logo;   // the union's, or the federation's when usaTarvenna is set; empty: none
    QString nome, cpf, matricula, enderecoSocio, localidade;
};

struct PagamentoGravado {
    int recibo = 0;
    std::uint64_t ultimoId = 0;  // the member's last live row in (year, month) order
    Money total;
    QString listaMeses, formaCurta;
    bool editado = false;
    int retificador = 0;
    // The union's settings as the payment read them under its lock.
    ConfigMensalidade config;
    // What its receipt prints, read with them when the payment prints.
    std::optional<ImpressaoDoRecibo> impressao;
    // The member's live dues rows after it (textoFinanceiro).
    db::ResultSet financeiro;
};

// The member's live dues rows as the data module's list qryFinanceiro
// reads them (the dues grid shows them).
inline constexpr char textoFinanceiro[] =
    "SELECT * FROM FINANCEIRO WHERE idSocio = :socio AND deletado = 0 ORDER BY ano, mes, id";

// Why the payment cannot be stored as asked, checked before anything is
// written and again inside the transaction for the paid months. Done at
// most once (app/engine/gravacao.h): a lock conflict runs it again; when
// the link falls while its commit is confirmed, it is either found stored
// (the value, with the notice reciboFoiSalvo() in aviso()) or refused with
// app::nadaFoiGravado().
Resultado<PagamentoGravado> cadastraPagamento(db::Connection &c, const app::Sessao &s, const PedidoPagamento &p);
// "O recibo Nº 00042 foi salvo."
QString reciboFoiSalvo(int recibo);

// The receipt of the member's live row (ano, mes), for an edit or a reprint.
struct ReciboCarregado {
    int recibo = 0;
    int ano = 0;
    MesesMarcados marcados{};
    Money valor;
    QDate data;
    int linhas = 0;
};
std::optional<ReciboCarregado> carregaRecibo(db::Connection &c, std::uint64_t idSocio, int ano, int mes);

// "Você esta editando o recibo 00001 deseja salvar todas as informações modificadas?"
QString perguntaEdicao(int recibo);

} // namespace qrv::members
