#pragma once
// TLoaderPicture: the picture the loader holds. It loads a file, prepares it for
// the device (the work picture the sender reads) and keeps the display showing
// it: a still's preview, keyed pixels in the key colour, or an animation played
// from its file while the window is shown. Saving writes the preview. Kept
// apart from the loader window, which holds the controls and the transfers.

#include "core/pictures/picture_preparation.h"
#include "logos/loader/loader_rules.h"

#include <QColor>
#include <QImage>
#include <QObject>

#include <optional>

class QMovie;

namespace varnel::logos {

class TPictureArea;

class TLoaderPicture : public QObject {
    Q_OBJECT
public:
    /// How a still is keyed: the device's LLEVEL and LLUMTYPE, the key colour.
    struct LumaKey {
        int level = 0;
        int type = 0;
        QColor colour;
    };

    explicit TLoaderPicture(QObject *parent);
    /// The display the picture shows on (set once it is built).
    void setDisplay(TPictureArea *display) { m_display = display; }

    PictureKind kind() const { return m_kind; }
    WorkPicture &work() { return m_work; }
    TPicturePreparation &preparation() { return m_preparation; }
    const TPicturePreparation::AnimationResult &animation() const { return m_animation; }
    /// The work picture has no pixels.
    bool workEmpty();

    /// Loads `file` and shows it (an animation plays unless `paused`); the error
    /// message on failure, when the caller clears the picture.
    std::optional<QString> load(const QString &file, const LumaKey &key, bool paused);
    /// Prepares the source still with `key` and shows the preview.
    bool prepareStill(const LumaKey &key);
    /// Holds nothing, shows nothing.
    void clear();
    /// An animation plays only while the window shows it.
    void setPaused(bool paused);
    /// Shows the work picture (after retrieving it from the device).
    void showWork();
    /// Writes the preview as JPEG or bitmap; false with the reason when it cannot.
    bool savePreview(const QString &path, bool jpeg, QString &error);

private:
    /// The display stops playing the animation loaded before.
    void stopMovie();

    WorkPicture m_work;
    TPicturePreparation m_preparation{m_work};
    PictureKind m_kind = PictureKind::None;
    QImage m_source;  ///< the still as loaded
    TPicturePreparation::AnimationResult m_animation;
    TPictureArea *m_display = nullptr;
    QMovie *m_movie = nullptr;
};

}  // namespace varnel::logos
