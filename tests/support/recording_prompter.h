#pragma once
// RecordingPrompter: a MessagePrompter for tests. It keeps what the application
// told and asked, and answers questions with `answer` (or the next of `answers`).

#include "core/prompt/message_prompter.h"

#include <QStringList>

#include <deque>

namespace varnel::test {

class RecordingPrompter final : public app::MessagePrompter {
public:
    void tell(const QString &text, Kind kind) override
    {
        told << text;
        kinds.push_back(kind);
    }
    bool ask(const QString &question, Buttons buttons) override
    {
        asked << question;
        askedButtons.push_back(buttons);
        if (answers.empty())
            return answer;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }

    /// Yes/No/Cancel questions are recorded in `asked` too and answered with
    /// the next of `threeWayAnswers` (Cancel when none is left).
    Answer askYesNoCancel(const QString &question) override
    {
        asked << question;
        askedButtons.push_back(Buttons::YesNo);
        if (threeWayAnswers.empty())
            return Answer::Cancel;
        const Answer a = threeWayAnswers.front();
        threeWayAnswers.pop_front();
        return a;
    }

    /// Text questions: "title|label|offered"; answered with the next of
    /// `textAnswers` (a null QString: cancelled), or cancelled when none is left.
    std::optional<QString> askText(const QString &title, const QString &label, const QString &text) override
    {
        askedText << title + QLatin1Char('|') + label + QLatin1Char('|') + text;
        if (textAnswers.empty() || textAnswers.front().isNull()) {
            if (!textAnswers.empty())
                textAnswers.pop_front();
            return std::nullopt;
        }
        const QString a = textAnswers.front();
        textAnswers.pop_front();
        return a;
    }

    QStringList told;
    std::vector<Kind> kinds;
    QStringList asked;
    std::vector<Buttons> askedButtons;
    bool answer = true;
    std::deque<bool> answers;
    QStringList askedText;
    std::deque<QString> textAnswers;
    std::deque<Answer> threeWayAnswers;
};

}  // namespace varnel::test
