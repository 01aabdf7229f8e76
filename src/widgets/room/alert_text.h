#pragma once
// The text of the status bar's alert panel and who may change it. While the
// device stores its settings (STORE = 1) the panel shows "WAIT STORING SETTINGS"
// and every other text only replaces the remembered one, which comes back when
// storing ends. Hover hints and the out-of-range warning go through show().

#include <QString>

#include <functional>

namespace varnel::app {

class AlertText {
public:
    static constexpr const char *kIdle = "...";
    static constexpr const char *kStoring = "WAIT STORING SETTINGS";

    /// Shows `text`, or remembers it for after the storing.
    void show(const QString &text);
    /// The text that shows, or will show again once storing ends.
    const QString &text() const { return m_storing ? m_remembered : m_shown; }
    /// What the panel shows now.
    const QString &shown() const { return m_shown; }
    /// STORE reported.
    void setStoring(bool storing);
    bool storing() const { return m_storing; }

    /// Called whenever the shown text changes.
    std::function<void(const QString &)> changed;

private:
    void setShown(const QString &text);

    QString m_shown;  // empty until something is shown
    QString m_remembered;
    bool m_storing = false;
};

}  // namespace varnel::app
