#include "logos/loader/logo_frame_load.h"

#include "core/format/caption_text.h"
#include "core/model/model_catalogue.h"
#include "core/settings/data_folder.h"
#include "logos/loader/image_history.h"
#include "logos/loader/logo_form_progress.h"
#include "logos/loader/picture_area.h"
#include "core/pictures/picture_loader.h"
#include "widgets/binding/entry_text.h"
#include "widgets/controls/small_combo.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace varnel::logos {

namespace {

using F = TLogoFrameLoad;
constexpr std::array kBindings{
    app::bindingOf(Reg::LMODE, "VRK_610_d1LMODEchange", &F::VRK_610_d1LMODEchange),
    app::bindingOf(Reg::LLEVEL, "VRK_610_d1LLEVELchange", &F::VRK_610_d1LLEVELchange),
    app::bindingOf(Reg::LLUMTYPE, "VRK_610_d1LLUMTYPEchange", &F::VRK_610_d1LLUMTYPEchange),
    app::bindingOf(Reg::LEMPTYL, "VRK_610_d1LEMPTYLchange", &F::VRK_610_d1LEMPTYLchange),
    app::bindingOf(Reg::LEMPTYF, "VRK_610_d1LEMPTYFchange", &F::VRK_610_d1LEMPTYFchange),
};

constexpr int kMaxLevel = 255;
/// A serial link runs transfers at 115200 baud, ten bits a byte.
constexpr double kSerialTransferBytesPerSecond = 115200.0 / 10.0;

/// The settings file keeps the colour as 0x00BBGGRR.
QColor colourFromSettings(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int colourToSettings(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

TLogoFrameLoad::Dialogs defaultDialogs()
{
    TLogoFrameLoad::Dialogs d;
    d.openPicture = [](QWidget *parent, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), filter);
    };
    d.savePicture = [](QWidget *parent, const QStringList &filters) {
        QString chosen = filters.value(0);
        const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save"), QString(),
                                                          filters.join(QStringLiteral(";;")), &chosen);
        return std::pair<QString, bool>(path, chosen == filters.value(1));
    };
    d.chooseColour = [](QWidget *parent, const QColor &current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, parent, QStringLiteral("Background Color"));
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    return d;
}

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

