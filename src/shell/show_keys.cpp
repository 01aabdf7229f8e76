#include "shell/show_keys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolTip>

namespace varnel::app {

namespace {

using control::ShowAction;

/// A widget where typing a digit, a letter or Space is text.
bool takesText(const QWidget *w)
{
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

}  // namespace

ShowKeys::ShowKeys(QWidget &window, control::Control &control)
    : QObject(&window), m_window(window), m_control(control)
{
    setObjectName(QStringLiteral("showKeys"));
    // A focused button takes Space and Return before its window hears them: the
    // show keys listen ahead of every widget (and show the keyed controls' hints).
    qApp->installEventFilter(this);
}

ShowKeys::~ShowKeys()
{
    qApp->removeEventFilter(this);
}

void ShowKeys::setControl(ShowAction action, int number, QAbstractButton *button)
{
    m_controls[{action, number}] = button;
}

// --- hints ---------------------------------------------------------------------------------

QString ShowKeys::hintWithKeys(const QString &hint, const QStringList &keys)
{
    const QString listed = keys.join(QStringLiteral(", "));
    const QString alone = (keys.size() == 1 ? QStringLiteral("Key ") : QStringLiteral("Keys ")) + listed;
    if (hint.isEmpty())
        return alone;
    // A hint of several lines gets a line of its own for the keys.
    if (hint.contains(QLatin1Char('\n')))
        return hint + QLatin1Char('\n') + alone;
    return hint + (keys.size() == 1 ? QStringLiteral(" (key ") : QStringLiteral(" (keys ")) + listed +
           QLatin1Char(')');
}

QString ShowKeys::hint(const QAbstractButton *button) const
{
    QStringList keys;
    for (const control::ShowKey &key : control::showKeys()) {
        const auto found = m_controls.find({key.action, key.number});
        if (!button || found == m_controls.end() || found->second != button)
            continue;
        QString label = QString::fromStdString(control::keyLabel(key));
        // A source button has a key for each output.
        if (key.action == ShowAction::PreviewSource)
            label += QStringLiteral(" on preview");
        else if (key.action == ShowAction::MainSource)
            label += QStringLiteral(" on main");
        keys << label;
    }
    return keys.isEmpty() ? QString() : hintWithKeys(button->toolTip(), keys);
}

bool ShowKeys::showHint(QAbstractButton *button, QEvent *event)
{
    const QString text = hint(button);
    if (text.isEmpty())
        return false;
    // Shown, not stored: the control's own hint stays as its window sets it.
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text, button);
    return true;
}

// --- keys -----------------------------------------------------------------------------------

int ShowKeys::topRowDigit(quint32 scanCode, const QString &platform)
{
    const bool xkb = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    constexpr quint32 kKeyOne = 10, kKeyNine = 18;
    return xkb && scanCode >= kKeyOne && scanCode <= kKeyNine ? int(scanCode - kKeyOne + 1) : 0;
}

bool ShowKeys::takesKeysAt(QWidget *receiver) const
{
    if (receiver->window() != &m_window)
        return false;
    // A key the focus widget did not use travels on to its parents; it was the
    // focus widget's to take or to leave.
    QWidget *focus = m_window.focusWidget();
    if (receiver != (focus ? focus : &m_window))
        return false;
    for (QWidget *w = receiver; w && w != &m_window; w = w->parentWidget())
        if (takesText(w))
            return false;
    return true;
}

const control::ShowKey *ShowKeys::match(const QKeyEvent &press) const
{
    const Qt::KeyboardModifiers modifiers = press.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return nullptr;  // Ctrl, Alt and Meta keep their meanings (Ctrl+Insert, the menus)
    const int digit = topRowDigit(press.nativeScanCode(), QGuiApplication::platformName());
    return control::findShowKey(press.key(), modifiers == Qt::ShiftModifier, digit);
}

bool ShowKeys::deviceConnected() const
{
    const control::ShowState &state = m_control.show.state();
    return state.linkConnected && state.deviceKnown;
}

QAbstractButton *ShowKeys::available(ShowAction action, int number) const
{
    const auto found = m_controls.find({action, number});
    QAbstractButton *button = found == m_controls.end() ? nullptr : found->second.data();
    // What the operator could not click, the key does not press.
    if (!button || !button->isEnabled() || !button->isVisibleTo(&m_window))
        return nullptr;
    return button;
}

void ShowKeys::perform(const control::ShowKey &key)
{
    QAbstractButton *button = available(key.action, key.number);
    if (!button)
        return;
    if (key.action == ShowAction::MainSource)
        m_control.actions.selectForMain(key.number);
    else
        button->click();
}

bool ShowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            return showHint(button, event);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    if (!takesKeysAt(static_cast<QWidget *>(watched)))
        return false;
    const auto &press = *static_cast<QKeyEvent *>(event);
    const control::ShowKey *key = match(press);
    if (!key)
        return false;
    // A held key repeats its press; the show takes it once.
    if (!press.isAutoRepeat() && deviceConnected())
        perform(*key);
    return true;
}

}  // namespace varnel::app
