/*
 * Catches exceptions where Qt delivers events, since they must not travel through Qt's own loop.
 * notify() asks mensagemDeErro() for the text and shows it through the prompt, unless it is empty.
 */
#include "gui/safe_application.h"

#include "core/already_shown.h"
#include "core/prompt.h"
#include "core/shown_error.h"
#include "db/error.h"

namespace qrv {

SafeApplication::SafeApplication(int &argc, char **argv) : QApplication(argc, argv) {}

QString mensagemDeErro(const std::exception &e)
{
    // Tested first, so silence wins whatever other type the error may also have.
    if (dynamic_cast<const AlreadyShown *>(&e))
        return QString();
    if (const auto *db = dynamic_cast<const db::Error *>(&e)) {
        if (db->kind() == db::ErrorKind::ConnectionLost)
            return QString();
        return db->userMessage();
    }
    if (dynamic_cast<const ShownError *>(&e))
        return QString::fromUtf8(e.what());
    return QStringLiteral("Erro inesperado: %1").arg(QString::fromUtf8(e.what()));
}

bool SafeApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        const QString text = mensagemDeErro(e);
        if (!text.isEmpty())
            prompt().message(text);
    } catch (...) {
        prompt().message(QStringLiteral("Erro inesperado."));
    }
    // After an error the event counts as not handled, and the loop goes on to the next one.
    return false;
}

} // namespace qrv
