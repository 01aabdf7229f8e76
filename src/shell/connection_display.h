#pragma once
// TConnectionDisplay: what the main window shows of the link to the device. The
// connection panel of the status bar ("Device not connected", blinking while no
// model is recognised, "Device connected"), the please-wait panel over the window
// until the full query is answered, and the About window's model picture. It
// recognises the model from DEV and has every room reshaped for it. While the
// device's full dump runs, both panels say how far it is, or that it stopped.

#include "device/registers/dump_progress.h"
#include "widgets/room/room.h"

#include <QObject>

class QFrame;
class QLabel;
class QProgressBar;

namespace varnel::app {

class TConnectionDisplay : public QObject, public Room {
    Q_OBJECT
public:
    static constexpr int kModelPictures = 11;

    explicit TConnectionDisplay(RoomContext &context);

    void VRK_610_d1DEVchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1QUERYALLchange(TVRK_610_d &sender, int nroVarnel);
    /// Every line the device sends: how far the full dump has come.
    void VRK_610_d1RecString(TVRK_610_d &sender, int nroVarnel);

    int aboutPicture() const { return m_aboutPicture; }
    QLabel *connectionPanel() const { return m_panel; }
    QFrame *pleaseWait() const { return m_pleaseWait; }
    const DumpProgress &dumpProgress() const { return m_dump; }
    /// How many times every room was reshaped for a model (tests).
    int reshapes() const { return m_reshapes; }
    /// Runs the reshaping a model report asked for, if any (tests without an event loop).
    void reshapeNow()
    {
        if (m_reshapePending)
            reshape();
    }

signals:
    /// The status panel is told every new DEV value.
    void deviceCodeChanged(std::uint32_t dev);
    /// The About window's model picture (1..11 while not connected, else the model's).
    void aboutPictureChanged(int picture);
    /// Every room is to be reshaped for catalogue model `model`.
    void modelRecognised(int model);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPleaseWait(bool connectedImage);
    void setAboutPicture(int picture);
    void place();
    void scheduleReshape();
    void reshape();
    /// The half-second check for a dump that stopped sending.
    void watchDump();
    /// Puts the dump's progress in both panels while a dump runs.
    void showDumpProgress();

    std::uint32_t m_lastDev = 0;
    bool m_reshapePending = false;
    int m_reshapes = 0;
    int m_aboutPicture = 1;
    QLabel *m_panel = nullptr;
    QFrame *m_pleaseWait = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_text = nullptr;
    QProgressBar *m_dumpBar = nullptr;
    DumpProgress m_dump;
};

}  // namespace varnel::app
