// The member engine's writes against another union's rows, two workstations
// saving one record, and two workstations writing one member's family at
// once, against the real schema.
#include "app/engine/configuracoes.h"
#include "app/engine/diretoria.h"
#include "core/alterado.h"
#include "members/engine/anexos.h"
#include "members/engine/colaborador.h"
#include "members/engine/dependentes.h"
#include "members/engine/exclusao.h"
#include "members/engine/historico_mensalidades.h"
#include "members/engine/listas.h"
#include "members/engine/pagamento.h"
#include "members/engine/propriedades.h"
#include "members/engine/servicos.h"
#include "members/engine/socio.h"
#include "members/engine/sorteio.h"
#include "tests/support/test_app.h"
#include "tests/support/test_portal.h"
#include "tests/support/uniao_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <thread>

using namespace qrv;
using namespace qrv::members;

namespace {

const QByteArray kFoto("JPEG");

// Sets up two unions side by side: cod is ours, and the session belongs to it; outro is theirs,
// with its row ids kept in deles. Tests pass those ids to writes made under our session and use
// retrato() to see whether anything moved.
class FronteirasTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        UniaoTest::SetUp();
        // The other union: a member with everything a member has, and an
        // employee with a card and an attachment.
        outro = QStringLiteral("9%1").arg(cod.right(3));
        admin().exec(QStringLiteral("INSERT INTO Config (codstr, nome) VALUES (:c, 'OUTRO')"), {{QStringLiteral("c"), outro}});
        admin().exec(QStringLiteral("INSERT INTO wTipoSocio (codStr, status, master) VALUES (:c, 0, 1)"),
                     {{QStringLiteral("c"), outro}});
        // Most rows below hang on this member, so it must be inserted first.
        deles.socio = socio(0, 10, QStringLiteral("A"), outro);
        // Puts the member's id into the statement text and returns the new row's id. QString::arg
        // replaces every %1, which lets the dues statement below use it twice.
        const auto insere = [&](const QString &sql) {
            return admin().exec(sql.arg(deles.socio), {}).insertId;
        };
        deles.dependente = insere(QStringLiteral("INSERT INTO DEPENDENTES (idSocio, nome, status) VALUES (%1, 'FILHO', 0)"));
        deles.conjuge = insere(QStringLiteral("INSERT INTO CONJUGE (idSocio, nome) VALUES (%1, 'ESPOSA')"));
        deles.posse = insere(QStringLiteral("INSERT INTO POSSES (idSocio, tipo, quantidade) VALUES (%1, 'CASA', 1)"));
        deles.criacao = insere(QStringLiteral("INSERT INTO CRIACOES (idSocio, tipo, quantidade) VALUES (%1, 'AVES', 9)"));
        deles.propriedade = insere(QStringLiteral("INSERT INTO PROPRIEDADES (idSocio, itr, ha) VALUES (%1, '1', 10.00)"));
        // A crop points at its property and not at the member, so it cannot go through insere and
        // must follow the property.
        deles.cultura = admin()
                            .exec(QStringLiteral("INSERT INTO CULTURAS (idProp, tipo, ha, safra) VALUES (:p, 'SOJA', 5.00, 0)"),
                                  {{QStringLiteral("p"), deles.propriedade}})
                            .insertId;
        insere(QStringLiteral("INSERT INTO ANEXOS (idSocio, foto, anexo) VALUES (%1, 1, 'FOTO')"));
        // The 77 in agrupador is the receipt number that the excluiReciboMensalidade call asks to
        // delete. The union code in str is looked up from the member's own row.
        insere(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, str, ano, mes, valor, Total, agrupador, data) "
                              "VALUES (%1, (SELECT cod FROM DADOS WHERE id = %1), 2024, 1, 30.00, 30.00, 77, CURDATE())"));
        // A second member, already removed with status F, gives restauraSocio something it could
        // wrongly bring back.
        deles.excluido = socio(0, 10, QStringLiteral("F"), outro);
        deles.cartela = insere(QStringLiteral("INSERT INTO INCSORTEIO (idSocio, tipo, status) VALUES (%1, 0, 0)"));
        deles.anexo = insere(QStringLiteral("INSERT INTO ANEXOS (idSocio, foto, descricao, arquivo) "
                                            "VALUES (%1, 3, 'CONTRATO', '9000-2024-1-1-1-1-1-1.pdf')"));
        // This photo is keyed by the dependant's id, so the dependant must exist by now.
        admin().exec(QStringLiteral("INSERT INTO AnexosG (idG, tipo, anexo) VALUES (:d, 0, 'FOTO')"),
                     {{QStringLiteral("d"), deles.dependente}});
        deles.servico = admin()
                            .exec(QStringLiteral("INSERT INTO Servicos (idSocio, idServico, codStr) VALUES (:s, 1, :c)"),
                                  {{QStringLiteral("s"), deles.socio}, {QStringLiteral("c"), outro}})
                            .insertId;
        // Employees, their cards and their attachments live in the Portal database, apart from the
        // member tables, and so need rows of their own.
        deles.funcionario = admin()
                                .exec(QStringLiteral("INSERT INTO Portal.Funcionarios (CodStr, Nome, CPF, Status) "
                                                     "VALUES (:c, 'MARIA', '111.444.777-35', 0)"),
                                      {{QStringLiteral("c"), outro}})
                                .insertId;
        const db::Params f{{QStringLiteral("f"), deles.funcionario}, {QStringLiteral("c"), outro}};
        deles.cartao = admin()
                           .exec(QStringLiteral("INSERT INTO Portal.Cartoes (codStr, idFunc, status, tipo) VALUES (:c, :f, 0, 1)"),
                                 f)
                           .insertId;
        deles.anexoFunc = admin()
                              .exec(QStringLiteral("INSERT INTO Portal.ANEXOS (idFunc, tipo, descricao, arquivo) "
                                                   "VALUES (:f, 3, 'CARTEIRA', '9000-2024-1-1-1-1-1-2.pdf')"),
                                    f)
                              .insertId;
    }

    // Every row of the other union's member and employee, and every row
    // that points at them, as text.
    QString retrato()
    {
        // The whole set of values goes to each query, which names just the ones it needs.
        const db::Params p{{QStringLiteral("s"), deles.socio}, {QStringLiteral("f"), deles.funcionario},
                           {QStringLiteral("p"), deles.propriedade}, {QStringLiteral("d"), deles.dependente},
                           {QStringLiteral("c"), outro}, {QStringLiteral("x"), deles.excluido},
                           {QStringLiteral("nosso"), cod}};
        // A write is only seen to leave the other union alone if the tables it can touch are
        // listed here. When a new call is added to the test, add its tables too. Our own members
        // are not listed, so the test may create some between two pictures.
        static const char *const consultas[] = {
            "SELECT * FROM DADOS WHERE id IN (:s, :x)", "SELECT * FROM DEPENDENTES WHERE idSocio = :s",
            "SELECT * FROM CONJUGE WHERE idSocio = :s", "SELECT * FROM POSSES WHERE idSocio = :s",
            "SELECT * FROM CRIACOES WHERE idSocio = :s", "SELECT * FROM PROPRIEDADES WHERE idSocio = :s",
            "SELECT * FROM CULTURAS WHERE idProp = :p", "SELECT id, idSocio, foto, termo, descricao, arquivo, anexo "
                                                          "FROM ANEXOS WHERE idSocio = :s",
            "SELECT * FROM AnexosG WHERE idG = :d", "SELECT * FROM Servicos WHERE idSocio = :s",
            "SELECT * FROM FINANCEIRO WHERE idSocio = :s", "SELECT * FROM Portal.Funcionarios WHERE id = :f",
            "SELECT * FROM Portal.Cartoes WHERE idFunc = :f", "SELECT * FROM Portal.ANEXOS WHERE idFunc = :f",
            "SELECT * FROM INCSORTEIO WHERE idSocio IN (:s, :f)", "SELECT * FROM Config WHERE codstr = :c",
            "SELECT * FROM Diretoria WHERE codstr = :c",
            // and our own cash and dues, which no write of theirs may move
            "SELECT * FROM vCaixa WHERE codstr IN (:c, :nosso)", "SELECT * FROM HistoricoDelete WHERE CodStr IN (:c, :nosso)"};
        QStringList linhas;
        for (const char *sql : consultas) {
            const db::ResultSet r = admin().select(QLatin1String(sql), p);
            // Each row becomes one line, its query followed by the values joined with bars. An
            // added or deleted row therefore changes the text just as an altered column does, and
            // a failed comparison shows which query it came from.
            for (const auto &row : r.rows) {
                QStringList v;
                for (const QVariant &x : row)
                    v << x.toString();
                linhas << QLatin1String(sql) + QStringLiteral(": ") + v.join(QLatin1Char('|'));
            }
        }
        return linhas.join(QLatin1Char('\n'));
    }

    // The other union's code is 9 followed by the last three characters of ours: 0123 gives 9123.
    QString outro;
    // The ids are 0 until SetUp fills them in, in the order the rows depend on each other.
    struct {
        std::uint64_t socio = 0, dependente = 0, conjuge = 0, posse = 0, criacao = 0, propriedade = 0, cultura = 0,
                      anexo = 0, servico = 0, funcionario = 0, cartao = 0, anexoFunc = 0, excluido = 0, cartela = 0;
    } deles;
};

