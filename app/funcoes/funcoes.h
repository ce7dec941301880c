#pragma once
// The shared routines in one include, for the forms that use several of them.
#include "conta_marcados.h"
#include "documentos.h"
#include "enche_combo.h"
#include "extenso.h"
#include "impressao_recibo.h"
#include "mostra_recibos.h"
#include "ordena_grid.h"
#include "texto_recibo.h"
