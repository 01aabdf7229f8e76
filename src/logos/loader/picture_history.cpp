/*
 * Keeps the recent-picture list in the order files were added, capped at `kMaxEntries`, with the
 * oldest entry dropped first. It also converts the list to and from its file's lines. The static
 * `parse` reads the lines using an existence test. `setPaths` then adds its paths again through
 * `add`, so the no-duplicate rule and the cap hold again. `fileLines` writes the count and then
 * the entries.
 */
#include "logos/loader/picture_history.h"

#include <QFile>

#include <charconv>
#include <map>
#include <optional>

namespace varnel::logos {

namespace {

// Paths are kept as the file system spells them (UTF-8 here), whatever
// characters they hold.
QString pathFromFile(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

std::string pathToFile(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// Only text that is entirely a number is accepted, with an optional minus sign. "12a", " 12" and
// empty text give nothing.
std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

bool PictureHistory::add(const QString &path)
{
    if (path.isEmpty() || contains(path))
        return false;
    // Entries are removed from the front, the oldest, until there is room for one more.
    while (count() >= kMaxEntries)
        m_paths.removeFirst();
    m_paths << path;
    return true;
}

bool PictureHistory::remove(const QString &path)
{
    return m_paths.removeOne(path);
}

void PictureHistory::setPaths(const QStringList &paths)
{
    m_paths.clear();
    for (const QString &p : paths)
        add(p);
}

QString PictureHistory::notFoundText(const QString &path)
{
    return QStringLiteral("File \"%1\" no found").arg(path);
}

PictureHistory::ReadResult PictureHistory::parse(const std::vector<std::string> &lines,
                                                 const std::function<bool(const QString &)> &exists)
{
    std::optional<int> claimed;
    // The map orders entries by their number, so they are read 1, 2, 3… whatever order the file
    // lists them in.
    std::map<int, std::string_view> entries;  // the first line of each key counts
    for (const std::string &line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string_view key(line.data(), eq);
        // The value is everything after the first '=', so a path that itself contains '=' is kept
        // whole.
        const std::string_view value(line.data() + eq + 1, line.size() - eq - 1);
        if (key == "Nbr") {
            // The first "Nbr" line wins. An unreadable count becomes -1, which below counts as no
            // count at all.
            if (!claimed)
                claimed = number(value).value_or(-1);
        } else if (const auto k = number(key); k && *k >= 1 && *k <= kMaxEntries) {
            entries.emplace(*k, value);
        }
    }
    // For example, "Nbr=3" with entries 1, 2 and 5 reads 1 and 2 and skips 5. "Nbr=300" reads up
    // to entry 255.
    const int last = claimed && *claimed >= 0 && *claimed <= kMaxEntries ? *claimed : kMaxEntries;
    ReadResult result;
    for (const auto &[k, value] : entries) {
        if (k > last)
            break;
        const QString path = pathFromFile(value);
        // A repeated path is kept once. A file that no longer exists is reported instead of
        // listed.
        if (path.isEmpty() || result.paths.contains(path))
            continue;
        if (exists(path))
            result.paths << path;
        else
            result.notFound << notFoundText(path);
    }
    return result;
}

std::vector<std::string> PictureHistory::fileLines() const
{
    std::vector<std::string> lines;
    lines.reserve(std::size_t(count()) + 1);
    // Entries are renumbered from 1 to the count, so gaps left in the file read are closed when it
    // is written.
    lines.push_back("Nbr=" + std::to_string(count()));
    for (int k = 0; k < count(); ++k)
        lines.push_back(std::to_string(k + 1) + "=" + pathToFile(m_paths[k]));
    return lines;
}

}  // namespace varnel::logos