TLogoFrameLoad::TLogoFrameLoad(app::RoomContext &context)
    : QWidget(context.host.ownerWindow(), Qt::Window),
      Room(context),
      m_dialogs(defaultDialogs()),
      m_direct(context.hub),
      m_levelBuffer(context.clock)
{
    setObjectName(QStringLiteral("TLogoFrameLoad"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowModality(Qt::ApplicationModal);
    setAcceptDrops(true);

    m_preparation.LumaKeyColor = m_lumaKeyColor;
    m_preparation.onMessage = [this](const std::string &text) {
        this->context().prompter.tell(QString::fromStdString(text), app::MessagePrompter::Kind::Error);
    };
    // Both workers run from now on, idle until started.
    m_sender = std::make_unique<TThreadFrameRaw>();
    m_receiver = std::make_unique<TThreadFrameReceive>();
    for (TThreadFrame *w : std::initializer_list<TThreadFrame *>{m_sender.get(), m_receiver.get()}) {
        w->setDriver(&m_queued);
        w->SetStepOnArrival(true);  // the next record leaves from the reply's notification
        w->setWorkPicture(&m_work);
        w->Run();
    }
    m_current = m_sender.get();

    buildControls();
    m_updateTimer = new QTimer(this);
    m_updateTimer->setObjectName(QStringLiteral("timerUpdate"));
    m_updateTimer->setInterval(kUpdateIntervalMs);
    connect(m_updateTimer, &QTimer::timeout, this, &TLogoFrameLoad::updateTick);
    m_elapsedTimer = new QTimer(this);
    m_elapsedTimer->setObjectName(QStringLiteral("timerElapsed"));
    m_elapsedTimer->setInterval(1000);
    connect(m_elapsedTimer, &QTimer::timeout, this, &TLogoFrameLoad::elapsedTick);

    bind(this, kBindings);
    idle(QString::fromLatin1(kTextIdle));
}

TLogoFrameLoad::~TLogoFrameLoad()
{
    m_updateTimer->stop();
    m_elapsedTimer->stop();
    // The workers end before the drivers and the picture they use (member order).
}

// --- controls ------------------------------------------------------------------------

void TLogoFrameLoad::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 0);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    body->addLayout(left, 1);
    m_picture = new TPictureArea(this);
    m_picture->setObjectName(QStringLiteral("Image_Picture"));
    m_picture->setAccessibleName(QStringLiteral("Picture"));
    m_picture->setMinimumSize(480, 300);
    left->addWidget(m_picture, 1);

    auto *controls = new QHBoxLayout;
    left->addLayout(controls);
    controls->addWidget(buildPictureGroup());
    auto *middle = new QVBoxLayout;
    middle->addWidget(buildDestinationGroup());
    middle->addWidget(buildLumaGroup());
    controls->addLayout(middle, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(buildTypeGroup());
    right->addWidget(buildColourGroup());
    controls->addLayout(right);

    m_history = new TImageHistory(context().prompter, this);
    body->addWidget(m_history);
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
    m_load = button(QStringLiteral("&Load..."), "Button_Load", group);
    m_save = button(QStringLiteral("&Save..."), "Button_Save", group);
    m_transfer = button(QStringLiteral("Transfer &to Device"), "Button_Transfer", group);
    m_retrieve = button(QStringLiteral("Retreive &from Device"), "Button_Retrieve", group);
    m_retrieve->hide();  // the retrieving direction is not offered to the operator
    for (QPushButton *b : {m_load, m_save, m_transfer, m_retrieve})
        l->addWidget(b);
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
    connect(m_destination, &picture::TSmallCombo::activated, this, [this](int position) {
        LoaderEnabling e = idleEnabling(m_kind, position);
        m_transfer->setEnabled(e.transfer);
        m_retrieve->setEnabled(e.retrieve);
    });
    return box;
}

QWidget *TLogoFrameLoad::buildLumaGroup()
{
    auto *group = new QGroupBox(QStringLiteral(" Luma Key "), this);
    group->setObjectName(QStringLiteral("GroupBox_LumaKey"));
    m_lumaGroup = group;
    auto *l = new QHBoxLayout(group);
    m_levelBar = new QScrollBar(Qt::Horizontal, group);
    m_levelBar->setObjectName(QStringLiteral("ScrollBar_LumaKey"));
    m_levelBar->setAccessibleName(QStringLiteral("Luma key level"));
    m_levelBar->setRange(0, kMaxLevel);
    m_levelBar->setPageStep(16);
    m_levelBar->setInvertedControls(false);
    m_levelEdit = new QLineEdit(QStringLiteral("0"), group);
    m_levelEdit->setObjectName(QStringLiteral("Edit_LumaKey"));
    m_levelEdit->setAccessibleName(QStringLiteral("Luma key level"));
    m_levelEdit->setFixedWidth(48);
    l->addWidget(m_levelBar, 1);
    l->addWidget(m_levelEdit);
    connect(m_levelBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Only a thumb drag holds the scrollbar until its release.
        m_levelDragged = action == QAbstractSlider::SliderMove && m_levelBar->isSliderDown();
        levelScrolled(m_levelBar->sliderPosition());
    });
    connect(m_levelBar, &QAbstractSlider::sliderPressed, this, [this] { m_levelDragged = true; });
    connect(m_levelBar, &QAbstractSlider::sliderReleased, this, [this] {
        m_levelDragged = false;
        levelScrolled(m_levelBar->sliderPosition());
    });
    connect(m_levelEdit, &QLineEdit::returnPressed, this, &TLogoFrameLoad::levelEntered);
    return group;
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
    m_colourButton = button(QStringLiteral("..."), "Button_BackgroundColor", group);
    m_colourButton->setFixedWidth(32);
    for (QWidget *w : {static_cast<QWidget *>(m_colourBox), static_cast<QWidget *>(m_colourButton)})
        w->setToolTip(QStringLiteral("BackGround Color"));
    l->addWidget(m_colourBox);
    l->addWidget(m_colourButton);
    l->addStretch(1);
    connect(m_colourButton, &QPushButton::clicked, this, &TLogoFrameLoad::chooseBackgroundColour);
    setLumaKeyColor(m_lumaKeyColor);
    return group;
}

