#pragma once
// RecordingPrompter: a MessagePrompter for tests. It keeps what the application
// told and asked, and answers questions with `answer` (or the next of `answers`).

#include "app/room/message_prompter.h"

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

    QStringList told;
    std::vector<Kind> kinds;
    QStringList asked;
    std::vector<Buttons> askedButtons;
    bool answer = true;
    std::deque<bool> answers;
};

}  // namespace varnel::test
