#pragma once
// One picture transfer run from start to end on the user-interface thread, for
// programs without a window (the command-line tool, the timing program, tests):
// wait until the driver has found the device and read its registers, then run a
// sending or retrieving worker through the driver with the event loop turning.
//
// Both calls turn a nested event loop until they are done. Inside a window
// program that loop would deliver the window's own events (clicks, a close, its
// timers, a second transfer request) from within the call, re-entering code that
// is in the middle of something. A window runs the workers itself and polls them
// from a timer. So this lives in its own library (varnel_logos_session), which
// only the command-line programs and tests link, and both calls refuse to run in
// a QGuiApplication at all: not only while a window is visible, since a window
// may open while the loop turns.

#include "device/transfer/counting_transfer_driver.h"
#include "device/transfer/thread_frame.h"

#include <functional>
#include <string>

namespace varnel::logos {

/// The result of RunTransfer in a window program (nothing is sent).
inline constexpr const char *kTextNestedLoopRefused = "A window program cannot run a transfer with its own event loop.";
/// The result of a retrieval stopped by the stall guard (the seconds follow, then " s.").
inline constexpr const char *kTextStalledPrefix = "Transfer stopped: the device sent no end of the picture in ";

/// The result text of a retrieval the stall guard stopped after `stallMs`.
std::string StalledText(int stallMs);

/// True in a program whose application object is a QGuiApplication (or a
/// QApplication): RunTransfer and WaitForDevice refuse to run there.
bool InWindowProgram();

/// Runs the event loop until the device is connected and its register dump has
/// gone quiet, or `timeoutMs` passes, or `stop` says so. True when found; false
/// at once, without turning the event loop, in a window program.
bool WaitForDevice(TVRK_610_d &driver, int timeoutMs, const std::function<bool()> &stop = {});

struct TransferJob {
    bool sending = true;
    std::uint8_t kindCode = 0;
    std::uint8_t slotIndex = 0;
    std::uint8_t frameCount = 1;  ///< filled in by a retrieval
    std::uint16_t frameDelay = 0; ///< filled in by a retrieval
};

struct TransferWatch {
    std::function<void(double percent)> progress;  ///< called when the figure changes
    std::function<bool()> stop;                    ///< true: abort the transfer
    int stallMs = 30000;  ///< a retrieval without progress this long is aborted
    TransferStats *stats = nullptr;  ///< filled in when set
};

/// Runs one transfer of `picture` with a worker thread, the driver's calls
/// carried out on this (the user-interface) thread. Returns the result text
/// (empty on success); the driver is restored whatever happens. In a window
/// program nothing is done and the result is kTextNestedLoopRefused.
std::string RunTransfer(NotificationHub &hub, WorkPicture &picture, TransferJob &job, const TransferWatch &watch = {});

}  // namespace varnel::logos