// The id decides whose record a save aims at. The CPF is the same one SetUp gives the other
// union's employee.
Colaborador colaborador(int id)
{
    Colaborador f;
    f.id = id;
    f.nome = QStringLiteral("MARIA");
    f.cpf = QStringLiteral("111.444.777-35");
    f.rg = QStringLiteral("123");
    f.admissao = QDate(2020, 1, 1);
    return f;
}

// Filled in with CPF, name, birth date and sex, so that salvaSocio is not tried with a blank
// record.
Socio socioValido()
{
    Socio m;
    m.cpf = QStringLiteral("529.982.247-25");
    m.nome = QStringLiteral("ANA PEREIRA");
    m.nascimento = QDate(1980, 1, 1);
    m.sexo = 1;
    return m;
}

// Runs a table of writes, each under our session but with an id that belongs to the other union.
// Each must report failure and leave the picture of that union unchanged.
TEST_F(FronteirasTest, EveryWriteGivenAnotherUnionsIdsLeavesThatUnionAlone)
{
    QTemporaryDir dir;
    const QString escolhido = dir.path() + QStringLiteral("/termo.pdf");
    {
        // The inner block closes the file, so its contents are on disk before an anexa call could
        // open it.
        QFile f(escolhido);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PDF");
    }
    // The portal keeps the requests it receives, which lets the end of the test check that no file
    // was sent.
    qrv::test::TestPortal portal;
    net::PortalClient cliente(portal.config());
    const QString pasta = dir.path() + QStringLiteral("/cache");
    const auto s = sessao;
    const auto d = deles;
    // Taken once, before the first call, and compared after every one. If a call does change
    // something, the calls after it fail the comparison too, so look at the first failure.
    const QString antes = retrato();

    PedidoPagamento pagamento;
    pagamento.idSocio = d.socio;
    pagamento.ano = 2024;
    pagamento.marcados[0] = true;
    pagamento.mensalidade = Money::fromReais(30);
    pagamento.data = QDate::currentDate().addDays(-1);
    Dependente dependente;
    dependente.nome = QStringLiteral("NOVO");
    dependente.sexo = 0;
    dependente.nascimento = QDate(2010, 1, 1);
    // A dependant with id 0 is a new one; giving it their id asks for a change to an existing row.
    // This one is tried under their member and also under a member of ours, where only the
    // dependant is foreign.
    Dependente doOutro = dependente;
    doOutro.id = d.dependente;
    Anexo anexo;
    anexo.id = int(d.anexo);
    Anexo anexoFunc;
    anexoFunc.id = int(d.anexoFunc);
    NovoAnexo termo{DonoAnexo::Socio, int(d.socio), true, QString(), escolhido, QDateTime::currentDateTime()};
    NovoAnexo ctps{DonoAnexo::Funcionario, int(d.funcionario), false, kDescricaoCarteira, escolhido,
                   QDateTime::currentDateTime()};

    // Each entry pairs a label with a call reduced to whether it succeeded. The lambdas hold
    // references to the locals above, which must therefore stay declared before the table and
    // unchanged while it runs. A new write that takes an id should get an entry here.
    const std::vector<std::pair<const char *, std::function<bool()>>> chamadas = {
        {"salvaSocio", [&] { return salvaSocio(*conn, s, d.socio, socioValido()).ok(); }},
        {"excluiSocio", [&] { return excluiSocio(*conn, s, d.socio, 0, QDate(2024, 1, 1), QStringLiteral("X")).ok(); }},
        {"cadastraPagamento", [&] { return cadastraPagamento(*conn, s, pagamento).ok(); }},
        {"excluiReciboMensalidade",
         [&] { return excluiReciboMensalidade(*conn, s, d.socio, 77, QStringLiteral("ERRO"), QDateTime::currentDateTime()).ok(); }},
        {"emiteCartelas", [&] { return emiteCartelas(*conn, s, int(d.socio), {CartelaPedida{}}).ok(); }},
        {"emiteCartelas their card under ours",
         [&] {
             // Here the member is ours and just the card is theirs, so a check on the member alone
             // would let the cancellation through.
             CartelaPedida cancela;
             cancela.estado = CartelaPedida::Estado::Viva;
             cancela.id = int(d.cartela);
             cancela.cancelar = true;
             return emiteCartelas(*conn, s, int(socio(0)), {cancela}).ok();
         }},
        {"restauraSocio", [&] { return restauraSocio(*conn, s, {d.excluido, QStringLiteral("F"), QStringLiteral("X")}).ok(); }},
        {"gravaDependente novo", [&] { return gravaDependente(*conn, s, d.socio, dependente, kFoto).ok(); }},
        {"gravaDependente dele", [&] { return gravaDependente(*conn, s, d.socio, doOutro, kFoto).ok(); }},
        {"gravaDependente dele em meu socio",
         [&] { return gravaDependente(*conn, s, socio(0), doOutro, kFoto).ok(); }},
        {"excluiDependente", [&] { return excluiDependente(*conn, s, d.dependente).ok(); }},
        {"removeConjuge", [&] { return removeConjuge(*conn, s, d.conjuge).ok(); }},
        {"gravaFotoDependente", [&] { return gravaFotoDependente(*conn, s, d.dependente, kFoto).ok(); }},
        {"gravaFotoSocio", [&] { return gravaFotoSocio(*conn, s, d.socio, kFoto).ok(); }},
        {"incluiPosse", [&] { return incluiPosse(*conn, s, d.socio, {QStringLiteral("X"), {}, 1}).ok(); }},
        {"incluiCriacao", [&] { return incluiCriacao(*conn, s, d.socio, {QStringLiteral("X"), 1}).ok(); }},
        {"incluiPropriedade", [&] { return incluiPropriedade(*conn, s, d.socio, {QStringLiteral("X"), {}, {}, {}, 1}).ok(); }},
        {"incluiCultura", [&] { return incluiCultura(*conn, s, d.propriedade, {QStringLiteral("X"), 1, 0}).ok(); }},
        {"alteraPosse", [&] { return alteraPosse(*conn, s, d.posse, {QStringLiteral("X"), {}, 1}).ok(); }},
        {"alteraCriacao", [&] { return alteraCriacao(*conn, s, d.criacao, {QStringLiteral("X"), 1}).ok(); }},
        {"alteraPropriedade",
         [&] { return alteraPropriedade(*conn, s, d.propriedade, {QStringLiteral("X"), {}, {}, {}, 1}).ok(); }},
        {"alteraCultura", [&] { return alteraCultura(*conn, s, d.cultura, {QStringLiteral("X"), 1, 0}).ok(); }},
        {"exclui posse", [&] { return exclui(*conn, s, Tabela::Posses, d.posse).ok(); }},
        {"exclui criacao", [&] { return exclui(*conn, s, Tabela::Criacoes, d.criacao).ok(); }},
        {"exclui propriedade", [&] { return exclui(*conn, s, Tabela::Propriedades, d.propriedade).ok(); }},
        {"exclui cultura", [&] { return exclui(*conn, s, Tabela::Culturas, d.cultura).ok(); }},
        {"cadastraServico", [&] { return cadastraServico(*conn, s, d.socio, 1, std::nullopt, QString()).ok(); }},
        {"excluiServico", [&] { return excluiServico(*conn, s, d.servico).ok(); }},
        {"anexa termo", [&] { return anexa(*conn, s, cliente, pasta, termo).ok(); }},
        {"anexa carteira", [&] { return anexa(*conn, s, cliente, pasta, ctps).ok(); }},
        {"excluiAnexo socio", [&] { return excluiAnexo(*conn, s, DonoAnexo::Socio, anexo, pasta).ok(); }},
        {"excluiAnexo funcionario",
         [&] { return excluiAnexo(*conn, s, DonoAnexo::Funcionario, anexoFunc, pasta).ok(); }},
        {"gravaColaborador", [&] { return gravaColaborador(*conn, s, colaborador(int(d.funcionario)), kFoto).ok(); }},
        {"excluiColaborador", [&] { return excluiColaborador(*conn, s, int(d.funcionario)).ok(); }},
        {"mudaCartao", [&] { return mudaCartao(*conn, s, {int(d.cartao), 0}, 1).ok(); }},
        {"solicitaCartao",
         [&] { return solicitaCartao(*conn, s, int(d.funcionario), Cartao{int(d.cartao), 0}).ok(); }},
        {"solicitaCartao primeiro", [&] { return solicitaCartao(*conn, s, int(d.funcionario), std::nullopt).ok(); }},
    };
    for (const auto &[nome, chamada] : chamadas) {
        // Names the call in any failure message. The checks are EXPECT, so one failing entry does
        // not stop the rest from running.
        SCOPED_TRACE(nome);
        EXPECT_FALSE(chamada());
        EXPECT_EQ(retrato(), antes);
    }
    // Refusing is not enough for attachments: the refusal must come before anything goes to the
    // portal, as a sent file would not show in the database picture.
    EXPECT_TRUE(portal.requests().empty());
}

