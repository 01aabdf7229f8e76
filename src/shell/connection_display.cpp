/*
 * Shows the state of the link to the device in the status bar's connection panel and in a
 * please-wait frame centred over the overlay region, and drives the About picture. Driver
 * notifications arrive through the bound handlers. A DEV change either marks the link lost or
 * recognises the model and queues one reshape. QUERYALL shows or hides the please-wait frame, and
 * each received line advances m_dump. Two timer steps blink the disconnected text and watch the
 * dump for a stall. showDumpProgress writes the dump's state into both panels and does nothing
 * while shell().notConnected is set.
 */
#include "shell/connection_display.h"

#include "core/model/model_catalogue.h"
#include "shell/status_bar_panels.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace varnel::app {

namespace {

const QString kNotConnected = QStringLiteral("Device not connected");
const QString kNotConnectedBlink = QStringLiteral("DEVICE NOT CONNECTED");
const QString kConnected = QStringLiteral("Device connected");

// Draws the 48-pixel link image: a green circle with a tick when connected, a red circle with a
// cross otherwise.
QPixmap linkImage(bool connected)
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(connected ? QColor(40, 160, 60) : QColor(200, 40, 40));
    p.drawEllipse(4, 4, 40, 40);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    if (connected) {
        p.drawLine(14, 25, 21, 32);
        p.drawLine(21, 32, 34, 16);
    } else {
        p.drawLine(16, 16, 32, 32);
        p.drawLine(32, 16, 16, 32);
    }
    return pm;
}

}  // namespace

TConnectionDisplay::TConnectionDisplay(RoomContext &context)
    : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TConnectionDisplay"));
    // The first panel of the status bar.
    m_panel = new QLabel(kNotConnected);
    m_panel->setObjectName(QStringLiteral("panelConnection"));
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Sunken);
    fitStatusPanel(m_panel, {kNotConnected, kNotConnectedBlink, kConnected});
    context.host.statusBar()->insertPermanentWidget(0, m_panel);

    QWidget *surface = context.host.region(Region::Overlay);
    m_pleaseWait = new QFrame(surface);
    m_pleaseWait->setObjectName(QStringLiteral("panelPleaseWait"));
    m_pleaseWait->setFrameShape(QFrame::Box);
    m_pleaseWait->setLineWidth(2);
    m_pleaseWait->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(m_pleaseWait);
    m_image = new QLabel(m_pleaseWait);
    m_image->setObjectName(QStringLiteral("imageLinkState"));
    m_image->setAccessibleName(QStringLiteral("Link state"));
    m_text = new QLabel(kNotConnected, m_pleaseWait);
    m_text->setObjectName(QStringLiteral("labelPleaseWait"));
    QFont f = m_text->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    m_text->setFont(f);
    m_text->setWordWrap(true);  // the stopped-dump message takes two lines
    m_dumpBar = new QProgressBar(m_pleaseWait);
    m_dumpBar->setObjectName(QStringLiteral("progressDeviceReading"));
    m_dumpBar->setAccessibleName(QStringLiteral("Registers read from the device"));
    m_dumpBar->setRange(0, DumpProgress::total());
    m_dumpBar->hide();
    auto *column = new QVBoxLayout;
    column->addWidget(m_text, 1);
    column->addWidget(m_dumpBar);
    row->addWidget(m_image);
    row->addLayout(column, 1);
    // Every resize of the overlay region recentres the frame through eventFilter.
    surface->installEventFilter(this);
    place();
    // The frame is up from the start, with the not-connected image, until a finished full query
    // hides it.
    showPleaseWait(false);

    using D = TConnectionDisplay;
    static constexpr std::array kBindings{
        bindingOf(Reg::DEV, &D::VRK_610_d1DEVchange),
        bindingOf(Reg::queryall, &D::VRK_610_d1QUERYALLchange),
        bindingOf(Event::OnRecString, &D::VRK_610_d1RecString),
    };
    bind(this, kBindings, NotifyRank::Link);
    onTimer(TimerStep::DumpWatch, [this](const TickPhase &) { watchDump(); });
    // Each tick while not connected swaps the two disconnected texts and steps the About picture
    // through 1..kModelPictures, wrapping from 11 back to 1.
    onTimer(TimerStep::NotConnected, [this](const TickPhase &) {
        if (!shell().notConnected)
            return;
        m_panel->setText(m_panel->text() == kNotConnectedBlink ? kNotConnected : kNotConnectedBlink);
        setAboutPicture(m_aboutPicture >= kModelPictures ? 1 : m_aboutPicture + 1);
    });
}

bool TConnectionDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void TConnectionDisplay::place()
{
    const QRect area = m_pleaseWait->parentWidget()->rect();
    const QSize size(420, 110);
    // Centres a fixed 420 by 110 box; raise keeps it above widgets added to the region later.
    m_pleaseWait->setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    m_pleaseWait->raise();
}

