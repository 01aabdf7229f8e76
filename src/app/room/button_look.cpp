/*
 * Applies a push button's look (bold, italic, text colour) through its font and palette, and reads
 * it back in the same form, so a look set by setButtonLook can be read by buttonLook and compared
 * with ButtonLook's operator==.
 */
#include "app/room/button_look.h"

#include <QAbstractButton>

namespace varnel::app {

void setButtonLook(QAbstractButton *button, const ButtonLook &look)
{
    QFont f = button->font();
    f.setBold(look.bold);
    f.setItalic(look.italic);
    button->setFont(f);
    QPalette pal = button->palette();
    // An invalid colour sets the window-text colour, which buttonLook then reports back as
    // invalid, so the plain look survives a set and a read.
    pal.setColor(QPalette::ButtonText,
                 look.colour.isValid() ? look.colour : button->palette().color(QPalette::WindowText));
    button->setPalette(pal);
}

ButtonLook buttonLook(const QAbstractButton *button)
{
    ButtonLook look;
    look.bold = button->font().bold();
    look.italic = button->font().italic();
    const QColor text = button->palette().color(QPalette::ButtonText);
    if (text != button->palette().color(QPalette::WindowText))
        look.colour = text;
    return look;
}

void blinkButton(QAbstractButton *button, bool active, bool phase, const ButtonLook &on, const ButtonLook &off)
{
    setButtonLook(button, !active ? ButtonLook::plain() : phase ? on : off);
}

}  // namespace varnel::app
