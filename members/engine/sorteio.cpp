/*
 * Gathers the names and texts of a member's consent term and runs the two-step issue of raffle
 * cards. The term path goes from the stored member and the Config names into textoDoTermo, which
 * builds the paragraphs, the date line and the file name. Cards take two calls with the user in
 * between: leCartelas reads the state and sets the questions, the page records the answers in the
 * same list, and emiteCartelas writes it after testing that state again. podeAbrirSorteio is the
 * gate before the term dialog and reaches the page through the two functions it is given.
 */
#include "members/engine/sorteio.h"

#include "app/funcoes/documentos.h"
#include "db/acao.h"
#include "db/transaction.h"
#include "members/engine/familia.h"

#include <QLocale>
#include <array>
#include <optional>

namespace qrv::members {

// The SELECT list follows the order of SocioDoTermo's fields, because the row is copied by
// position. A column moved in one place alone would put, say, the CPF where the identity number
// belongs, with no error. The lookup is by id alone, with no test of the union.
std::optional<SocioDoTermo> socioDoTermo(db::Connection &c, int idSocio)
{
    const auto r = c.select(QStringLiteral("SELECT id, nome, cpf, ci, endereco, localidade, cidade, matricula "
                                           "FROM DADOS WHERE id = :id"),
                            {{QStringLiteral("id"), idSocio}});
    if (r.rows.empty())
        return std::nullopt;
    const auto &v = r.rows[0];
    return SocioDoTermo{v[0].toInt(), v[1].toString(), v[2].toString(), v[3].toString(), v[4].toString(),
                        v[5].toString(), v[6].toString(), v[7].toString()};
}

// The state and the confederation come from the machine settings, the rest from Config. A Config
// row that isn't found leaves its two strings empty, and the term is then built with gaps instead
// of being refused.
Entidades entidades(db::Connection &c, const QString &codStr, const MachineSettings &m)
{
    Entidades e;
    const auto r = c.select(QStringLiteral("SELECT codstr, nome, cnpj FROM Config WHERE codstr IN (:cod, '9999')"),
                            {{QStringLiteral("cod"), codStr}});
    for (const auto &row : r.rows) {
        if (row[0].toString() == codStr) {
            e.sindicato = row[1].toString();
            e.cnpjSindicato = row[2].toString();
        }
        // A second test rather than an else: when codStr is itself '9999', the one row returned
        // fills both the union's and the federation's names.
        if (row[0].toString() == QLatin1String("9999")) {
            e.federacao = row[1].toString();
            e.cnpjFederacao = row[2].toString();
        }
    }
    e.uf = m.federationState;
    e.confederacao = m.confederationName;
    return e;
}

QString linhaDaData(const QString &municipio, const QString &uf, const QDate &dia)
{
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    // 'de' is quoted in the pattern because a bare d would be read as the day number. The locale
    // is fixed for the month name, and dd pads the day, so 5 gives 05.
    return municipio + QLatin1Char('-') + uf + QStringLiteral(", ") +
           pt.toString(dia, QStringLiteral("dd 'de' MMMM 'de' yyyy"));
}

// Replaces one character by one blank, so the length stays the same: "Termo ANA/RUI.pdf" becomes
// "Termo ANA RUI.pdf".
QString nomeDeArquivoSeguro(const QString &nome)
{
    QString out = nome;
    for (QChar &ch : out)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.category() == QChar::Other_Control)
            ch = QLatin1Char(' ');
    return out;
}

