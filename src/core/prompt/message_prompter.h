#pragma once
// MessagePrompter: how the application speaks to the operator, a message to read
// or a question to answer. Windows receive one through their room context; the
// application shows message boxes, tests record the texts and script the answers.

#include <QString>

#include <cstdio>
#include <optional>

namespace varnel::app {

class MessagePrompter {
public:
    enum class Kind { Information, Warning, Error };
    enum class Buttons { OkCancel, YesNo };
    enum class Answer { Yes, No, Cancel };

    virtual ~MessagePrompter() = default;
    /// Shows `text` with an OK button and returns once the operator has read it.
    virtual void tell(const QString &text, Kind kind = Kind::Warning) = 0;
    /// Asks `question`; true when the operator answers OK (or Yes).
    virtual bool ask(const QString &question, Buttons buttons = Buttons::YesNo) = 0;
    /// Asks for a line of text under `title` with the prompt `label`, offering
    /// `text`; nothing when the operator cancels. Prompters without an operator
    /// cancel.
    /// Asks `question` with Yes, No and Cancel. Prompters without a third
    /// button answer Yes or No.
    virtual Answer askYesNoCancel(const QString &question)
    {
        return ask(question, Buttons::YesNo) ? Answer::Yes : Answer::No;
    }
    virtual std::optional<QString> askText(const QString & /*title*/, const QString & /*label*/,
                                           const QString & /*text*/)
    {
        return std::nullopt;
    }
};

/// For programs without an operator at a window (timing programs): messages go
/// to standard error and every question is answered no.
class StderrPrompter final : public MessagePrompter {
public:
    void tell(const QString &text, Kind) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool ask(const QString &question, Buttons) override
    {
        std::fprintf(stderr, "%s (answered no)\n", qPrintable(question));
        return false;
    }
};

}  // namespace varnel::app
