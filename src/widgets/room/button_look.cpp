#include "widgets/room/button_look.h"

#include "widgets/room/readable_colour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionButton>

#include <map>
#include <tuple>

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
            const bool down = button->state & (State_Sunken | State_On);
            coloured.palette.setColor(QPalette::ButtonText, readableTextColour(widget, down));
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

ButtonFace paintedFace(const QWidget *button, bool down)
{
    // The style paints the face once per palette, style and state into a small
    // picture; the band where a label sits gives the lightest and darkest shade.
    using Key = std::tuple<qint64, const QStyle *, bool, bool>;
    static std::map<Key, ButtonFace> faces;
    const Key key{button->palette().cacheKey(), button->style(), down, button->isEnabled()};
    if (auto found = faces.find(key); found != faces.end())
        return found->second;
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = QRect(0, 0, 64, 32);
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.state |= down ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
    QImage picture(option.rect.size(), QImage::Format_RGB32);
    picture.fill(button->palette().color(QPalette::Window));
    {
        QPainter painter(&picture);
        button->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, button);
    }
    ButtonFace face{picture.pixelColor(32, 8), picture.pixelColor(32, 8)};
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 56; ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (relativeLuminance(c) > relativeLuminance(face.light))
                face.light = c;
            if (relativeLuminance(c) < relativeLuminance(face.dark))
                face.dark = c;
        }
    return faces[key] = face;
}

QColor readableTextColour(const QWidget *button, bool down)
{
    const ButtonFace face = paintedFace(button, down);
    QColor colour = buttonTextColour(button);
    // Readable on both ends of the face's shading; they lie on the same side of
    // middle grey, so the second step never undoes the first.
    colour = readableOn(colour, face.light);
    return readableOn(colour, face.dark);
}

void blinkButton(QAbstractButton *button, bool active, bool phase, const ButtonLook &on, const ButtonLook &off)
{
    setButtonLook(button, !active ? ButtonLook::plain() : phase ? on : off);
}

}  // namespace varnel::app