// Pure text building with no database access; empty fields go in as they are, so
// podeAbrirSorteio's checks come first. The member's own city (s.cidade) goes in the body, while
// municipio heads the date line; both are followed by the same state, e.uf.
TextoTermo textoDoTermo(const SocioDoTermo &s, const Entidades &e, const QString &municipio, const QDate &hoje)
{
    TextoTermo t;
    t.mTexto = QStringLiteral("Através do presente instrumento, eu ") + s.nome +
               QStringLiteral(", inscrito(a) no CPF sob n° ") + s.cpf + QStringLiteral(", identidade nº ") + s.ci +
               QStringLiteral(", agricultor(a) familiar, residente em ") + s.endereco + QLatin1Char(' ') +
               s.localidade + QStringLiteral(" município de ") + s.cidade + QLatin1Char('-') + e.uf +
               QStringLiteral(" na qualidade de Associado(a) do ") + e.sindicato + QStringLiteral(", mat. Nº ") +
               s.matricula + QStringLiteral(" AUTORIZO que o ") + e.sindicato +
               QStringLiteral(" Inscrito no CNPJ nº ") + e.cnpjSindicato + QStringLiteral(" e a ") + e.federacao +
               QStringLiteral(" – Tarvenna, ") + QStringLiteral(" inscrita no CNPJ  n° ") + e.cnpjFederacao +
               QStringLiteral(", armazenem meus dados cadastrais por tempo indeterminado, enquanto eu permanecer "
                              "associado(a), mesmo em caso de inadimplência. ") +
               QStringLiteral("Autorizo que, se necessário, meus dados, sejam compartilhados com a ") +
               e.confederacao + QStringLiteral(" – Meridal. ") +
               QStringLiteral("Autorizo a divulgação de meu nome, caso seja contemplado em algum sorteio promovido "
                              "pelo SINDICATO, Tarvenna e Meridal. ") +
               QStringLiteral("Autorizo ainda, a divulgação de fotos em eventos que eu esteja presente, desde que "
                              "seja para atender as finalidades sindicais. ") +
               QStringLiteral("Autorizo divulgação da data do aniversário. ");
    t.mTexto2 = QStringLiteral("Esta autorização tem validade por prazo indeterminado e poderá ser cancelada, "
                               "pelo(a) próprio(a) associado(a), a qualquer momento, através de solicitação por "
                               "escrito, na sede do ") +
                e.sindicato;
    t.mData = linhaDaData(municipio, e.uf, hoje);
    t.mNome = s.nome;
    // Cleaned after the whole name is joined, since the member's name is free text and may hold a
    // slash.
    t.pdf = nomeDeArquivoSeguro(QStringLiteral("Termo ") + s.nome + QStringLiteral(".pdf"));
    return t;
}

namespace {

// Indexed by TipoCartela, like kExcluida below: the order of the texts must follow the enum's
// values, 0 for Balcao and 1 for Sindical.
const QString kPergunta[] = {
    QStringLiteral("Esse associado ja possui cartela para sócio balcão. Você deseja excluir essa cartela?"),
    QStringLiteral("Esse associado ja possui cartela para Sindical. Você deseja excluir essa cartela?"),
};
const QString kExcluida[] = {QStringLiteral("Cartela Sócio Balcão excluída!"), QStringLiteral("Cartela Sindical excluída!")};

} // namespace

// Reads without locking, because the user may take any time to answer. A ticked type with no row
// keeps the defaults, Nova and id 0; status 0 is a live card and any other value a cancelled one.
Resultado<std::vector<CartelaPedida>> leCartelas(db::Connection &c, int idSocio, bool balcao, bool sindical)
{
    if (!balcao && !sindical)
        return recusa(QStringLiteral("Você deve escolher um tipo de cartela!"));
    std::vector<CartelaPedida> pedidas;
    for (const auto &[marcada, tipo] : {std::pair{balcao, Balcao}, std::pair{sindical, Sindical}})
        if (marcada) {
            CartelaPedida pedida;
            pedida.tipo = tipo;
            pedidas.push_back(pedida);
        }
    // The questions, on the state as read.
    for (CartelaPedida &pedida : pedidas) {
        const auto r = c.select(QStringLiteral("SELECT id, status FROM INCSORTEIO WHERE idSocio = :s AND tipo = :t"),
                                {{QStringLiteral("s"), idSocio}, {QStringLiteral("t"), int(pedida.tipo)}});
        if (r.rows.empty())
            continue;
        pedida.id = r.rows[0][0].toInt();
        if (r.rows[0][1].toInt() != 0) {
            pedida.estado = CartelaPedida::Estado::Cancelada;
        } else {
            pedida.estado = CartelaPedida::Estado::Viva;
            pedida.pergunta = kPergunta[pedida.tipo];
        }
    }
    return pedidas;
}

