#pragma once
// Captions built from texts the operator typed (names of inputs, logos, frames,
// audio channels). Menus, actions and buttons read a single "&" as the mark of
// an accelerator letter, so a name like "R&D" would show as "RD" with the D
// underlined; the captions double it to show it as written.

#include <QString>

namespace varnel::app {

/// `text` as a menu item, action or button caption that shows it as written:
/// every "&" doubled ("R&D" becomes "R&&D").
QString literalCaption(const QString &text);

}  // namespace varnel::app
