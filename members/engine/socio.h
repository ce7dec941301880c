#pragma once
// The member record: opening a member with everything the 'Sócios' page
// shows, and the save with its checks, the good-standing flag, the
// activities, the spouse and the spouse's mirror dependant, in one
// transaction.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace qrv::members {

inline constexpr int numAtividades = 6;
// Blank masks of the masked edits: how an empty one is stored.
inline const QString mascaraCPF = QStringLiteral("   .   .   -  ");
inline const QString mascaraCEP = QStringLiteral("     -   ");
inline const QString mascaraFone = QStringLiteral("(  )     -    ");

struct Conjuge {
    QString nome, ci, cpf = mascaraCPF, profissao;
    QDate nascimento;          // invalid or the null date: not written
    bool dependente = false;
};

// What the page holds of one member. Dates that are invalid or the null
// date are left out of the statement.
struct Socio {
    QString cpf = mascaraCPF, nome, matricula, endereco, localidade, cidade;
    QString cep = mascaraCEP, fone = mascaraFone, email, ci, apelido, previdencia, cei, tp, titulo, ct;
    QString pai, mae, obs;
    QDate nascimento, associacao, dtaEstCivil;
    int tipoSocio = 0;                 // 0 'Balcão', 1 'Convênio', 2 'Assalariado'
    int sexo = -1;                     // -1 none chosen
    int civil = -1;                    // -1 no item: not written
    int atividade = 5;                 // main activity, 'Outros' by default
    Money renda;
    QString perdesc = QStringLiteral("0.00"); // percent, two decimals with a point
    std::array<bool, numAtividades> atividades{};
    Conjuge conjuge;
    unsigned edicao = 0;               // DADOS.edicao as opened: the save applies only to it
    // Read back only.
    int inadimplente = 0;
    QString status;
};

// The open member's row with the spouse's columns (:idSocio), as the data
// module's qryDados holds it for the pages and dialogs.
inline constexpr char textoDados[] =
    "SELECT DADOS.*, CONJUGE.id AS id_1, CONJUGE.nome AS nome_1, CONJUGE.ci AS ci_1, CONJUGE.cpf AS cpf_1, "
    "CONJUGE.nascimento AS nascimento_1, CONJUGE.atividade AS atividade_1, CONJUGE.idSocio, CONJUGE.dependente "
    "FROM DADOS LEFT JOIN CONJUGE ON CONJUGE.idSocio = DADOS.id WHERE DADOS.id = :idSocio";

// A member as stored, spouse and activities included, or nothing when the id
// names no member. One trip.
std::optional<Socio> carregaSocio(db::Connection &c, std::uint64_t id);

// What the 'Sócios' page shows of a member it opens, read in one trip.
struct FichaSocio {
    Socio socio;
    db::ResultSet dados;    // textoDados's rows, for qryDados
    QString legendaCartao;  // the card button's caption (legendaCartao)
    QByteArray foto;        // the member's photo (JPEG); empty when none
};
std::optional<FichaSocio> abreSocio(db::Connection &c, std::uint64_t id);

// The next registration number offered for a new member.
QString proxMatricula(db::Connection &c, const QString &codStr);

// The id of another live member of the union with this CPF text, or 0.
std::uint64_t socioComCPF(db::Connection &c, const QString &codStr, const QString &cpf, std::uint64_t idAberto);

// The caption of the card button from the member's latest card row.
QString legendaCartao(db::Connection &c, std::uint64_t idSocio);

struct SocioSalvo {
    std::uint64_t id = 0;
    int inadimplente = 0;
    bool dependentesMudaram = false; // the spouse's mirror dependant was added or removed
    unsigned edicao = 0;             // the record's edition now
};

// Saves the page's member: a new one when `id` is 0, otherwise the live
// member `id` of the session's union as it was opened (`socio.edicao`;
// refused with textoCadastroAlterado() when another workstation saved it
// meanwhile, and the page opens it again), whose stored CPF (`cpfGuardado`)
// is kept when it is valid. Refusals write nothing; a database failure
// rolls the whole save back.
Resultado<SocioSalvo> salvaSocio(db::Connection &c, const app::Sessao &s, std::uint64_t id, const Socio &socio,
                                 const QString &cpfGuardado = QString());

// The percentage edit's text ("10,5", "10.50") as stored ("10.50"), or
// nothing when it is not a number from 0.00 to 100.00.
std::optional<QString> percentualDesconto(const QString &texto);

} // namespace qrv::members
