/*
 * Stores and removes a union's employees and runs the card requests that hang on them. Writes that
 * span several statements run in one transaction inside db::acao, and a refusal returns before the
 * commit, so it leaves nothing written. The card button works in two steps: planoCartao reads the
 * latest card and turns its state into questions, then fazCartao does the step the answers gave.
 * The state read travels in the plan and is compared again in each UPDATE, so a plan gone stale is
 * refused instead of overwriting a newer state.
 */
#include "members/engine/colaborador.h"

#include "app/engine/log.h"
#include "app/funcoes/documentos.h"
#include "core/alterado.h"
#include "db/acao.h"
#include "db/transaction.h"

namespace qrv::members {
namespace {

// The names must match the placeholders of kColunas, as INSERT and UPDATE both bind this set.
// CodStr comes from the session, so a record cannot be stored under another union; `id` serves
// only the UPDATE's WHERE.
db::Params campos(const app::Sessao &s, const Colaborador &f)
{
    return {{QStringLiteral("CodStr"), s.codStr},
            {QStringLiteral("Nome"), f.nome},
            {QStringLiteral("Endereco"), f.endereco},
            {QStringLiteral("Sexo"), f.sexo},
            {QStringLiteral("Nascimento"), f.nascimento},
            {QStringLiteral("RG"), f.rg},
            {QStringLiteral("CPF"), f.cpf},
            {QStringLiteral("assessor"), f.assessor ? 1 : 0},
            {QStringLiteral("Civil"), f.civil},
            {QStringLiteral("Email"), f.email},
            {QStringLiteral("Telefone"), f.telefone},
            {QStringLiteral("Escolaridade"), f.escolaridade},
            {QStringLiteral("Profissional"), f.profissional},
            {QStringLiteral("Admissao"), f.admissao},
            {QStringLiteral("Funcao"), f.funcao},
            {QStringLiteral("Municipio"), f.municipio},
            {QStringLiteral("id"), f.id}};
}

// Shared by INSERT and UPDATE. The photo and `edicao` are left out: the photo has its own
// statement, and only an update counts `edicao` up.
const QString kColunas = QStringLiteral(
    "CodStr = :CodStr, Nome = :Nome, Endereco = :Endereco, Sexo = :Sexo, Nascimento = :Nascimento, RG = :RG, "
    "CPF = :CPF, assessor = :assessor, Civil = :Civil, Email = :Email, Telefone = :Telefone, "
    "Escolaridade = :Escolaridade, Profissional = :Profissional, Admissao = :Admissao, Funcao = :Funcao, "
    "Municipio = :Municipio, Status = 0");

// The first failed check gives the message; nullopt means the record may be stored. A birth date
// is not demanded.
std::optional<QString> recusaDoCadastro(const Colaborador &f, const QByteArray &foto)
{
    if (f.nome.trimmed().isEmpty())
        return QStringLiteral("O Nome é um campo obrigatório!");
    if (!Funcoes::validaCPF(f.cpf))
        return QStringLiteral("Por favor, verifique o CPF!");
    if (f.rg.trimmed().isEmpty())
        return QStringLiteral("O RG é um campo obrigatório!");
    if (!f.admissao.isValid())
        return QStringLiteral("A data de Admissão é um campo obrigatório!");
    // Holds for updates too: the caller must pass the photo again even when it did not change.
    if (foto.isEmpty())
        return QStringLiteral("Você deve escolher a foto do Colaborador!");
    return std::nullopt;
}

} // namespace

namespace {

// Locks the session's union's active employee; false when it is gone or of
// another union.
bool travaColaborador(db::Connection &c, const app::Sessao &s, int idFunc)
{
    // The lock lasts until the surrounding transaction ends, so the caller needs one open for the
    // answer to stay true.
    return c
        .scalar(QStringLiteral("SELECT id FROM Portal.Funcionarios WHERE id = :id AND CodStr = :cod AND Status = 0 "
                               "FOR UPDATE"),
                {{QStringLiteral("id"), idFunc}, {QStringLiteral("cod"), s.codStr}})
        .isValid();
}


} // namespace

// The form is checked before the database is touched. New and loaded employees then take separate
// paths to an id, and share the photo and log writes.
Resultado<int> gravaColaborador(db::Connection &c, const app::Sessao &s, const Colaborador &f,
                                const QByteArray &fotoJpeg)
{
    if (auto r = recusaDoCadastro(f, fotoJpeg))
        return recusa(*r);
    // Two new employees of one CPF at once: the server ends one of them,
    // which runs again and finds the other.
    return db::acao(c, [&]() -> Resultado<int> {
        db::Transaction tx(c);
        // A fresh copy for each run of the lambda: an id given by an INSERT that was rolled back
        // must not turn the next run into an update.
        int id = f.id;
        if (id == 0) {
            // A locking read: a second workstation storing the same CPF waits
            // here (or meets a deadlock and tries again) and then sees this one.
            const auto dup = c.select(
                QStringLiteral("SELECT id FROM Portal.Funcionarios WHERE CPF = :cpf AND Status = 0 LIMIT 1 FOR UPDATE"),
                {{QStringLiteral("cpf"), f.cpf}});
            if (!dup.rows.empty())
                return recusa(QStringLiteral("Esse CPF já esta cadastrado!"));
            id = int(c.exec(QStringLiteral("INSERT INTO Portal.Funcionarios SET ") + kColunas, campos(s, f)).insertId);
        } else {
            // Only the union's active employee, and only as it was opened.
            db::Params p = campos(s, f);
            // The value read when the page was opened. Opened at 7 and saved elsewhere meanwhile,
            // the row holds 8, so `edicao = 7` matches nothing.
            p.set(QStringLiteral("edicao"), f.edicao);
            const auto r = c.exec(QStringLiteral("UPDATE Portal.Funcionarios SET ") + kColunas +
                                      QStringLiteral(", edicao = edicao + 1 WHERE id = :id AND CodStr = :CodStr "
                                                     "AND Status = 0 AND edicao = :edicao"),
                                  p);
            // `edicao + 1` changes the row even when the user altered no field, so zero rows means
            // that none matched. The locking read then tells the two causes apart: still active
            // means saved elsewhere, otherwise removed.
            if (r.affectedRows == 0)
                return recusa(travaColaborador(c, s, id) ? textoCadastroAlterado() : textoCadastroExcluido());
        }
        // The id alone is enough here: the statement above wrote this row in the same transaction,
        // under the session's union.
        c.exec(QStringLiteral("UPDATE Portal.Funcionarios SET Foto = :_foto WHERE id = :id"),
               {{QStringLiteral("_foto"), db::Blob{fotoJpeg}}, {QStringLiteral("id"), id}});
        app::gravaLog(c, s, QStringLiteral("Cadastrou"), QStringLiteral("Colaborador"), f.nome.trimmed());
        tx.commit();
        return id;
    });
}

Resultado<> excluiColaborador(db::Connection &c, const app::Sessao &s, int idFunc)
{
    return db::acao(c, [&]() -> Resultado<> {
        db::Transaction tx(c);
        const db::Params id{{QStringLiteral("id"), idFunc}, {QStringLiteral("cod"), s.codStr}};
        // The row stays and is only marked. This update goes first because it proves that the
        // employee is active and of this union; the two below filter by id alone. It also takes
        // the employee's lock before the cards, the same order as solicitaCartao.
        if (c.exec(QStringLiteral("UPDATE Portal.Funcionarios SET Status = 1, edicao = edicao + 1 "
                                  "WHERE id = :id AND CodStr = :cod AND Status = 0"),
                   id)
                .affectedRows == 0)
            return recusa(textoListaAlterada());
        c.exec(QStringLiteral("UPDATE Portal.Cartoes SET status = 0 WHERE idFunc = :id"), id);
        // For tipo 3 `idSocio` holds an employee's id; without that condition a member with the
        // same number would lose raffle cards. Cancelled is 1 here but 0 in Portal.Cartoes.
        c.exec(QStringLiteral("UPDATE INCSORTEIO SET status = 1 WHERE tipo = 3 AND idSocio = :id"), id);
        tx.commit();
        return Feito{};
    });
}

// The highest id counts as the latest. There is no union filter, so the caller must pass an
// employee of its own union.
std::optional<Cartao> cartaoDoColaborador(db::Connection &c, int idFunc)
{
    const auto r = c.select(
        QStringLiteral("SELECT id, status FROM Portal.Cartoes WHERE idFunc = :id ORDER BY id DESC LIMIT 1"),
        {{QStringLiteral("id"), idFunc}});
    if (r.rows.empty())
        return std::nullopt;
    return Cartao{r.rows[0][0].toInt(), r.rows[0][1].toInt()};
}

BotaoCartao botaoCartao(const std::optional<Cartao> &cartao)
{
    BotaoCartao b;
    // No card counts as state 0. That and any unlisted state keep the default caption, "Pedir
    // Cartão".
    switch (cartao ? cartao->status : 0) {
    case 1: b.legenda = QStringLiteral("Cartão solicitado"); break;
    case 2: b.legenda = QStringLiteral("Cartão\nem confecção"); break;
    case 3: b.legenda = QStringLiteral("Cartão Despachado"); break;
    case 4: b.legenda.clear(); b.figura = true; break;
    case 5: b.legenda = QStringLiteral("Problemas\ncom a foto"); break;
    default: break;
    }
    return b;
}

// The check and the write are one statement, so no transaction is needed. If two workstations both
// read state 1 and cancel, the second finds 0 instead of 1 and is refused.
Resultado<> mudaCartao(db::Connection &c, const app::Sessao &s, const Cartao &lido, int novoStatus)
{
    // Only a card of the union's own employee.
    const auto r = c.exec(QStringLiteral("UPDATE Portal.Cartoes SET status = :novo WHERE id = :id AND status = :lido "
                                         "AND idFunc IN (SELECT id FROM Portal.Funcionarios WHERE CodStr = :cod)"),
                          {{QStringLiteral("novo"), novoStatus}, {QStringLiteral("id"), lido.id},
                           {QStringLiteral("lido"), lido.status}, {QStringLiteral("cod"), s.codStr}});
    if (r.affectedRows == 0)
        return recusa(kCartaoMudou);
    return Feito{};
}

// Only the presence of `lido` matters here, not its id or status: the conditions in the SQL decide
// whether the request still fits.
Resultado<> solicitaCartao(db::Connection &c, const app::Sessao &s, int idFunc, const std::optional<Cartao> &lido)
{
    const db::Params v{{QStringLiteral("cod"), s.codStr}, {QStringLiteral("id"), idFunc}};
    return db::acao(c, [&]() -> Resultado<> {
        db::Transaction tx(c);
        // The employee first (the card's parent), which must be the union's.
        if (!travaColaborador(c, s, idFunc))
            return recusa(textoCadastroExcluido());
        if (lido) {
            // Addresses every cancelled row of the employee, not just the one read. Zero rows
            // means another workstation has already renewed them.
            if (c.exec(QStringLiteral("UPDATE Portal.Cartoes SET codStr = :cod, idFunc = :id, data = NOW(), status = 1, "
                                      "tipo = 1 WHERE idFunc = :id AND status = 0"),
                       v).affectedRows == 0)
                return recusa(kCartaoMudou);
        } else {
            // The employee's lock makes two first requests take turns, so the second sees the
            // first one's row here and is refused.
            if (!c.select(QStringLiteral("SELECT id FROM Portal.Cartoes WHERE idFunc = :id LIMIT 1 FOR UPDATE"), v)
                     .rows.empty())
                return recusa(kCartaoMudou);
            c.exec(QStringLiteral("INSERT INTO Portal.Cartoes (codStr, idFunc, data, status, tipo) "
                                  "VALUES (:cod, :id, NOW(), 1, 1)"),
                   v);
        }
        tx.commit();
        return Feito{};
    });
}

// Only reads; the writes wait for fazCartao.
PlanoCartao planoCartao(db::Connection &c, int idFunc, bool temFoto)
{
    PlanoCartao p;
    p.idFunc = idFunc;
    p.temFoto = temFoto;
    if (idFunc == 0) {
        p.aviso = QStringLiteral("Primeiro cadastre um Colaborador!");
        return p;
    }
    // Read before the photo check, because fazCartao draws the button from it even when there is
    // no photo.
    p.lido = cartaoDoColaborador(c, idFunc);
    if (!temFoto) {
        p.aviso = QStringLiteral("O colaborador não possui foto. Você deve selecionar uma foto e salvar os dados.");
        return p;
    }
    const QString provisorio = QStringLiteral("Deseja imprimir um cartão Provisório até a chegada do cartão oficial?");
    switch (p.lido ? p.lido->status : 0) {
    // A No to cancelling leads to the provisional card; a No to both leaves `semSim` at Nada.
    case 1:
        p.perguntas = {{QStringLiteral("Ja foi feito um pedido de cartão para este colaborador. Deseja cancelar o pedido?"),
                        PassoCartao::Cancela},
                       {provisorio, PassoCartao::Provisorio}};
        break;
    case 2:
        p.perguntas = {{QStringLiteral("O cartão do associado já foi encaminhado para a gráfica! ") + provisorio,
                        PassoCartao::Provisorio}};
        break;
    case 3:
        p.perguntas = {{QStringLiteral("O cartão já saiu para entrega no sindicato. O Sindicato já entregou o cartão "
                                       "para o colaborador?"),
                        PassoCartao::Entregue}};
        break;
    case 4:
        p.perguntas = {{QStringLiteral("O colaborador esta com o cartão. Deseja cancelar o cartão e pedir uma segunda via?"),
                        PassoCartao::SegundaVia}};
        break;
    // Cancelled without a question. The new request takes another run, which then finds state 0
    // and plans Solicita.
    case 5:
        p.aviso = QStringLiteral("A foto escolhida foi recusada pela Gráfica. O cartão foi cancelado. Tire uma nova "
                                 "foto e faça o pedido novamente!");
        p.semSim = PassoCartao::Cancela;
        break;
    default:
        // No card yet, or a cancelled one: a new request once the card's
        // data is confirmed.
        p.semSim = PassoCartao::Solicita;
        break;
    }
    return p;
}

// Steps on an existing request are done in the switch and end at the re-read of the card. Only a
// plan with no card or a cancelled one goes on to a new request. For example, state 3 answered Yes
// gives Entregue: 3 becomes 4, and the button shows the picture.
FeitoCartao fazCartao(db::Connection &c, const app::Sessao &s, const PlanoCartao &p, PassoCartao passo)
{
    FeitoCartao f;
    if (p.idFunc == 0)
        return f;
    // Without a photo nothing is written, whatever step is passed.
    if (!p.temFoto) {
        f.botao = botaoCartao(p.lido);
        return f;
    }
    // A change applies only to the state read; when the card moved meanwhile
    // the user is told and the button shows the state now stored.
    const auto muda = [&](int novo) {
        auto r = mudaCartao(c, s, *p.lido, novo);
        if (!r)
            f.mensagem = r.mensagem();
        return r.ok();
    };
    const int estado = p.lido ? p.lido->status : 0;
    switch (passo) {
    case PassoCartao::Cancela: if (p.lido) muda(0); break;
    case PassoCartao::Entregue: if (p.lido) muda(4); break;
    case PassoCartao::SegundaVia:
        // The success text is set only after the change went through; otherwise the refusal's
        // message stays.
        if (p.lido && muda(0))
            f.mensagem = QStringLiteral("Cartão cancelado!!! Clique em \"Pedir Cartão\" para solicitar uma segunda via.");
        break;
    case PassoCartao::Provisorio: f.provisorio = true; break;
    case PassoCartao::Nada:
    case PassoCartao::Solicita: break;
    }
    // Uses the state of the plan, not the one just written: a card cancelled a moment ago still
    // ends here and is not requested again in the same call. The button is read afresh, which also
    // covers a refused change.
    if (p.lido && estado != 0) {
        f.recontar = true;
        f.botao = botaoCartao(cartaoDoColaborador(c, p.idFunc));
        return f;
    }
    if (passo != PassoCartao::Solicita) {
        f.botao = botaoCartao(p.lido);
        return f;
    }
    // `p.lido` is empty or holds state 0 by now, which selects between inserting and renewing.
    auto r = solicitaCartao(c, s, p.idFunc, p.lido);
    if (!r) {
        f.mensagem = r.mensagem();
        // Refused, so the stored state is read again; the plan's copy may be out of date.
        f.botao = botaoCartao(cartaoDoColaborador(c, p.idFunc));
        return f;
    }
    f.recontar = true;
    f.botao.legenda = QStringLiteral("Cartão Solicitado");
    return f;
}

} // namespace qrv::members
