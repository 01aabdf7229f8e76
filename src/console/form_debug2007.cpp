/*
 * Builds the debug console window. It has a send column (send box and description check list),
 * command buttons, and a received column (a grid over TReceivedModel, which reads m_traffic, plus
 * an optional escaped journal), with floating converter and player panels over the central widget.
 * Typed keys, command buttons, description clicks and the player all reach send(), which writes
 * through driver() unless the link is raw and records each write in m_traffic. Lines the device
 * reports are parsed, filtered by the unchecked descriptions, and published to the grid and
 * journal in batches by a single-shot timer. Size, place, buttons and checks come from a settings
 * file, which is rewritten when m_dirty is set.
 */
#include "console/form_debug2007.h"

#include "core/settings/data_folder.h"
#include "core/settings/windows1252.h"
#include "console/command_buttons.h"
#include "console/converter_panel.h"
#include "console/description_list.h"
#include "console/player_panel.h"
#include "console/received_grid.h"
#include "console/register_descriptions.h"
#include "console/send_box.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSizeGrip>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace varnel::console {

namespace {

// Fits a 1280 x 720 screen with a title bar and a desktop panel.
constexpr QSize kDefaultSize(1120, 620);
// The player's position in central-widget coordinates.
constexpr QPoint kPlayerPlace(50, 50);
// How long the held-link note stays in the status bar.
constexpr int kHeldNoteMs = 4000;

/// A settings line as text: UTF-8 when it is valid UTF-8, else Windows-1252
/// (the files of earlier installations).
std::string decodedLine(const std::string &line)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(QByteArrayView(line.data(), qsizetype(line.size())));
    // The decoder's error flag covers the whole line, so a single invalid sequence sends the
    // entire line through Windows-1252.
    return utf8.hasError() ? app::fromWindows1252(line).toStdString() : text.toStdString();
}

QAction *checkItem(QMenu *menu, const QString &caption, const char *name, bool checked)
{
    // The action is returned so the caller can keep it and connect it.
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

}  // namespace

