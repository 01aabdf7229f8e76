/*
 * Shows a small always-on-top notice over the main window while the device reports an
 * auto-centering of the main or preview picture or an auto-setting. Each change of AUTOCADM,
 * AUTOCADP or AUTOSET calls refresh. It gathers the three flags and the cached signal types into a
 * BusyRequests, and busyText returns the text to show, or nothing, which hides the window. A DEV
 * of 0 or a lost connection only hides it; other rooms may call showMessage and hideMessage
 * directly.
 */
#include "app/system/busy_window.h"

#include "core/inputs/input_tables.h"

#include <QHBoxLayout>
#include <QLabel>

namespace varnel::app {

namespace {

// The caption for the signal type, read as Latin-1, with "..." appended.
QString alignmentText(int signalType)
{
    const std::string_view caption = alignmentCaption(signalType);
    return QString::fromLatin1(caption.data(), qsizetype(caption.size())) + QStringLiteral("...");
}

}  // namespace

std::optional<QString> busyText(const BusyRequests &r)
{
    // Checked in order, so when several run at once only the first shows: main centering before
    // preview, either before auto-setting.
    if (r.autoCenteringMain)
        return alignmentText(r.mainSignalType);
    if (r.autoCenteringPreview)
        return alignmentText(r.previewSignalType);
    if (r.autoSetting)
        return QStringLiteral("Auto-setting please wait...");
    return std::nullopt;
}

TForm_Panel_MSG::TForm_Panel_MSG(RoomContext &context, const RoomRow &row)
    : QFrame(context.host.ownerWindow(),
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      Room(context)
{
    setObjectName(QString::fromLatin1(row.className));
    setWindowTitle(QString::fromUtf8(row.caption));
    // Together with the Tool and no-focus window flags, this keeps the notice from taking the
    // keyboard from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    setPalette(pal);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 12, 18, 12);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("labelBusyText"));
    m_text->setAlignment(Qt::AlignCenter);
    QFont f = m_text->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    m_text->setFont(f);
    layout->addWidget(m_text);
    setFrameShape(QFrame::Box);  // a visible edge on a borderless window
    setMinimumSize(260, 56);

    using W = TForm_Panel_MSG;
    static constexpr std::array kBindings{
        bindingOf(Reg::AUTOCADM, &W::VRK_610_d1AUTOCADMchange),
        bindingOf(Reg::AUTOCADP, &W::VRK_610_d1AUTOCADPchange),
        bindingOf(Reg::AUTOSET, &W::VRK_610_d1AUTOSETchange),
        bindingOf(Reg::DEV, &W::VRK_610_d1DEVchange),
        bindingOf(Event::OnConnected, &W::VRK_610_d1Connected),
    };
    bind(this, kBindings);
}

QString TForm_Panel_MSG::text() const
{
    return m_text->text();
}

void TForm_Panel_MSG::showMessage(const QString &text)
{
    m_text->setText(text);
    // adjustSize must come before place, which centres using the current width and height.
    adjustSize();
    place();
    show();
    raise();
}

void TForm_Panel_MSG::hideMessage()
{
    hide();
}

void TForm_Panel_MSG::place()
{
    // Centred over the main window.
    if (QWidget *owner = parentWidget()) {
        // Maps the owner's centre to screen coordinates, as this window is top-level; with no
        // parent widget it is left where it is.
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
}

void TForm_Panel_MSG::refresh()
{
    const TVRK_610_d &d = driver();
    const TChannelCache &cache = shell().channels;
    BusyRequests r;
    // Only the value 1 counts as running; every other value reads as finished.
    r.autoCenteringMain = d.AUTOCADM() == 1;
    r.autoCenteringPreview = d.AUTOCADP() == 1;
    r.autoSetting = d.AUTOSET() == 1;
    // The same signal type as the Image page's: none (an empty caption) for a
    // source whose type the device has not reported.
    r.mainSignalType = sourceSignalType(cache, d.ICHNM()).value_or(-1);
    r.previewSignalType = sourceSignalType(cache, d.ICHNP()).value_or(-1);
    // When all are done the text stays as it was; the window only hides.
    if (const std::optional<QString> text = busyText(r))
        showMessage(*text);
    else
        hideMessage();
}

void TForm_Panel_MSG::VRK_610_d1AUTOCADMchange(TVRK_610_d &, int) { refresh(); }
void TForm_Panel_MSG::VRK_610_d1AUTOCADPchange(TVRK_610_d &, int) { refresh(); }
void TForm_Panel_MSG::VRK_610_d1AUTOSETchange(TVRK_610_d &, int) { refresh(); }

void TForm_Panel_MSG::VRK_610_d1DEVchange(TVRK_610_d &, int)
{
    // Hides only; refresh is not called, so the notice returns only on the next flag change.
    if (driver().DEV() == 0)
        hideMessage();  // no device: what it was doing will never be reported done
}

void TForm_Panel_MSG::VRK_610_d1Connected(TVRK_610_d &, int)
{
    if (!driver().Connected())
        hideMessage();
}

}  // namespace varnel::app
