/*
 * Runs the logos and frames loader window. It builds the controls, loads a picture into
 * TLoaderPicture, applies the rules of loader_rules to enable controls and plan jobs, and runs a
 * transfer or a retrieval through TTransferWatch. Two guards, m_busy and watching(), keep load,
 * transfer and retrieve from starting while another step runs, and idle() is the common end that
 * re-enables the controls. Device register changes arrive through the bound handlers. Re-preparing
 * a still and closing the window are both deferred while a transfer runs, and endWatch carries
 * them out through m_prepareAfterWatch and m_closePending.
 */
#include "logos/loader/logo_frame_load.h"

#include "core/format/caption_text.h"
#include "core/model/model_catalogue.h"
#include "core/pictures/picture_loader.h"
#include "core/settings/data_folder.h"
#include "logos/loader/image_history.h"
#include "logos/loader/logo_form_progress.h"
#include "logos/loader/luma_level_group.h"
#include "logos/loader/picture_area.h"
#include "logos/loader/picture_drop.h"
#include "widgets/controls/named_widgets.h"
#include "widgets/controls/small_combo.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>

namespace varnel::logos {

namespace {

/// The settings file keeps the colour as 0x00BBGGRR.
QColor colourFromSettings(int bgr)
{
    // Red sits in the low byte. For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int colourToSettings(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

}  // namespace

TLogoFrameLoad::TLogoFrameLoad(app::RoomContext &context)
    : QWidget(context.host.ownerWindow(), Qt::Window),
      Room(context),
      m_dialogs(defaultLoaderDialogs()),
      m_watch(context.hub, m_picture.work(), this)
{
    setObjectName(QStringLiteral("TLogoFrameLoad"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowModality(Qt::ApplicationModal);
    // A picture file dropped on the window loads like a chosen one (the filter is the window's child).
    new TPictureDrop(
        *this, [this] { return !m_busy && !watching(); }, [this](const QString &file) { load(file, true); });

    // The preparation starts with the window's key colour, and its messages come up as errors.
    m_picture.preparation().LumaKeyColor = m_lumaKeyColor;
    m_picture.preparation().onMessage = [this](const std::string &text) {
        this->context().prompter.tell(QString::fromStdString(text), app::MessagePrompter::Kind::Error);
    };

    buildControls();
    // The display is handed over only now, because buildControls creates it.
    m_picture.setDisplay(m_display);
    connect(&m_watch, &TTransferWatch::ended, this, &TLogoFrameLoad::endWatch);
    connect(&m_watch, &TTransferWatch::elapsedChanged, this,
            [this](int seconds) { m_elapsed->setText(elapsedText(seconds)); });

    using F = TLogoFrameLoad;
    static constexpr std::array kBindings{
        app::bindingOf(Reg::LMODE, &F::VRK_610_d1LMODEchange),
        app::bindingOf(Reg::LLEVEL, &F::VRK_610_d1LLEVELchange),
        app::bindingOf(Reg::LLUMTYPE, &F::VRK_610_d1LLUMTYPEchange),
        app::bindingOf(Reg::LEMPTYL, &F::VRK_610_d1LEMPTYLchange),
        app::bindingOf(Reg::LEMPTYF, &F::VRK_610_d1LEMPTYFchange),
    };
    // These handlers run when the device reports the bound registers.
    bind(this, kBindings);
    // The window starts with nothing held, so only loading is offered.
    idle(QString::fromLatin1(kTextIdle));
}

// The watch's workers end before the picture they use (member order).
TLogoFrameLoad::~TLogoFrameLoad() = default;

// --- controls ------------------------------------------------------------------------

void TLogoFrameLoad::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 0);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    body->addLayout(left, 1);
    m_display = new TPictureArea(this);
    m_display->setObjectName(QStringLiteral("Image_Picture"));
    m_display->setAccessibleName(QStringLiteral("Picture"));
    m_display->setMinimumSize(480, 300);
    left->addWidget(m_display, 1);

    auto *controls = new QHBoxLayout;
    left->addLayout(controls);
    controls->addWidget(buildPictureGroup());
    auto *middle = new QVBoxLayout;
    middle->addWidget(buildDestinationGroup());
    m_luma = new TLumaLevelGroup(context(), this);
    // A new level re-prepares a held still; any other kind ignores it.
    connect(m_luma, &TLumaLevelGroup::levelChanged, this, [this] { prepareAgain(); });
    middle->addWidget(m_luma);
    // The three columns' headings stand on one line: each column keeps to the top.
    middle->addStretch(1);
    controls->addLayout(middle, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(buildTypeGroup());
    right->addWidget(buildColourGroup());
    right->addStretch(1);
    controls->addLayout(right);

    m_history = new TImageHistory(context().prompter, this);
    body->addWidget(m_history);
    // A thumbnail is already in the history, so loading it does not add it again. "Load" from the
    // history opens the file dialog.
    connect(m_history, &TImageHistory::thumbnailClicked, this, [this](const QString &path) { load(path, false); });
    connect(m_history, &TImageHistory::loadRequested, this, [this] { load(); });
    // OnNoFoundChange: a vanished file is simply left out.

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar_Loader"));
    status->setSizeGripEnabled(false);
    m_state = new QLabel(status);
    m_state->setObjectName(QStringLiteral("Label_State"));
    m_state->setMinimumWidth(220);
    m_elapsed = new QLabel(elapsedText(0), status);
    m_elapsed->setObjectName(QStringLiteral("Label_Elapsed"));
    status->addWidget(m_state, 1);
    status->addPermanentWidget(m_elapsed);
    outer->addWidget(status);
}

QWidget *TLogoFrameLoad::buildPictureGroup()
{
    auto *group = new QGroupBox(QStringLiteral(" Picture "), this);
    group->setObjectName(QStringLiteral("GroupBox_Picture"));
    auto *l = new QVBoxLayout(group);
    m_load = app::namedButton(QStringLiteral("&Load..."), "Button_Load", group);
    m_save = app::namedButton(QStringLiteral("&Save..."), "Button_Save", group);
    m_transfer = app::namedButton(QStringLiteral("Transfer &to Device"), "Button_Transfer", group);
    m_retrieve = app::namedButton(QStringLiteral("Retreive &from Device"), "Button_Retrieve", group);
    m_retrieve->hide();  // the retrieving direction is not offered to the operator
    // A caption's width and an average character either side of it.
    const int padding = 2 * fontMetrics().averageCharWidth();
    for (QPushButton *b : {m_load, m_save, m_transfer, m_retrieve}) {
        b->setMinimumWidth(b->sizeHint().width() + padding);
        l->addWidget(b);
    }
    l->addStretch(1);
    connect(m_load, &QPushButton::clicked, this, [this] { load(); });
    connect(m_save, &QPushButton::clicked, this, &TLogoFrameLoad::save);
    connect(m_transfer, &QPushButton::clicked, this, &TLogoFrameLoad::transferToDevice);
    connect(m_retrieve, &QPushButton::clicked, this, &TLogoFrameLoad::retrieveFromDevice);
    return group;
}

QWidget *TLogoFrameLoad::buildDestinationGroup()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("Panel_Destination"));
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Logo / Frame Number"), box);
    label->setObjectName(QStringLiteral("Label_Destination"));
    m_destinationMenu = new QMenu(this);
    m_destinationMenu->setObjectName(QStringLiteral("PopupMenu_Destination"));
    // One action per position, separators included, keeps an action's index equal to its position;
    // applyModel, refreshCaptions and applyEnabling all index the actions by position.
    for (int p = 0; p < destination::kCount; ++p) {
        QAction *a = destination::isSeparator(p) ? m_destinationMenu->addSeparator()
                                                 : m_destinationMenu->addAction(destination::initialCaption(p));
        if (destination::isSeparator(p))
            a->setEnabled(false);  // never chosen, not even with the arrow keys
    }
    m_destination = new picture::TSmallCombo(box);
    m_destination->setObjectName(QStringLiteral("Combo_Destination"));
    m_destination->setAccessibleName(QStringLiteral("Logo / Frame Number"));
    m_destination->setPopUpMenu(m_destinationMenu);
    m_destination->setMinimumWidth(230);
    label->setBuddy(m_destination);
    l->addWidget(label);
    l->addWidget(m_destination);
    // Only transfer and retrieve follow a new choice; the other fields of the enabling are ignored
    // here.
    connect(m_destination, &picture::TSmallCombo::activated, this, [this](int position) {
        LoaderEnabling e = idleEnabling(kind(), position);
        m_transfer->setEnabled(e.transfer);
        m_retrieve->setEnabled(e.retrieve);
    });
    return box;
}

QWidget *TLogoFrameLoad::buildTypeGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Luma Key Type"), this);
    group->setObjectName(QStringLiteral("GroupBox_LumaKeyType"));
    m_typeGroup = group;
    auto *l = new QHBoxLayout(group);
    m_black = new QRadioButton(QStringLiteral("Black"), group);
    m_black->setObjectName(QStringLiteral("Radio_Black"));
    m_white = new QRadioButton(QStringLiteral("White"), group);
    m_white->setObjectName(QStringLiteral("Radio_White"));
    m_black->setChecked(true);
    l->addWidget(m_black);
    l->addWidget(m_white);
    // The codes 0 for black and 1 for white match those read from LLUMTYPE.
    connect(m_black, &QRadioButton::clicked, this, [this] { typeClicked(0); });
    connect(m_white, &QRadioButton::clicked, this, [this] { typeClicked(1); });
    return group;
}

