#pragma once
// A projector message: the bytes the device sends to the projector on entering
// or leaving stand-by, as the operator types them (no more than the device's
// message memory holds), their readable form ("A+Carriage return+B"), and the
// read-back of a message the device reports one byte at a time. Plain C++.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace varnel::app {

/// The bytes a message may hold. The device keeps one byte per position of its
/// message pointer (IMESSON / IMESSOFF, 0..50) and the terminating 0 takes the
/// last position, so a longer message would run past what the device holds.
std::size_t projectorMessageCapacity();

/// The name of a byte: "Null" .. "Space" for 0..32, else the character itself
/// (Windows-1252).
QString projectorByteName(std::uint8_t byte);

/// The byte a key stroke types: Enter 13, Tab 9, Backspace 8, Esc 27,
/// Ctrl+letter 1..26, else the Windows-1252 byte of its one-character text;
/// nothing for keys that type nothing or characters outside Windows-1252.
std::optional<std::uint8_t> keyByte(int qtKey, bool control, const QString &text);

class ProjectorMessage {
public:
    /// Appends `byte`; false once the message holds projectorMessageCapacity() bytes.
    bool append(std::uint8_t byte);
    void clear();
    const std::vector<std::uint8_t> &bytes() const { return m_bytes; }
    /// The bytes by name, joined by "+".
    const QString &description() const { return m_description; }
    /// What "Ok" sends: every byte, then the terminating 0.
    std::vector<std::uint8_t> toSend() const;

private:
    std::vector<std::uint8_t> m_bytes;
    QString m_description;
};

/// The read-back of a message: each non-zero report is stored at the device's
/// position (IMESSON / IMESSOFF); a zero ends it and hands back the bytes of
/// slots 0 .. position.
class MessageReadBack {
public:
    /// A report of value `value` at position `position`. Returns the message
    /// when `value` is 0 (and clears the buffer), else nothing.
    std::optional<std::vector<std::uint8_t>> report(std::uint32_t value, std::uint32_t position);

private:
    std::array<std::uint8_t, 256> m_slots{};
};

}  // namespace varnel::app
