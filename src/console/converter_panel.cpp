/*
 * Builds a floating frame inside its parent that shows one TNumberConverter value as three
 * editable rows (decimal, binary, hexadecimal) above a keypad. Typing in a row or clicking a key
 * passes the input to the converter for the current row. refresh() then copies the converter's
 * text for all three rows back into the edits. The current row is set by editing or focusing an
 * edit, and it decides which keys are enabled and which row the keypad acts on. Dragging the
 * watched title label moves the frame, and the move is bounded by the parent's rectangle.
 */
#include "console/converter_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnel::console {

namespace {

using Row = TNumberConverter::Row;
using Key = TNumberConverter::Key;

// Clear and Backspace get text captions; every other key is shown as the single character its
// enumerator value holds, so those Key values are character codes.
QString keyCaption(Key k)
{
    switch (k) {
    case Key::Clear: return QStringLiteral("CE");
    case Key::Backspace: return QStringLiteral("<-");
    default: return QString(QLatin1Char(char(k)));
    }
}

// Built the same way as the caption, so the key 'A' gets the name "keyA".
QString keyName(Key k)
{
    switch (k) {
    case Key::Clear: return QStringLiteral("keyClear");
    case Key::Backspace: return QStringLiteral("keyBackspace");
    default: return QStringLiteral("key") + QLatin1Char(char(k));
    }
}

}  // namespace

TConverterPanel::TConverterPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("panelConverter"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);

    auto *titleRow = new QHBoxLayout;
    // The event filter installed below turns presses and moves on this label into drags of the
    // whole frame; the cursor only hints at that.
    m_title = new QLabel(QStringLiteral("Calculatrice"), this);
    m_title->setObjectName(QStringLiteral("labelConverterTitle"));
    m_title->setCursor(Qt::SizeAllCursor);
    m_title->installEventFilter(this);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("buttonConverterClose"));
    close->setText(QStringLiteral("x"));
    close->setToolTip(QStringLiteral("Fermer"));
    // The panel is hidden, not deleted, so its converter keeps the value until the panel is shown
    // again.
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(close);

    auto *rows = new QGridLayout;
    const char *const captions[3] = {"Déc:", "Bin:", "Hex:"};
    const char *const names[3] = {"editDec", "editBin", "editHex"};
    const char *const accessible[3] = {"Decimal", "Binary", "Hexadecimal"};
    for (int r = 0; r < 3; ++r) {
        auto *caption = new QLabel(QString::fromUtf8(captions[r]), this);
        caption->setObjectName(QStringLiteral("labelRow%1").arg(r));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(names[r]));
        edit->setMinimumWidth(260);
        edit->setAccessibleName(QString::fromLatin1(accessible[r]));
        caption->setBuddy(edit);
        // The filter sees FocusIn, so clicking into a row makes it current before any key is
        // pressed.
        edit->installEventFilter(this);
        // textEdited fires for user edits only, not for the setText calls in refresh(), so
        // refreshing never feeds text back into the converter.
        connect(edit, &QLineEdit::textEdited, this, [this, r](const QString &text) {
            setCurrentRow(Row(r));
            // The cursor is saved because refresh() may rewrite this row with the converter's
            // normalised text, and setText moves the cursor to the end.
            const int cursor = m_edits[std::size_t(r)]->cursorPosition();
            m_converter.edit(Row(r), text.toStdString());
            refresh();
            m_edits[std::size_t(r)]->setCursorPosition(cursor);
        });
        m_edits[std::size_t(r)] = edit;
        rows->addWidget(caption, r, 0);
        rows->addWidget(edit, r, 1);
    }

    auto *pad = new QGridLayout;
    for (std::size_t i = 0; i < TNumberConverter::kKeys.size(); ++i) {
        const Key k = TNumberConverter::kKeys[i];
        auto *b = new QToolButton(this);
        b->setObjectName(keyName(k));
        b->setText(keyCaption(k));
        if (k == Key::Clear)
            b->setToolTip(QStringLiteral("Clear"));
        else if (k == Key::Backspace)
            b->setToolTip(QStringLiteral("Backspace"));
        // Without focus, a key click leaves the caret in the edit that had it, and the current row
        // does not change.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(34);
        connect(b, &QToolButton::clicked, this, [this, k] {
            m_converter.press(m_row, k);
            refresh();
        });
        m_keys[i] = b;
        // Six keys per layout row: key index 13 lands in row 2, column 1.
        pad->addWidget(b, int(i) / 6, int(i) % 6);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 4);
    column->addLayout(titleRow);
    column->addLayout(rows);
    column->addLayout(pad);
    // This runs after every m_keys entry is filled, because setCurrentRow dereferences each one to
    // enable only the keys valid for decimal.
    setCurrentRow(Row::Dec);
    refresh();
    // The frame is a free child of its parent and sits in no layout, so it sizes itself to its
    // contents.
    adjustSize();
}

void TConverterPanel::setValue(std::uint32_t value)
{
    m_converter.setValue(value);
    refresh();
}

void TConverterPanel::setCurrentRow(Row row)
{
    m_row = row;
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        m_keys[i]->setEnabled(TNumberConverter::keyActive(row, TNumberConverter::kKeys[i]));
}

// Linear search through kKeys; a key not in that list gives nullptr.
QToolButton *TConverterPanel::key(Key key) const
{
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (TNumberConverter::kKeys[i] == key)
            return m_keys[i];
    return nullptr;
}

void TConverterPanel::refresh()
{
    for (int r = 0; r < 3; ++r) {
        const QString text = QString::fromStdString(m_converter.text(Row(r)));
        // The text is set only when it differs, so rows that did not change keep their cursor and
        // selection.
        if (m_edits[std::size_t(r)]->text() != text)
            m_edits[std::size_t(r)]->setText(text);
    }
}

bool TConverterPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Focus events are not consumed; they still reach the base filter.
    if (event->type() == QEvent::FocusIn)
        for (int r = 0; r < 3; ++r)
            if (watched == m_edits[std::size_t(r)])
                setCurrentRow(Row(r));
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                       event->type() == QEvent::MouseButtonRelease;
    if (watched == m_title && mouse) {
        const auto *m = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            // Any press records the offset, but only a left press starts dragging. The offset is
            // taken against pos(), and each move recomputes the position from the global delta
            // since the press.
            m_dragging = m->button() == Qt::LeftButton;
            m_dragFrom = m->globalPosition().toPoint() - pos();
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            QPoint to = m->globalPosition().toPoint() - m_dragFrom;
            // Keep the title reachable inside the console.
            const QRect area = parentWidget()->rect();
            // With a parent 800 wide and a panel 300 wide, x is bounded to [-260, 759], so at
            // least about 40 pixels of the panel stay inside on either side.
            to.setX(std::clamp(to.x(), area.left() - width() + 40, area.right() - 40));
            // The top edge never rises above the parent, and at least about 20 pixels of the title
            // stay above the bottom.
            to.setY(std::clamp(to.y(), area.top(), area.bottom() - 20));
            move(to);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        }
        // Every press, move and release on the title is consumed, so the label itself sees none of
        // them.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace varnel::console