QWidget *TLogoFrameLoad::buildColourGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Background Color"), this);
    group->setObjectName(QStringLiteral("GroupBox_BackgroundColor"));
    m_colourGroup = group;
    auto *l = new QHBoxLayout(group);
    m_colourBox = new QFrame(group);
    m_colourBox->setObjectName(QStringLiteral("Shape_BackgroundColor"));
    m_colourBox->setAccessibleName(QStringLiteral("Background color"));
    m_colourBox->setFrameShape(QFrame::Box);
    m_colourBox->setFixedSize(40, 22);
    m_colourBox->setAutoFillBackground(true);
    m_colourButton = app::namedButton(QStringLiteral("..."), "Button_BackgroundColor", group);
    m_colourButton->setFixedWidth(32);
    for (QWidget *w : {static_cast<QWidget *>(m_colourBox), static_cast<QWidget *>(m_colourButton)})
        w->setToolTip(QStringLiteral("BackGround Color"));
    l->addWidget(m_colourBox);
    l->addWidget(m_colourButton);
    l->addStretch(1);
    connect(m_colourButton, &QPushButton::clicked, this, &TLogoFrameLoad::chooseBackgroundColour);
    // This runs after the swatch exists, and it paints the swatch and hands the colour to the
    // preparation.
    setLumaKeyColor(m_lumaKeyColor);
    return group;
}

