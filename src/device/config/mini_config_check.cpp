/*
 * Checks every line of a mini configuration before a load and stops at the first line that may not
 * be replayed, keeping its number, a printable excerpt and the reason. CheckMiniConfig walks the
 * lines in order and skips blank ones. It passes each other line to faultOf together with a flag.
 * The flag turns true at the first valid channel-select line and stays true, so any per-channel
 * setting before one is refused. DescribeMiniConfigFault then turns the fault into the operator's
 * message.
 */
#include "device/config/mini_config_check.h"

#include "device/config/mini_config.h"
#include "device/registers/register_table.h"

#include <cstdint>

namespace varnel {

namespace {

constexpr std::size_t kExcerptLength = 40;

// Bytes outside space..'~' become '?', including those of code 128 or more whether char is signed
// or not. "..." marks a line longer than 40 characters.
std::string excerptOf(std::string_view line)
{
    std::string text;
    for (const char c : line.substr(0, kExcerptLength))
        text += c >= ' ' && c <= '~' ? c : '?';
    if (line.size() > kExcerptLength)
        text += "...";
    return text;
}

/// A value as a save writes it: decimal digits without sign or leading zero.
std::optional<std::uint32_t> plainDecimal(std::string_view text)
{
    // At most 10 digits are summed in 64 bits, so the sum cannot overflow before the 32-bit check.
    // "4294967296" passes the length test but is refused there. "007", "+5" and "-1" are refused.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
    }
    if (value > UINT32_MAX)
        return std::nullopt;
    return std::uint32_t(value);
}

/// Why `line` may not be replayed, or nothing. `channelChosen` tells whether a
/// "PC" line came before; it is updated.
std::optional<std::string> faultOf(std::string_view line, bool &channelChosen)
{
    const MiniConfigCommand command = SplitMiniConfigCommand(line);
    const auto reg = registerByCommand(command.code);
    // The channel must be a plain number from 1 to kChannelCount: "3PC" passes, while "0PC" and
    // "9PC" fail.
    if (reg == idx(Reg::PCHAN)) {
        const auto channel = plainDecimal(command.value);
        if (!channel || *channel < 1 || *channel > std::uint32_t(kChannelCount))
            return "the input must be from 1 to " + std::to_string(kChannelCount);
        channelChosen = true;
        return std::nullopt;
    }
    if (!reg || registerInfo(*reg).record.SaveKind == TSaveKind::SAVE_NONE)
        return std::string("not a setting a configuration file holds");
    const RegisterInfo &info = registerInfo(*reg);
    if (info.record.SaveKind == TSaveKind::SAVE_PER_CHANNEL && !channelChosen)
        return std::string("an input setting before any \"PC\" line chooses the input");
    // Only the two forms BuildMiniConfig writes for a Boolean are accepted.
    if (info.type == VarType::Boolean) {
        if (command.value != "-1" && command.value != "0")
            return std::string("the value must be -1 or 0");
        return std::nullopt;
    }
    // 0 passes too: it is what a save writes for a register the device never
    // reported, so a file this program wrote always loads again.
    const auto value = plainDecimal(command.value);
    // For a register with range 1..100, "0", "1" and "100" pass, while "101" and "05" fail.
    if (!value || (*value != 0 && (std::int64_t(*value) < info.minimum || std::int64_t(*value) > info.maximum)))
        return "the value must be a whole number from " + std::to_string(info.minimum) + " to " +
               std::to_string(info.maximum);
    return std::nullopt;
}

}  // namespace

std::optional<MiniConfigFault> CheckMiniConfig(const std::vector<std::string> &fileLines)
{
    bool channelChosen = false;
    bool anyCommand = false;
    for (std::size_t i = 0; i < fileLines.size(); ++i) {
        const std::string &line = fileLines[i];
        if (line.empty())
            continue;
        anyCommand = true;
        if (auto reason = faultOf(line, channelChosen))
            return MiniConfigFault{i + 1, excerptOf(line), std::move(*reason)};
    }
    if (!anyCommand)
        return MiniConfigFault{0, {}, "the file holds no configuration command"};
    return std::nullopt;
}

std::string DescribeMiniConfigFault(const std::string &fileName, const MiniConfigFault &fault)
{
    std::string text = fileName + ": ";
    if (fault.lineNumber != 0)
        text += "line " + std::to_string(fault.lineNumber) + " (\"" + fault.excerpt + "\"): ";
    text += fault.reason + ". Nothing was sent.";
    return text;
}

}  // namespace varnel