// --- room hooks ------------------------------------------------------------------------

void TLogoFrameLoad::initialise()
{
    const QString folder = shell().dataFolder;
    m_history->setFilePath(folder.isEmpty() ? app::dataFilePath(QString::fromLatin1(app::kImagesFileName))
                                            : QDir(folder).filePath(QString::fromLatin1(app::kImagesFileName)));
    m_history->build();
}

void TLogoFrameLoad::settingsApplied()
{
    setLumaKeyColor(colourFromSettings(shell().settings.lumaKeyColor));
    if (m_kind == PictureKind::Still && !watching())
        prepareAgain();
    refreshCaptions();
}

void TLogoFrameLoad::applyModel(int model)
{
    const app::ModelFeatures &f = app::modelFeatures(model);
    const QList<QAction *> items = m_destinationMenu->actions();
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
    if (!items[destination()]->isVisible() && !watching()) {
        setDestination(destination::kNone);
        idle(statusText());
    }
}

void TLogoFrameLoad::shuttingDown()
{
    // A transfer under way ends the way an abort ends it, before the link closes.
    for (TThreadFrame *w : std::initializer_list<TThreadFrame *>{m_sender.get(), m_receiver.get()}) {
        if (w->IsBusy())
            w->AbortTransfer();
        w->Terminate();
    }
    if (watching()) {
        m_updateTimer->stop();
        m_elapsedTimer->stop();
        if (m_progress)
            m_progress->finish();
    }
    m_history->saveIfChanged();
}

void TLogoFrameLoad::open()
{
    if (!watching()) {
        m_sender->PrepareTransfer();
        m_receiver->PrepareTransfer();
        idle(QString::fromLatin1(kTextIdle));
    }
    show();
    raise();
    activateWindow();
}

void TLogoFrameLoad::refreshCaptions()
{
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
        const bool empty = ((frame ? emptyFrames : emptyLogos) >> (k - 1)) & 1u;
        const QString &name = frame ? names.frames[std::size_t(k - 1)] : names.logos[std::size_t(k - 1)];
        items[p]->setText(app::literalCaption(destination::memoryCaption(p, empty, name)));
    }
    m_destination->setItemIndex(m_destination->ItemIndex());  // shows the new caption
}

// --- state -------------------------------------------------------------------------------

int TLogoFrameLoad::destination() const
{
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

bool TLogoFrameLoad::watching() const
{
    return m_updateTimer->isActive();
}

QImage TLogoFrameLoad::displayedPicture() const
{
    return m_picture->picture();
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
    m_destinationMenu->actions()[destination::kAnimatedLogo]->setEnabled(e.animatedItem);
    for (QWidget *w : {m_lumaGroup, m_typeGroup, m_colourGroup})
        w->setEnabled(e.lumaKey);
    m_history->setEnabled(true);
}

void TLogoFrameLoad::idle(const QString &status)
{
    setStatus(status);
    m_busy = false;
    if (m_progress)
        m_progress->setProgress(0);
    applyEnabling(idleEnabling(m_kind, destination()));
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
        file = m_dialogs.openPicture(this, QStringLiteral("All (%1)").arg(patterns.join(QLatin1Char(' '))));
        if (file.isEmpty())
            return;
    }
    m_fileName = file;
    setDestination(destination::kNone);
    m_transfer->setEnabled(false);
    m_busy = true;
    setStatus(QString::fromLatin1(kTextUpdating));

    // A file that has gone since it was listed loads nothing: the picture held
    // before must not be sent under the new name.
    if (!QFileInfo(file).isFile()) {
        failLoad(QString::fromLatin1(kTextInvalidPicture));
        return;
    }
    LoadedPicture loaded = LoadPictureFile(file);
    if (!loaded.ok) {
        failLoad(QString::fromStdString(loaded.error));
        return;
    }
    stopMovie();
    if (loaded.kind == SourceKind::Animation) {
        std::string error;
        const auto result = m_preparation.PrepareAnimation(loaded.animation, &error);
        if (!result) {
            failLoad(QString::fromStdString(error));
            return;
        }
        m_kind = PictureKind::Animation;
        m_animation = *result;
        m_source = QImage();
        // The display plays the file itself.
        auto *movie = new QMovie(file, QByteArray(), this);
        connect(movie, &QMovie::frameChanged, this, [this, movie] { m_picture->setPicture(movie->currentImage()); });
        m_movie = movie;
        m_movie->start();
        m_movie->setPaused(!isVisible());
        // The keyed flag stays with the animation: the device's luma level is
        // the operator's for recording, and loading a file must not change it.
    } else {
        m_source = std::move(loaded.still);
        m_kind = PictureKind::Still;
        if (!prepareStill()) {
            failLoad(QString::fromLatin1(kTextInvalidPicture));
            return;
        }
    }
    if (addToHistory)
        m_history->TryAddFileName(file);
    idle(QString::fromLatin1(kTextIdle));
}

