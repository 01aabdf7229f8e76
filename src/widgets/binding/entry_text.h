#pragma once
// Reading what the operator typed into an edit box bound to a register.

#include <QString>

namespace varnel::picture {

/// The message shown for an edit entry that is not a decimal integer.
QString notAnIntegerMessage(const QString &text);

/// Reads a decimal integer (optional sign, blanks around it allowed).
bool parseDecimalInteger(const QString &text, int &value);

}  // namespace varnel::picture
