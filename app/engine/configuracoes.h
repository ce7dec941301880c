#pragma once
// Writes of the union's settings row (table Config). Each save writes only
// the columns it owns; none writes back a whole row read earlier. The
// receipt counters are written compare-and-set against the value the page
// loaded, and only when the user changed them, so a number advanced by
// another workstation meanwhile is never rolled back.
#include "core/money.h"

#include <QByteArray>
#include <QString>
#include <functional>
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

// The union's identity for letterheads.
struct DadosSindicato {
    QString nome, endereco, municipio, cep, cnpj, fone;
    bool usaTarvenna = false;
    // Written only when set: the JPEG bytes, or an empty array for no logo.
    std::optional<QByteArray> logo;
};

// Creates the union's row or updates its identity columns (and the logo
// when given). `registra` runs inside the same transaction (the log row).
void gravaDadosSindicato(db::Connection &c, const QString &codstr, const DadosSindicato &d,
                         const std::function<void()> &registra = {});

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
};

enum class ResultadoValores {
    Gravado,
    ContadorMudou, // a counter moved since the page loaded it; nothing was written
};

// Saves the values. `carregado` is what the page loaded (nullopt when the
// union had no row then: a row created meanwhile refuses the save as a
// moved counter does; any other refusal of the insert is thrown). A counter
// whose value equals the loaded one is not written at all; a changed one is
// written only while the stored value is still the loaded one. Any refusal
// rolls everything back, `registra` included.
ResultadoValores gravaValores(db::Connection &c, const QString &codstr, const ValoresConfig &v,
                              const std::optional<Contadores> &carregado,
                              const std::function<void()> &registra = {});

// The receipt printer type (0 report printer, 1 receipt printer). False
// when the union has no settings row: nothing was written.
bool gravaImpressora(db::Connection &c, const QString &codstr, int impressora);
// A user's style index; `registra` runs in the same transaction, only when
// the user's row was there. False, with nothing written, when it was not.
bool gravaAparencia(db::Connection &c, int usa, int aparencia, const std::function<void()> &registra = {});

} // namespace qrv::app
