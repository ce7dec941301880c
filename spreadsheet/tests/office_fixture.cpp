#include "spreadsheet/tests/office_fixture.h"

#include "tests/support/test_app.h"

#include <QLocale>
#include <clocale>
#include <cstdio>

namespace qrv::spreadsheet::test {

namespace {
office::PrivateOffice *g_office = nullptr;
}

office::PrivateOffice &sharedOffice()
{
    static office::PrivateOffice *office = g_office = [] {
        // The Brazilian locale, for this program and the office it starts.
        qputenv("LC_ALL", "pt_BR.UTF-8");
        if (!std::setlocale(LC_ALL, "pt_BR.UTF-8"))
            std::fputs("the pt_BR.UTF-8 locale is missing (scripts/install-deps.sh makes it)\n", stderr);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        qrv::test::coreApp();
        auto *o = new office::PrivateOffice(false);
        if (o->started())
            office::setOfficeSettings(o->settings());
        return o;
    }();
    return *office;
}

std::unique_ptr<TSheetLink> newSheet(bool visible)
{
    sharedOffice();
    return std::make_unique<TSheetLink>(skExcel, visible, false);
}

namespace {

// Ends the office after the last test, before the process exits.
class OfficeEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (g_office)
            g_office->stop();
    }
};

const auto *const g_env = ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

} // namespace

} // namespace qrv::spreadsheet::test
