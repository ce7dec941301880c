#pragma once
#include "db/connection.h"
#include "members/pages/pagina_socios.h"
