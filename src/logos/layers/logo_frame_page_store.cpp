// The store cycle of the "Logo && Frame" page: STORE drops the list of memories
// to record into, the device's LSTORE reports drive the storing bar, and the
// store's duration calibrates the timing file that predicts the next one.

#include "logos/layers/logo_frame_page.h"

#include "core/format/caption_text.h"
#include "core/settings/data_folder.h"
#include "logos/layers/layer_rules.h"
#include "logos/layers/logo_area.h"
#include "logos/storing/store_timing.h"
#include "logos/storing/storing_bar.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <limits>

namespace varnel::logos {

// Rebuilds the popup list on every press from the mode LMODE holds at that moment, so the entries
// offered always belong to the current mode.
void TLogoFramePage::storePressed(int side)
{
    QPushButton *button = m_sides[std::size_t(side)].store;
    // A click flips a checkable button, and this line resets it. The main side's button is checked
    // only while a cycle runs, and the other side's button is always unchecked.
    button->setChecked(m_cycle.running() && side == kMain);  // held down only while storing
    const std::uint32_t mode = driver().LMODE();
    // Clearing drops the previous press's actions together with their triggered connections, so an
    // entry cannot fire a stale memory.
    m_storeList->clear();
    // Without a logo area the entries are built from an empty caption list.
    const std::vector<StoreEntry> entries =
        storeEntries(mode, m_area ? m_area->menuCaptions(mode == layer_mode::kRecordFrame) : std::vector<QString>{});
    for (std::size_t p = 0; p < entries.size(); ++p) {
        const StoreEntry &e = entries[p];
        QAction *a = e.separator ? m_storeList->addSeparator() : m_storeList->addAction(app::literalCaption(e.text));
        // Entries of memories the model lacks are hidden like their menu items.
        a->setVisible(e.visible && (!m_area || m_area->menuItemShown(mode == layer_mode::kRecordFrame, int(p))));
        if (e.separator)
            continue;
        // Memory and text are copied into the lambda because the entries vector is local and is
        // gone once the menu is shown.
        const std::uint32_t memory = e.memory;
        const QString text = e.text;
        connect(a, &QAction::triggered, this, [this, memory, text] { storeEntryChosen(memory, text); });
    }
    // popup() returns at once and shows the list under the button's bottom-left corner. No popup
    // appears when the mode yields no entries.
    if (!entries.empty())
        m_storeList->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// Keeps the bar's caption before writing, because the LSTORE report that opens the bar reads
// m_storingText. The memory goes to LCURRENT before LSTORE is set, so it is in place when the
// store starts.
void TLogoFramePage::storeEntryChosen(std::uint32_t memory, const QString &text)
{
    m_storingText = logos::storingText(text);
    driver().setLCURRENT(memory);
    driver().setLSTORE(1);
}

// A data folder set on the shell overrides the default folder; the file name is fixed.
QString TLogoFramePage::timingFilePath() const
{
    const QString folder = shell().dataFolder.isEmpty() ? app::dataFolder() : shell().dataFolder;
    return QDir(folder).filePath(QString::fromLatin1(app::kLogoFileName));
}

// The byte count comes from the capture sizes, and storeBytes is told whether the mode is
// animated. That count is combined with the tempo the timing file holds for this mode's key. The
// file is read again on each call, and the 64-bit result is clamped to the largest int.
int TLogoFramePage::expectedStoreSeconds()
{
    const std::uint32_t mode = driver().LMODE();
    const std::uint64_t bytes = storeBytes(mode == layer_mode::kRecordAnimated, driver().LPIXELSIZCAP(),
                                           driver().LLINESIZCAP(), driver().LNFRAMESCAP());
    StoreTimingFile file(timingFilePath());
    const std::int64_t seconds = expectedSeconds(bytes, file.tempo(timing_file::keyOfMode(mode)));
    return int(std::min<std::int64_t>(seconds, std::numeric_limits<int>::max()));
}

// Only a running cycle with a bar is re-estimated; at other times a size change has no effect
// here.
void TLogoFramePage::refreshStoreMaximum()
{
    if (m_bar && m_cycle.running())
        m_bar->setMaximum(expectedStoreSeconds());
}

// Each of these four size-register handlers only re-estimates the bar's length.
void TLogoFramePage::VRK_610_d1LPIXELSIZ1Mchange(TVRK_610_d &, int) { refreshStoreMaximum(); }
void TLogoFramePage::VRK_610_d1LLINESIZ1Mchange(TVRK_610_d &, int) { refreshStoreMaximum(); }
void TLogoFramePage::VRK_610_d1LPIXELSIZ1Pchange(TVRK_610_d &, int) { refreshStoreMaximum(); }
void TLogoFramePage::VRK_610_d1LLINESIZ1Pchange(TVRK_610_d &, int) { refreshStoreMaximum(); }

// Samples LMODE and the device flags once, so the whole handler, calibration included, works with
// one consistent mode.
void TLogoFramePage::VRK_610_d1LSTOREchange(TVRK_610_d &, int)
{
    const std::uint32_t mode = driver().LMODE();
    // A capture counts as sized only when both the pixel and the line caps are nonzero.
    const TStoreCycle::DeviceState device{
        .mode = mode,
        .captureSized = driver().LPIXELSIZCAP() != 0 && driver().LLINESIZCAP() != 0,
        .abortReported = driver().LABORT() != 0,
    };
    // The elapsed seconds are read before the cycle handles the report, so calibration uses the
    // count as it stood when the report arrived.
    const std::int64_t seconds = m_cycle.seconds();
    const TStoreCycle::Actions a = m_cycle.reported(driver().LSTORE(), device);
    QPushButton *store = m_sides[kMain].store;
    if (a.requery && m_area)
        m_area->requeryLogoInformation();
    if (a.started) {
        store->setChecked(true);
        store->setText(QStringLiteral("STORING"));
        if (m_bar) {
            // The maximum is set on every start, but the bar is only started when the cycle asks
            // for it to be opened.
            m_bar->setMaximum(expectedStoreSeconds());
            if (a.openBar)
                m_bar->start(m_storingText);
        }
    }
    if (a.ended) {
        store->setChecked(false);
        store->setText(QStringLiteral("STORE"));
        if (m_bar)
            m_bar->finish();
        // Setting LMODE to kUse is the cycle's decision, taken after the bar has finished.
        if (a.modeToUse)
            driver().setLMODE(layer_mode::kUse);
        if (a.calibrate) {
            const std::uint64_t bytes = storeBytes(mode == layer_mode::kRecordAnimated, driver().LPIXELSIZCAP(),
                                                   driver().LLINESIZCAP(), driver().LNFRAMESCAP());
            // Sizes are read again at the end; when measuredTempo yields nothing, the timing file
            // is left untouched.
            if (const auto tempo = measuredTempo(seconds, bytes)) {
                // An empty error string from store means the tempo was written.
                const QString error = StoreTimingFile(timingFilePath()).store(timing_file::keyOfMode(mode), *tempo);
                // Told once the report is handled: a message box runs an event
                // loop, which must not deliver further reports inside this one.
                if (!error.isEmpty())
                    QTimer::singleShot(0, this, [this, error] {
                        context().prompter.tell(error, app::MessagePrompter::Kind::Error);
                    });
            }
        }
    }
}

// The cycle decides from the mode whether this tick counts as a second; the bar advances one step
// for each tick it accepts.
void TLogoFramePage::storeTick()
{
    if (m_cycle.second(driver().LMODE()) && m_bar)
        m_bar->advance();
}

}  // namespace varnel::logos
