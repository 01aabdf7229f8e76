/*
 * Keeps the recent-picture list in a text file and shows it as a column of thumbnail buttons
 * inside a scroll area. build reads the file and drops files that no longer exist. TryAddFileName,
 * deleteEntry and refresh change the list, and each change rebuilds or extends the strip. Buttons
 * are sized at once from the picture headers, but their icons are decoded only while the widget is
 * visible. m_changed marks edits not yet written for saveIfChanged, and m_atBottom keeps the view
 * at the end until the operator scrolls.
 */
#include "logos/loader/image_history.h"

#include "core/prompt/message_prompter.h"
#include "core/settings/data_folder.h"
#include "core/pictures/picture_loader.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnel::logos {

namespace {

// Dynamic property holding each button's file, read back when its icon is drawn.
constexpr const char *kPathProperty = "historyPath";

// The size of a picture file without decoding its pixels where the format allows.
QSize pictureSize(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QSize size = reader.size();
    if (!size.isValid()) {
        const LoadedPicture p = LoadPictureFile(path);
        if (p.ok && p.kind == SourceKind::Still)
            size = p.still.size();
        else if (p.ok)
            size = QSize(p.animation.screenWidth, p.animation.screenHeight);
    }
    return size;
}

// The thumbnail's picture, decoded at its shown size where the format allows.
QImage thumbnailImage(const QString &path, QSize shown)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setScaledSize(shown);
    QImage image = reader.read();
    if (image.isNull()) {
        const LoadedPicture p = LoadPictureFile(path);
        if (p.ok && p.kind == SourceKind::Still)
            image = p.still.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace

// Examples: 100x50 stays 100x50, and 300x150 becomes 128x64. 1000x2 scales to 128x0, which
// expandedTo lifts to 128x1, so no icon size is ever zero.
QSize thumbnailSize(QSize picture)
{
    const int limit = TImageHistory::kThumbnail;
    if (!picture.isValid() || picture.isEmpty())
        return QSize(limit, limit);
    if (picture.width() < limit && picture.height() < limit)
        return picture;
    return picture.scaled(limit, limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

TImageHistory::TImageHistory(app::MessagePrompter &prompter, QWidget *parent)
    : QScrollArea(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("ImageHistory"));
    setAccessibleName(QStringLiteral("Recent pictures"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    horizontalScrollBar()->setObjectName(QStringLiteral("ImageHistoryHorizontalBar"));
    verticalScrollBar()->setObjectName(QStringLiteral("ImageHistoryVerticalBar"));
    viewport()->setObjectName(QStringLiteral("ImageHistoryViewport"));
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("ImageHistoryStrip"));
    m_layout = new QVBoxLayout(m_strip);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kSpacing);
    m_layout->addStretch(1);
    setWidget(m_strip);
    // The fixed width is one thumbnail plus the scrollbar, the frame on both sides and the 4
    // pixels each button adds around its icon.
    setFixedWidth(kThumbnail + verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 4);

    // The background's menu offers "Load..." alone.
    m_strip->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_strip, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showMenu(m_strip->mapToGlobal(pos), {}); });
    // A new entry or a new strip shows its end; once the operator scrolls, the strip stays put.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (m_atBottom)
            verticalScrollBar()->setValue(max);
    });
    // Any action on the bar releases the stick, and it holds again only after stickToBottom.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_atBottom = false; });
}

QToolButton *TImageHistory::thumbnail(int i) const
{
    // An index out of range yields null instead of touching the vector.
    return i >= 0 && i < thumbnailCount() ? m_thumbnails[std::size_t(i)] : nullptr;
}

// With no file path the list starts empty without a read. A read error is told, but parsing goes
// on with whatever lines came back. m_changed is cleared because the list now mirrors the file.
void TImageHistory::build()
{
    m_notFound.clear();
    const app::TextFileLines file = m_filePath.isEmpty() ? app::TextFileLines{} : app::readTextLines(m_filePath);
    if (!file.error.isEmpty())
        m_prompter.tell(file.error, app::MessagePrompter::Kind::Error);
    const auto read = PictureHistory::parse(file.lines, [](const QString &p) { return QFileInfo(p).isFile(); });
    m_list.setPaths(read.paths);
    m_changed = false;
    for (const QString &text : read.notFound) {
        m_notFound << text;
        emit noFound(text);
    }
    rebuildStrip();
}

void TImageHistory::rebuildStrip()
{
    // Deleting a button also takes it out of the layout; the trailing stretch stays in place.
    for (QToolButton *b : m_thumbnails)
        delete b;
    m_thumbnails.clear();
    for (const QString &path : m_list.paths())
        addThumbnail(path);
    stickToBottom();
    // While hidden, the icons are left for showEvent to draw.
    if (isVisible())
        drawThumbnails();
}