TForm_Debug2007::TForm_Debug2007(app::RoomContext &context)
    : QMainWindow(context.host.ownerWindow(), Qt::Window),
      Room(context),
      m_started(context.clock()),
      m_folder(app::dataFolder())
{
    setObjectName(QStringLiteral("TForm_Debug2007"));
    setWindowTitle(QString::fromLatin1(kCaption));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("panelConsole"));
    setCentralWidget(central);
    auto *columns = new QSplitter(Qt::Horizontal, central);
    columns->setObjectName(QStringLiteral("splitterColumns"));
    // The buttons are created first but added second, so they sit between the send and received
    // columns.
    m_buttons = new TCommandButtons(context.prompter, columns);
    columns->addWidget(buildSendColumn());
    columns->addWidget(m_buttons);
    columns->addWidget(buildReceivedColumn());
    columns->setStretchFactor(0, 3);
    columns->setStretchFactor(1, 1);
    columns->setStretchFactor(2, 6);
    columns->setChildrenCollapsible(false);
    // 400 + 150 + 570 adds up to the default width of 1120.
    columns->setSizes({400, 150, kDefaultSize.width() - 550});  // room for the descriptions
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(columns);

    statusBar()->setObjectName(QStringLiteral("statusBarConsole"));
    statusBar()->setSizeGripEnabled(true);
    // The grip exists only after size grips are enabled, so it can be named only here.
    for (auto *grip : statusBar()->findChildren<QSizeGrip *>())
        grip->setObjectName(QStringLiteral("sizeGripConsole"));
    m_progress = new QProgressBar(statusBar());
    m_progress->setObjectName(QStringLiteral("ProgressBar_Send"));
    m_progress->setAccessibleName(QStringLiteral("Sending progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    statusBar()->addPermanentWidget(m_progress, 1);

    // A child of the central widget that floats above the columns and stays hidden until it is
    // asked for.
    m_converter = new TConverterPanel(central);
    m_converter->move(160, 60);
    m_converter->hide();

    connect(m_buttons, &TCommandButtons::typed, this, &TForm_Debug2007::typeText);
    connect(m_buttons, &TCommandButtons::edited, this, [this] { m_dirty = true; });
    // m_descriptions exists only once buildSendColumn() has run, so these connections must follow
    // it.
    connect(m_descriptions, &TDescriptionList::boxesChanged, this, &TForm_Debug2007::boxesChanged);
    connect(m_descriptions, &TDescriptionList::commandClicked, this, &TForm_Debug2007::typeText);

    buildMenus();
    // The scroll bars of the lists and the grid carry their view's name.
    for (auto *area : findChildren<QAbstractScrollArea *>()) {
        // This runs after every view has been built and named, so each scroll bar takes its view's
        // name.
        area->horizontalScrollBar()->setObjectName(area->objectName() + QStringLiteral("_hscroll"));
        area->verticalScrollBar()->setObjectName(area->objectName() + QStringLiteral("_vscroll"));
    }
    resize(kDefaultSize);
    // The technician types at once.
    m_sendBox->setFocus();

    using F = TForm_Debug2007;
    static constexpr std::array kBindings{
        bindingOf(Event::OnRecString, &F::VRK_610_d1RecString),
        bindingOf(Event::OnSentString, &F::VRK_610_d1SentString),
    };
    // kBindings pairs the two device events with their handlers.
    bind(this, kBindings, NotifyRank::Observer);
    readSettings();
    // Reading settings checks boxes through setCheckedRows, whose boxesChanged marks the window
    // dirty; clearing the flag keeps an unchanged file from being rewritten.
    m_dirty = false;
}

TForm_Debug2007::~TForm_Debug2007() = default;

// --- building ----------------------------------------------------------------------

QWidget *TForm_Debug2007::buildSendColumn()
{
    auto *group = new QGroupBox(QStringLiteral("Send"));
    group->setObjectName(QStringLiteral("groupSend"));
    m_sendBox = new TSendBox(group);
    m_sendBox->setObjectName(QStringLiteral("Memo_Send"));
    m_sendBox->setAccessibleName(QStringLiteral("Send box"));
    // Every key reaches keyTyped together with the text of the caret's line.
    m_sendBox->setKeyHandler([this](char key, const QString &line) { keyTyped(key, line); });
    m_descriptions = new TDescriptionList(group);
    auto *column = new QVBoxLayout(group);
    column->addWidget(m_sendBox, 1);
    column->addWidget(m_descriptions, 1);
    return group;
}

QWidget *TForm_Debug2007::buildReceivedColumn()
{
    auto *group = new QGroupBox(QStringLiteral("Received"));
    group->setObjectName(QStringLiteral("groupReceived"));
    m_model = new TReceivedModel(m_traffic, this);
    m_grid = new QTableView(group);
    m_grid->setObjectName(QStringLiteral("StringGrid_Received"));
    m_grid->setAccessibleName(QStringLiteral("Received lines"));
    m_grid->setModel(m_model);
    m_grid->setWordWrap(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setMouseTracking(true);
    QHeaderView *rows = m_grid->verticalHeader();
    rows->setObjectName(QStringLiteral("headerRows"));
    rows->hide();
    // Fixed row heights: the view never measures the rows.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // One height from the font plus 4 pixels serves every row.
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView *heads = m_grid->horizontalHeader();
    heads->setObjectName(QStringLiteral("headerColumns"));
    const int widths[TReceivedModel::ColumnCount] = {120, 70, 80, 150, 70, 60};
    heads->setStretchLastSection(true);
    for (int c = 0; c < TReceivedModel::ColumnCount; ++c)
        m_grid->setColumnWidth(c, std::max(widths[c], heads->sectionSizeHint(c)));
    for (auto *corner : m_grid->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        corner->setObjectName(QStringLiteral("buttonGridCorner"));
    // The grid follows the end unless the operator scrolls up to read.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Following stays on only while the bar is at its maximum; scrolling up turns it off, and
        // scrolling back to the end turns it on again.
        m_follow = value >= m_grid->verticalScrollBar()->maximum();
    });
    m_refresh = new QTimer(this);
    m_refresh->setObjectName(QStringLiteral("timerRefresh"));
    // refreshSoon() starts the timer only when it is idle, so a burst of lines within kRefreshMs
    // is published once.
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(kRefreshMs);
    connect(m_refresh, &QTimer::timeout, this, &TForm_Debug2007::refreshViews);
    connect(m_grid, &QAbstractItemView::entered, this, [this](const QModelIndex &i) { hoverRow(i.row()); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) { pickRow(i.row()); });

    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu_Received"));
    menu->addAction(QStringLiteral("Calculatrice"), this, [this] {
           m_converter->show();
           m_converter->raise();
       })->setObjectName(QStringLiteral("actionCalculatrice"));
    menu->addAction(QStringLiteral("Clear All"), this, &TForm_Debug2007::clearAll)
        ->setObjectName(QStringLiteral("actionClearAll"));
    menu->addAction(QStringLiteral("Save"), this, &TForm_Debug2007::saveReceived)
        ->setObjectName(QStringLiteral("actionSave"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Exporter les échanges..."), this, [this] {
           const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exporter les échanges"),
                                                             QDir(m_folder).filePath(QStringLiteral("traffic.txt")),
                                                             QStringLiteral("Texte (*.txt)"));
           if (!path.isEmpty())
               exportTraffic(path);
       })->setObjectName(QStringLiteral("actionExport"));
    connect(m_grid, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });

    m_journal = new QPlainTextEdit(group);
    m_journal->setObjectName(QStringLiteral("Memo_Journal"));
    m_journal->setAccessibleName(QStringLiteral("Traffic journal"));
    m_journal->setReadOnly(true);
    m_journal->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The journal drops its oldest blocks beyond kJournalLines.
    m_journal->setMaximumBlockCount(kJournalLines);
    m_journal->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Hidden until the escaped view is chosen; while hidden, send and receive skip journal()
    // entirely.
    m_journal->hide();

    auto *column = new QVBoxLayout(group);
    column->addWidget(m_grid, 3);
    column->addWidget(m_journal, 2);
    return group;
}

