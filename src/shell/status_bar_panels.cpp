/*
 * Builds four labelled panels (link, software version, device version, alert) in the status bar
 * and keeps them filled from driver notifications, the link seam, the shell's alert text and a
 * periodic timer step. The constructor must create all four labels before any showPanelText call,
 * because every later update indexes m_panels by Panel. The alert panel only mirrors
 * shell().alert: refreshOutOfRange and the STORE handler change that text, and its changed
 * callback redraws the panel. Pointer events on the bar, caught by this object's event filter, arm
 * the Ctrl+Insert shortcut, which then emits consoleRequested.
 */
#include "shell/status_bar_panels.h"

#include "core/identity/version_texts.h"
#include "shell/out_of_range.h"

#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>

namespace varnel::app {

namespace {

// The order must match the Panel enum (Link, SoftwareVersion, DeviceVersion, Alert), since label i
// gets kNames[i] and is later looked up by Panel value.
const char *const kNames[4] = {"panelLink", "panelSoftwareVersion", "panelDeviceVersion", "panelAlert"};
/// The connection display's label, first in the bar.
constexpr const char *kConnectionPanel = "panelConnection";

}  // namespace

TStatusBarPanels::TStatusBarPanels(RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TStatusBarPanels"));
    QStatusBar *bar = context.host.statusBar();
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(kNames[i]));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        m_panels[std::size_t(i)] = label;
        // Permanent: a message shown in the bar never covers the panels.
        bar->addPermanentWidget(label);
    }
    // The panels keep to the left, whichever of them shows.
    auto *rest = new QWidget(bar);
    rest->setObjectName(QStringLiteral("statusBarRest"));
    bar->addPermanentWidget(rest, 1);
    // The link panel's minimum width is measured on the TCP and no-link texts, both with an empty
    // port.
    fitStatusPanel(m_panels[Link], {linkPanelText(tConnectionType::CON_TCP, {}), linkPanelText(tConnectionType::CON_NONE, {})});
    fitStatusPanel(m_panels[Alert], {QString::fromLatin1(kOutOfRange), QString::fromLatin1(kOutOfRangeBlink),
                                     QString::fromLatin1(AlertText::kStoring)});
    showPanelText(SoftwareVersion, QStringLiteral("Software Version : ") + QString::fromStdString(applicationVersion()));
    // An empty text hides the device version panel until the first VERUPD report fills it.
    showPanelText(DeviceVersion, QString());
    AlertText &alert = shell().alert;
    showPanelText(Alert, alert.shown());
    // From here on, each change of the alert text goes through showPanelText, so an empty alert
    // hides its panel.
    alert.changed = [this](const QString &text) { showPanelText(Alert, text); };

    // The pointer passing over the status bar arms the console key.
    bar->setMouseTracking(true);
    bar->installEventFilter(this);
    // The filter goes only on the child widgets the bar has at this point; a widget added to the
    // bar later neither arms nor disarms the key.
    for (QObject *child : bar->children())
        if (auto *w = qobject_cast<QWidget *>(child)) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    // Ctrl+Insert anywhere in the application stands for the system-wide hot key.
    auto *hotKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert), context.host.ownerWindow());
    hotKey->setObjectName(QStringLiteral("shortcutConsole"));
    hotKey->setContext(Qt::ApplicationShortcut);
    connect(hotKey, &QShortcut::activated, this, &TStatusBarPanels::consoleHotKey);

    using S = TStatusBarPanels;
    // OnConTypechange redraws the link panel, STORE switches the alert's storing text and VERUPD
    // fills the device version panel.
    static constexpr std::array kBindings{
        bindingOf(Event::OnConTypechange, &S::refreshLinkPanel),
        bindingOf(Reg::STORE, &S::VRK_610_d1STOREchange),
        bindingOf(Reg::VERUPD, &S::VRK_610_d1VERUPDchange),
    };
    bind(this, kBindings, NotifyRank::Link);
    // On each AlertPanel timer step the tick's blink flag picks which of the two out-of-range
    // texts shows.
    onTimer(TimerStep::AlertPanel, [this](const TickPhase &p) { refreshOutOfRange(p.blink); });
}

