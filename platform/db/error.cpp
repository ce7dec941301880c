/*
 * Keeps the raw text of a database failure and turns its kind into a sentence for the user.
 * userMessage() chooses by kind; some sentences quote the raw text, the others leave it out.
 */
#include "db/error.h"

#include <QRegularExpression>

namespace qrv::db {

// The text is held twice: what() needs a std::string, which toStdString() gives as UTF-8, and
// userMessage() works on the QString.
Error::Error(ErrorKind kind, unsigned serverCode, const QString &text)
    : std::runtime_error(text.toStdString()), kind_(kind), code_(serverCode), text_(text)
{
}

QString Error::userMessage() const
{
    switch (kind_) {
    case ErrorKind::Connect:
        return QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(text_);
    case ErrorKind::ConnectionLost:
        return QStringLiteral("A conexão com o banco de dados foi perdida.");
    // The write may or may not stand, so the user is told to check first; a blind repeat could
    // store the record twice.
    case ErrorKind::WriteInterrupted:
        return QStringLiteral("A conexão caiu durante uma gravação. Ela não foi repetida: "
                              "confira se o registro foi gravado antes de tentar de novo.");
    case ErrorKind::TransactionLost:
        return QStringLiteral("A conexão caiu durante a gravação. Nada foi gravado, tente novamente.");
    case ErrorKind::CommitUnknown:
        return QStringLiteral("A conexão caiu ao confirmar a gravação. Confira se ela foi gravada "
                              "antes de repetir.");
    case ErrorKind::StepRefused:
        return QStringLiteral("Uma das etapas da gravação foi recusada, por isso nada foi gravado. "
                              "Confira os dados e tente novamente.");
    case ErrorKind::SessionLost:
        return QStringLiteral("A conexão com o banco de dados foi refeita, mas a consulta dependia da "
                              "conexão anterior e não foi repetida. Refaça a operação.");
    case ErrorKind::InvalidValue:
        return QStringLiteral("Valor inválido, nada foi gravado: %1").arg(text_);
    case ErrorKind::TextNotStorable:
        return QStringLiteral("O texto tem caracteres que não podem ser gravados (por exemplo símbolos "
                              "ou emojis). Corrija o texto; nada foi gravado.");
    case ErrorKind::DataTooLong: {
        // Takes the column name out of the server's text: "Data too long for column 'obs' at row
        // 1" gives obs. Without such a part the name in the message is empty.
        static const QRegularExpression col(QStringLiteral("column '([^']+)'"));
        const auto m = col.match(text_);
        const QString name = m.hasMatch() ? m.captured(1) : QString();
        return QStringLiteral("O texto do campo \"%1\" é longo demais. Nada foi gravado.").arg(name);
    }
    case ErrorKind::Constraint:
        return QStringLiteral("Dados inválidos, nada foi gravado: %1").arg(text_);
    case ErrorKind::Conflict:
        return QStringLiteral("Outra estação estava gravando os mesmos dados ao mesmo tempo, por isso nada "
                              "foi gravado. Tente novamente.");
    case ErrorKind::Denied:
        return QStringLiteral("O banco de dados recusou a operação (sem permissão): %1").arg(text_);
    // These kinds take the general sentence after the switch. With no default label, a compiler
    // can warn when a new kind is left out.
    case ErrorKind::Usage:
    case ErrorKind::Server:
        break;
    }
    return QStringLiteral("Erro no banco de dados: %1").arg(text_);
}

} // namespace qrv::db