void TConnectionDisplay::showPleaseWait(bool connectedImage)
{
    m_image->setPixmap(linkImage(connectedImage));
    m_pleaseWait->show();
    m_pleaseWait->raise();
}

void TConnectionDisplay::setAboutPicture(int picture)
{
    m_aboutPicture = picture;
    emit aboutPictureChanged(picture);
}

void TConnectionDisplay::VRK_610_d1DEVchange(TVRK_610_d &, int)
{
    const std::uint32_t dev = driver().DEV();
    // An unchanged DEV does nothing. A nonzero DEV that recogniseModel does not know is still
    // signalled and stored in m_lastDev, but it leaves the panels and the shell state as they
    // were.
    if (dev == m_lastDev)
        return;
    emit deviceCodeChanged(dev);
    if (dev == 0) {
        // Losing the device drops any dump in progress, and notConnected is set; both the blink
        // step and showDumpProgress read that flag.
        m_dump.abandon();
        m_dumpBar->hide();
        m_panel->setText(kNotConnected);
        m_text->setText(kNotConnected);
        showPleaseWait(false);
        shell().notConnected = true;
    } else if (const auto model = recogniseModel(dev)) {
        shell().model = *model;
        shell().notConnected = false;
        m_panel->setText(kConnected);
        showDumpProgress();
        scheduleReshape();
    }
    m_lastDev = dev;
}

void TConnectionDisplay::scheduleReshape()
{
    // Reshaping builds pictures and widgets: a burst of model changes in one
    // arrival reshapes once, for the model seen last, when the arrival is done.
    // No operator can see the states in between.
    if (m_reshapePending)
        return;
    m_reshapePending = true;
    // Queued, so it runs once control returns to the event loop, after the rest of this arrival.
    QMetaObject::invokeMethod(this, &TConnectionDisplay::reshapeNow, Qt::QueuedConnection);
}

void TConnectionDisplay::reshape()
{
    m_reshapePending = false;
    if (shell().notConnected)
        return;  // the device went away later in the same arrival
    // The model is read here, not when the reshape was asked for, so the last model of a burst
    // wins.
    const int model = shell().model;
    m_text->setText(QStringLiteral("Connecting to ") + QString::fromUtf8(modelEntry(model).fullName));
    setAboutPicture(model);
    showPleaseWait(true);
    showDumpProgress();  // a dump that began in the same arrival
    ++m_reshapes;
    emit modelRecognised(model);
}

void TConnectionDisplay::VRK_610_d1QUERYALLchange(TVRK_610_d &, int)
{
    // While the full query runs, the frame is brought back on top.
    if (driver().queryall() == 1) {
        m_pleaseWait->show();
        m_pleaseWait->raise();
        return;
    }
    // The frame stays up over an unknown DEV, but queryDone is set either way.
    if (isCatalogueModel(driver().DEV()))
        m_pleaseWait->hide();
    shell().queryDone = true;
}

void TConnectionDisplay::VRK_610_d1RecString(TVRK_610_d &, int)
{
    if (driver().ConMode() == tConnectionMode::MODE_RAW)
        return;  // a picture transfer's text, not a register line
    // Checking the state both before and after the line lets the line that ends a dump still
    // refresh the panels back to their idle texts.
    const bool wasRunning = m_dump.running();
    m_dump.lineArrived(driver().receivedString(), context().clock());
    if (wasRunning || m_dump.running())
        showDumpProgress();
}

void TConnectionDisplay::watchDump()
{
    const DumpProgress::State before = m_dump.state();
    m_dump.tick(context().clock());
    // The panels are rewritten only when the state changes, for example from Reading to Stalled.
    if (m_dump.state() != before)
        showDumpProgress();
}

void TConnectionDisplay::showDumpProgress()
{
    // Without a catalogue model both panels say "Device not connected", dump or not.
    if (shell().notConnected)
        return;
    const int arrived = m_dump.arrived();
    const int total = DumpProgress::total();
    switch (m_dump.state()) {
    // Idle hides the bar and restores the plain connected text.
    case DumpProgress::State::Idle:
        m_dumpBar->hide();
        m_panel->setText(kConnected);
        return;
    case DumpProgress::State::Reading:
        m_text->setText(QStringLiteral("Reading the device: %1 of %2").arg(arrived).arg(total));
        m_panel->setText(QStringLiteral("Reading %1 of %2").arg(arrived).arg(total));
        break;
    case DumpProgress::State::Stalled:
        // The panel keeps this until the device sends again, ends the dump or is
        // lost: the controls behind it still show nothing of the missing registers.
        m_text->setText(QStringLiteral("The device stopped sending: %1 of %2 registers missing.")
                            .arg(m_dump.missing())
                            .arg(total));
        m_panel->setText(QStringLiteral("Stopped, %1 missing").arg(m_dump.missing()));
        break;
    }
    // Both the reading and the stalled states show the bar at the count that has arrived.
    m_dumpBar->setValue(arrived);
    m_dumpBar->show();
}

}  // namespace varnel::app
