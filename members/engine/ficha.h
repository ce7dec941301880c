#pragma once
// What the member record sheet and the member card print: the letterhead
// read by key, the member's photo, the card's texts and the sections of
// the sheet.
#include "db/connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

namespace qrv::members {

// The reports' letterhead: the union's own settings row for the texts; the
// federation's logo (row 9999) when usaTarvenna is set, else the union's.
struct Timbre {
    QString nome;       // Memo50
    QString endereco;   // Memo53: address - CEP postal code - municipality
    QString cnpj;       // Memo54: "CNPJ " + number
    QByteArray logo;    // JPEG; empty: none
};
Timbre leTimbre(db::Connection &c, const QString &codStr);

// The member's photo (the attachment marked as photo); empty: none.
QByteArray fotoSocio(db::Connection &c, std::uint64_t idSocio);

// The civil state's name ("Não Informado" for 9, empty for none).
QString nomeCivil(const QVariant &civil);

// The member card's texts (Memo10 to Memo17) and dependants D1 to D9: the
// first nine live ones by id.
struct Carteirinha {
    QString nome, matricula, cpf, nascimento, residencia, civil, associacao, presidente;
    QStringList dependentes;
};
Carteirinha leCarteirinha(db::Connection &c, const QString &codStr, std::uint64_t idSocio);

// The sheet's sections after 'Dados Principais', as on the check list.
struct SecoesFicha {
    bool adicionais = false, posses = false, criacoes = false, propriedades = false, culturas = false,
         dependentes = false, financeiro = false;
};

// The nine queries of the sheet and the member id each gets: the member's,
// or "0" (no row) for a section that is off.
std::vector<std::pair<QString, QString>> parametrosFicha(std::uint64_t idSocio, const SecoesFicha &s);

} // namespace qrv::members
