#pragma once
// How a push button shows a state: weight, slant and text colour. One place for
// the looks and the blinking of the source, freeze, switch, black and TAKE buttons.

#include <QColor>

class QAbstractButton;

namespace varnel::app {

struct ButtonLook {
    bool bold = false;
    bool italic = false;
    QColor colour;  ///< invalid: the window-text colour

    static ButtonLook plain() { return {}; }
    bool operator==(const ButtonLook &) const = default;
};

void setButtonLook(QAbstractButton *button, const ButtonLook &look);
/// The look a button shows now (colour invalid when it is the window-text colour).
ButtonLook buttonLook(const QAbstractButton *button);

/// While `active`, alternates between `on` (phase true) and `off`; plain otherwise.
void blinkButton(QAbstractButton *button, bool active, bool phase, const ButtonLook &on, const ButtonLook &off);

}  // namespace varnel::app