void TLogoFrameLoad::failLoad(const QString &message)
{
    clearPicture();
    context().prompter.tell(message, app::MessagePrompter::Kind::Error);
    idle(QString::fromLatin1(kTextIdle));
}

void TLogoFrameLoad::clearPicture()
{
    m_kind = PictureKind::None;
    m_source = QImage();
    {
        std::lock_guard lock(m_work.mutex);
        m_work.image = QImage();
    }
    stopMovie();
    m_picture->setPicture({});
}

void TLogoFrameLoad::stopMovie()
{
    if (!m_movie)
        return;
    m_movie->stop();
    m_movie->deleteLater();
    m_movie = nullptr;
}

bool TLogoFrameLoad::prepareStill()
{
    m_preparation.LLEVEL = m_level;
    m_preparation.LLUMTYPE = m_lumaType;
    m_preparation.LumaKeyColor = m_lumaKeyColor;
    if (!m_preparation.PrepareStill(m_source))
        return false;
    m_picture->setPicture(m_preparation.Preview());
    return true;
}

void TLogoFrameLoad::prepareAgain()
{
    if (m_kind != PictureKind::Still)
        return;
    if (watching()) {
        m_prepareAfterWatch = true;  // never under a transfer reading the picture
        return;
    }
    const bool wasBusy = m_busy;
    m_busy = true;
    setStatus(QString::fromLatin1(kTextUpdating));
    if (!prepareStill())
        failLoad(QString::fromLatin1(kTextInvalidPicture));
    if (!wasBusy)
        idle(QString::fromLatin1(kTextIdle));
}

// --- luma key -------------------------------------------------------------------------------

void TLogoFrameLoad::levelScrolled(int position)
{
    // Paced: the first position goes at once, later ones wait for the device's answers.
    if (m_levelBuffer.Vide()) {
        setLevel(position);
        sendLevel(position);
    }
    m_levelBuffer.Ajout(position);
}

void TLogoFrameLoad::levelEntered()
{
    int entry = 0;
    if (!picture::parseDecimalInteger(m_levelEdit->text(), entry)) {
        context().prompter.tell(picture::notAnIntegerMessage(m_levelEdit->text()), app::MessagePrompter::Kind::Error);
        showLevel();
        return;
    }
    if (entry >= m_levelBar->minimum() && entry <= m_levelBar->maximum())
        setLevel(entry);
    else
        showLevel();
    sendLevel(m_level);
}

void TLogoFrameLoad::setLevel(int level)
{
    const bool changed = level != m_level;
    m_level = level;
    showLevel();
    if (changed)
        prepareAgain();
}

void TLogoFrameLoad::showLevel()
{
    {
        const QSignalBlocker block(m_levelEdit);
        m_levelEdit->setText(QString::number(m_level));
    }
    if (!m_levelDragged && m_levelBar->isEnabled()) {
        const QSignalBlocker block(m_levelBar);
        m_levelBar->setValue(m_level);
    }
}

void TLogoFrameLoad::sendLevel(int level)
{
    driver().setLLEVEL(std::uint32_t(level));
}

void TLogoFrameLoad::typeClicked(int type)
{
    if (type != m_lumaType) {
        m_lumaType = type;
        prepareAgain();
    }
    driver().setLLUMTYPE(std::uint32_t(type));
}

