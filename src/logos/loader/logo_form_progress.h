#pragma once
// TLogoFormProgress: the small modal window "Transfer in progress ..." shown
// while a picture transfer runs: a progress bar showing its percentage, the
// estimated time left, and "Abort". It has no window buttons, and neither Esc
// nor the window manager closes it while a transfer runs: "Abort" is the way
// out. "Abort" only raises a signal; the loader's update timer reads it.

#include "widgets/room/room.h"

#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace varnel::logos {

class TLogoFormProgress : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Transfer in progress ...";

    explicit TLogoFormProgress(app::RoomContext &context);

    /// Opens the window modally at 0 % for a transfer.
    void start();
    /// The transfer has ended: the window closes.
    void finish();
    /// Reads the abort signal and clears it: true when "Abort" was pressed since.
    bool IsAborded();

    void setProgress(int percent);
    void setTimeLeft(std::optional<int> seconds);

    QProgressBar *progressBar() const { return m_bar; }
    QPushButton *abortButton() const { return m_abort; }
    QLabel *timeLeftLabel() const { return m_timeLeft; }
    bool running() const { return m_running; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QProgressBar *m_bar = nullptr;
    QLabel *m_timeLeft = nullptr;
    QPushButton *m_abort = nullptr;
    bool m_aborted = false;
    bool m_running = false;
};

}  // namespace varnel::logos
