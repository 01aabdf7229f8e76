#include "widgets/room/button_look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionButton>

namespace varnel::app {

namespace {

constexpr char kColourProperty[] = "buttonLookColour";

/// The application's style, drawing a push button's label in its look's colour.
class ButtonLookStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element == CE_PushButtonLabel && button && widget) {
            QStyleOptionButton coloured(*button);
            coloured.palette.setColor(QPalette::ButtonText, buttonTextColour(widget));
            QProxyStyle::drawControl(element, &coloured, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

/// One style for every button with a look, made with the first such button.
QStyle *lookStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new ButtonLookStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

void setButtonLook(QAbstractButton *button, const ButtonLook &look)
{
    if (buttonLook(button) == look)
        return;
    if (button->font().bold() != look.bold || button->font().italic() != look.italic) {
        QFont f = button->font();
        f.setBold(look.bold);
        f.setItalic(look.italic);
        button->setFont(f);
    }
    if (button->style() != lookStyle())
        button->setStyle(lookStyle());
    button->setProperty(kColourProperty, look.colour);
    button->update();
}

ButtonLook buttonLook(const QAbstractButton *button)
{
    ButtonLook look;
    look.bold = button->font().bold();
    look.italic = button->font().italic();
    look.colour = button->property(kColourProperty).value<QColor>();
    return look;
}

QColor buttonTextColour(const QWidget *button)
{
    const QColor colour = button->property(kColourProperty).value<QColor>();
    return colour.isValid() ? colour : button->palette().color(QPalette::WindowText);
}

void blinkButton(QAbstractButton *button, bool active, bool phase, const ButtonLook &on, const ButtonLook &off)
{
    setButtonLook(button, !active ? ButtonLook::plain() : phase ? on : off);
}

}  // namespace varnel::app
