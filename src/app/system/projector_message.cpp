/*
 * Holds the byte logic behind the projector message window: naming bytes, mapping key presses to
 * bytes, a capacity-limited message buffer and assembling a message the device reports back one
 * byte at a time. ProjectorMessage keeps the bytes and a "+"-joined description; MessageReadBack
 * fills slots by position until a 0 value closes the message.
 */
#include "app/system/projector_message.h"

#include "core/settings/windows1252.h"
#include "device/registers/register_table.h"

#include <Qt>

#include <algorithm>
#include <string_view>

namespace varnel::app {

namespace {

// Names for bytes 0 to 32, indexed by byte value; higher bytes go through the code page.
constexpr std::array<std::string_view, 33> kControlNames{
    "Null", "Start of heading", "Start of text", "End of test", "End of transmission", "Enquiry", "Acknowledge",
    "Bell", "Backspace", "Horizontal tabulation", "Line feed", "Vertical tabulation", "Form feed",
    "Carriage return", "Shift out", "Shift in", "Data link espace", "Device control 1", "Device control 2",
    "Device control 3", "Device control 4", "Negative acknowledge", "Synchronous idle", "End of block", "Cancel",
    "End of medium", "Substitute", "Escape", "File separator", "Group separator", "Record separator",
    "Unit separator", "Space"};

}  // namespace

std::size_t projectorMessageCapacity()
{
    // The smaller of the two position registers' maxima, so one limit serves both messages.
    const std::int32_t lastPosition =
        std::min(registerInfo(Reg::IMESSON).maximum, registerInfo(Reg::IMESSOFF).maximum);
    return std::size_t(lastPosition);
}

QString projectorByteName(std::uint8_t byte)
{
    if (byte < kControlNames.size())
        return QString::fromLatin1(kControlNames[byte].data(), qsizetype(kControlNames[byte].size()));
    const char c = char(byte);
    return fromWindows1252(std::string_view(&c, 1));
}

std::optional<std::uint8_t> keyByte(int qtKey, bool control, const QString &text)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    // Ctrl with a letter gives its control code: Ctrl+A is 1, Ctrl+M is 13.
    if (control && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return std::uint8_t(qtKey - Qt::Key_A + 1);
    // A key without exactly one character of text gives no byte.
    if (text.size() != 1)
        return std::nullopt;
    const std::string bytes = toWindows1252(text);
    // A character the code page lacks comes back as "?": type nothing for it.
    if (bytes.size() != 1 || (bytes[0] == '?' && text != QStringLiteral("?")))
        return std::nullopt;
    return std::uint8_t(bytes[0]);
}

bool ProjectorMessage::append(std::uint8_t byte)
{
    if (m_bytes.size() >= projectorMessageCapacity())
        return false;
    m_bytes.push_back(byte);
    // Appending 72 then 13 yields "H+Carriage return".
    if (!m_description.isEmpty())
        m_description += QLatin1Char('+');
    m_description += projectorByteName(byte);
    return true;
}

void ProjectorMessage::clear()
{
    m_bytes.clear();
    m_description.clear();
}

std::vector<std::uint8_t> ProjectorMessage::toSend() const
{
    std::vector<std::uint8_t> out = m_bytes;
    out.push_back(0);
    return out;
}

std::optional<std::vector<std::uint8_t>> MessageReadBack::report(std::uint32_t value, std::uint32_t position)
{
    // A non-zero value is stored at its reported position, positions past the slots being dropped;
    // a 0 ends the message. Reports (65,0), (66,1), (0,2) return {65, 66}.
    if (value != 0) {
        if (position < m_slots.size())
            m_slots[position] = std::uint8_t(value);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    // Zero slots are skipped, and all slots are cleared so the next read-back starts empty.
    for (std::uint32_t i = 0; i <= position && i < m_slots.size(); ++i)
        if (m_slots[i] != 0)
            out.push_back(m_slots[i]);
    m_slots.fill(0);
    return out;
}

}  // namespace varnel::app