// --- room hooks ------------------------------------------------------------------------

void TLogoFrameLoad::initialise()
{
    const QString folder = shell().dataFolder;
    // The images file sits in the configured data folder, or at the default data path when none is
    // set.
    m_history->setFilePath(folder.isEmpty() ? app::dataFilePath(QString::fromLatin1(app::kImagesFileName))
                                            : QDir(folder).filePath(QString::fromLatin1(app::kImagesFileName)));
    m_history->build();
}

void TLogoFrameLoad::settingsApplied()
{
    // The colour comes back from its BGR form. A still is re-prepared only outside a transfer, and
    // the captions are redone because the operator's names may have changed.
    setLumaKeyColor(colourFromSettings(shell().settings.lumaKeyColor));
    if (kind() == PictureKind::Still && !watching())
        prepareAgain();
    refreshCaptions();
}

void TLogoFrameLoad::applyModel(int model)
{
    const app::ModelFeatures &f = app::modelFeatures(model);
    const QList<QAction *> items = m_destinationMenu->actions();
    // The animated logo shows when the model has any animated logo, and frame k or logo k when k
    // is within the model's count. None always shows, and the separators are decided below. For
    // example, 4 logos, 1 animated logo and no frames show positions 2..5, 10 and 11, and hide
    // 6..9, 12 and the frame positions.
    for (int p = 0; p < destination::kCount; ++p) {
        const int k = destination::memoryNumber(p);
        bool shown = true;
        if (p == destination::kAnimatedLogo)
            shown = f.animatedLogos > 0;
        else if (destination::isFrame(p))
            shown = k <= f.frames;
        else if (k > 0)
            shown = k <= f.logos;
        items[p]->setVisible(shown);
    }
    items[1]->setVisible(f.logos > 0 || f.animatedLogos > 0 || f.frames > 0);
    items[10]->setVisible(f.logos > 0 && f.animatedLogos > 0);
    items[12]->setVisible((f.logos > 0 || f.animatedLogos > 0) && f.frames > 0);
    // When the chosen item is hidden and no transfer runs, the list falls back to None, and the
    // status text is kept while the controls are redone.
    if (!items[destination()]->isVisible() && !watching()) {
        setDestination(destination::kNone);
        idle(statusText());
    }
}

