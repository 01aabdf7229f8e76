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
/// The colour of a button's look, else the window-text colour.
QColor buttonTextColour(const QWidget *button);
/// The lightest and the darkest colour the style paints behind a button's
/// label, raised or pressed (`down`), with the button's palette.
struct ButtonFace {
    QColor light;
    QColor dark;
};
ButtonFace paintedFace(const QWidget *button, bool down);
/// The colour the label is drawn in: the look's colour (or window text) in the
/// nearest shade that reads against the painted face at body-text contrast.
QColor readableTextColour(const QWidget *button, bool down);

/// While `active`, alternates between `on` (phase true) and `off`; plain otherwise.
void blinkButton(QAbstractButton *button, bool active, bool phase, const ButtonLook &on, const ButtonLook &off);

}  // namespace varnel::app