void TForm_Debug2007::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu_Debug"));

    QMenu *transfer = bar->addMenu(QStringLiteral("Transfert"));
    transfer->setObjectName(QStringLiteral("menuTransfert"));
    transfer->addAction(QStringLiteral("Envoyer un fichier texte..."), this, [this] {
                const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Envoyer un fichier texte"),
                                                                  m_folder, QString::fromLatin1(kFileFilter));
                if (!path.isEmpty())
                    openPlayer(path);
            })->setObjectName(QStringLiteral("actionSendTextFile"));

    QMenu *force = bar->addMenu(QStringLiteral("Force Connect"));
    force->setObjectName(QStringLiteral("menuForceConnect"));
    // The initial check state is read from the driver.
    m_forceConn = checkItem(force, QStringLiteral("Force Connect"), "actionForceConnect", driver().ForceConn());
    connect(m_forceConn, &QAction::triggered, this, [this](bool checked) {
        driver().setForceConn(checked);
        // The check is read back from the driver, so it shows the state the driver actually keeps.
        m_forceConn->setChecked(driver().ForceConn());
    });

    QMenu *options = bar->addMenu(QStringLiteral("Options..."));
    options->setObjectName(QStringLiteral("menuOptions"));
    // The group makes Direct and on-Enter mutually exclusive.
    auto *sending = new QActionGroup(this);
    m_direct = checkItem(options, QStringLiteral("Envoi Direct"), "actionEnvoiDirect", false);
    m_onEnter = checkItem(options, QStringLiteral("Envoi sur Carriage Return"), "actionEnvoiSurCR", true);
    sending->addAction(m_direct);
    sending->addAction(m_onEnter);
    options->addSeparator();
    m_transmitCr = checkItem(options, QStringLiteral("Transmission du Carriage Return"), "actionTransmissionCR", false);
    for (QAction *a : {m_direct, m_onEnter, m_transmitCr})
        connect(a, &QAction::toggled, this, &TForm_Debug2007::sendOptionsChanged);
    options->addSeparator();
    m_timeColumn = checkItem(options, QStringLiteral("Heure de réception (ms)"), "actionTimeColumn", true);
    connect(m_timeColumn, &QAction::toggled, this, &TForm_Debug2007::setTimeColumnShown);
    m_escapedView = checkItem(options, QStringLiteral("Journal des échanges (\\r, \\n, \\x00 visibles)"),
                              "actionEscaped", false);
    connect(m_escapedView, &QAction::toggled, this, &TForm_Debug2007::setEscaped);

    QMenu *about = bar->addMenu(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("menuAboutDebug"));
    about->addAction(QStringLiteral("Version Debug 2007:"))->setObjectName(QStringLiteral("actionDebugVersion"));
    about->addAction(QStringLiteral("1.00.00.00 Alpha"))->setObjectName(QStringLiteral("actionDebugRelease"));
    // Called once so the send box starts in the mode that the default checks select.
    sendOptionsChanged();
}

