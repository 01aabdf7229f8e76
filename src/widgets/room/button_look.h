#pragma once
// How a push button shows a state: weight, slant and text colour. One place for
// the looks and the blinking of the source, freeze, switch, black and TAKE buttons.
//
// The text colour is not put in the button's palette: every palette change makes
// a palette with a new cache key, and the style keeps the button's pictures under
// that key, so a button blinking at every tick would fill the pixmap cache with
// pictures never used again. The colour is a property of the button that the
// style's label drawing reads; the palette, and so the cached pictures, stay.

#include <QColor>

class QAbstractButton;
class QWidget;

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
/// The colour a button's text is drawn in: its look's, else the window-text colour.
QColor buttonTextColour(const QWidget *button);

/// While `active`, alternates between `on` (phase true) and `off`; plain otherwise.
void blinkButton(QAbstractButton *button, bool active, bool phase, const ButtonLook &on, const ButtonLook &off);

}  // namespace varnel::app
