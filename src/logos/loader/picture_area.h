#pragma once
// TPictureArea: the loader's picture area. It clears itself to black and shows
// its picture scaled proportionally into itself, centred.

#include <QImage>
#include <QWidget>

namespace varnel::logos {

class TPictureArea : public QWidget {
    Q_OBJECT
public:
    explicit TPictureArea(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    /// Where the picture is drawn inside the area.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

}  // namespace varnel::logos