// Measures each candidate by setting it on the label and reading sizeHint, then restores the text
// that was shown; an empty list sets a minimum width of 0.
void fitStatusPanel(QLabel *panel, std::initializer_list<QString> texts)
{
    const QString shown = panel->text();
    int width = 0;
    for (const QString &text : texts) {
        panel->setText(text);
        width = std::max(width, panel->sizeHint().width());
    }
    panel->setText(shown);
    panel->setMinimumWidth(width);
}

void TStatusBarPanels::showPanelText(Panel panel, const QString &text)
{
    // A panel with nothing to say is not shown rather than left empty.
    QLabel *label = m_panels[std::size_t(panel)];
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

void TStatusBarPanels::settingsApplied()
{
    refreshLinkPanel();
}

void TStatusBarPanels::VRK_610_d1STOREchange(TVRK_610_d &, int)
{
    // Only STORE == 1 shows the storing text; any other value clears it.
    shell().alert.setStoring(driver().STORE() == 1);
}

void TStatusBarPanels::VRK_610_d1VERUPDchange(TVRK_610_d &, int)
{
    showPanelText(DeviceVersion,
                  QStringLiteral("Device Version : ") + QString::fromStdString(deviceVersion(driver().VERUPD())));
}

void TStatusBarPanels::setLinkPanel(tConnectionType type, const QString &port)
{
    showPanelText(Link, linkPanelText(type, port));
}

void TStatusBarPanels::refreshLinkPanel()
{
    // Without a link seam the panel keeps whatever text it already has.
    if (!shell().link)
        return;
    const LinkParameters p = shell().link->read();
    setLinkPanel(p.type, p.port);
}

// Checks the main and preview sources separately, passing each one's signal type, IFAM, ILD, the
// shared unit and its DIV to sourceOutOfRange.
void TStatusBarPanels::refreshOutOfRange(bool blink)
{
    const TVRK_610_d &d = driver();
    auto signalType = [&d](std::uint32_t source) -> std::uint32_t {
        // Frame memories (sources 9..12) have no signal type.
        return source >= 1 && source <= 8 ? d.ReadChannelVar(Reg::PRGBI, int(source)) : 0;
    };
    const bool mainOut = sourceOutOfRange({signalType(d.ICHM()), d.IFAMM(), d.ILDM(), d.UNITy(), d.DIVM()});
    const bool previewOut = sourceOutOfRange({signalType(d.ICHP()), d.IFAMP(), d.ILDP(), d.UNITy(), d.DIVP()});
    AlertText &alert = shell().alert;
    const QString outOfRange = QString::fromLatin1(kOutOfRange);
    const QString outOfRangeBlink = QString::fromLatin1(kOutOfRangeBlink);
    // If either source is out of range the text alternates with the blink: true shows kOutOfRange,
    // false the uppercase kOutOfRangeBlink. Once both are back in range, only an out-of-range text
    // is replaced by the idle text, so a storing message is left alone.
    if (mainOut || previewOut)
        alert.show(blink ? outOfRange : outOfRangeBlink);
    else if (alert.text() == outOfRange || alert.text() == outOfRangeBlink)
        alert.show(QString::fromLatin1(AlertText::kIdle));
}

void TStatusBarPanels::consoleHotKey()
{
    // Emitting does not disarm, so once the pointer has armed the key it stays armed through
    // repeated presses.
    if (m_consoleArmed)
        emit consoleRequested();
}

bool TStatusBarPanels::eventFilter(QObject *watched, QEvent *event)
{
    // A move, enter or hover on any watched widget, the bar included, arms the key. Only a Leave
    // from the widget named panelConnection disarms it. The event is always passed on, never
    // swallowed.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter || event->type() == QEvent::HoverMove)
        m_consoleArmed = true;
    // Leaving the connection label disarms the key again; the rest of the bar
    // arms it on the pointer's next move there.
    else if (event->type() == QEvent::Leave && watched->objectName() == QLatin1String(kConnectionPanel))
        m_consoleArmed = false;
    return QObject::eventFilter(watched, event);
}

}  // namespace varnel::app