void TLogoFrameLoad::shuttingDown()
{
    // The watch is shut down first, then the history is saved if it changed.
    m_watch.shutDown();
    m_history->saveIfChanged();
}

void TLogoFrameLoad::open()
{
    // Reopening during a transfer only brings the window forward, without touching the workers or
    // the controls.
    if (!watching()) {
        m_watch.prepareWorkers();
        idle(QString::fromLatin1(kTextIdle));
    }
    show();
    raise();
    activateWindow();
}

void TLogoFrameLoad::refreshCaptions()
{
    // Until a memory mask has been reported, the initial captions stay.
    if (!m_memoriesReported)
        return;
    const std::uint32_t emptyLogos = driver().LEMPTYL();
    const std::uint32_t emptyFrames = driver().LEMPTYF();
    const app::OperatorNames &names = shell().settings.names;
    const QList<QAction *> items = m_destinationMenu->actions();
    for (int p = 0; p < destination::kCount; ++p) {
        const int k = destination::memoryNumber(p);
        if (k == 0)
            continue;
        const bool frame = destination::isFrame(p);
        // A set bit k-1 marks memory k as empty, so a logo mask of 0b100 marks Logo 3 empty. The
        // animated logo, number 9, reads bit 8 of the logo mask.
        const bool empty = ((frame ? emptyFrames : emptyLogos) >> (k - 1)) & 1u;
        const QString &name = frame ? names.frames[std::size_t(k - 1)] : names.logos[std::size_t(k - 1)];
        items[p]->setText(app::literalCaption(destination::memoryCaption(p, empty, name)));
    }
    // Setting the same index again makes the combo show the new caption.
    m_destination->setItemIndex(m_destination->ItemIndex());  // shows the new caption
}

// --- state -------------------------------------------------------------------------------

int TLogoFrameLoad::destination() const
{
    // A negative index, meaning no selection, counts as None.
    return std::max(m_destination->ItemIndex(), 0);
}

void TLogoFrameLoad::setDestination(int position)
{
    m_destination->setItemIndex(position);
}

QString TLogoFrameLoad::statusText() const
{
    return m_state->text();
}

QString TLogoFrameLoad::elapsedPanelText() const
{
    return m_elapsed->text();
}

int TLogoFrameLoad::lumaLevel() const
{
    return m_luma->level();
}

bool TLogoFrameLoad::watching() const
{
    return m_watch.watching();
}

QImage TLogoFrameLoad::displayedPicture() const
{
    return m_display->picture();
}

void TLogoFrameLoad::setStatus(const QString &text)
{
    m_state->setText(text);
}

