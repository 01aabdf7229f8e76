#pragma once
// TIntervalDial: the file player's dial of twelve positions, like the hours of a
// clock face (position 0 at the top). Clicking a position, or the arrow keys,
// chooses it and moves the hand.

#include <QWidget>

namespace varnel::console {

class TIntervalDial : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPositions = 12;

    explicit TIntervalDial(QWidget *parent = nullptr);

    int position() const { return m_position; }
    void setPosition(int position);
    /// The position nearest to `point` (widget coordinates).
    int positionAt(QPointF point) const;
    /// Where position `position`'s mark is drawn (widget coordinates).
    QPointF markCentre(int position) const;

    QSize sizeHint() const override { return {120, 120}; }

signals:
    void positionChosen(int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(int position);

    int m_position = 0;
};

}  // namespace varnel::console
