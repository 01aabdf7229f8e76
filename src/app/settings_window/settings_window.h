#pragma once
// TForm_Settings: the "Settings" window. A TGestionSlide presents the main
// window's settings page set ("Inputs Settings", "Output", "Image", "Logo &&
// Frame", "Audio", "Transition") as a column of page buttons with sliding panels.

#include "widgets/room/room.h"

#include <QWidget>

namespace varnel::picture {
class TGestionSlide;
}

namespace varnel::app {

class TForm_Settings : public QWidget, public Room {
    Q_OBJECT
public:
    /// The size it opens at when its pages need no more.
    static constexpr int kWidth = 894;
    static constexpr int kHeight = 397;

    explicit TForm_Settings(RoomContext &context);

    /// Takes the page set (every page room exists now), first page shown.
    void initialise() override;
    /// The "Logo && Frame" page exists only on models with logos or frames.
    void applyModel(int model) override;

    picture::TGestionSlide *slide() const { return m_slide; }

private:
    picture::TGestionSlide *m_slide = nullptr;
    int m_logoPage = -1;
};

/// A settings page whose controls come with later work: present and empty.
class TPlainPage : public QWidget, public Room {
    Q_OBJECT
public:
    TPlainPage(RoomContext &context, const QString &objectName, const QString &caption);
};

}  // namespace varnel::app
