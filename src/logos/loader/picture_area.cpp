/*
 * Shows one picture on a black background, scaled to fit the widget with its aspect ratio kept and
 * centred. `pictureRect` works out the target that `paintEvent` draws into.
 */
#include "logos/loader/picture_area.h"

#include <QPainter>

namespace varnel::logos {

TPictureArea::TPictureArea(QWidget *parent) : QWidget(parent)
{
    // `paintEvent` fills every pixel black first, so Qt need not erase the widget beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureArea::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

QRect TPictureArea::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    // For example, a 400×300 picture in an 800×400 area scales to 533×400 and is centred with bars
    // of about 133 pixels at each side.
    QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatio);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(rect().center());
    return r;
}

void TPictureArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}

}  // namespace varnel::logos
