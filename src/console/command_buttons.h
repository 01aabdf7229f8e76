#pragma once
// TCommandButtons: the console's 30 programmable buttons. A left click hands the
// button's string on to be typed; a right click asks for a new descriptor (the
// caption) and a new string, each offered with its current value (cancelling a
// question keeps that value). The hint shows the descriptor and the string.

#include "console/console_settings.h"

#include <QWidget>

#include <array>

class QPushButton;

namespace varnel::app {
class MessagePrompter;
}

namespace varnel::console {

class TCommandButtons : public QWidget {
    Q_OBJECT
public:
    TCommandButtons(app::MessagePrompter &prompter, QWidget *parent = nullptr);

    const std::array<CommandButton, kCommandButtonCount> &buttons() const { return m_buttons; }
    void setButtons(const std::array<CommandButton, kCommandButtonCount> &buttons);
    QPushButton *button(int n) const { return m_widgets[std::size_t(n)]; }
    /// The right click: the two questions, then the new caption and hint.
    void edit(int n);

signals:
    /// A left click: the button's string (UTF-8 kept as text).
    void typed(const QString &text);
    /// A button's descriptor or string changed.
    void edited();

private:
    void show(int n);

    app::MessagePrompter &m_prompter;
    std::array<CommandButton, kCommandButtonCount> m_buttons{};
    std::array<QPushButton *, kCommandButtonCount> m_widgets{};
};

}  // namespace varnel::console