void TLogoFrameLoad::applyEnabling(const LoaderEnabling &e)
{
    if (e.destination)
        setDestination(*e.destination);
    m_load->setEnabled(e.load);
    m_save->setEnabled(e.save);
    m_transfer->setEnabled(e.transfer);
    m_retrieve->setEnabled(e.retrieve);
    m_destination->setEnabled(e.destinationList);
    // The "Animated Logo" item can be chosen only while an animation is held.
    m_destinationMenu->actions()[destination::kAnimatedLogo]->setEnabled(e.animatedItem);
    for (QWidget *w : {static_cast<QWidget *>(m_luma), m_typeGroup, m_colourGroup})
        w->setEnabled(e.lumaKey);
    // The history is always re-enabled, because startWatch disables it.
    m_history->setEnabled(true);
}

void TLogoFrameLoad::idle(const QString &status)
{
    setStatus(status);
    m_busy = false;
    // When a progress window exists, its bar goes back to 0.
    if (m_progress)
        m_progress->setProgress(0);
    // For an animation this also moves the list to the animated logo.
    applyEnabling(idleEnabling(kind(), destination()));
}

// --- loading ---------------------------------------------------------------------------

void TLogoFrameLoad::load(const QString &path, bool addToHistory)
{
    if (m_busy || watching())
        return;
    QString file = path;
    if (file.isEmpty()) {
        QStringList patterns;
        for (const QString &suffix : openDialogSuffixes(AcceptedPictureSuffixes()))
            patterns << QStringLiteral("*.") + suffix;
        // With "png" accepted, the filter reads "All (*.gif *.jpg *.jpeg *.bmp *.png)". Cancelling
        // leaves everything as it was.
        file = m_dialogs.openPicture(this, QStringLiteral("All (%1)").arg(patterns.join(QLatin1Char(' '))));
        if (file.isEmpty())
            return;
    }
    m_fileName = file;
    // Before loading, the destination and the transfer button are cleared, so a failed load leaves
    // nothing to send.
    setDestination(destination::kNone);
    m_transfer->setEnabled(false);
    m_busy = true;
    setStatus(QString::fromLatin1(kTextUpdating));

    // A hidden window loads an animation paused.
    if (const std::optional<QString> error = m_picture.load(file, lumaKey(), !isVisible())) {
        failLoad(*error);
        return;
    }
    // A file goes into the history only after a successful load.
    if (addToHistory)
        m_history->TryAddFileName(file);
    idle(QString::fromLatin1(kTextIdle));
}

void TLogoFrameLoad::failLoad(const QString &message)
{
    // The held picture is dropped before the error is shown, and the window goes back to idle with
    // nothing held.
    m_picture.clear();
    context().prompter.tell(message, app::MessagePrompter::Kind::Error);
    idle(QString::fromLatin1(kTextIdle));
}

TLoaderPicture::LumaKey TLogoFrameLoad::lumaKey() const
{
    return {m_luma->level(), m_lumaType, m_lumaKeyColor};
}

void TLogoFrameLoad::prepareAgain()
{
    if (kind() != PictureKind::Still)
        return;
    if (watching()) {
        m_prepareAfterWatch = true;  // never under a transfer reading the picture
        return;
    }
    // When a caller had already set m_busy, going back to idle is left to that caller; otherwise
    // this call restores the controls itself.
    const bool wasBusy = m_busy;
    m_busy = true;
    setStatus(QString::fromLatin1(kTextUpdating));
    if (!prepareStill())
        failLoad(QString::fromLatin1(kTextInvalidPicture));
    if (!wasBusy)
        idle(QString::fromLatin1(kTextIdle));
}

// --- luma key -------------------------------------------------------------------------------

void TLogoFrameLoad::typeClicked(int type)
{
    // A still is re-prepared only when the type changes, but the type is written to the device on
    // every click.
    if (type != m_lumaType) {
        m_lumaType = type;
        prepareAgain();
    }
    driver().setLLUMTYPE(std::uint32_t(type));
}

void TLogoFrameLoad::setLumaKeyColor(const QColor &colour)
{
    m_lumaKeyColor = colour;
    // The preparation's colour is kept equal to the swatch.
    m_picture.preparation().LumaKeyColor = colour;
    QPalette p = m_colourBox->palette();
    p.setColor(QPalette::Window, colour);
    m_colourBox->setPalette(p);
}

