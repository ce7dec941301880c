/*
 * Checks the template reader from both sides: the main window's form must load with its reports
 * and the link from a footer to its master band, and small faulty documents must be refused with a
 * message that names the fault and its place. The faulty documents are parsed from memory and,
 * except for the one with a wrong root, differ from a valid report in the band they wrap.
 */
#include "report/template_file.h"
#include "report/tests/test_support.h"

#include <gtest/gtest.h>

using namespace qrv::report;

TEST(TemplateFile, MainWindowFormHoldsItsReports)
{
    const TemplateFile file = TemplateFile::load(test::formsFile(QStringLiteral("frmPrincipal.reports.xml")));
    EXPECT_EQ(file.form(), QStringLiteral("TfPrincipal"));
    EXPECT_TRUE(file.reportNames().contains(QStringLiteral("rpRecibo")));
    EXPECT_TRUE(file.reportNames().contains(QStringLiteral("rpLista")));

    const ReportTemplate &lista = file.report(QStringLiteral("rpLista"));
    EXPECT_DOUBLE_EQ(lista.page.marginLeft, 6);
    const auto footer = std::find_if(lista.bands.begin(), lista.bands.end(),
                                     [](const Band &b) { return b.name == QLatin1String("Footer1"); });
    // find_if returns end for an absent band, and the next line reads through the iterator, so the
    // test has to stop here.
    ASSERT_NE(footer, lista.bands.end());
    EXPECT_EQ(footer->master, QStringLiteral("MasterData1"));
    EXPECT_THROW(file.report(QStringLiteral("rpNada")), ReportError);
}

TEST(TemplateFile, FaultsNameTheirPlace)
{
    // The band text goes in as it is, so a case may leave a tag open: in the last one the closing
    // report tag meets an open band.
    const auto wrap = [](const char *bands) {
        return QStringLiteral("<reports form=\"F\">\n<report name=\"r\">\n%1\n</report>\n</reports>")
            .arg(QString::fromUtf8(bands))
            .toUtf8();
    };
    struct Case { QByteArray xml; const char *message; };
    // Names are unique across kinds of object: a memo and a line in one report cannot both be A.
    const Case cases[] = {
        {"<report/>", "the root element must be <reports>"},
        {wrap("<band kind=\"masterData\" name=\"M\" height=\"5\"/>"), "needs a name and a dataset"},
        {wrap("<band kind=\"title\" height=\"5\"/>"), "kind cannot be title"},
        {wrap("<band kind=\"reportTitle\" height=\"5\"><memo x=\"0\" y=\"0\" w=\"1\" h=\"1\" colour=\"red\"/></band>"),
         "<memo> has no attribute colour"},
        {wrap("<band kind=\"reportTitle\" height=\"5\"><memo name=\"A\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>"
              "<line name=\"A\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></band>"),
         "the name A is used twice"},
        {wrap("<band kind=\"reportTitle\" height=\"five\"/>"), "height must be a number"},
        {wrap("<band kind=\"reportTitle\" height=\"5\"><memo x=\"0\" y=\"0\" w=\"1\"/></band>"), "<memo> needs h"},
        {wrap("<band kind=\"footer\" name=\"F\" height=\"5\"/>"), "band F has no master band"},
        {wrap("<band kind=\"reportTitle\" height=\"5\"><picture x=\"0\" y=\"0\" w=\"1\" h=\"1\" file=\"nada.jpg\"/></band>"),
         "cannot read the picture"},
        {wrap("<band kind=\"reportTitle\" height=\"5\">"), "<xml>:"},
    };
    for (const auto &c : cases) {
        try {
            // The result is dropped, as the throw is what counts. ADD_FAILURE records an accepted
            // document and lets the remaining cases run.
            TemplateFile::parse(c.xml);
            ADD_FAILURE() << "accepted: " << c.xml.toStdString();
        } catch (const ReportError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("<xml>:"), std::string::npos) << e.what();
        }
    }
}
