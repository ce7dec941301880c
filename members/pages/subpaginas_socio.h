#pragma once
// Puts the 'Dependentes' sub-page into the member record and fills the
// record's hooks for it and for the member's photo.
#include "members/pages/pagina_dependentes.h"

namespace qrv::members {

class PaginaSocios;

struct SubPaginasSocio {
    PaginaDependentes *dependentes = nullptr;
};

// `abreFoto` opens the photo dialog (the program passes fFoto's).
SubPaginasSocio instalaSubPaginas(PaginaSocios &socios, AbreFoto abreFoto);

} // namespace qrv::members
