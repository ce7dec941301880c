/*
 * Fills two report templates for one member and returns them without preparing them. For the
 * sheet, parametrosFicha yields pairs of query name and id, the fontes table gives the data set
 * behind each name, and linhas runs the query and wraps its rows. The card takes its texts from
 * one record read by leCarteirinha. Both load the photo through poeFoto.
 */
#include "members/pages/relatorios_ficha.h"

#include "members/engine/consultas.h"
#include "members/pages/relatorios_listas.h"
#include "members/pages/rp_recibo.h"

namespace qrv::members {

namespace {

// The sheet's queries and the data set each one fills.
struct Fonte {
    const char *consulta;
    const char *dataSet;
};
constexpr Fonte fontes[] = {{"rpPrincipais", "Principais"},   {"rpAdicionais", "Adicionais"},
                            {"rpConjuge", "Conjuge"},         {"rpPosses", "Posses"},
                            {"rpCriacoes", "Criacoes"},       {"rpPropriedades", "Propriedades"},
                            {"rpOcupacao", "Culturas"},       {"rpDependentes", "Dependentes"},
                            {"rpFinanceiro", "Financeiro"}};

QString comando(const QString &nome)
{
    // Names are compared exactly, case included. An unknown name falls through to a null string,
    // which linhas would hand to select as it is, so each consulta in fontes needs an entry in
    // this list.
    for (const auto &d : consultasRelatorios())
        if (QString::fromLatin1(d.name) == nome)
            return QString::fromUtf8(d.sql);
    return QString();
}

report::ReportDataSet linhas(db::Connection &c, const QString &consulta, const QString &id)
{
    const db::ResultSet r = c.select(comando(consulta), {{QStringLiteral("idSocio"), id}});
    std::vector<QString> campos;
    for (const auto &col : r.columns)
        campos.push_back(col.name);
    return dadosRelatorio(campos, r.rows);
}

void poeFoto(report::Report &rp, db::Connection &c, std::uint64_t idSocio)
{
    // Clearing first keeps the template's own picture from showing for a member without a photo.
    rp.clearPicture(QStringLiteral("Picture1"));
    const QByteArray foto = fotoSocio(c, idSocio);
    if (!foto.isEmpty())
        rp.loadPicture(QStringLiteral("Picture1"), foto);
}

} // namespace

report::Report relatorioFicha(db::Connection &c, const QString &codStr, std::uint64_t idSocio, const SecoesFicha &s,
                              bool assinaturas)
{
    report::Report rp = report::Report::fromFile(arquivoRelatorios(), QStringLiteral("rpFicha"));
    poeFoto(rp, c, idSocio);
    const auto params = parametrosFicha(idSocio, s);
    // The id bound is the one in the pair, not idSocio itself, so parametrosFicha decides what
    // each section loads. A query name absent from fontes is skipped silently.
    for (const Fonte &f : fontes)
        for (const auto &[consulta, id] : params)
            if (consulta == QLatin1String(f.consulta))
                rp.setDataSet(QString::fromLatin1(f.dataSet), linhas(c, consulta, id));
    rp.setVisible(QStringLiteral("MasterData9"), assinaturas);
    poeTimbre(rp, leTimbre(c, codStr));
    return rp;
}

report::Report relatorioCarteirinha(db::Connection &c, const QString &codStr, std::uint64_t idSocio)
{
    report::Report rp = report::Report::fromFile(arquivoRelatorios(), QStringLiteral("rpCarteirinha"));
    poeFoto(rp, c, idSocio);
    const Carteirinha k = leCarteirinha(c, codStr, idSocio);
    const std::pair<const char *, QString> textos[] = {
        {"Memo10", k.nome},       {"Memo11", k.matricula}, {"Memo12", k.cpf},        {"Memo13", k.nascimento},
        {"Memo14", k.residencia}, {"Memo15", k.civil},     {"Memo16", k.associacao}, {"Memo17", k.presidente}};
    for (const auto &[memo, texto] : textos)
        rp.setText(QString::fromLatin1(memo), texto);
    // The card has the nine boxes D1 to D9, and value() gives an empty text past the end of the
    // list: with two dependants, D3 to D9 are blanked.
    for (int i = 0; i < 9; ++i)
        rp.setText(QStringLiteral("D%1").arg(i + 1), k.dependentes.value(i));
    return rp;
}

} // namespace qrv::members
