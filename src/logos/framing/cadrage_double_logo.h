#pragma once
// TCadrageDoubleLogo: the double-logo framing control, a drawing of the output
// screen. In the use mode it shows logo 1 and logo 2 and lets the operator drag
// the selected one; in the capture modes it shows the capture area with its
// handles and lets the operator move and resize it. Values the control wants
// written are raised as events and paced by its queues (double_logo_model.h).

#include "logos/framing/double_logo_model.h"

#include <QColor>
#include <QWidget>

class QMouseEvent;

namespace varnel::logos {

class TCadrageDoubleLogo : public QWidget {
    Q_OBJECT
public:
    explicit TCadrageDoubleLogo(const QString &objectName, QWidget *parent = nullptr);

    // --- properties: each setter says whether it redraws ------------------------------
    void setLmode(int lmode);
    /// A value the device reported (releases the queues).
    void setValue(FramingValue v, int value);
    int value(FramingValue v) const { return m_model.value(v); }
    void setOutputSize(int width, int height);
    void setPictureSize(int logo, int pixels, int lines) { m_model.setPictureSize(logo, pixels, lines); }
    void setForceMismatch(int logo, ForceMismatch force) { m_model.setForceMismatch(logo, force); }
    void setLogoPresent(int logo, bool present);
    /// Only stored: black (or invalid) draws the logos black, any other colour
    /// draws logo 1 green and logo 2 red.
    void setColor(const QColor &color) { m_color = color; }
    void setTotalLogoPossible(int count) { m_totalLogoPossible = count; }
    void setNumLogo(int logo) { m_model.setNumLogo(logo); }
    void setEnabledMouseUp(bool on) { m_model.setEnabledMouseUp(on); }
    void clearQueues() { m_model.clearQueues(); }
    const DoubleLogoModel &model() const { return m_model; }

    /// The area's own size (its minimum); a larger room draws it larger.
    QSize sizeHint() const override;
    /// Widget pixels per area pixel.
    double scale() const;

signals:
    /// A value to write (the handler reads it with value()).
    void changed(varnel::logos::FramingValue value, varnel::logos::MoveCode code);
    /// What lies under the pointer (OnNoneOrLogo1OrLogo2Change).
    void hoverChanged(varnel::logos::Hover hover, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void emitAll(const std::vector<FramingEvent> &events);
    void followArea();
    /// Where the pointer of `event` is in the area's pixels.
    QPoint areaPoint(const QMouseEvent *event) const;

    DoubleLogoModel m_model;
    QColor m_color = Qt::black;
    int m_totalLogoPossible = 0;
};

}  // namespace varnel::logos