// --- sending -------------------------------------------------------------------------

SendMode TForm_Debug2007::sendMode() const
{
    // While a file plays, the mode is Direct whatever the menu shows.
    return m_modeDuringPlay ? *m_modeDuringPlay : sendModeOf(m_direct->isChecked(), m_transmitCr->isChecked());
}

void TForm_Debug2007::setSendOptions(bool direct, bool transmitCr)
{
    (direct ? m_direct : m_onEnter)->setChecked(true);
    m_transmitCr->setChecked(transmitCr);
}

void TForm_Debug2007::sendOptionsChanged()
{
    m_sendBox->setDirect(isDirect(sendMode()));
}

bool TForm_Debug2007::send(std::string_view bytes)
{
    // In raw mode nothing is written; the user sees the held note and the caller gets false.
    if (driver().ConMode() == tConnectionMode::MODE_RAW) {
        linkHeld();
        return false;
    }
    driver().SendString(bytes);
    const std::int64_t ms = nowMs();
    m_traffic.addSent(ms, std::string(bytes), TConsoleTraffic::Sender::Console);
    // Only a visible journal is fed; setEscaped rebuilds it from m_traffic when it is shown.
    if (!m_journal->isHidden())
        journal(TConsoleTraffic::exportLine(ms, bytes, TConsoleTraffic::Sender::Console));
    return true;
}

void TForm_Debug2007::journal(std::string line)
{
    m_journalPending << QString::fromStdString(line);
    // The pending list keeps only the newest kJournalLines lines, matching what the journal keeps
    // anyway.
    if (m_journalPending.size() > kJournalLines)
        m_journalPending.removeFirst();
    refreshSoon();
}

void TForm_Debug2007::refreshSoon()
{
    if (!m_refresh->isActive())
        m_refresh->start();
}

void TForm_Debug2007::refreshViews()
{
    // Stopped because showEvent calls this directly, and a pending timeout would otherwise publish
    // a second time.
    m_refresh->stop();
    m_model->publish();
    if (m_follow && m_grid->isVisible())
        m_grid->scrollToBottom();
    if (!m_journalPending.isEmpty()) {
        // One append for the lines of a burst.
        m_journal->appendPlainText(std::exchange(m_journalPending, {}).join(QLatin1Char('\n')));
    }
}

