#pragma once
// The shared routines in one include, for the forms that use several of them.
#include "documentos.h"
#include "extenso.h"
#include "impressao_recibo.h"
#include "texto_recibo.h"
