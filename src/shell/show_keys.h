#pragma once
// ShowKeys: the show keys of the main window (digits, Space and Return, B, F,
// F1..F12). A key clicks the control it stands for, so the device sees what the
// click sends; the main-source keys, which no single button offers, ask the
// operator actions for the source. The control's hint shows its keys.
//
// A key acts only on a press delivered to the main window's focus widget (or to
// the window when nothing has the focus), never while that widget takes text
// (line edit, spin box, text edit, editable combo box), never while the device is
// not connected, and once for a held key. Other windows (the service console,
// dialogs, menus) keep their keys. A show key in the main window is used up even
// when it does nothing, so Space or Return never clicks the focused button.

#include "control/control.h"
#include "control/show_key_table.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <utility>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace varnel::app {

class ShowKeys : public QObject {
    Q_OBJECT
public:
    ShowKeys(QWidget &window, control::Control &control);
    ~ShowKeys() override;

    /// The control the keys of (`action`, `number`) stand for. A control that is
    /// hidden or disabled, or missing, leaves its keys without effect.
    void setControl(control::ShowAction action, int number, QAbstractButton *button);
    /// The hint `button` shows: its own hint with its keys ("" when it has no key).
    QString hint(const QAbstractButton *button) const;

    /// `hint` followed by `keys` ("Transition (keys Space, Return)"), or the keys
    /// alone ("Key B") for a control without a hint.
    static QString hintWithKeys(const QString &hint, const QStringList &keys);
    /// The digit 1..9 of the top-row key with native scan code `scanCode`, on the
    /// platforms whose scan codes are xkb key codes (10 is the "1" key); 0 otherwise.
    static int topRowDigit(quint32 scanCode, const QString &platform);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Whether a key press delivered to `receiver` is one the show keys may take.
    bool takesKeysAt(QWidget *receiver) const;
    const control::ShowKey *match(const QKeyEvent &press) const;
    bool deviceConnected() const;
    void perform(const control::ShowKey &key);
    QAbstractButton *available(control::ShowAction action, int number) const;
    bool showHint(QAbstractButton *button, QEvent *event);

    QWidget &m_window;
    control::Control &m_control;
    std::map<std::pair<control::ShowAction, int>, QPointer<QAbstractButton>> m_controls;
};

}  // namespace varnel::app
