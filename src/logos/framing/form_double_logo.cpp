/*
 * Connects one double-logo framing control to the device for one side, main or preview. Device
 * reports reach the handlers through the bindings made in bindSide. Each handler reads its
 * register and sets the value on the control: positions and logo presence per input channel, sizes
 * and capture values as plain registers. controlChanged writes user drags back to this side's
 * register. LMODE decides what flows: positions and sizes only in mode 0, capture values only on
 * main in modes 1 and 2. Hovering sends one PCHAN step per request, and m_channelRequested stays
 * set until channelReported clears it.
 */
#include "logos/framing/form_double_logo.h"

#include "logos/framing/cadrage_double_logo.h"
#include "logos/layers/logo_area.h"
#include "widgets/controls/small_combo.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <QToolTip>

#include <span>
#include <vector>

namespace varnel::logos {

namespace {

using V = FramingValue;

// These three tables are parallel: index i of one matches index i of the others. The first four
// entries are positions and the last four are sizes, which valueReported and refreshFraming rely
// on through i < 4.
constexpr std::array<V, 8> kLogoPositions{V::LHPOS1, V::LVPOS1, V::LHPOS2, V::LVPOS2,
                                          V::LHSIZ1, V::LVSIZ1, V::LHSIZ2, V::LVSIZ2};
constexpr std::array<Reg, 8> kMainLogoRegs{Reg::LHPOS1M, Reg::LVPOS1M, Reg::LHPOS2M, Reg::LVPOS2M,
                                           Reg::LHSIZ1M, Reg::LVSIZ1M, Reg::LHSIZ2M, Reg::LVSIZ2M};
constexpr std::array<Reg, 8> kPreviewLogoRegs{Reg::LHPOS1P, Reg::LVPOS1P, Reg::LHPOS2P, Reg::LVPOS2P,
                                              Reg::LHSIZ1P, Reg::LVSIZ1P, Reg::LHSIZ2P, Reg::LVSIZ2P};
// Capture values and registers are parallel too. Both sides share them, since the capture
// registers have no main or preview variant.
constexpr std::array<V, 4> kCaptureValues{V::LHPCAP, V::LVPCAP, V::LHSCAP, V::LVSCAP};
constexpr std::array<Reg, 4> kCaptureRegs{Reg::LHPCAP, Reg::LVPCAP, Reg::LHSCAP, Reg::LVSCAP};

/// An input 1..8 the channel-indexed registers answer for.
bool isInput(std::uint32_t source) { return source >= 1 && source <= 8; }

}  // namespace

TForm_doubleLogo::TForm_doubleLogo(app::RoomContext &context, Side side)
    : QWidget(context.host.ownerWindow(), Qt::Tool | Qt::WindowStaysOnTopHint), Room(context), m_side(side)
{
    const bool main = side == Side::Main;
    setObjectName(main ? QStringLiteral("TForm_doubleLogo_Main") : QStringLiteral("TForm_doubleLogo_Preview"));
    setWindowTitle(QString::fromLatin1(main ? TForm_doubleLogo_Main::kCaption : TForm_doubleLogo_Preview::kCaption));
    // The control starts out parented to this window, and initialise may move it onto the settings
    // page.
    m_control = new TCadrageDoubleLogo(main ? QStringLiteral("CadrageDoubleLogoMain")
                                            : QStringLiteral("CadrageDoubleLogopreview"),
                                       this);
    m_control->setAccessibleName(main ? QStringLiteral("Logo framing on main")
                                      : QStringLiteral("Logo framing on preview"));
    m_control->setColor(Qt::black);
    // The window is sized to its control, which follows the output's aspect.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_control);
    connect(m_control, &TCadrageDoubleLogo::changed, this, &TForm_doubleLogo::controlChanged);
    // The hover coordinates are dropped; only which logo is hovered matters.
    connect(m_control, &TCadrageDoubleLogo::hoverChanged, this, [this](Hover h, int, int) { hovered(h); });
    // Binding comes after m_control exists, because every bound handler uses it.
    bindSide();
}

TForm_doubleLogo_Main::TForm_doubleLogo_Main(app::RoomContext &context) : TForm_doubleLogo(context, Side::Main) {}

TForm_doubleLogo_Preview::TForm_doubleLogo_Preview(app::RoomContext &context)
    : TForm_doubleLogo(context, Side::Preview)
{
}

void TForm_doubleLogo::bindSide()
{
    using F = TForm_doubleLogo;
    const bool main = m_side == Side::Main;
    // Only the input register of this side triggers a refresh. Either logo choice reloads picture
    // sizes and presence.
    std::vector<app::Binding<F>> table{
        app::bindingOf(Reg::LMODE, &F::modeReported),
        app::bindingOf(Reg::LPLOGO1, &F::logoChosen),
        app::bindingOf(Reg::LPLOGO2, &F::logoChosen),
        app::bindingOf(Reg::OHSIZM, &F::outputSizeReported),
        app::bindingOf(Reg::OVSIZM, &F::outputSizeReported),
        app::bindingOf(main ? Reg::ICHM : Reg::ICHP, &F::refreshFraming),
        app::bindingOf(Reg::PCHAN, &F::channelReported),
        app::bindingOf(Event::OnConnected, &F::linkChanged),
    };
    // Both sides follow the picture sizes of both outputs' logos.
    for (Reg r : {Reg::LPIXELSIZ1M, Reg::LLINESIZ1M, Reg::LPIXELSIZ2M, Reg::LLINESIZ2M, Reg::LPIXELSIZ1P,
                  Reg::LLINESIZ1P, Reg::LPIXELSIZ2P, Reg::LLINESIZ2P})
        table.push_back(app::bindingOf(r, &F::pictureSizesReported));
    // Capture values are bound on main only.
    if (main)
        for (Reg r : kCaptureRegs)
            table.push_back(app::bindingOf(r, &F::valueReported));
    for (Reg r : main ? kMainLogoRegs : kPreviewLogoRegs)
        table.push_back(app::bindingOf(r, &F::valueReported));
    bind(this, std::span<const app::Binding<F>>(table), NotifyRank::LogoFraming);
}

void TForm_doubleLogo::initialise()
{
    // The control goes into the place the logo page keeps for it on its tab;
    // without one it stays in this window.
    const QString place = m_side == Side::Main ? QStringLiteral("areaDoubleLogoMain")
                                               : QStringLiteral("areaDoubleLogoPreview");
    // With no settings pages, or no child of that name, the control stays where it is.
    if (QTabWidget *pages = context().host.settingsPages())
        if (QWidget *host = pages->findChild<QWidget *>(place)) {
            if (host->layout())
                host->layout()->addWidget(m_control);
            else
                m_control->setParent(host);
            // Reparenting in Qt hides a widget, so it is shown again.
            m_control->show();
        }
}

std::uint32_t TForm_doubleLogo::input() const
{
    return m_side == Side::Main ? driver().ICHM() : driver().ICHP();
}

Reg TForm_doubleLogo::registerOf(FramingValue v) const
{
    for (std::size_t i = 0; i < kCaptureValues.size(); ++i)
        if (kCaptureValues[i] == v)
            return kCaptureRegs[i];
    const auto &regs = m_side == Side::Main ? kMainLogoRegs : kPreviewLogoRegs;
    for (std::size_t i = 0; i < kLogoPositions.size(); ++i)
        if (kLogoPositions[i] == v)
            return regs[i];
    // Any value found in neither table falls back to LHPCAP.
    return Reg::LHPCAP;
}

void TForm_doubleLogo::modeReported()
{
    // The control learns the mode first, then every value is replayed, because the mode decides
    // which values apply.
    m_control->setLmode(int(driver().LMODE()));
    refreshFraming();
}

void TForm_doubleLogo::valueReported(Reg reg)
{
    // Capture registers are checked first, then this side's logo registers. Any other register is
    // ignored.
    for (std::size_t i = 0; i < kCaptureRegs.size(); ++i)
        if (kCaptureRegs[i] == reg)
            return captureReported(kCaptureValues[i], reg);
    const auto &regs = m_side == Side::Main ? kMainLogoRegs : kPreviewLogoRegs;
    for (std::size_t i = 0; i < regs.size(); ++i)
        if (regs[i] == reg)
            return i < 4 ? positionReported(kLogoPositions[i], reg) : sizeReported(kLogoPositions[i], reg);
}

void TForm_doubleLogo::logoChosen()
{
    // A newly chosen logo changes both its picture size and whether the input has a logo in that
    // slot.
    pictureSizesReported();
    refreshFraming();
}

void TForm_doubleLogo::captureReported(FramingValue v, Reg reg)
{
    // On preview, or outside modes 1 and 2, capture reports are ignored.
    if (m_side == Side::Main && isCaptureMode(int(driver().LMODE())))
        m_control->setValue(v, int(driver().ReadVar(reg)));
}

void TForm_doubleLogo::positionReported(FramingValue v, Reg reg)
{
    // Positions are shown only in mode 0.
    if (driver().LMODE() != 0)
        return;
    const std::uint32_t source = input();
    // Positions are read per channel of the input. With 0 or a frame on the output there is no
    // channel, so the control gets 0.
    m_control->setValue(v, isInput(source) ? int(driver().ReadChannelVar(reg, int(source))) : 0);
}

void TForm_doubleLogo::sizeReported(FramingValue v, Reg reg)
{
    // Sizes are read from the side's plain register, not per channel.
    if (driver().LMODE() == 0)
        m_control->setValue(v, int(driver().ReadVar(reg)));
}

void TForm_doubleLogo::pictureSizesReported()
{
    // Each side shows only its own output's logo picture sizes, though it is bound to all eight
    // registers.
    const TVRK_610_d &d = driver();
    if (m_side == Side::Main) {
        m_control->setPictureSize(1, int(d.LPIXELSIZ1M()), int(d.LLINESIZ1M()));
        m_control->setPictureSize(2, int(d.LPIXELSIZ2M()), int(d.LLINESIZ2M()));
    } else {
        m_control->setPictureSize(1, int(d.LPIXELSIZ1P()), int(d.LLINESIZ1P()));
        m_control->setPictureSize(2, int(d.LPIXELSIZ2P()), int(d.LLINESIZ2P()));
    }
}

void TForm_doubleLogo::outputSizeReported()
{
    // Both controls show the main output's size.
    m_control->setOutputSize(int(driver().OHSIZM()), int(driver().OVSIZM()));
}

void TForm_doubleLogo::linkChanged()
{
    // Queued values would wait for reports that a lost device never sends.
    if (!driver().Connected())
        m_control->clearQueues();
}

void TForm_doubleLogo::refreshFraming()
{
    // Every handler runs again. Their own mode and side guards skip values that do not apply now.
    for (std::size_t i = 0; i < kCaptureValues.size(); ++i)
        captureReported(kCaptureValues[i], kCaptureRegs[i]);
    const auto &regs = m_side == Side::Main ? kMainLogoRegs : kPreviewLogoRegs;
    for (std::size_t i = 0; i < kLogoPositions.size(); ++i) {
        if (i < 4)
            positionReported(kLogoPositions[i], regs[i]);
        else
            sizeReported(kLogoPositions[i], regs[i]);
    }
    const std::uint32_t source = input();
    for (int n = 1; n <= 2; ++n) {
        const Reg logo = n == 1 ? Reg::LPLOGO1 : Reg::LPLOGO2;
        // A slot counts as present only for an input whose LPLOGO register for that channel is
        // non-zero.
        m_control->setLogoPresent(n, isInput(source) && driver().ReadChannelVar(logo, int(source)) != 0);
    }
}

void TForm_doubleLogo::controlChanged(FramingValue v, MoveCode)
{
    // These comparisons take FramingValue to order the capture values before LHPOS1 and the sizes
    // from LHSIZ1 on.
    if (v >= V::LHSIZ1)
        return;  // logo sizes are only shown here
    if (v < V::LHPOS1) {
        // Only main frames the capture area, and only while the device records a logo.
        if (m_side == Side::Main && isCaptureMode(int(driver().LMODE())))
            driver().WriteVar(registerOf(v), std::uint32_t(m_control->value(v)));
        return;
    }
    // A logo position lands on the input PCHAN addresses: with a frame on this
    // output (PCHAN cannot name it) it would move another input's logo, and
    // outside the use mode the device records or erases.
    if (driver().LMODE() != 0 || !isInput(input())) {
        // Dropping here also clears the queued values, so no later report releases them.
        dropDrag();
        return;
    }
    driver().WriteVar(registerOf(v), std::uint32_t(m_control->value(v)));
}

void TForm_doubleLogo::dropDrag()
{
    // Nothing of the drag may wait in a queue for a later report to release it,
    // and the control shows the device's values again.
    m_control->clearQueues();
    // The refresh puts the device's values back over what the drag showed.
    refreshFraming();
}

QString TForm_doubleLogo::selectorText(int slot, std::uint32_t source) const
{
    // With no logo area set, the text is empty and the alert shows its idle text.
    if (!m_area)
        return {};
    const picture::TSmallCombo *selector = m_area->selector(slot, int(source));
    return selector ? selector->Text() : QString();
}

void TForm_doubleLogo::hovered(Hover hover)
{
    const std::uint32_t source = input();
    // The step goes out at most once until the device reports PCHAN, which clears
    // m_channelRequested.
    if (auto channel = channelStep(driver().PCHAN(), source, m_channelRequested)) {
        driver().setPCHAN(*channel);
        m_channelRequested = true;
    }
    // The texts the input's logo selectors show ("Empty", the logo's name, "None").
    if (isInput(source))
        for (int slot = 1; slot <= 2; ++slot)
            m_logoTexts[std::size_t(slot - 1)] = selectorText(slot, source);
    // Hover::None gives an empty text, Logo1 picks index 0, and any other hover picks index 1.
    const QString text = hover == Hover::None ? QString() : m_logoTexts[hover == Hover::Logo1 ? 0 : 1];
    // An empty text shows the idle alert, and setting it as the tooltip clears the hint.
    shell().alert.show(text.isEmpty() ? QString::fromLatin1(app::AlertText::kIdle) : text);
    m_control->setToolTip(text);
}

}  // namespace varnel::logos
