#pragma once
// A test whose oracle is an outside tool (pdftotext, unzip, zbarimg…):
// without the tool it is skipped on a developer's machine, but it fails in
// CI (CI=true), where scripts/install-deps.sh installs every oracle, so a
// missing one never passes unnoticed.
#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace qrv::test {

inline bool inCi()
{
    const QByteArray ci = qgetenv("CI").toLower();
    return !ci.isEmpty() && ci != "0" && ci != "false";
}

} // namespace qrv::test

#define QRV_ORACLE_MISSING(tool)                                                                  \
    do {                                                                                          \
        if (::qrv::test::inCi())                                                                  \
            FAIL() << tool << " is missing: run scripts/install-deps.sh";                         \
        else                                                                                      \
            GTEST_SKIP() << tool << " is not installed";                                          \
    } while (0)