Resultado<Cartelas> emiteCartelas(db::Connection &c, const app::Sessao &s, int idSocio,
                                  const std::vector<CartelaPedida> &pedidas)
{
    using Estado = CartelaPedida::Estado;
    // The writes, all or nothing; a lock conflict runs them again.
    Cartelas out;
    try {
        const Resultado<> feito = db::acao(c, [&]() -> Resultado<> {
            // The action may run more than once, so numbers set by an attempt that was rolled back
            // are cleared first.
            out = Cartelas{};
            db::Transaction tx(c);
            // The member first, which must be of the session's union; each
            // card only of that member.
            if (!travaSocio(c, s, std::uint64_t(idSocio)))
                return recusa(QStringLiteral("Você deve selecionar um sócio primeiro!"));
            for (const CartelaPedida &pedida : pedidas) {
                const db::Params id{{QStringLiteral("id"), pedida.id}, {QStringLiteral("s"), idSocio}};
                int numero = 0;
                // Counts the rows that still matched the state read earlier. It starts at 1
                // because the insert has no such condition to fail.
                std::uint64_t feitas = 1;
                if (pedida.estado == Estado::Nova) {
                    numero = int(c.exec(QStringLiteral("INSERT INTO INCSORTEIO (idSocio, tipo, status) VALUES (:s, :t, 0)"),
                                        {{QStringLiteral("s"), idSocio}, {QStringLiteral("t"), int(pedida.tipo)}})
                                     .insertId);
                } else if (pedida.estado == Estado::Cancelada) {
                    // The status condition makes the row count the test: 0 means the card is no
                    // longer cancelled, or isn't this member's.
                    feitas = c.exec(QStringLiteral("UPDATE INCSORTEIO SET status = 0 WHERE id = :id AND idSocio = :s AND status <> 0"), id)
                                 .affectedRows;
                    numero = pedida.id;
                } else if (!pedida.cancelar) {
                    // A reprint changes nothing, so the row is locked instead; no other
                    // workstation can cancel the card before the commit.
                    feitas = c.select(QStringLiteral("SELECT id FROM INCSORTEIO WHERE id = :id AND idSocio = :s AND status = 0 FOR UPDATE"), id)
                                 .rows.size();
                    numero = pedida.id;
                } else {
                    // numero stays 0 here, which tells the page there is nothing to print for this
                    // type.
                    feitas = c.exec(QStringLiteral("UPDATE INCSORTEIO SET status = 1 WHERE id = :id AND idSocio = :s AND status = 0"), id)
                                 .affectedRows;
                }
                // Returns before the commit, so a card already written in this loop is undone too.
                // With Balcao inserted and Sindical found changed, neither is kept.
                if (feitas == 0)
                    return recusa(kCartelaConcorrente);
                (pedida.tipo == Balcao ? out.balcao : out.sindical) = numero;
            }
            tx.commit();
            return Feito{};
        });
        if (!feito)
            return recusa(feito.mensagem());
    } catch (const db::Error &e) {
        // These three kinds are shown as a concurrent change the user can retry; other database
        // errors go on to the caller.
        if (e.kind() != db::ErrorKind::Constraint && e.kind() != db::ErrorKind::TransactionLost &&
            e.kind() != db::ErrorKind::Conflict)
            throw;
        return recusa(kCartelaConcorrente);
    }
    // Built after the commit, so the page never announces a cancellation that was rolled back.
    // Cancelling a live Balcao card while issuing a new Sindical one gives balcao 0, sindical the
    // new id and one notice.
    for (const CartelaPedida &pedida : pedidas)
        if (pedida.estado == Estado::Viva && pedida.cancelar)
            out.avisos << kExcluida[pedida.tipo];
    return out;
}

Resultado<> podeAbrirSorteio(const std::function<CamposDoTermo()> &campos, const std::function<void()> &salvaDados)
{
    CamposDoTermo c = campos();
    if (c.idSocio.isEmpty() || c.idSocio == QLatin1String("0"))
        return recusa(QStringLiteral("Você deve selecionar um sócio primeiro!"));
    if (!Funcoes::validaCPF(c.cpf))
        return recusa(QStringLiteral("Por favor, verifique o CPF!"));
    salvaDados();
    // Read again because the save may have changed the page's fields. salvaDados returns nothing,
    // so the outcome is judged by these values.
    c = campos();
    const std::pair<const QString *, const char *> exigidos[] = {
        {&c.nome, "Você deve informar o nome!"},
        {&c.matricula, "Você deve informar a matrícula!"},
        {&c.endereco, "Você deve informar o endereço!"},
        {&c.municipio, "Você deve informar o Municípo!"},
    };
    for (const auto &[valor, mensagem] : exigidos)
        if (valor->trimmed().isEmpty())
            return recusa(QString::fromUtf8(mensagem));
    return Feito{};
}

} // namespace qrv::members
