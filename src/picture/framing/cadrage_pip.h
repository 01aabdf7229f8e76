#pragma once
// TCadragePIP: the PiP framing control, a drawing of the output screen with the
// PiP window (the mask, red) and the image (blue). The operator drags either
// rectangle to move it or drags its edges to resize it; each changed value is
// raised as an event, and the drawing follows only when the setters are called
// again (the device's reports). A right press asks for the adjustment window.

#include "picture/framing/pip_rules.h"

#include <QWidget>

class QListWidget;

namespace varnel::picture {

class TCadragePIP : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *kHint = "Press Right mouse boutton to specify PiP adjustment";

    explicit TCadragePIP(QWidget *parent = nullptr);

    // --- properties: each setter stores and redraws --------------------------------
    void setField(PipField field, int value);
    int field(PipField field) const { return m_values.get(field); }
    void setOutputSize(int width, int height);
    void setPictureSize(int width, int height);
    void setNoScale(bool on);
    /// Only stored: the next drawing uses it.
    void setCoeffSize(double coeff) { m_values.coeffSize = coeff; }
    void setEdited(PipTarget target);
    PipTarget edited() const { return m_edited; }
    const PipValues &values() const { return m_values; }
    /// The rectangles of the last drawing.
    const PipLayout &layout() const { return m_layout; }
    QListWidget *chooser() const { return m_chooser; }

signals:
    /// A drag changed a value (OnMaskHPOSChange .. OnPiPVSIZChange).
    void fieldChanged(varnel::picture::PipField field, int value);
    /// The rectangle being edited changed (OnTabChange).
    void editedChanged(varnel::picture::PipTarget target);
    /// A right button press (OnMouseDown).
    void rightPressed();
    /// What lies under the pointer: 0 nothing, 1 window, 2 image (OnMouseMoveChange).
    void underPointer(int what, QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void relayout();
    void placeChooser();
    void chooserPicked(int row);

    PipValues m_values;
    PipLayout m_layout;
    PipTarget m_edited = PipTarget::Window;
    PipDrag m_drag;
    bool m_onWindowEdge = false;
    bool m_onImageEdge = false;
    QListWidget *m_chooser = nullptr;
};

}  // namespace varnel::picture
