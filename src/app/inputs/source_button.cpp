/*
 * Draws a source button with a small monitor glyph above its caption, where the style would put an
 * icon beside the text. sourceGlyph paints that glyph: a yellow screen with a pale dot when
 * selected, a grey one otherwise, both on a stand. sizeHint reserves room for the glyph and for
 * the caption in bold. paintEvent lets the style draw only the bevel, then paints the glyph and
 * the text itself.
 */
#include "app/inputs/source_button.h"

#include "widgets/room/button_look.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStyle>
#include <QStylePainter>

#include <algorithm>

namespace varnel::app {

QIcon sourceGlyph(bool selected)
{
    // The pixmap is kGlyphSize, so the glyph paints unscaled.
    QPixmap pm(28, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(selected ? QColor(255, 210, 60) : QColor(90, 96, 110));
    p.drawRoundedRect(QRectF(2, 1.5, 24, 15), 2, 2);
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 220));
        p.drawEllipse(QRectF(10, 5, 8, 8));
    }
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(QPointF(14, 17), QPointF(14, 20));
    p.drawLine(QPointF(9, 20.5), QPointF(19, 20.5));
    return QIcon(pm);
}

void TSourceButton::setGlyph(const QIcon &glyph)
{
    m_glyph = glyph;
    update();
}

QSize TSourceButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const QSize icon = kGlyphSize;
    QFont bold = font();
    bold.setBold(true);
    // The caption in bold (a pressed source's) clear of the frame and the
    // style's margin.
    const int text = QFontMetrics(bold).horizontalAdvance(this->text());
    // chrome is the button margin plus two frame widths, with at least 8 pixels added in any case.
    // For example, a 40-pixel caption gives a width of 40 + max(8, chrome), and the height is 22 +
    // font height + 12.
    const int chrome = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) +
                       2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return {std::max(icon.width(), text) + std::max(8, chrome), icon.height() + fm.height() + 12};
}

QSize TSourceButton::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout cannot squeeze the caption or the glyph.
    return sizeHint();
}

void TSourceButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Clearing the text and icon makes the style draw the bevel alone; otherwise it would draw the
    // caption again.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    const QRect inner = rect().adjusted(3, 4, -3, -4);
    const QSize size = kGlyphSize;
    // The glyph is centred horizontally at the top of the inner rectangle, and the caption fills
    // the space below it.
    const QRect iconRect(inner.center().x() - size.width() / 2, inner.top(), size.width(), size.height());
    m_glyph.paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QRect textRect(inner.left(), iconRect.bottom() + 1, inner.width(), inner.bottom() - iconRect.bottom());
    QPalette textPalette = palette();  // a copy for the text alone: the bevel keeps the cached one
    // The caption colour follows the pressed or checked state through readableTextColour.
    textPalette.setColor(QPalette::ButtonText, readableTextColour(this, isDown() || isChecked()));
    p.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, textPalette, isEnabled(), text(),
                   QPalette::ButtonText);
}

}  // namespace varnel::app
