#pragma once
// The union's employees (Portal.Funcionarios): store, removal and the card
// requests of Portal.Cartoes.
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace qrv::members {

struct Colaborador {
    int id = 0;                // 0 for a new one
    QString nome, cpf, rg;
    QDate nascimento;          // invalid: not given
    int sexo = -1;             // 0 male, 1 female, -1 not given
    QString civil, endereco, municipio, telefone, email, escolaridade, profissional;
    QDate admissao;
    QString funcao;
    bool assessor = false;
    unsigned edicao = 0;       // the row's `edicao` as it was opened (updates only)
};

// Stores a new employee (id 0) or updates the loaded one: the row, its JPEG
// photo and the audit row in one transaction. Refusals, in this order: no
// name, a CPF that fails its check digits, no RG, no admission date, no
// photo; for a new one, a CPF of an active employee of any union (read under
// a lock); for an update, an employee no longer active in the session's
// union, and one saved at another workstation since it was opened
// (textoCadastroAlterado(): the page opens it again). Returns the id.
Resultado<int> gravaColaborador(db::Connection &c, const app::Sessao &s, const Colaborador &f,
                                const QByteArray &fotoJpeg);

// Removes an active employee of the session's union: its card requests
// cancelled, its raffle cards (INCSORTEIO tipo 3) cancelled, the row marked
// removed; one transaction.
Resultado<> excluiColaborador(db::Connection &c, const app::Sessao &s, int idFunc);

struct Cartao {
    int id = 0;
    int status = 0;   // 0 cancelled, 1 requested, 2 at the printer, 3 dispatched, 4 delivered, 5 photo rejected
};
// The employee's latest card request.
std::optional<Cartao> cartaoDoColaborador(db::Connection &c, int idFunc);

// How the card button shows a state: its caption, or the delivered card's
// picture (empty caption).
struct BotaoCartao {
    QString legenda = QStringLiteral("Pedir Cartão");
    bool figura = false;
};
BotaoCartao botaoCartao(const std::optional<Cartao> &cartao);

inline const QString kCartaoMudou = QStringLiteral("O estado do cartão mudou. Confira e tente novamente.");

// Moves a card from the state read to another; refused with kCartaoMudou
// when the row no longer holds the state read.
Resultado<> mudaCartao(db::Connection &c, const app::Sessao &s, const Cartao &lido, int novoStatus);
// Requests the card: renews the rows that are still cancelled (`lido`
// given), or inserts the first request when the employee still has none.
Resultado<> solicitaCartao(db::Connection &c, const app::Sessao &s, int idFunc, const std::optional<Cartao> &lido);

// 'Pedir Cartão' for the listed employee, in two steps: what the page asks
// (by the card's state), then what the answers do.
enum class PassoCartao {
    Nada,        // nothing is written
    Cancela,     // the card goes back to cancelled (0)
    Provisorio,  // the page prints the provisional employee card
    Entregue,    // the card is marked delivered (4)
    SegundaVia,  // a delivered card cancelled for a second copy
    Solicita,    // a new request, once the page has the card's data confirmed
};
struct PerguntaCartao {
    QString texto;       // a Yes/No question
    PassoCartao seSim;
};
struct PlanoCartao {
    int idFunc = 0;
    bool temFoto = false;
    std::optional<Cartao> lido;  // the card's state the questions are about
    QString aviso;               // shown first, when not empty
    // Asked in order until one is answered Yes, which gives the step; with
    // no Yes the step is `semSim`.
    std::vector<PerguntaCartao> perguntas;
    PassoCartao semSim = PassoCartao::Nada;
};
// What to ask for the employee `idFunc` (0: the list is empty) with or
// without a photo.
PlanoCartao planoCartao(db::Connection &c, int idFunc, bool temFoto);

struct FeitoCartao {
    QString mensagem;         // shown when not empty
    bool provisorio = false;  // print the provisional employee card
    bool recontar = false;    // recount the union's cards
    BotaoCartao botao;        // how the button shows the card now
};
// Does the step chosen from the plan: the writes conditional on the state
// the plan read (a card moved meanwhile is refused with kCartaoMudou in
// `mensagem`, nothing written).
FeitoCartao fazCartao(db::Connection &c, const app::Sessao &s, const PlanoCartao &plano, PassoCartao passo);

} // namespace qrv::members
