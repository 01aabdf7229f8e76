#pragma once
// TScaledSlider: a scrollbar and edit bound to a register whose scrollbar and
// edit do not show the device value as it is: the transparency (scrollbar at ten
// times the value), the logo fade (the edit in seconds). A scroll sends the
// position divided by the scale; Enter in an edit sends what the entry rule
// accepts, or the current value again so that the device's answer restores the
// display. The controls show only what the device reports.

#include "core/prompt/message_prompter.h"
#include "device/hub/notification_hub.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QScrollBar;

namespace varnel::logos {

/// What an edit entry gives.
struct SliderEntry {
    std::optional<std::uint32_t> value;  ///< nothing: refused, the current value goes again
    bool notANumber = false;             ///< not a number at all: the operator is told
};

struct ScaledSliderRule {
    Reg reg = Reg::PCHAN;
    int barMin = 0;
    int barMax = 255;
    int scale = 1;  ///< scrollbar position = value × scale
    std::function<QString(std::uint32_t)> text;
    std::function<SliderEntry(const QString &)> entry;
};

class TScaledSlider : public QObject {
    Q_OBJECT
public:
    TScaledSlider(NotificationHub &hub, app::MessagePrompter &prompter, ScaledSliderRule rule,
                  QObject *parent = nullptr);

    void addView(QScrollBar *bar, QLineEdit *edit);
    /// Shows the register's value in every view.
    void refresh();
    /// Run right before each write.
    std::function<void(TVRK_610_d &)> beforeWrite;

private:
    void send(std::uint32_t value);
    void entered(QLineEdit *edit);

    TVRK_610_d &m_driver;
    app::MessagePrompter &m_prompter;
    ScaledSliderRule m_rule;
    std::vector<std::pair<QPointer<QScrollBar>, QPointer<QLineEdit>>> m_views;
    std::vector<NotificationHub::Subscription> m_subscription;
};

}  // namespace varnel::logos