void TForm_Debug2007::linkHeld()
{
    statusBar()->showMessage(QString::fromUtf8(kHeldNote), kHeldNoteMs);
}

void TForm_Debug2007::keyTyped(char key, const QString &caretLine)
{
    // keyWrite decides whether this key produces a write in the current mode; without one, nothing
    // is sent.
    if (std::optional<std::string> write = keyWrite(sendMode(), key, windows1252Keys(caretLine)))
        send(*write);
}

void TForm_Debug2007::typeText(const QString &text)
{
    QString shown = text;
    // Only the shown copy is normalised: CR LF becomes LF and one trailing line end is dropped.
    // The bytes sent come from the original text.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    m_sendBox->appendLine(shown);
    const std::string bytes = windows1252Keys(text);
    // The range is at least 1, so empty text still has a valid range; each successful write moves
    // the bar one step.
    m_progress->setRange(0, std::max<int>(1, int(bytes.size())));
    m_progress->setValue(0);
    int typed = 0;
    for (const std::string &write : typedWrites(bytes)) {
        // A held link refuses the rest: nothing would go out of it either.
        if (!send(write))
            break;
        m_progress->setValue(++typed);
    }
}

void TForm_Debug2007::playingChanged(bool playing)
{
    // Playing forces Direct; when play ends, the menu's choice applies again.
    m_modeDuringPlay = playing ? std::optional<SendMode>(SendMode::Direct) : std::nullopt;
    sendOptionsChanged();
}

// --- what the device reports -------------------------------------------------------------

void TForm_Debug2007::VRK_610_d1RecString(TVRK_610_d &, int)
{
    // Raw text outside a transfer's diversion is no register line.
    if (driver().ConMode() == tConnectionMode::MODE_RAW)
        return;
    std::optional<ReceivedRow> row = analyseLine(driver().receivedString(), nowMs());
    // Lines that analyseLine rejects, and codes hidden by a cleared box, never reach m_traffic,
    // the grid or an export.
    if (!row || m_hidden.contains(row->code))
        return;
    if (!m_journal->isHidden())
        journal(TConsoleTraffic::exportLine(*row));
    // The model learns of the row now; the grid shows it at the next refreshViews.
    m_model->rowAdded(m_traffic.addReceived(std::move(*row)));
    refreshSoon();
}

void TForm_Debug2007::VRK_610_d1SentString(TVRK_610_d &, int)
{
    const std::int64_t ms = nowMs();
    m_traffic.addSent(ms, driver().sentString(), TConsoleTraffic::Sender::Application);
    if (!m_journal->isHidden())
        journal(TConsoleTraffic::exportLine(ms, driver().sentString(), TConsoleTraffic::Sender::Application));
}

void TForm_Debug2007::boxesChanged()
{
    // Only lines received later are filtered; rows already in the grid stay.
    m_hidden = console::hiddenCodes(m_descriptions->checkedRows());
    m_dirty = true;
}

// --- the grid ---------------------------------------------------------------------------

void TForm_Debug2007::clearAll()
{
    m_traffic.clear();
    m_model->cleared();
    // The grid is empty again, so it follows the end from the start.
    m_follow = true;
    m_journalPending.clear();
    m_journal->clear();
}

bool TForm_Debug2007::saveReceived()
{
    // The received column goes to the debug log file in the data folder; failures are reported
    // through the prompter.
    return app::writeTextLines(filePath(app::kDebugLogFileName), m_traffic.receivedColumn(), context().prompter);
}

bool TForm_Debug2007::exportTraffic(const QString &path)
{
    return app::writeTextLines(path, m_traffic.exportLines(), context().prompter);
}

void TForm_Debug2007::hoverRow(int row)
{
    // Rows outside the traffic are ignored.
    if (row < 0 || std::size_t(row) >= m_traffic.rowCount())
        return;
    const int description = descriptionOfCode(m_traffic.row(std::size_t(row)).code);
    // A negative value means the code has no description, so the list and the title stay as they
    // are.
    if (description < 0)
        return;
    m_descriptions->showRow(description);
    setWindowTitle(QString::fromUtf8(descriptionRows()[std::size_t(description)]));
}

