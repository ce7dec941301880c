/*
 * Counts a union's active members for one chart and maps the log filter's items to module
 * patterns. Each chart is a row of `defs` holding SQL fragments; contaGrafico picks the row for
 * the option, fits its label and condition into one grouped query and turns each result row into a
 * point.
 */
#include "members/engine/estatisticas.h"

#include <array>

namespace qrv::members {

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

struct DefGrafico {
    OpcaoGrafico opcao;
    const char *titulo;
    // The result is sorted by this text, so it also sets the order of the points: ' ate 18' starts
    // with a space to come before '19 ate 25'. An age of 6934 days gives 18 and falls in the first
    // band; 6935 gives 19 and the second.
    const char *rotulo;   // SQL of the label, over DADOS d
    const char *condicao; // extra condition
};

// Labels are constants of the program; the bands keep their order by the
// band's lower bound.
const std::array<DefGrafico, 3> defs = {{
    {OpcaoGrafico::Sexo, "Homens X Mulheres", "IF(d.sexo = 0, 'HOMEM', 'MULHER')", " AND d.sexo IN (0, 1)"},
    {OpcaoGrafico::FaixaEtaria, "Faixa Etária",
     "CASE WHEN FLOOR(DATEDIFF(CURDATE(), d.nascimento) / 365) <= 18 THEN ' ate 18' "
     "WHEN FLOOR(DATEDIFF(CURDATE(), d.nascimento) / 365) <= 25 THEN '19 ate 25' "
     "WHEN FLOOR(DATEDIFF(CURDATE(), d.nascimento) / 365) <= 35 THEN '26 ate 35' "
     "WHEN FLOOR(DATEDIFF(CURDATE(), d.nascimento) / 365) <= 55 THEN '36 ate 55' "
     "WHEN FLOOR(DATEDIFF(CURDATE(), d.nascimento) / 365) <= 80 THEN '56 ate 80' ELSE 'maior que 81' END",
     " AND d.nascimento IS NOT NULL"},
    {OpcaoGrafico::Atividade, "Atividade Principal",
     "ELT(d.atividade + 1, 'Assalariado', 'Aposentado', 'Prop. Rural', 'Econ. Familiar', :arr, 'OUTROS')",
     " AND d.atividade BETWEEN 0 AND 5"},
}};

} // namespace

Grafico contaGrafico(db::Connection &c, const QString &codStr, OpcaoGrafico o, bool somenteAdimplentes)
{
    // Nenhuma matches no definition, so this title stays and no query runs.
    Grafico g;
    g.titulo = u("Gráficos");
    for (const DefGrafico &d : defs) {
        if (d.opcao != o)
            continue;
        g.titulo = u(d.titulo);
        const QString sql =
            QStringLiteral("SELECT leg, COUNT(*) AS tot FROM (SELECT %1 AS leg FROM DADOS d "
                           "WHERE d.cod = :codstr AND d.status = 'A'%2%3) t GROUP BY leg ORDER BY leg")
                .arg(QString::fromLatin1(d.rotulo), QString::fromLatin1(d.condicao),
                     somenteAdimplentes ? QStringLiteral(" AND d.inadimplente = 1") : QString());
        db::Params p{{QStringLiteral("codstr"), codStr}};
        // Only the activity label names :arr. It is bound because the fragments are read as
        // Latin-1, which would garble the accented UTF-8 text; atividade 4 selects it.
        if (o == OpcaoGrafico::Atividade)
            p.set(QStringLiteral("arr"), u("Arrendatário"));
        for (const auto &linha : c.select(sql, p).rows)
            g.pontos.push_back({linha[0].toString(), linha[1].toLongLong()});
    }
    return g;
}

QString moduloLog(int item)
{
    static const std::array<const char *, 8> modulos = {"Sócios",        "Mensalidades", "Dependentes",
                                                        "Login/Logout",  "Configurações", "Recibos",
                                                        "Notas",         "%"};
    // Item 7 gives '%'; -1 or 8 falls back to the first module.
    return item >= 0 && item < static_cast<int>(modulos.size()) ? u(modulos[static_cast<std::size_t>(item)])
                                                               : u(modulos[0]);
}

} // namespace qrv::members
