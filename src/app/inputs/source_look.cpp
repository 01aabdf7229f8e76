#include "app/inputs/source_look.h"

namespace varnel::app {

SourceLook sourceLook(int k, const HighlightState &s)
{
    SourceLook look;
    if (k < 1 || k > kSources)
        return look;
    const auto source = std::uint32_t(k);
    const bool settled = s.ichp == s.ichnp && s.ichp == s.ichm;
    if (source == s.ichm) {
        look.pressed = true;
        look.bold = true;
        // The same source on both outputs alternates between red and green.
        look.colour = settled && s.phase ? SourceLook::Green : SourceLook::Red;
        look.glyphSelected = k <= 8;
        return look;
    }
    const bool pendingElsewhere = s.ichnp != s.ichp && s.ichnp != s.ichm;
    if (pendingElsewhere && source == s.ichnp) {
        look.colour = s.phase ? SourceLook::Blue : SourceLook::WindowText;
        return look;
    }
    if (source == s.ichp) {
        // Without a preview output the preview source is the background: shown
        // only while an effect runs.
        if (!s.previewOutput && !s.effectRunning)
            return look;
        look.colour = SourceLook::Green;
        look.bold = s.ichp == s.ichnp;
        look.glyphSelected = k <= 8 && s.phase;
    }
    return look;
}

}  // namespace varnel::app
