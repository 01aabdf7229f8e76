#pragma once
// TSendBox: the console's send box. Every key typed there is handed on as a
// Windows-1252 byte (Enter as CR) with the line holding the caret, before the box
// takes the key itself; the console decides what goes out. In the direct modes
// Tab, Backspace and Esc are characters like any other, not focus moves.

#include <QPlainTextEdit>

#include <functional>
#include <string>

namespace varnel::console {

/// The Windows-1252 bytes of `text`; characters the code page lacks are left
/// out (sending "?" in their place would ask the device for its code).
std::string windows1252Keys(const QString &text);

class TSendBox : public QPlainTextEdit {
    Q_OBJECT
public:
    /// Kept lines: the player and the buttons add to the box for as long as it runs.
    static constexpr int kMaxLines = 5000;
    using KeyHandler = std::function<void(char key, const QString &caretLine)>;

    explicit TSendBox(QWidget *parent = nullptr);

    void setKeyHandler(KeyHandler handler) { m_handler = std::move(handler); }
    /// Direct modes: Tab, Backspace and Esc are characters.
    void setDirect(bool direct);
    /// Adds `text` at the end, on a line of its own.
    void appendLine(const QString &text);
    /// The line holding the caret.
    QString caretLine() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    KeyHandler m_handler;
    bool m_direct = false;
};

}  // namespace varnel::console