void TLogoFrameLoad::chooseBackgroundColour()
{
    const std::optional<QColor> chosen = m_dialogs.chooseColour(this, m_lumaKeyColor);
    if (!chosen)
        return;
    setLumaKeyColor(*chosen);
    shell().settings.lumaKeyColor = colourToSettings(*chosen);  // written with the settings file
    prepareAgain();
}

void TLogoFrameLoad::VRK_610_d1LLEVELchange(TVRK_610_d &, int)
{
    m_luma->levelReported();
}

void TLogoFrameLoad::VRK_610_d1LLUMTYPEchange(TVRK_610_d &, int)
{
    const int type = int(driver().LLUMTYPE());
    {
        // The buttons' signals are blocked while the device's type is shown, so showing it emits
        // nothing.
        const QSignalBlocker b1(m_black), b2(m_white);
        (type == 1 ? m_white : m_black)->setChecked(true);
    }
    // A change reported by the device re-prepares the still without writing the type back.
    if (type != m_lumaType) {
        m_lumaType = type;
        prepareAgain();
    }
}

void TLogoFrameLoad::VRK_610_d1LEMPTYLchange(TVRK_610_d &, int)
{
    // Once either mask has been reported, the captions follow the memories from then on.
    m_memoriesReported = true;
    refreshCaptions();
}

void TLogoFrameLoad::VRK_610_d1LEMPTYFchange(TVRK_610_d &, int)
{
    m_memoriesReported = true;
    refreshCaptions();
}

// --- saving the preview -------------------------------------------------------------------------

void TLogoFrameLoad::save()
{
    // Only a still has a preview, which matches the enabling of Save.
    if (kind() != PictureKind::Still)
        return;
    const QStringList filters{QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("JPEG (*.jpg *.jpeg)")};
    const auto [chosen, jpeg] = m_dialogs.savePicture(this, filters);
    if (chosen.isEmpty())
        return;
    // The suffix follows the chosen filter, so a bitmap saved as "logo" is written as "logo.bmp".
    const QString path = savePathWithSuffix(chosen, jpeg);
    QString error;
    const bool written = m_picture.savePreview(path, jpeg, error);
    if (!written)
        context().prompter.tell(QStringLiteral("Cannot write %1: %2").arg(path, error),
                                app::MessagePrompter::Kind::Error);
}

// --- transfers ----------------------------------------------------------------------------

void TLogoFrameLoad::transferToDevice()
{
    if (m_busy || watching())
        return;
    // With nothing prepared, the open dialog comes first. When it is cancelled or the load fails,
    // the work picture stays empty and the plan below fails.
    if (m_picture.workEmpty())
        load();
    const PictureKind heldKind = kind();
    const TPicturePreparation::AnimationResult &animation = m_picture.animation();
    TPicturePreparation &preparation = m_picture.preparation();
    int position = destination();
    // When the memory cannot take the picture, the destination becomes None, so the plan fails.
    if (const auto memory = capacityCheckFor(heldKind, position); memory && !preparation.CheckCapacity(*memory)) {
        setDestination(destination::kNone);
        position = destination::kNone;
    }
    HeldPicture held;
    held.kind = heldKind;
    held.workEmpty = m_picture.workEmpty();
    // For an animation, its keyed flag stands in for the luma level.
    held.lumaLevel = heldKind == PictureKind::Animation ? (animation.keyed ? 1 : 0) : m_luma->level();
    held.alphaKeyed = heldKind == PictureKind::Still && preparation.AlphaKeyed();
    held.frameCount = animation.frameCount;
    held.frameDelayMs = animation.delayMs;
    const TransferPlan plan = planTransfer(held, position);
    if (plan.outcome != TransferPlan::Outcome::Start) {
        // Only a wrong emplacement gets a message and a cleared list; both refusals end at idle
        // with the failure text.
        if (plan.outcome == TransferPlan::Outcome::WrongEmplacement) {
            context().prompter.tell(QString::fromLatin1(kTextWrongEmplacement), app::MessagePrompter::Kind::Error);
            setDestination(destination::kNone);
        }
        idle(QString::fromLatin1(kTextFailure));
        return;
    }
    TThreadFrameRaw &sender = m_watch.sender();
    sender.setKindCode(plan.job.kindCode);
    sender.setSlotIndex(plan.job.slotIndex);
    sender.setFrameCount(plan.job.frameCount);
    // A still leaves the sender's frame delay as it was.
    if (plan.job.frameDelay)
        sender.setFrameDelay(*plan.job.frameDelay);
    startWatch(sender);
}

