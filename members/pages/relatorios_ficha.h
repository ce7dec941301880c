#pragma once
// The member record sheet rpFicha and the member card rpCarteirinha.
#include "members/engine/ficha.h"
#include "report/report.h"

namespace qrv::members {

// The sheet of one member: the chosen sections (a section that is off gets
// no row, its heading left out), the signatures when asked, the photo and
// the letterhead.
report::Report relatorioFicha(db::Connection &c, const QString &codStr, std::uint64_t idSocio, const SecoesFicha &s,
                              bool assinaturas);

// The card of one member: its texts, photo and first nine dependants.
report::Report relatorioCarteirinha(db::Connection &c, const QString &codStr, std::uint64_t idSocio);

} // namespace qrv::members
