#pragma once
// The member's consent term for the processing of personal data and the
// raffle cards of the federation's campaign (table INCSORTEIO, tipo 0
// 'Sócio Balcão', 1 'Sindical').
#include "app/engine/sessao.h"
#include "core/machine_settings.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace qrv::members {

struct SocioDoTermo {
    int id = 0;
    QString nome, cpf, ci, endereco, localidade, cidade, matricula;
};
// The member's row of DADOS; none when there is no such member.
std::optional<SocioDoTermo> socioDoTermo(db::Connection &c, int idSocio);

// The names the texts carry: the union's and the federation's (from their
// Config rows, the federation's being 9999), the federation's state and the
// confederation's name (machine settings).
struct Entidades {
    QString sindicato, cnpjSindicato;
    QString federacao, cnpjFederacao;
    QString uf, confederacao;
};
Entidades entidades(db::Connection &c, const QString &codStr, const MachineSettings &m);

// "VILA NOVA-TV, 05 de março de 2024": Portuguese month names whatever the
// machine's language.
QString linhaDaData(const QString &municipio, const QString &uf, const QDate &dia);

// A name offered for a PDF file: path separators and control characters
// become blanks.
QString nomeDeArquivoSeguro(const QString &nome);

struct TextoTermo {
    QString mTexto, mTexto2, mData, mNome, pdf;
};
TextoTermo textoDoTermo(const SocioDoTermo &s, const Entidades &e, const QString &municipio, const QDate &hoje);

enum TipoCartela { Balcao = 0, Sindical = 1 };

struct Cartelas {
    int balcao = 0;       // number to print, 0 none
    int sindical = 0;
    QStringList avisos;   // what the page tells once they are stored ("Cartela Sindical excluída!")
    bool algumaImpressa() const { return balcao != 0 || sindical != 0; }
};

// A ticked card as it was read before anything is written. A live card
// carries a question (`pergunta`): the page asks it and sets `cancelar`
// with the answer (yes cancels the card, no prints it again).
struct CartelaPedida {
    enum class Estado { Nova, Cancelada, Viva };
    TipoCartela tipo = Balcao;
    Estado estado = Estado::Nova;
    int id = 0;
    QString pergunta;
    bool cancelar = false;
};

inline const QString kCartelaConcorrente =
    QStringLiteral("A cartela deste associado foi alterada em outro computador. Confira e tente novamente.");

// The ticked cards' state, with the questions the page asks before
// emiteCartelas. Refused when nothing is ticked.
Resultado<std::vector<CartelaPedida>> leCartelas(db::Connection &c, int idSocio, bool balcao, bool sindical);

// Issues, reprints or cancels the cards read by leCartelas, as answered: all
// writes in one transaction, each change conditional on the state read; a
// new card's number is its insert's id. Refused (nothing written) when
// another workstation changed the cards meanwhile, and for a member not of
// the session's union.
Resultado<Cartelas> emiteCartelas(db::Connection &c, const app::Sessao &s, int idSocio,
                                  const std::vector<CartelaPedida> &pedidas);

// What 'Imprimir Termo' reads of the member record's fields.
struct CamposDoTermo {
    QString idSocio;   // "0" when no member is open
    QString cpf, nome, matricula, endereco, municipio;
};

// The opening of 'Imprimir Termo': no member open or a bad CPF stop it;
// otherwise the member save runs (its own messages may appear), then the
// record's fields are read again and checked in order (name, registration
// number, address, municipality). Refused with what the page shows when the
// dialog may not open.
Resultado<> podeAbrirSorteio(const std::function<CamposDoTermo()> &campos, const std::function<void()> &salvaDados);

} // namespace qrv::members
