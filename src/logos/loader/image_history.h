#pragma once
// TImageHistory: the strip of recently used pictures along the loader's right
// edge. Thumbnails are stacked top to bottom, 2 pixels apart, each at most
// 128 x 128; the strip scrolls vertically and ends at its bottom. A click on a
// thumbnail asks for its file to be loaded; the menus offer "Load...",
// "Refresh" and "Delete". The list survives in "ImagesFile.ini".

#include "logos/loader/picture_history.h"

#include <QScrollArea>
#include <QSize>

class QToolButton;
class QVBoxLayout;

namespace varnel::app {
class MessagePrompter;
}

namespace varnel::logos {

/// A picture smaller than 128 x 128 both ways keeps its size; any other is
/// scaled proportionally into 128 x 128.
QSize thumbnailSize(QSize picture);

class TImageHistory : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kThumbnail = 128;
    static constexpr int kSpacing = 2;

    TImageHistory(app::MessagePrompter &prompter, QWidget *parent = nullptr);

    /// Where the list is read and written.
    void setFilePath(const QString &path) { m_filePath = path; }
    const QString &filePath() const { return m_filePath; }

    /// Reads the file and builds the strip from the listed files that exist;
    /// each vanished file raises noFound. A missing file is an empty list.
    void build();
    /// Adds a file (TryAddFileName): a file already listed is answered with
    /// "Already preselected!". Saves the list. True when added.
    bool TryAddFileName(const QString &path);
    /// Writes the list, the whole file or nothing; a failure is told. True when written.
    bool save();
    /// Writes the list if it changed since it was read or written.
    void saveIfChanged();

    // The thumbnails' menu.
    /// "Refresh": saves, then builds the strip again (vanished files drop out).
    void refresh();
    /// "Delete": asks, then removes the entry, saves and builds again.
    void deleteEntry(const QString &path);

    const PictureHistory &list() const { return m_list; }
    /// The "File "path" no found" texts raised by the last building.
    const QStringList &notFound() const { return m_notFound; }
    /// The thumbnail of entry i (created when the strip was built).
    QToolButton *thumbnail(int i) const;
    int thumbnailCount() const { return int(m_thumbnails.size()); }
    /// Draws the thumbnails not drawn yet (done when the strip is first shown).
    void drawThumbnails();

signals:
    /// A thumbnail was clicked: its file is to be loaded without the dialog.
    void thumbnailClicked(const QString &path);
    /// "Load..." in a menu: load with the dialog.
    void loadRequested();
    /// OnNoFoundChange: a listed file no longer exists.
    void noFound(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildStrip();
    void addThumbnail(const QString &path);
    void showMenu(const QPoint &globalPos, const QString &path);
    void stickToBottom();

    app::MessagePrompter &m_prompter;
    QString m_filePath;
    PictureHistory m_list;
    QStringList m_notFound;
    QWidget *m_strip = nullptr;
    QVBoxLayout *m_layout = nullptr;
    std::vector<QToolButton *> m_thumbnails;
    bool m_changed = false;
    bool m_atBottom = true;
};

}  // namespace varnel::logos
