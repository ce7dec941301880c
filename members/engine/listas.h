#pragma once
// The member lists of the 'Relatórios' tab: the general list's statement
// built from plain choices (every value bound, the order from a fixed list),
// its filter values, its layout and its export; the removed members and
// their restore.
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/connection.h"
#include "db/params.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace qrv::spreadsheet {
class SheetWriter;
}

namespace qrv::members {

// The columns of 'Campos a serem impressos', in the list's order.
enum class Coluna {
    Nome, Matricula, CPF, Endereco, Localidade, Telefone, Nascimento, Associacao, Sexo, Atividade,
    UltimaMensalidade, Email, Assinatura
};
constexpr int numColunas = 13;

enum class OpcaoLista { Geral, Inadimplentes, EmDia, Aniversariantes };
enum class OrdemLista { Nome, Matricula, CPF, Localidade };
enum class CampoFiltro { Nenhum, Localidade, Endereco, Sexo, Atividade };

struct EscolhaLista {
    std::array<bool, numColunas> colunas{true};   // 'Nome' always counts
    OpcaoLista opcao = OpcaoLista::Geral;
    OrdemLista ordem = OrdemLista::Nome;
    CampoFiltro filtro = CampoFiltro::Nenhum;
    QString valorFiltro;                          // empty: no filter
    bool aniversarioDoMes = false;
    int idadeDe = 0;
    int idadeAte = 0;                             // 0: no age range
    bool marcada(Coluna c) const { return colunas[static_cast<int>(c)]; }
};

// The activity names, code 0 to 5.
const QStringList &nomesAtividades();

struct Comando {
    QString sql;
    db::Params params;
};

// The list's statement. Its columns: Nome, Matricula, CPF, Endereco,
// Localidade, Fone, Nascimento, Associacao, Sexo, Atividade, Mensa, email,
// then id (which tells a member's lines apart).
Comando comandoLista(const QString &codStr, const EscolhaLista &e);

struct Lista {
    std::vector<QString> campos;                 // the field names, in order
    std::vector<std::vector<QVariant>> linhas;
    int socios = 0;                              // distinct members listed
    QString titulo;                              // the title memo's text
};

// Builds and runs the list; 'Inadimplentes' and 'Em Dia' recompute the
// union's flags first.
Lista geraLista(db::Connection &c, const app::Sessao &s, const EscolhaLista &e);

// The title of an option.
QString tituloLista(OpcaoLista o);

// The values offered for a filter field, sorted.
QStringList valoresFiltro(db::Connection &c, const QString &codStr, CampoFiltro f);

// The row band: rows of 5 mm, two slots per row, 1 mm more when there is
// more than one row.
struct Faixa {
    int linhas = 1;
    double alturaBanda = 0;   // mm
    double alturaMoldura = 0; // mm
};
Faixa faixaLista(int colunasEscolhidas);

// Slot k (from 2) of the k-1-th chosen column other than 'Nome': its caption
// and the field it shows (empty for 'Assinatura').
struct Casa {
    int numero;
    QString legenda;
    QString campo;
};
std::vector<Casa> casasLista(const EscolhaLista &e);

// Writes the chosen fields of the list into a sheet: row 1 the field names
// in bold, then one row per line, then each used column fitted.
void exportaLista(spreadsheet::SheetWriter &sheet, const Lista &l, const EscolhaLista &e);

// A removed member as the user saw it in the grid.
struct SocioExcluido {
    std::uint64_t id = 0;
    QString status;   // 'F', 'M', 'X' or 'O'
    QString nome;
};

// Sets the member live again, if the row still is as the user saw it; then
// writes "Restaurou" / "Sócios" / name. Otherwise changes nothing.
Resultado<> restauraSocio(db::Connection &c, const app::Sessao &s, const SocioExcluido &visto);

// The removed members by reason: parameters :codstr and :motivo (a status
// pattern, "%" for all).
extern const char *const sqlExcluidosPorMotivo;
Comando comandoExcluidos(const QString &codStr, const QString &motivo);

// The card list: live members with "SIM"/"NAO" for a consent term and for
// a card (a request other than cancelled); `opcao` 0 only with a card, 1
// only without, 2 all. Ordered by name.
Comando comandoListaCartoes(const QString &codStr, int opcao);

} // namespace qrv::members