void TLogoFrameLoad::setLumaKeyColor(const QColor &colour)
{
    m_lumaKeyColor = colour;
    m_preparation.LumaKeyColor = colour;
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
    // A position waiting in the pacing buffer goes next and becomes the level;
    // else the level is the device's.
    if (!m_levelBuffer.Vide()) {
        const int next = m_levelBuffer.ExtraitReadOnly();
        setLevel(next);
        sendLevel(next);
        return;
    }
    setLevel(int(driver().LLEVEL()));
}

void TLogoFrameLoad::VRK_610_d1LLUMTYPEchange(TVRK_610_d &, int)
{
    const int type = int(driver().LLUMTYPE());
    {
        const QSignalBlocker b1(m_black), b2(m_white);
        (type == 1 ? m_white : m_black)->setChecked(true);
    }
    if (type != m_lumaType) {
        m_lumaType = type;
        prepareAgain();
    }
}

void TLogoFrameLoad::VRK_610_d1LEMPTYLchange(TVRK_610_d &, int)
{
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
    if (m_kind != PictureKind::Still)
        return;
    const QStringList filters{QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("JPEG (*.jpg *.jpeg)")};
    const auto [chosen, jpeg] = m_dialogs.savePicture(this, filters);
    if (chosen.isEmpty())
        return;
    const QString path = savePathWithSuffix(chosen, jpeg);
    // What is saved is what the display shows: the preview, keyed pixels in the key colour.
    const QImage picture = m_preparation.Preview().convertToFormat(QImage::Format_RGB888);
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    QString error = file.errorString();
    if (written) {
        QImageWriter writer(&file, jpeg ? "jpeg" : "bmp");
        if (jpeg)
            writer.setQuality(100);
        written = writer.write(picture);
        error = writer.errorString();
        written = written && file.commit();
        if (written)
            error.clear();
        else if (error.isEmpty())
            error = file.errorString();
    }
    if (!written)
        context().prompter.tell(QStringLiteral("Cannot write %1: %2").arg(path, error),
                                app::MessagePrompter::Kind::Error);
}

// --- transfers ----------------------------------------------------------------------------

void TLogoFrameLoad::transferToDevice()
{
    if (m_busy || watching())
        return;
    auto workEmpty = [this] {
        std::lock_guard lock(m_work.mutex);
        return m_work.image.width() < 1 || m_work.image.height() < 1;
    };
    if (workEmpty())
        load();
    int position = destination();
    if (const auto memory = capacityCheckFor(m_kind, position); memory && !m_preparation.CheckCapacity(*memory)) {
        setDestination(destination::kNone);
        position = destination::kNone;
    }
    HeldPicture held;
    held.kind = m_kind;
    held.workEmpty = workEmpty();
    held.lumaLevel = m_kind == PictureKind::Animation ? (m_animation.keyed ? 1 : 0) : m_level;
    held.alphaKeyed = m_kind == PictureKind::Still && m_preparation.AlphaKeyed();
    held.frameCount = m_animation.frameCount;
    held.frameDelayMs = m_animation.delayMs;
    const TransferPlan plan = planTransfer(held, position);
    if (plan.outcome != TransferPlan::Outcome::Start) {
        if (plan.outcome == TransferPlan::Outcome::WrongEmplacement) {
            context().prompter.tell(QString::fromLatin1(kTextWrongEmplacement), app::MessagePrompter::Kind::Error);
            setDestination(destination::kNone);
        }
        idle(QString::fromLatin1(kTextFailure));
        return;
    }
    m_sender->setKindCode(plan.job.kindCode);
    m_sender->setSlotIndex(plan.job.slotIndex);
    m_sender->setFrameCount(plan.job.frameCount);
    if (plan.job.frameDelay)
        m_sender->setFrameDelay(*plan.job.frameDelay);
    startWatch(*m_sender);
}

void TLogoFrameLoad::retrieveFromDevice()
{
    if (m_busy || watching())
        return;
    const std::optional<PictureJob> job = planRetrieve(destination());
    if (!job)
        return;
    m_receiver->setKindCode(job->kindCode);
    m_receiver->setSlotIndex(job->slotIndex);
    startWatch(*m_receiver);
}

