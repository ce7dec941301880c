#pragma once
// The shared routines in one include, for the forms that use several of them.
#include "app/funcoes/conta_marcados.h"
#include "app/funcoes/documentos.h"
#include "app/funcoes/enche_combo.h"
#include "app/funcoes/enche_contas.h"
#include "app/funcoes/extenso.h"
#include "app/funcoes/impressao_recibo.h"
#include "app/funcoes/mostra_recibos.h"
#include "app/funcoes/ordena_grid.h"
#include "app/funcoes/texto_recibo.h"
#include "app/funcoes/valor_edits.h"