void TForm_Debug2007::pickRow(int row)
{
    if (row < 0 || std::size_t(row) >= m_traffic.rowCount())
        return;
    const ReceivedRow &r = m_traffic.row(std::size_t(row));
    m_converter->setValue(r.value);
    m_converter->show();
    m_converter->raise();
    // The tool tip belongs to the whole grid and describes the row picked last.
    m_grid->setToolTip(QStringLiteral(" Var: %1, Dec: %2, Bin: %3, Hex: %4")
                           .arg(app::fromWindows1252(r.code), QString::number(r.value),
                                QString::fromLatin1(r.binary()), QString::fromLatin1(r.hex())));
}

void TForm_Debug2007::setTimeColumnShown(bool shown)
{
    m_grid->setColumnHidden(TReceivedModel::Time, !shown);
    // The check is set only when it differs, so the toggled signal does not call this again.
    if (m_timeColumn->isChecked() != shown)
        m_timeColumn->setChecked(shown);
}

void TForm_Debug2007::setEscaped(bool escaped)
{
    m_model->setEscaped(escaped);
    m_journalPending.clear();
    m_journal->clear();
    if (escaped) {
        const std::vector<std::string> lines = m_traffic.exportLines();
        QStringList shown;
        // Only the newest kJournalLines export lines are shown: with a cap of 500 and 800 lines, i
        // starts at 300.
        for (std::size_t i = lines.size() > std::size_t(kJournalLines) ? lines.size() - kJournalLines : 0;
             i < lines.size(); ++i)
            shown << QString::fromStdString(lines[i]);
        m_journal->setPlainText(shown.join(QLatin1Char('\n')));
    }
    m_journal->setVisible(escaped);
    if (m_escapedView->isChecked() != escaped)
        m_escapedView->setChecked(escaped);
}

// --- the player --------------------------------------------------------------------------

bool TForm_Debug2007::openPlayer(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        context().prompter.tell(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()),
                                app::MessagePrompter::Kind::Error);
        return false;
    }
    // One byte more than the limit is read, so refusal() sees an oversized file without the whole
    // file being loaded.
    const QByteArray bytes = file.read(qint64(TFilePlayer::kMaxTextSize) + 1);
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (const std::optional<std::string> refused = TFilePlayer::refusal(text)) {
        context().prompter.tell(QStringLiteral("%1 cannot be played: %2").arg(path, QString::fromStdString(*refused)),
                                app::MessagePrompter::Kind::Warning);
        return false;
    }
    // Any player already open is stopped and removed before the new one takes its place.
    closePlayer();
    TPlayerPanel::Hooks hooks;
    hooks.linkFree = [this] { return driver().ConMode() != tConnectionMode::MODE_RAW; };
    hooks.sendLine = [this](const std::string &line) {
        m_sendBox->appendLine(app::fromWindows1252(line));
        // An empty line appears in the send box but makes no write.
        if (!line.empty())
            send(line);
    };
    hooks.typeText = [this](const std::string &all) { typeText(app::fromWindows1252(all)); };
    hooks.progress = [this](int percent) {
        // The range is reset because typeText sets it to the byte count.
        m_progress->setRange(0, 100);
        m_progress->setValue(percent);
    };
    m_player = new TPlayerPanel(centralWidget(), text, context().clock, std::move(hooks));
    connect(m_player, &TPlayerPanel::playingChanged, this, &TForm_Debug2007::playingChanged);
    connect(m_player, &TPlayerPanel::finished, this, [this] {
        closePlayer();
        m_progress->setValue(0);
    });
    m_player->move(kPlayerPlace);
    m_player->show();
    m_player->raise();
    return true;
}

