/*
 * Builds the lines of a mini configuration from the local register copy, turns them into file text
 * and back, writes and reads those files with POSIX calls, and holds the state of a paced replay.
 * BuildMiniConfig walks the register table once. Each per-channel register becomes a
 * channel-select line followed by a value line for every channel. A load reads the file with
 * ReadSmallFile and cuts it with SplitMiniConfigLines. It then calls begin() once and step() for
 * each line. Each step records the register that the line it hands out sets, so releasedBy can
 * match the device's report against it.
 */
#include "device/config/mini_config.h"

#include "device/config/text_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

std::vector<std::string> BuildMiniConfig(const MiniConfigReader &read)
{
    std::vector<std::string> lines;
    // Single registers give one line each and per-channel registers give two per channel, so 37 +
    // 11 × 2 × 8 = 213 lines.
    lines.reserve(kMiniConfigLineCount);
    // Example: a Boolean read as 5 gives "-1" followed by the command code, and a plain value 12
    // gives "12" followed by the code.
    auto valueLine = [](const RegisterInfo &info, std::uint32_t value) {
        // Booleans go out as -1 / 0; other values as their unsigned decimal (all
        // saved ranges are far below 2^31, so this equals the signed form).
        std::string line = info.type == VarType::Boolean ? (value != 0 ? "-1" : "0") : std::to_string(value);
        line.append(info.record.CmdCode);
        return line;
    };
    // Every channel-select line is the channel number followed by this code, so a replay selects
    // the input before its value line arrives.
    const std::string_view channelCode = registerInfo(Reg::PCHAN).record.CmdCode;
    for (std::uint16_t i = 0; i < kRegisterCount; ++i) {
        const RegisterInfo &info = registerInfo(i);
        switch (info.record.SaveKind) {
        case TSaveKind::SAVE_VALUE:
            lines.push_back(valueLine(info, read(i, 0)));
            break;
        // With channels 1..8 this adds 16 lines per register, each value read through `read(i, c)`
        // for that channel.
        case TSaveKind::SAVE_PER_CHANNEL:
            for (int c = 1; c <= kChannelCount; ++c) {
                lines.push_back(std::to_string(c).append(channelCode));
                lines.push_back(valueLine(info, read(i, c)));
            }
            break;
        case TSaveKind::SAVE_NONE:
            break;
        }
    }
    return lines;
}

// Every line gets CR LF, the last one included, so {"a","b"} gives "a\r\nb\r\n". An empty list
// gives empty text.
std::string MiniConfigText(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> WithoutBlankLines(std::vector<std::string> lines)
{
    std::erase_if(lines, [](const std::string &line) { return line.empty(); });  // blank lines release nothing
    return lines;
}

std::vector<std::string> SplitMiniConfigLines(std::string_view text) { return WithoutBlankLines(SplitTextLines(text)); }

// The value part ends at the first byte above ':', so digits and '-' stay in it: "-1PE" splits
// into "-1" and "PE". "12" alone gives an empty code.
MiniConfigCommand SplitMiniConfigCommand(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && static_cast<unsigned char>(line[i]) <= ':')
        ++i;
    return {line.substr(0, i), line.substr(i)};
}

// realpath fails when the file does not exist yet, and the path is then used as given. The
// temporary file sits beside the target, so rename only has to change a name within one folder.
std::string WriteFileReplacing(const std::string &path, std::string_view bytes)
{
    auto failure = [&path](int error) { return path + ": " + std::strerror(error); };
    // A link to a file is kept: the file it points to is the one replaced.
    std::string target = path;
    if (char *real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    std::string temp = target + ".XXXXXX";
    // mkostemp replaces the XXXXXX with a unique name and creates the file. On failure nothing has
    // been created, so there is nothing to remove.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    // Keep the permissions of the file being replaced; a new file gets rw-r--r--.
    struct stat old {};
    ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    const char *p = bytes.data();
    std::size_t left = bytes.size();
    int error = 0;
    // write may take only part of the buffer or be interrupted, so the loop moves `p` on by what
    // was written and retries on EINTR.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        p += n;
        left -= std::size_t(n);
    }
    // fsync runs before the rename, so the new name never points at data that has not reached the
    // disk. The close runs even after an error, so the descriptor is always released.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    // On any failure the temporary file is unlinked and the old file is left as it was.
    if (error != 0) {
        ::unlink(temp.c_str());
        return failure(error);
    }
    return {};
}

// Reads in 8 KiB chunks until read returns 0. A file of exactly `limit` bytes is accepted, and one
// more byte refuses it. An empty file gives an empty string, not nothing. Every failure path
// closes the descriptor.
std::optional<std::string> ReadSmallFile(const std::string &path, std::size_t limit, std::string &error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        if (text.size() + std::size_t(n) > limit) {
            error = path + ": file too large";
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return text;
}

void MiniConfigLoader::begin(std::vector<std::string> lines)
{
    m_lines = std::move(lines);
    m_next = 0;
    m_loading = true;
    m_progress = 0;
}

// Each call hands out line `m_next` and advances. When the code part names no register, the
// awaited register keeps its earlier value. The call after the last line returns nothing and
// clears loading.
std::optional<std::string> MiniConfigLoader::step()
{
    std::optional<std::string> line;
    if (m_next < m_lines.size()) {
        line = m_lines[m_next];
        if (const auto reg = registerByCommand(SplitMiniConfigCommand(*line).code))
            m_awaited = *reg;
        ++m_next;
    } else {
        // The answer to the last line (or an empty file): the replay is over.
        m_loading = false;
    }
    // Integer division rounds down. With 213 lines, the first step gives 1 × 100 / 213 = 0, and
    // the last gives 100.
    m_progress = m_lines.empty() ? 100 : int(m_next * 100 / m_lines.size());
    return line;
}

}  // namespace varnel
