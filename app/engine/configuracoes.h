#pragma once
// Writes of the union's settings row (table Config). Each save writes only
// the columns it owns; none writes back a whole row read earlier. The
// receipt counters are written compare-and-set against the value the page
// loaded, and only when the user changed them, so a number advanced by
// another workstation meanwhile is never rolled back.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "core/resultado.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qrv::db {
class Connection;
class DataSet;
}

namespace qrv::app {

// The three receipt counters as the page loaded them.
struct Contadores {
    qint64 recibo = 0;
    qint64 reciboS = 0;
    qint64 reciboE = 0;
};
// Reads them from the current row of a data set over Config.
Contadores contadoresDe(const db::DataSet &config);
// The editions of the union's data and of its values in that row.
unsigned edicaoDadosDe(const db::DataSet &config);
unsigned edicaoValoresDe(const db::DataSet &config);

// The union's identity for letterheads.
struct DadosSindicato {
    QString nome, endereco, municipio, cep, cnpj, fone;
    bool usaTarvenna = false;
    // Written only when set: the JPEG bytes, or an empty array for no logo.
    std::optional<QByteArray> logo;
    // Config.edicaoDados as the page loaded it; none when the union had no
    // row then.
    std::optional<unsigned> edicao;
};

// Creates the session's union's row or updates its identity columns (and
// the logo when given), with its log row, over the data as loaded: a row
// created or saved at another workstation meanwhile refuses the save with
// textoCadastroAlterado(), nothing written, and the page reads it again.
// Gives the data's new edition.
Resultado<unsigned> gravaDadosSindicato(db::Connection &c, const Sessao &s, const DadosSindicato &d);

// The values, numbering, delinquency and rubrics of the page.
struct ValoresConfig {
    Contadores contadores;
    Money social;
    int meses = 2;
    QString rubricaCaixa;
    bool mesmo = false;
    bool pagManual = false;
    std::optional<qint64> codContabil;  // unchanged when not set
    std::optional<qint64> rubricaMensa; // unchanged when not set
    unsigned edicao = 0;                // Config.edicaoValores as the page loaded it
};

// The refusal of a save whose counter another workstation moved meanwhile.
QString contadorMudou();

// Saves the values, with their log row. `carregado` is what the page loaded
// (nullopt when the union had no row then: a row created meanwhile refuses
// the save as a moved counter does; any other refusal of the insert is
// thrown). A counter whose value equals the loaded one is not written at
// all; a changed one is written only while the stored value is still the
// loaded one. A refusal (contadorMudou()) writes nothing. The other values
// are written only while they are as loaded (`v.edicao`): saved elsewhere
// meanwhile, the save is refused with textoCadastroAlterado(). Gives the
// values' new edition.
Resultado<unsigned> gravaValores(db::Connection &c, const Sessao &s, const ValoresConfig &v,
                         const std::optional<Contadores> &carregado);

// The receipt printer type (0 report printer, 1 receipt printer). Refused,
// with nothing written, when the union has no settings row.
Resultado<> gravaImpressora(db::Connection &c, const Sessao &s, int impressora);
// The logged-in user's style index, with its log row. Refused, with nothing
// written, when the user's row is gone.
Resultado<> gravaAparencia(db::Connection &c, const Sessao &s, int aparencia);

} // namespace qrv::app