void TForm_Debug2007::closePlayer()
{
    if (!m_player)
        return;
    m_player->stop();
    m_player->hide();
    // deleteLater is used because closePlayer runs from the player's own finished signal.
    m_player->deleteLater();
    m_player = nullptr;
    // Restores the send mode the menu selects.
    playingChanged(false);
}

// --- settings -----------------------------------------------------------------------------

QString TForm_Debug2007::filePath(const char *name) const
{
    return QDir(m_folder).filePath(QString::fromLatin1(name));
}

void TForm_Debug2007::setDataFolder(const QString &folder)
{
    m_folder = folder;
    readSettings();
    m_dirty = false;
}

void TForm_Debug2007::readSettings()
{
    // A file that cannot be read leaves the defaults; it is rewritten when the
    // console closes.
    const app::TextFileLines file = app::readTextLines(filePath(app::kDebugSettingsFileName));
    // A missing or unreadable file leaves the current settings in place.
    if (!file.found || !file.error.isEmpty())
        return;
    std::vector<std::string> lines;
    lines.reserve(file.lines.size());
    for (const std::string &line : file.lines)
        lines.push_back(decodedLine(line));
    applySettings(parseConsoleSettings(lines));
}

void TForm_Debug2007::applySettings(const ConsoleSettings &s)
{
    m_buttons->setButtons(s.buttons);
    m_descriptions->setCheckedRows(s.checked);
    if (s.width && s.height)
        resize(QSize(*s.width, *s.height).expandedTo(minimumSizeHint()));
    // A size saved on a larger screen is not kept past this one's room.
    if (const QScreen *screen = this->screen())
        resize(size().boundedTo(screen->availableSize()).expandedTo(minimumSizeHint()));
    // A place off every screen (another monitor, gone) is not taken.
    if (s.left && s.top) {
        const QPoint at(*s.left, *s.top);
        // The saved place is taken only if a point 20 pixels inside it lies on some screen.
        if (QGuiApplication::screenAt(at + QPoint(20, 20)))
            move(at);
    }
}

ConsoleSettings TForm_Debug2007::settings() const
{
    ConsoleSettings s;
    s.buttons = m_buttons->buttons();
    s.checked = m_descriptions->checkedRows();
    s.top = y();
    s.left = x();
    s.width = width();
    s.height = height();
    return s;
}

bool TForm_Debug2007::writeSettings()
{
    const bool written = app::writeTextLines(filePath(app::kDebugSettingsFileName), consoleSettingsLines(settings()),
                                             context().prompter);
    if (written)
        m_dirty = false;
    return written;
}

void TForm_Debug2007::shuttingDown()
{
    // Writes only when something changed since the last write or read.
    if (m_dirty)
        writeSettings();
}

// --- window events ---------------------------------------------------------------------

std::int64_t TForm_Debug2007::nowMs() const
{
    // Milliseconds since the window was built, on the context's clock.
    return std::chrono::duration_cast<std::chrono::milliseconds>(context().clock() - m_started).count();
}

void TForm_Debug2007::showEvent(QShowEvent *event)
{
    // The driver may change Force Connect while the window is hidden, so the check is refreshed
    // each time the window is shown.
    m_forceConn->setChecked(driver().ForceConn());
    QMainWindow::showEvent(event);
    // Rows that arrived while hidden are published at once.
    refreshViews();
    m_grid->scrollToBottom();
}

void TForm_Debug2007::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // Minimising is no closing: the player goes on and nothing is written.
    if (event->spontaneous())
        return;
    if (m_player)
        m_player->stop();
    if (m_dirty)
        writeSettings();
}

void TForm_Debug2007::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Moves and resizes made before the window is shown do not mark the settings dirty.
    if (isVisible())
        m_dirty = true;
}

void TForm_Debug2007::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible())
        m_dirty = true;
}

}  // namespace varnel::console
