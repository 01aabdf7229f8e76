/*
 * Keeps a StatusState mirror of the driver's status registers and rebuilds the status panel's
 * grids from it. Each bound register change, name change or settings change calls recompose.
 * recompose copies the current driver values and shell settings into m_state and hands
 * composeStatus's result to the panel. Only the source inputs and the preview frame rate are held
 * across reports, by their own handlers; applyModel sets the logo, frame and preview flags.
 */
#include "app/status/form_status.h"

#include "core/model/model_catalogue.h"
#include "app/status/status_control.h"

#include <QVBoxLayout>

namespace varnel::app {

namespace {

/// The preview output's frame rate once the main's has been reported: the
/// preview output always runs at 60 Hz.
constexpr std::uint32_t kPreviewFrameRate = 6000;

}  // namespace

// A tool window owned by the host's owner window; its object name and caption come from the
// registry row.
TForm_Status::TForm_Status(RoomContext &context, const RoomRow &row)
    : QWidget(context.host.ownerWindow(), Qt::Tool), Room(context)
{
    setObjectName(QString::fromLatin1(row.className));
    setWindowTitle(QString::fromUtf8(row.caption));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_panel = new TStatusVLTCustomControl_2(this);
    layout->addWidget(m_panel);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the window fits the panel
    // Composes once before any report arrives, so the panel starts from the default state.
    recompose();
    using W = TForm_Status;
// Each row pairs a register with the handler named after it, e.g. ICHM with VRK_610_d1ICHMchange.
#define VARNEL_STATUS_ROW(reg, event) bindingOf(Reg::reg, &W::VRK_610_d1##event##change)
    static constexpr std::array kBindings{
        VARNEL_STATUS_ROW(UNITy, UNIT),           VARNEL_STATUS_ROW(ICHM, ICHM),
        VARNEL_STATUS_ROW(ICHP, ICHP),            VARNEL_STATUS_ROW(PCHAN, PCHAN),
        VARNEL_STATUS_ROW(PRGBI, PRGBI),          VARNEL_STATUS_ROW(IFAMM, IFAMM),
        VARNEL_STATUS_ROW(IFAMP, IFAMP),          VARNEL_STATUS_ROW(OFMTM, OFMTM),
        VARNEL_STATUS_ROW(OFMTP, OFMTP),          VARNEL_STATUS_ROW(OSYNCM, OSYNCM),
        VARNEL_STATUS_ROW(OSYNCP, OSYNCP),        VARNEL_STATUS_ROW(IINTM, IINTM),
        VARNEL_STATUS_ROW(IINTP, IINTP),          VARNEL_STATUS_ROW(ILDM, ILDM),
        VARNEL_STATUS_ROW(ILDP, ILDP),            VARNEL_STATUS_ROW(IFDM, IFDM),
        VARNEL_STATUS_ROW(IFDP, IFDP),            VARNEL_STATUS_ROW(ISYNCM, ISYNCM),
        VARNEL_STATUS_ROW(ISYNCP, ISYNCP),        VARNEL_STATUS_ROW(IPSIGM, IPSIGM),
        VARNEL_STATUS_ROW(IPSIGP, IPSIGP),        VARNEL_STATUS_ROW(IHPOLM, IHPOLM),
        VARNEL_STATUS_ROW(IHPOLP, IHPOLP),        VARNEL_STATUS_ROW(IVPOLM, IVPOLM),
        VARNEL_STATUS_ROW(IVPOLP, IVPOLP),        VARNEL_STATUS_ROW(IOORM, IOORM),
        VARNEL_STATUS_ROW(IOORP, IOORP),          VARNEL_STATUS_ROW(REFSTAM, REFSTAM),
        VARNEL_STATUS_ROW(REFFAMM, REFFAMM),      VARNEL_STATUS_ROW(REFFRQM, REFFRQM),
        VARNEL_STATUS_ROW(LPIXELSIZ1M, LPIXELSIZ1M), VARNEL_STATUS_ROW(LLINESIZ1M, LLINESIZ1M),
        VARNEL_STATUS_ROW(LPIXELSIZ2M, LPIXELSIZ2M), VARNEL_STATUS_ROW(LLINESIZ2M, LLINESIZ2M),
        VARNEL_STATUS_ROW(LPIXELSIZ1P, LPIXELSIZ1P), VARNEL_STATUS_ROW(LLINESIZ1P, LLINESIZ1P),
        VARNEL_STATUS_ROW(LPIXELSIZ2P, LPIXELSIZ2P), VARNEL_STATUS_ROW(LLINESIZ2P, LLINESIZ2P),
    };
#undef VARNEL_STATUS_ROW
    bind(this, kBindings);
}

void TForm_Status::applyModel(int model)
{
    const ModelFeatures &f = modelFeatures(model);
    // A model with no frames and no logo hides the layer-size rows; one without a preview output
    // hides the preview rows.
    m_state.enableFrame = f.frames > 0;
    m_state.enableLogo = f.anyLogo();
    m_state.enablePreview = f.previewOutput;
    recompose();
}

// Values 0..8 are stored, and 0 shows as no input.
void TForm_Status::VRK_610_d1ICHMchange(TVRK_610_d &, int)
{
    // Frame memories (9..12) on main keep the last input shown.
    if (driver().ICHM() <= 8)
        m_state.main.input = driver().ICHM();
    recompose();
}

void TForm_Status::VRK_610_d1ICHPchange(TVRK_610_d &, int)
{
    // The same rule as on main: values above 8 leave the preview input as it was.
    if (driver().ICHP() <= 8)
        m_state.preview.input = driver().ICHP();
    recompose();
}

// Preview's frame rate stays 0 until the first REFFRQM report, then is fixed at 6000 hundredths of
// a hertz. Main's rate is read from REFFRQM on every recompose.
void TForm_Status::VRK_610_d1REFFRQMchange(TVRK_610_d &, int)
{
    m_state.previewOutput.frameRate = kPreviewFrameRate;
    recompose();
}

void TForm_Status::recompose()
{
    const TVRK_610_d &d = driver();
    const ShellState &s = shell();
    StatusState &st = m_state;
    st.unit = d.UNITy();
    // Copies one source's measurements. signalType is looked up from the cached PRGBI of that
    // source's input, so it follows the input last stored by the handlers.
    const auto source = [&](StatusSource &src, std::uint32_t format, bool interlaced, std::uint32_t line,
                            std::uint32_t frame, std::uint32_t sync, bool present, bool h, bool v, bool oor) {
        src.signalType = s.channels.value(Reg::PRGBI, int(src.input));
        src.format = format;
        src.interlaced = interlaced;
        src.lineDuration = line;
        src.frameDuration = frame;
        src.sync = sync;
        src.present = present;
        src.hPositive = h;
        src.vPositive = v;
        src.outOfRange = oor;
    };
    source(st.main, d.IFAMM(), d.IINTM(), d.ILDM(), d.IFDM(), d.ISYNCM(), d.IPSIGM(), d.IHPOLM(), d.IVPOLM(),
           d.IOORM());
    source(st.preview, d.IFAMP(), d.IINTP(), d.ILDP(), d.IFDP(), d.ISYNCP(), d.IPSIGP(), d.IHPOLP(), d.IVPOLP(),
           d.IOORP());
    // Output format positions come from the shell state, not from OFMTM/OFMTP; those reports only
    // trigger a recompose.
    st.mainOutput.formatItem = s.outputFormatItems[0];
    st.previewOutput.formatItem = s.outputFormatItems[1];
    st.mainOutput.sync = d.OSYNCM();
    st.previewOutput.sync = d.OSYNCP();
    st.mainOutput.frameRate = d.REFFRQM();
    st.mainOutput.layerWidth = {d.LPIXELSIZ1M(), d.LPIXELSIZ2M()};
    st.mainOutput.layerHeight = {d.LLINESIZ1M(), d.LLINESIZ2M()};
    st.previewOutput.layerWidth = {d.LPIXELSIZ1P(), d.LPIXELSIZ2P()};
    st.previewOutput.layerHeight = {d.LLINESIZ1P(), d.LLINESIZ2P()};
    st.referenceState = d.REFSTAM();
    st.referenceFormat = d.REFFAMM();
    // Only the 8 input names the state holds are copied.
    for (std::size_t i = 0; i < st.inputNames.size(); ++i)
        st.inputNames[i] = s.settings.names.inputs[i];
    st.outputNames = s.settings.names.outputs;
    // Every call rebuilds both grids whole.
    m_panel->setGrids(composeStatus(st));
}

}  // namespace varnel::app
