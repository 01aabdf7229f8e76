/*
 * Draws the PiP framing and turns mouse input into field changes. m_values feeds pipLayout, and
 * the result is kept in m_layout, recomputed by relayout() after every setter and resize. Presses,
 * hovers and drags are resolved against m_layout by pipPress, pipUnder, pipCursor and the PipDrag
 * m_drag. When a press lands on edges of both rectangles, a two-row chooser list appears below the
 * window rectangle so the operator picks which one to edit. Drag results are only emitted; the
 * drawing changes when setField is called back.
 */
#include "picture/framing/cadrage_pip.h"

#include "widgets/framing/framing_paint.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace varnel::picture {

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

}  // namespace

TCadragePIP::TCadragePIP(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CadragePIP1"));
    setAccessibleName(QStringLiteral("PiP framing"));
    setToolTip(QString::fromLatin1(kHint));
    setMouseTracking(true);
    // paintEvent fills the whole rectangle white first, so Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_chooser = new QListWidget(this);
    m_chooser->setObjectName(QStringLiteral("ListBox_WindowOrImage"));
    m_chooser->setAccessibleName(QStringLiteral("Rectangle to edit"));
    for (const char *item : {"Window", "Image"}) {
        auto *i = new QListWidgetItem(QString::fromLatin1(item), m_chooser);
        // The check marks serve as a one-of-two indicator; placeChooser checks only the row being
        // edited.
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(Qt::Unchecked);
    }
    // Sized to fit both rows exactly, so the list never needs to scroll.
    m_chooser->setFixedSize(m_chooser->sizeHintForColumn(0) + 2 * m_chooser->frameWidth() + 4, 2 * m_chooser->sizeHintForRow(0) + 2 * m_chooser->frameWidth());
    m_chooser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chooser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chooser->horizontalScrollBar()->setObjectName(QStringLiteral("ListBox_WindowOrImageHScroll"));
    m_chooser->verticalScrollBar()->setObjectName(QStringLiteral("ListBox_WindowOrImageVScroll"));
    m_chooser->hide();
    connect(m_chooser, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooserPicked(m_chooser->row(item)); });
    relayout();
}

void TCadragePIP::setField(PipField f, int value)
{
    m_values.set(f, value);
    relayout();
}

void TCadragePIP::setOutputSize(int width, int height)
{
    m_values.outputWidth = width;
    m_values.outputHeight = height;
    relayout();
}

void TCadragePIP::setPictureSize(int width, int height)
{
    m_values.pictureWidth = width;
    m_values.pictureHeight = height;
    relayout();
}

void TCadragePIP::setNoScale(bool on)
{
    m_values.noScale = on;
    relayout();
}

void TCadragePIP::setEdited(PipTarget target)
{
    m_edited = target;
    relayout();
}

void TCadragePIP::relayout()
{
    m_layout = pipLayout(m_values, width(), height());
    placeChooser();
    update();
}

void TCadragePIP::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void TCadragePIP::placeChooser()
{
    // The chooser shows only while the last press hit both a window edge and an image edge.
    if (!(m_onWindowEdge && m_onImageEdge)) {
        m_chooser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chooser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chooser->horizontalScrollBar()->setObjectName(QStringLiteral("ListBox_WindowOrImageHScroll"));
    m_chooser->verticalScrollBar()->setObjectName(QStringLiteral("ListBox_WindowOrImageVScroll"));
    m_chooser->hide();
        return;
    }
    const int current = m_edited == PipTarget::Window ? 0 : 1;
    for (int row = 0; row < 2; ++row)
        m_chooser->item(row)->setCheckState(row == current ? Qt::Checked : Qt::Unchecked);
    m_chooser->setCurrentRow(current);
    const QRect w = pixelRect(m_layout.window);
    // The list sits 40 pixels right of the window's left edge and 36 above its bottom; the leader
    // drawn in paintEvent ends at (40, -24) from that corner, 12 pixels below the list's top.
    m_chooser->move(w.left() + 40, w.bottom() + 1 - 36);
    m_chooser->show();
}

void TCadragePIP::chooserPicked(int row)
{
    const PipTarget target = row == 0 ? PipTarget::Window : PipTarget::Image;
    // Clearing both flags makes the relayout in setEdited hide the chooser again.
    m_onWindowEdge = m_onImageEdge = false;
    setEdited(target);
    emit editedChanged(target);
}

void TCadragePIP::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    drawOutline(p, pixelRect(m_layout.screen), Qt::black);
    const QRect window = pixelRect(m_layout.window);
    const QRect image = pixelRect(m_layout.drawnImage);
    // The edited rectangle gets the hatch; the image counts as edited only while it is shown,
    // otherwise the window is drawn as edited.
    if (m_edited == PipTarget::Image && m_layout.imageShown) {
        fillHatched(p, image, kBlue);
        drawOutline(p, image, kBlue);
        fillHatched(p, window, Qt::white, 4);  // between the image's lines
        drawOutline(p, window, kRed);
    } else {
        if (m_layout.imageShown)
            drawOutline(p, image, kBlue);
        fillHatched(p, window, kRed);
        drawOutline(p, window, kRed);
    }
    if (m_onWindowEdge && m_onImageEdge) {
        // The leader from the window's bottom-left corner to the chooser list.
        const QPoint c(window.left(), window.bottom() + 1);
        p.setPen(QPen(Qt::black, 2));
        const QPoint points[] = {c + QPoint(2, -2), c + QPoint(16, -16), c + QPoint(40, -24)};
        p.drawPolyline(points, 3);
    }
}

void TCadragePIP::mousePressEvent(QMouseEvent *event)
{
    QToolTip::hideText();
    // The tooltip is restored in mouseReleaseEvent once no button is down.
    setToolTip(QString());  // no hint while a button is down
    const QPointF pos = event->position();
    const PipPress press = pipPress(m_layout, m_edited, pos.x(), pos.y(), event->button() == Qt::LeftButton);
    m_onWindowEdge = press.onWindowEdge;
    m_onImageEdge = press.onImageEdge;
    if (event->button() == Qt::RightButton)
        emit rightPressed();
    // A press may select the other rectangle; editedChanged fires only on a real change.
    if (press.select && *press.select != m_edited) {
        m_edited = *press.select;
        emit editedChanged(m_edited);
    }
    relayout();
}

void TCadragePIP::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // With the left button up the move is a hover: report what is under the pointer, set the
    // cursor and re-arm the drag for the next press.
    if (!(event->buttons() & Qt::LeftButton)) {
        emit underPointer(pipUnder(m_layout, pos.x(), pos.y()), event->position().toPoint());
        setCursor(cursorShape(pipCursor(m_layout, m_edited, m_values.noScale, pos.x(), pos.y())));
        m_drag.arm();
        return;
    }
    // A drag may change several fields at once, e.g. position and size on an edge; each is emitted
    // in turn.
    for (const PipChange &c : m_drag.move(m_layout, m_values, m_edited, pos.x(), pos.y()))
        emit fieldChanged(c.field, c.value);
}

void TCadragePIP::mouseReleaseEvent(QMouseEvent *event)
{
    // buttons() no longer includes the released button, so this runs only when the last button is
    // let go.
    if (event->buttons() == Qt::NoButton) {
        m_drag.arm();
        setToolTip(QString::fromLatin1(kHint));
    }
}

}  // namespace varnel::picture
