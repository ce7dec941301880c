#pragma once
// The reason of a receipt's deletion: an input box titled "Motivo" whose
// text is limited to what the history keeps.
#include <QString>
#include <optional>

class QWidget;

namespace qrv::cashbook {

class DialogoMotivo {
public:
    // The typed reason (possibly empty), or nothing when cancelled.
    static std::optional<QString> pergunta(QWidget *parent, const QString &texto);
};

} // namespace qrv::cashbook
