#pragma once
// One headless office for the whole test program, with hidden documents; it
// is ended when the program ends, also after a failure.
#include "office/private_office.h"
#include "spreadsheet/USheetLink.h"

#include <gtest/gtest.h>
#include <memory>

namespace qrv::spreadsheet::test {

office::PrivateOffice &sharedOffice();

// Skips or fails the test when no office could be started.
#define QRV_NEED_OFFICE()                                                                   \
    do {                                                                                   \
        if (!::qrv::spreadsheet::test::sharedOffice().started())                            \
            FAIL() << ::qrv::spreadsheet::test::sharedOffice().error().toStdString();       \
    } while (0)

// A new hidden Calc document through the factory's own path.
std::unique_ptr<TSheetLink> newSheet(bool visible = false);

} // namespace qrv::spreadsheet::test
