#pragma once
// TStoreCycle: the application's side of one store or erase, without widgets.
// The device starts it when it reports LSTORE 1 and ends it with LSTORE 0; a
// dump reports LSTORE too, so only a change of the value starts or ends anything:
// a reconnect that finds the device idle, or still storing, repeats nothing.
// While a store runs the main timer's one-second phase counts its seconds.

#include <cstdint>
#include <optional>

namespace varnel::logos {

class TStoreCycle {
public:
    /// What a report of LSTORE asks the window to do.
    struct Actions {
        bool requery = false;     ///< ask for the logo information (LINFINDEX 1..9)
        bool started = false;     ///< gauge to 0, STORE held down, "STORING"
        bool openBar = false;     ///< the storing bar opens
        bool ended = false;       ///< STORE released, the storing bar asked to close
        bool modeToUse = false;   ///< send LMODE 0 (an erase ended)
        bool calibrate = false;   ///< measure the tempo of this store
        bool operator==(const Actions &) const = default;
    };
    /// The facts of the device a report is judged with.
    struct DeviceState {
        std::uint32_t mode = 0;      ///< LMODE
        bool captureSized = false;   ///< LPIXELSIZCAP and LLINESIZCAP are both non-zero
        bool abortReported = false;  ///< LABORT is 1
    };

    /// A report of LSTORE with `value`.
    Actions reported(std::uint32_t value, const DeviceState &device);
    /// The one-second phase: true when the gauge advances (a store runs and the
    /// mode is not an erase); the second counter advances with it.
    bool second(std::uint32_t mode);
    /// The operator pressed "Abort": this store calibrates nothing.
    void abortPressed() { m_aborted = true; }
    /// The link was lost: the store's end will not be seen; nothing runs.
    void linkLost();

    bool running() const { return m_previous == 1; }
    std::int64_t seconds() const { return m_seconds; }
    bool aborted() const { return m_aborted; }

private:
    std::uint32_t m_previous = 0;
    std::int64_t m_seconds = 0;
    bool m_aborted = false;
};

}  // namespace varnel::logos