void TImageHistory::addThumbnail(const QString &path)
{
    const QSize size = pictureSize(path);
    auto *b = new QToolButton(m_strip);
    // Object names are numbered from 1 in list order.
    b->setObjectName(QStringLiteral("Thumbnail%1").arg(m_thumbnails.size() + 1));
    b->setAccessibleName(QFileInfo(path).fileName());
    b->setProperty(kPathProperty, path);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QSize shown = thumbnailSize(size);
    b->setIconSize(shown);
    // The button is 4 pixels larger than its icon both ways, the same margin counted in the
    // strip's fixed width.
    b->setFixedSize(shown + QSize(4, 4));
    b->setToolTip(QStringLiteral("Files : %1\nSizes : %2x%3").arg(path).arg(size.width()).arg(size.height()));
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QToolButton::clicked, this, [this, path] { emit thumbnailClicked(path); });
    connect(b, &QWidget::customContextMenuRequested, this,
            [this, b, path](const QPoint &pos) { showMenu(b->mapToGlobal(pos), path); });
    // Inserted before the trailing stretch, so the buttons stay packed at the top in list order.
    m_layout->insertWidget(m_layout->count() - 1, b, 0, Qt::AlignHCenter);
    m_thumbnails.push_back(b);
}

void TImageHistory::drawThumbnails()
{
    for (QToolButton *b : m_thumbnails) {
        // Icons already drawn are skipped; buttons made by a rebuild are new, so they are all
        // drawn again.
        if (!b->icon().isNull())
            continue;
        const QImage image = thumbnailImage(b->property(kPathProperty).toString(), b->iconSize());
        if (!image.isNull())
            b->setIcon(QIcon(QPixmap::fromImage(image)));
    }
}

void TImageHistory::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    drawThumbnails();
}

void TImageHistory::stickToBottom()
{
    m_atBottom = true;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// A path already in the list is only answered with a message and changes nothing. When the count
// is unchanged after a successful add, an existing button has to go, so the whole strip is
// rebuilt; otherwise one button is appended.
bool TImageHistory::TryAddFileName(const QString &path)
{
    if (m_list.contains(path)) {
        m_prompter.tell(QStringLiteral("Already preselected!"), app::MessagePrompter::Kind::Information);
        return false;
    }
    const int before = m_list.count();
    if (!m_list.add(path))
        return false;
    m_changed = true;
    if (m_list.count() == before)
        rebuildStrip();  // the oldest entry made room
    else
        addThumbnail(path);
    stickToBottom();
    if (isVisible())
        drawThumbnails();
    // The list is written at once; a failed write leaves m_changed set.
    save();
    return true;
}

bool TImageHistory::save()
{
    // Without a path nothing is written and the result is false. m_changed is cleared only by a
    // successful write, so saveIfChanged tries again later.
    if (m_filePath.isEmpty())
        return false;
    const bool written = app::writeTextLines(m_filePath, m_list.fileLines(), m_prompter);
    if (written)
        m_changed = false;
    return written;
}

void TImageHistory::saveIfChanged()
{
    if (m_changed)
        save();
}

void TImageHistory::refresh()
{
    // Saving comes before the pruning, so the file still lists vanished paths until the next
    // write.
    save();
    // The list as it stands, without the files that have gone since.
    QStringList kept;
    m_notFound.clear();
    for (const QString &path : m_list.paths()) {
        if (QFileInfo(path).isFile()) {
            kept << path;
        } else {
            m_notFound << PictureHistory::notFoundText(path);
            emit noFound(m_notFound.back());
        }
    }
    // Only an actual drop marks the list as changed.
    if (kept.size() != m_list.paths().size())
        m_changed = true;  // written again at the latest when the program ends
    m_list.setPaths(kept);
    rebuildStrip();
}

void TImageHistory::deleteEntry(const QString &path)
{
    const QString question = QStringLiteral("Are you sure that you want to remove \"%1\" from the list")
                                 .arg(QFileInfo(path).fileName());
    // Any answer but yes leaves the list alone.
    if (!m_prompter.ask(question, app::MessagePrompter::Buttons::YesNo))
        return;
    // A path no longer in the list ends here without a save.
    if (!m_list.remove(path))
        return;
    m_changed = true;
    // refresh writes the shortened list first, which clears m_changed, and then drops vanished
    // files.
    refresh();
}

// The menu is owned by this widget and deleted when it closes. An empty path gives the
// background's menu.
void TImageHistory::showMenu(const QPoint &globalPos, const QString &path)
{
    // Not exec(): a menu of its own event loop would let a report rebuild the
    // strip under it.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ImageHistoryMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Queued: the menu is closed and gone before the action's work (a question) starts.
    connect(menu->addAction(QStringLiteral("Load...")), &QAction::triggered, this, &TImageHistory::loadRequested,
            Qt::QueuedConnection);
    // Only a thumbnail's menu gets Refresh and Delete; Delete captures that thumbnail's path.
    if (!path.isEmpty()) {
        connect(menu->addAction(QStringLiteral("Refresh")), &QAction::triggered, this, &TImageHistory::refresh,
                Qt::QueuedConnection);
        connect(menu->addAction(QStringLiteral("Delete")), &QAction::triggered, this,
                [this, path] { deleteEntry(path); }, Qt::QueuedConnection);
    }
    menu->popup(globalPos);
}

}  // namespace varnel::logos