void TLogoFrameLoad::retrieveFromDevice()
{
    if (m_busy || watching())
        return;
    const std::optional<PictureJob> job = planRetrieve(destination());
    if (!job)
        return;
    TThreadFrameReceive &receiver = m_watch.receiver();
    receiver.setKindCode(job->kindCode);
    receiver.setSlotIndex(job->slotIndex);
    startWatch(receiver);
}

void TLogoFrameLoad::startWatch(TThreadFrame &worker)
{
    m_closePending = false;
    // The watch is told whether the link is an RS-232 one.
    m_watch.start(worker, driver().ConType() == tConnectionType::CON_RS232);
    m_busy = true;
    setStatus(QString::fromLatin1(kTextInProgress));
    // Every control stays disabled until endWatch returns to idle.
    for (QWidget *w : std::initializer_list<QWidget *>{m_load, m_save, m_transfer, m_retrieve, m_destination, m_luma,
                                                       m_typeGroup, m_colourGroup, m_history})
        w->setEnabled(false);
}

void TLogoFrameLoad::endWatch()
{
    // After a retrieval, the picture received into the work picture is shown.
    if (m_watch.retrieving())
        m_picture.showWork();
    if (m_progress)
        m_progress->finish();
    setDestination(destination::kNone);
    m_busy = false;
    const QString result = QString::fromStdString(m_watch.current().ResultText());
    // An empty memory is shown as an error and the status goes back to idle; any other result
    // becomes the status text.
    if (result == QLatin1String(kTextEmptyMemory)) {
        context().prompter.tell(result, app::MessagePrompter::Kind::Error);
        idle(QString::fromLatin1(kTextIdle));
    } else {
        idle(result);
    }
    // The re-preparation deferred during the transfer runs now, with m_busy set while it runs.
    // failLoad's idle also clears m_busy.
    if (m_prepareAfterWatch) {
        m_prepareAfterWatch = false;
        m_busy = true;
        if (!prepareStill())
            failLoad(QString::fromLatin1(kTextInvalidPicture));
        m_busy = false;
    }
    // A close asked for by a mode change during the transfer happens now.
    if (m_closePending) {
        m_closePending = false;
        close();
    }
}

// --- closing -----------------------------------------------------------------------------------

void TLogoFrameLoad::VRK_610_d1LMODEchange(TVRK_610_d &, int)
{
    // A mode change does nothing to a hidden window.
    if (!isVisible())
        return;
    if (watching()) {
        m_closePending = true;  // closed when the transfer has been seen to its end
        return;
    }
    close();
}

void TLogoFrameLoad::closeEvent(QCloseEvent *event)
{
    // While a transfer runs, closing is refused and the operator is asked. On "yes" the watch is
    // aborted and close() is retried after kCloseAfterAbortMs. The flag makes that retry accepted
    // even if the watch has not ended yet. On "no" the window stays open.
    if (watching() && !m_closingAfterAbort) {
        event->ignore();
        if (!context().prompter.ask(QString::fromLatin1(kTextStillActive), app::MessagePrompter::Buttons::YesNo))
            return;
        m_watch.abort();
        m_closingAfterAbort = true;
        QTimer::singleShot(kCloseAfterAbortMs, this, [this] { close(); });
        return;
    }
    // An accepted close clears both deferral flags and emits closed().
    m_closingAfterAbort = false;
    m_closePending = false;
    event->accept();
    emit closed();
}

// An animation plays only while the window shows it.
void TLogoFrameLoad::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_picture.setPaused(false);
}

void TLogoFrameLoad::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_picture.setPaused(true);
}

}  // namespace varnel::logos