TEST_F(FronteirasTest, PaymentForAMemberRemovedMeanwhileIsRefused)
{
    const std::uint64_t membro = socio(0);
    // The removal comes first and the payment then uses the id as a screen opened earlier would
    // still hold it.
    ASSERT_TRUE(excluiSocio(*conn, sessao, membro, 0, QDate(2024, 1, 1), QStringLiteral("JOSE")));
    PedidoPagamento p;
    p.idSocio = membro;
    p.ano = 2024;
    p.marcados[0] = true;
    p.mensalidade = Money::fromReais(30);
    p.data = QDate::currentDate().addDays(-1);
    EXPECT_EQ(cadastraPagamento(*conn, sessao, p).mensagem(),
              QString::fromUtf8("Este sócio não está mais ativo neste sindicato: foi excluído em outro computador. "
                                "Nada foi gravado."));
    // The message promises that nothing was saved; this checks it against the table.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE idSocio = %1").arg(membro)), 0);
}

// Two workstations open one record; the first saves, the second is refused
// and the first's change stays.
TEST_F(FronteirasTest, ASecondSaveOfARecordOpenedBeforeTheFirstIsRefused)
{
    // The second workstation is a connection of its own, so the two saves share nothing except the
    // stored row.
    auto b = conecta();
    const std::uint64_t membro = socio(0);

    // One kind of record. The loop calls abre once, then salva for workstation 1 and for 2, then
    // compares guardado with esperado. Both saves start from what abre read, which is what makes
    // the second one out of date.
    struct Caso {
        const char *nome;
        std::function<void()> abre;                 // both workstations read the record
        std::function<bool(db::Connection &, int)> salva; // workstation 1 or 2 saves its change
        std::function<QString()> guardado;          // what is stored
        const char *esperado;
    };
    // These hold what abre read and are shared by reference among the lambdas of a case, so they
    // must be declared before the table. The order of the cases matters as well: the crop is added
    // to the property whose id the property case left in idProp.
    Socio lido;
    Dependente dep;
    Propriedade prop;
    std::uint64_t idProp = 0, idCult = 0;
    Cultura cult;
    Colaborador func;
    unsigned edicaoDados = 0, edicaoValores = 0;
    std::optional<unsigned> edicaoDiretoria;
    const std::vector<Caso> casos = {
        {"member",
         [&] { lido = *carregaSocio(*conn, membro); lido.sexo = 0; },
         [&](db::Connection &c, int n) {
             // The two workstations change different fields, nickname and notes. Were the second
             // save accepted, its text would appear after the slash or the first nickname would be
             // lost; "MUDOU 1/" rules out both.
             Socio m = lido;
             (n == 1 ? m.apelido : m.obs) = QStringLiteral("MUDOU %1").arg(n);
             return salvaSocio(c, sessao, membro, m, m.cpf).mensagem() == QString();
         },
         [&] { return valor(QStringLiteral("SELECT CONCAT(apelido, '/', IFNULL(obs, '')) FROM DADOS WHERE id = %1")
                                .arg(membro)).toString(); },
         "MUDOU 1/"},
        {"dependant",
         [&] {
             dep = {};
             dep.nome = QStringLiteral("FILHO");
             dep.sexo = 0;
             dep.nascimento = QDate(2010, 1, 1);
             if (dep.id == 0)
                 dep.id = *gravaDependente(*conn, sessao, membro, dep, std::nullopt);
             // gravaDependente hands back just the id, so the edition number is read from the
             // table to make dep look like a record opened from the database.
             dep.edicao = unsigned(valor(QStringLiteral("SELECT edicao FROM DEPENDENTES WHERE id = %1").arg(dep.id)).toUInt());
         },
         [&](db::Connection &c, int n) {
             Dependente d = dep;
             (n == 1 ? d.ci : d.parentesco) = QStringLiteral("MUDOU%1").arg(n);
             return gravaDependente(c, sessao, membro, d, std::nullopt).ok();
         },
         [&] { return valor(QStringLiteral("SELECT CONCAT(IFNULL(ci, ''), '/', IFNULL(parentesco, '')) FROM DEPENDENTES "
                                           "WHERE id = %1").arg(dep.id)).toString(); },
         "MUDOU1/"},
        {"property",
         [&] {
             prop = {QStringLiteral("ITR"), {}, QStringLiteral("PRÓPRIA"), {}, 100};
             idProp = *incluiPropriedade(*conn, sessao, membro, prop);
         },
         [&](db::Connection &c, int n) {
             Propriedade p = prop;
             (n == 1 ? p.incra : p.matricula) = QStringLiteral("MUDOU%1").arg(n);
             return alteraPropriedade(c, sessao, idProp, p).ok();
         },
         [&] { return valor(QStringLiteral("SELECT CONCAT(IFNULL(incra, ''), '/', IFNULL(matricula, '')) FROM PROPRIEDADES "
                                           "WHERE id = %1").arg(idProp)).toString(); },
         "MUDOU1/"},
        {"crop",
         [&] {
             cult = {QStringLiteral("MILHO"), 100, 0};
             idCult = *incluiCultura(*conn, sessao, idProp, cult);
         },
         [&](db::Connection &c, int n) {
             // Areas are in hundredths: 250 is stored as 2.50. The second save would keep the old
             // 100 and set safra to 1, so "2.50/0" shows that none of it was written.
             Cultura k = cult;
             if (n == 1)
                 k.centesimos = 250;
             else
                 k.safra = 1;
             return alteraCultura(c, sessao, idCult, k).ok();
         },
         [&] { return valor(QStringLiteral("SELECT CONCAT(ha, '/', safra) FROM CULTURAS WHERE id = %1").arg(idCult)).toString(); },
         "2.50/0"},
        {"employee",
         [&] {
             func = colaborador(0);
             // Inserted directly into our union, with the CPF that gravaColaborador will send
             // again. The id starts at 0 and is replaced by the new row's, so both saves are
             // changes and not new records.
             func.id = int(admin()
                               .exec(QStringLiteral("INSERT INTO Portal.Funcionarios (CodStr, Nome, CPF, Status) "
                                                    "VALUES (:c, 'MARIA', :cpf, 0)"),
                                     {{QStringLiteral("c"), cod}, {QStringLiteral("cpf"), func.cpf}})
                               .insertId);
         },
         [&](db::Connection &c, int n) {
             Colaborador f = func;
             (n == 1 ? f.telefone : f.email) = QStringLiteral("MUDOU%1").arg(n);
             return gravaColaborador(c, sessao, f, kFoto).ok();
         },
         [&] { return valor(QStringLiteral("SELECT CONCAT(IFNULL(Telefone, ''), '/', IFNULL(Email, '')) "
                                           "FROM Portal.Funcionarios WHERE id = %1").arg(func.id)).toString(); },
         "MUDOU1/"},
        {"union's data",
         [&] { edicaoDados = valor(QStringLiteral("SELECT edicaoDados FROM Config WHERE codstr = '%1'").arg(cod)).toUInt(); },
         [&](db::Connection &c, int n) {
             app::DadosSindicato d;
             d.nome = QStringLiteral("SINDICATO");
             (n == 1 ? d.fone : d.cnpj) = QStringLiteral("MUDOU%1").arg(n);
             // Both saves send the edition number read in abre. The first save makes that number
             // out of date, and the second is refused for it.
             d.edicao = edicaoDados;
             return app::gravaDadosSindicato(c, sessao, d).ok();
         },
         [&] { return valor(QStringLiteral("SELECT CONCAT(IFNULL(fone, ''), '/', IFNULL(cnpj, '')) FROM Config "
                                           "WHERE codstr = '%1'").arg(cod)).toString(); },
         "MUDOU1/"},
        {"union's values",
         [&] { edicaoValores = valor(QStringLiteral("SELECT edicaoValores FROM Config WHERE codstr = '%1'").arg(cod)).toUInt(); },
         [&](db::Connection &c, int n) {
             app::ValoresConfig v;
             v.contadores = {1, 1, 1};
             v.social = Money::fromReais(30);
             // Workstation 1 changes the months to 5, workstation 2 the cash heading. An accepted
             // second save would leave "2/MUDOU2" instead of "5/".
             v.meses = n == 1 ? 5 : 2;
             v.rubricaCaixa = n == 1 ? QString() : QStringLiteral("MUDOU2");
             v.edicao = edicaoValores;
             return app::gravaValores(c, sessao, v, app::Contadores{1, 1, 1}).ok();
         },
         [&] { return valor(QStringLiteral("SELECT CONCAT(meses, '/', IFNULL(rubricaCaixa, '')) FROM Config "
                                           "WHERE codstr = '%1'").arg(cod)).toString(); },
         "5/"},
        {"board",
         [&] {
             app::Diretoria nomes;
             nomes.fill(QStringLiteral("X"));
             // The board is first written with no edition, then read back to learn the edition
             // both saves will send. A failed ASSERT here leaves just this lambda; the test itself
             // carries on to the saves.
             ASSERT_TRUE(app::gravaDiretoria(*conn, sessao, nomes, std::nullopt));
             edicaoDiretoria = app::leDiretoria(*conn, sessao).edicao;
         },
         [&](db::Connection &c, int n) {
             app::Diretoria nomes;
             nomes.fill(QStringLiteral("X"));
             // Slot 1 is read back as Vice. Each workstation replaces one name and sends X in the
             // others, so an accepted second save would put X back over MUDOU1.
             nomes[std::size_t(n)] = QStringLiteral("MUDOU%1").arg(n);
             return app::gravaDiretoria(c, sessao, nomes, edicaoDiretoria).ok();
         },
         [&] { return valor(QStringLiteral("SELECT CONCAT(Vice, '/', Tesoureiro) FROM Diretoria WHERE codstr = '%1'")
                                .arg(cod)).toString(); },
         "MUDOU1/X"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.abre();
        // Stops the test if the first save fails, because the refusal of the second would then
        // prove nothing.
        ASSERT_TRUE(caso.salva(*conn, 1));
        EXPECT_FALSE(caso.salva(*b, 2));
        EXPECT_EQ(caso.guardado(), QLatin1String(caso.esperado));
    }
}

TEST_F(FronteirasTest, TheSecondSaveHearsTheRecordWasChanged)
{
    auto b = conecta();
    const std::uint64_t membro = socio(0);
    Socio m = *carregaSocio(*conn, membro);
    m.sexo = 0;
    ASSERT_TRUE(salvaSocio(*conn, sessao, membro, m, m.cpf));
    // The second save sends exactly the same data as the first and is still refused, since m
    // carries the edition from before it. The user must get the text about a changed record, not a
    // general error.
    EXPECT_EQ(salvaSocio(*b, sessao, membro, m, m.cpf).mensagem(), textoCadastroAlterado());
    // Opened again, it saves.
    m = *carregaSocio(*b, membro);
    m.sexo = 0;
    EXPECT_TRUE(salvaSocio(*b, sessao, membro, m, m.cpf));
}

// Runs two writes at once from two workstations, `rodadas` times; every
// outcome must be a success or one of the refusals given, never an error.
void aoMesmoTempo(int rodadas, const std::function<void(int)> &prepara,
                  const std::function<QString(int)> &primeira, const std::function<QString(int)> &segunda,
                  const QStringList &recusas)
{
    for (int i = 0; i < rodadas; ++i) {
        prepara(i);
        // Both threads wait here until the other has started, so the two writes overlap as much as
        // possible. Without this the first could finish before the second began.
        std::atomic<int> prontos{0};
        // Each thread writes to its own result and error strings, and they are read after both
        // joins, so no lock is needed.
        QString r1, r2, e1, e2;
        const auto roda = [&](const std::function<QString(int)> &f, QString &r, QString &e) {
            ++prontos;
            while (prontos < 2) {
            }
            try {
                // Empty text means the write succeeded; otherwise it is the refusal shown to the
                // user.
                r = f(i);
            } catch (const db::Error &x) {
                // A database error, such as a deadlock between the two writes, is kept as text and
                // fails the check below. Any other kind of exception would leave the thread and
                // end the whole test program.
                e = x.userMessage();
            }
        };
        // std::thread copies its arguments, so std::ref is needed for the results to reach the
        // strings out here.
        std::thread t1(roda, std::cref(primeira), std::ref(r1), std::ref(e1));
        std::thread t2(roda, std::cref(segunda), std::ref(r2), std::ref(e2));
        // Both joins come before the strings are read and before the next round, where prepara
        // changes variables the two writes use.
        t1.join();
        t2.join();
        EXPECT_TRUE(e1.isEmpty()) << i << ": " << e1.toStdString();
        EXPECT_TRUE(e2.isEmpty()) << i << ": " << e2.toStdString();
        // Either write may come first, so a refusal is allowed but not required in any round.
        for (const QString &r : {r1, r2})
            EXPECT_TRUE(r.isEmpty() || recusas.contains(r)) << i << ": " << r.toStdString();
    }
}

TEST_F(FronteirasTest, UpdateAgainstDeleteOfADependantEndsInTheRefusal)
{
    // Each thread needs its own connection; conn serves the preparation on the main thread.
    auto a = conecta();
    auto b = conecta();
    const std::uint64_t membro = socio(0);
    Dependente d;
    d.nome = QStringLiteral("FILHO");
    d.sexo = 0;
    d.nascimento = QDate(2010, 1, 1);
    // Setting the id back to 0 makes each round create a new dependant; otherwise it would try to
    // change the one deleted in the round before. The edition goes back to 0 with it.
    aoMesmoTempo(
        20, [&](int) { d.id = 0; d.edicao = 0; d.id = *gravaDependente(*conn, sessao, membro, d, kFoto); },
        [&](int) { return gravaDependente(*a, sessao, membro, d, kFoto).mensagem(); },
        [&](int) { return excluiDependente(*b, sessao, d.id).mensagem(); },
        {textoCadastroExcluido()});
    // Whichever write wins, the dependant must end up deleted: an update that came first is
    // followed by the deletion, and one that came second is refused and must not bring the row
    // back.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DEPENDENTES WHERE idSocio = %1 AND status = 0").arg(membro)), 0);
}

TEST_F(FronteirasTest, ACropAddedWhileItsPropertyIsDeletedEndsInTheRefusal)
{
    auto a = conecta();
    auto b = conecta();
    const std::uint64_t membro = socio(0);
    std::uint64_t prop = 0;
    // If the crop goes in first, deleting the property has to take it along; if the deletion is
    // first, the crop must be refused with the text about a changed list.
    aoMesmoTempo(
        20, [&](int) { prop = *incluiPropriedade(*conn, sessao, membro, {QStringLiteral("ITR"), {}, {}, {}, 100}); },
        [&](int) { return incluiCultura(*a, sessao, prop, {QStringLiteral("SOJA"), 100, 0}).mensagem(); },
        [&](int) { return exclui(*b, sessao, Tabela::Propriedades, prop).mensagem(); },
        {textoListaAlterada()});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PROPRIEDADES WHERE idSocio = %1").arg(membro)), 0);
    // The LEFT JOIN leaves p.id null for a crop whose property is gone. It looks at the whole
    // table, not just this member's rows, so a stray crop from anywhere else would fail it too.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM CULTURAS k LEFT JOIN PROPRIEDADES p ON p.id = k.idProp "
                                   "WHERE p.id IS NULL")),
              0);
}

} // namespace
