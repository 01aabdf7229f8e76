#pragma once
// The application's MessagePrompter: modal message boxes over the active window.

#include "core/prompt/message_prompter.h"

namespace varnel::app {

class MessageBoxes final : public MessagePrompter {
public:
    void tell(const QString &text, Kind kind) override;
    bool ask(const QString &question, Buttons buttons) override;
    Answer askYesNoCancel(const QString &question) override;
    std::optional<QString> askText(const QString &title, const QString &label, const QString &text) override;
};

}  // namespace varnel::app
