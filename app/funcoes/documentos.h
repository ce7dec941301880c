#pragma once
// Check digits of the taxpayer numbers: CPF (persons) and CNPJ (companies),
// as typed, with or without the mask. Malformed text is simply invalid.
#include <QString>

namespace Funcoes {

bool validaCPF(const QString &cpf);
bool validaCNPJ(const QString &cnpj);

} // namespace Funcoes
