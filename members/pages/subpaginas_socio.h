#pragma once
// Puts the 'Dependentes' and 'Posses e Culturas' sub-pages into the member record and fills the
// record's hooks for it and for the member's photo.
#include "members/pages/pagina_dependentes.h"
#include "members/pages/pagina_posses.h"

namespace qrv::members {

class PaginaSocios;

struct SubPaginasSocio {
    PaginaDependentes *dependentes = nullptr;
    PaginaPosses *posses = nullptr;
};

// `abreFoto` opens the photo dialog (the program passes fFoto's).
SubPaginasSocio instalaSubPaginas(PaginaSocios &socios, AbreFoto abreFoto);

// 'Remover Conjuge': only when the open member has a spouse row, after the
// question; the spouse's dependant row is left as it is.
void BitBtn87Click(PaginaSocios &socios);

} // namespace qrv::members
