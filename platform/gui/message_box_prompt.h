#pragma once
// The prompt interface on real message boxes.
#include "core/prompt.h"

class QWidget;

namespace qrv {

class MessageBoxPrompt : public Prompt {
public:
    void message(const QString &text) override;
    Answer ask(const QString &text, const QString &title, Buttons buttons, Severity severity) override;
    std::optional<QString> askText(const QString &title, const QString &label, int maxLength) override;
};

} // namespace qrv
