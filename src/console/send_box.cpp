/*
 * Hands each key typed in the send box to a handler, as Windows-1252 bytes with the caret line,
 * before the editor itself handles the key. setDirect() makes Tab, Backspace and Esc produce bytes
 * and stops Tab from moving focus. appendLine() lets other code add lines, and the block limit
 * drops the oldest once kMaxLines is reached.
 */
#include "console/send_box.h"

#include "core/settings/windows1252.h"

#include <QKeyEvent>
#include <QTextBlock>

namespace varnel::console {

std::string windows1252Keys(const QString &text)
{
    std::string bytes;
    for (QChar c : text) {
        const std::string b = app::toWindows1252(QString(c));
        // Characters are converted one at a time. A "?" result from any character other than '?'
        // marks one the code page lacks, and it is dropped.
        if (b != "?" || c == QLatin1Char('?'))
            bytes += b;
    }
    return bytes;
}

TSendBox::TSendBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setMaximumBlockCount(kMaxLines);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
}

void TSendBox::setDirect(bool direct)
{
    m_direct = direct;
    setTabChangesFocus(!direct);
}

void TSendBox::appendLine(const QString &text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // An empty document or an empty last line is written into directly, so no blank line is left
    // behind.
    if (!document()->isEmpty() && !cursor.block().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    // The caret moves to the end, so caretLine() and later keys follow the added line.
    setTextCursor(cursor);
}

QString TSendBox::caretLine() const
{
    return textCursor().block().text();
}

void TSendBox::keyPressEvent(QKeyEvent *event)
{
    std::string keys;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: keys = "\r"; break;
    // Outside the direct modes these keys give no bytes and only the editor acts on them.
    case Qt::Key_Tab: keys = m_direct ? "\t" : ""; break;
    case Qt::Key_Backspace: keys = m_direct ? "\b" : ""; break;
    case Qt::Key_Escape: keys = m_direct ? "\x1b" : ""; break;
    default:
        // Printable text only: Ctrl combinations stay editing commands.
        for (QChar c : event->text())
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
                keys += windows1252Keys(QString(c));
        break;
    }
    // The handler runs before the editor takes the key. On Enter, the caret line is therefore
    // still the whole line before it splits.
    if (m_handler)
        for (char k : keys)
            m_handler(k, caretLine());
    // In direct modes Esc is accepted and kept from the editor's own handler.
    if (event->key() == Qt::Key_Escape && m_direct) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace varnel::console