void TLogoFrameLoad::startWatch(TThreadFrame &worker)
{
    m_current = &worker;
    m_abortWanted = false;
    m_closePending = false;
    m_counting.reset();
    m_estimate.emplace(driver().ConType() == tConnectionType::CON_RS232 ? kSerialTransferBytesPerSecond : 0.0);
    worker.PrepareTransfer();
    worker.StartTransfer();

    m_busy = true;
    setStatus(QString::fromLatin1(kTextInProgress));
    for (QWidget *w : std::initializer_list<QWidget *>{m_load, m_save, m_transfer, m_retrieve, m_destination,
                                                       m_lumaGroup, m_typeGroup, m_colourGroup, m_history})
        w->setEnabled(false);
    m_updateTimer->start();
    m_elapsedSeconds = 0;
    m_elapsed->setText(elapsedText(0));
    m_elapsedTimer->start();
    if (m_progress)
        m_progress->start();
}

void TLogoFrameLoad::updateTick()
{
    if (!watching())
        return;
    TThreadFrame &worker = *m_current;
    if (m_progress && m_progress->IsAborded())
        m_abortWanted = true;  // kept until the worker has taken up the transfer
    const WatchStep step = watchStep(worker.IsBusy(), worker.IsDone());
    if (step == WatchStep::Running) {
        const double percent = worker.ProgressPercent();
        if (m_progress) {
            m_progress->setProgress(progressPosition(percent));
            const TransferStats &s = m_counting.stats();
            m_progress->setTimeLeft(m_estimate->secondsLeft(MonotonicMilliseconds(), percent,
                                                            s.bytesSent + s.bytesReceived));
        }
        if (m_abortWanted) {
            m_abortWanted = false;
            worker.AbortTransfer();
        }
    }
    if (step == WatchStep::Ended)
        endWatch();
}

void TLogoFrameLoad::endWatch()
{
    m_updateTimer->stop();
    m_elapsedTimer->stop();
    TThreadFrame &worker = *m_current;
    if (&worker == m_receiver.get()) {
        std::lock_guard lock(m_work.mutex);
        m_picture->setPicture(m_work.image.copy());
    }
    if (m_progress)
        m_progress->finish();
    setDestination(destination::kNone);
    m_busy = false;
    const QString result = QString::fromStdString(worker.ResultText());
    if (result == QLatin1String(kTextEmptyMemory)) {
        context().prompter.tell(result, app::MessagePrompter::Kind::Error);
        idle(QString::fromLatin1(kTextIdle));
    } else {
        idle(result);
    }
    if (m_prepareAfterWatch) {
        m_prepareAfterWatch = false;
        m_busy = true;
        if (!prepareStill())
            failLoad(QString::fromLatin1(kTextInvalidPicture));
        m_busy = false;
    }
    if (m_closePending) {
        m_closePending = false;
        close();
    }
}

void TLogoFrameLoad::elapsedTick()
{
    ++m_elapsedSeconds;
    m_elapsed->setText(elapsedText(m_elapsedSeconds));
}

// --- closing -----------------------------------------------------------------------------------

void TLogoFrameLoad::VRK_610_d1LMODEchange(TVRK_610_d &, int)
{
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
    if (watching() && !m_closingAfterAbort) {
        event->ignore();
        if (!context().prompter.ask(QString::fromLatin1(kTextStillActive), app::MessagePrompter::Buttons::YesNo))
            return;
        if (m_current->IsBusy())
            m_current->AbortTransfer();
        else
            m_abortWanted = true;
        m_closingAfterAbort = true;
        QTimer::singleShot(kCloseAfterAbortMs, this, [this] { close(); });
        return;
    }
    m_closingAfterAbort = false;
    m_closePending = false;
    event->accept();
    emit closed();
}

// An animation plays only while the window shows it.
void TLogoFrameLoad::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_movie)
        m_movie->setPaused(false);
}

void TLogoFrameLoad::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_movie)
        m_movie->setPaused(true);
}

// --- a file dropped on the window ------------------------------------------------------------

namespace {

QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

}  // namespace

void TLogoFrameLoad::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_busy && !watching() && !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TLogoFrameLoad::dropEvent(QDropEvent *event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty() || m_busy || watching())
        return;
    event->acceptProposedAction();
    load(file, true);
}

}  // namespace varnel::logos
