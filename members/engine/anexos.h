#pragma once
// Attachments of members (table ANEXOS, rows other than the photo) and of
// union employees (Portal.ANEXOS): the file lives on the federation's portal
// under a generated name and is kept in a cache folder on this computer once
// attached or viewed here; the row holds its description, type and name.
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/connection.h"
#include "net/portal_client.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace qrv::members {

enum class DonoAnexo { Socio, Funcionario };

// Type code by the file's extension, whatever its letter case: .jpg 2,
// .pdf 3, .xls/.xlsx 4, .doc/.docx 5, .kml 6; none for any other.
std::optional<int> tipoAnexo(const QString &arquivo);

// The union code, then year, month, day, hour, minute, second and
// millisecond without leading zeros, joined by "-", then the chosen file's
// extension as it was: "0042-2024-3-5-14-7-9-123.pdf".
QString nomeArmazenado(const QString &codStr, const QDateTime &momento, const QString &arquivoEscolhido);
// The name an attachment is stored under: the same, with its row's table
// ("S" members, "F" employees) and id before the extension, so two
// workstations never write one name: "0042-2024-3-5-14-7-9-123-S17.pdf".
QString nomeArmazenado(const QString &codStr, const QDateTime &momento, const QString &arquivoEscolhido, DonoAnexo dono,
                       int idLinha);
// Only names of that form with a listed extension ever become a path or URL.
bool nomeArmazenadoValido(const QString &nome);

// "AnexosQuorvane" in the user's documents folder.
QString pastaAnexos();

struct Anexo {
    int id = 0;
    int tipo = 0;         // type code (ANEXOS.foto, Portal.ANEXOS.tipo)
    bool termo = false;   // the member's consent term
    QString descricao;
    QString arquivo;      // stored name
};

std::vector<Anexo> anexos(db::Connection &c, DonoAnexo dono, int idDono);
bool temTermo(db::Connection &c, int idSocio);

inline const QString kDescricaoTermo = QStringLiteral("TERMO DE CONSENTIMENTO");
inline const QString kDescricaoCarteira = QStringLiteral("CARTEIRA DE TRABALHO");
inline const QString kErroEnvio =
    QStringLiteral("Erro ao carregar o arquivo. Tente novamente, se o problema persistir reinicie o sistema: ");
inline const QString kErroLeitura = QStringLiteral("Erro ao ler o arquivo!");
inline const QString kTermoJaAnexado = QStringLiteral(
    "Você já tem um termo anexado para esse sócio! Caso deseje alterar, primeiro exclua o antigo.");

struct NovoAnexo {
    DonoAnexo dono = DonoAnexo::Socio;
    int idDono = 0;
    bool termo = false;          // members: the consent term
    QString descricao;           // members: the description; employees: one of the two fixed texts
    QString arquivoEscolhido;    // the file the user chose
    QDateTime momento;           // moment of attaching (names the stored file)
};

// Writes the row, copies the chosen file into the cache under its stored
// name and sends it to the portal ("application/octet-stream" for members,
// "plain/text" for employees), all inside the row's transaction: the row
// stays only when the portal took the file. The owner must be of the
// session's union. A member's second consent term is refused (checked again
// under the member's lock). Refusals write no row.
Resultado<Anexo> anexa(db::Connection &c, const app::Sessao &s, net::PortalClient &portal, const QString &pasta,
                       const NovoAnexo &novo);

// The cached copy of an attachment, downloaded first when this computer
// does not hold it. The copy is kept only when the whole file arrived.
// Refused with "Erro ao ler o arquivo!" for a name not of the generated form
// or a failed download.
Resultado<QString> copiaLocal(net::PortalClient &portal, const QString &pasta, const QString &arquivo);

// Deletes the row of an owner of the session's union and its cached copy
// (the portal keeps its file): true. A member's consent term is never
// deleted: false, nothing changed. Refused when the row is gone.
Resultado<bool> excluiAnexo(db::Connection &c, const app::Sessao &s, DonoAnexo dono, const Anexo &anexo,
                            const QString &pasta);

} // namespace qrv::members
