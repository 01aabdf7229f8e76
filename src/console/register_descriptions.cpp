/*
 * Builds the console's description rows once, from a fixed command list and the register table,
 * and offers the lookups the check list and received grid make on them. descriptionRows() walks
 * kCommands in order. Each entry takes its row from kWritten, or a padded row from a matching
 * register, or a note that no register answers. displayOrder() sorts indexes into those rows
 * case-insensitively, while hiddenCodes() and descriptionOfCode() read the rows back by their
 * columns. Both vectors are function-local statics: the first call builds them and later calls
 * return the same objects.
 */
#include "console/register_descriptions.h"

#include "device/registers/register_table.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace varnel::console {

namespace {

// The documented commands, by their first column, in documentation order. It
// does not follow the register table: some codes have no register, some come
// twice, some registers are missing.
constexpr std::array<std::string_view, kDescriptionCount> kCommands{
    "#", "ADBG", "DDBG", "?", "+", "-", "!", "$", "NULL", "NULL", "yU", "UN", "xI", "xK", "xA", "xB", "xC", "xV",
    "xU", "yo", "ux", "YR", "YE", "YS", "YQ", "YI", "CC", "CN", "IL", "IS", "ID", "IT", "IP", "IH", "IV", "IK",
    "II", "IO", "IF", "cc", "cn", "il", "is", "id", "it", "ip", "ih", "iv", "ik", "ii", "io", "if", "HP", "VP",
    "HW", "VS", "BR", "CT", "CL", "HU", "QP", "OV", "AR", "ZW", "ZS", "ZH", "ZV", "QR", "QG", "QB", "MC", "MP",
    "hp", "vp", "hw", "vs", "br", "ct", "cl", "hu", "qp", "ov", "ar", "zw", "zs", "zh", "zv", "qr", "qg", "qb",
    "mc", "mp", "yP", "yp", "yC", "yc", "FZ", "fz", "OF", "OR", "OY", "OS", "OP", "OB", "XR", "XA", "XF", "XT",
    "of", "or", "oy", "os", "op", "ob", "PC", "PE", "PL", "PR", "PI", "PP", "PV", "ne", "nr", "ns", "na", "nw",
    "nx", "ny", "nz", "np", "nk", "nt", "LM", "LX", "LA", "LB", "LD", "Lf", "Ld", "LC", "LR", "Lr", "LU", "Lu",
    "LH", "LV", "Lh", "Lv", "LW", "LS", "LT", "LO", "LP", "LL", "Lw", "Ls", "Lt", "Lo", "Lp", "Ll", "lW", "lS",
    "lT", "lO", "lP", "lL", "lw", "ls", "lt", "lo", "lp", "ll", "lE", "LE", "Lb", "AC", "ac", "AO", "ao", "AV",
    "av", "AT", "at", "AS", "as", "AL", "AB", "AX", "ax", "TV", "TK", "TO", "TB", "TP", "EF", "ED", "EO", "Eo",
    "EC", "Ec", "ea", "eb", "ec", "ed", "ee", "ef", "eg", "eh", "eO", "ei", "ej", "SW", "SR", "SG", "SB", "YL",
    "YK", "wp", "wo", "wf", "wr", "wt", "wi", "wI", "az", "EE", "LK", "Lk", "LQ", "Lq", "LJ", "LN", "Ln", "lJ",
    "lN", "ln", "LI", "Lx", "Ly", "Lz", "OH", "OW", "oh", "ow", "LO", "Lo", "LG", "LJ", "Lg", "Lj", "lG", "lJ",
    "lg", "lj", "Lm", "lA", "lB", "LZ", "lx", "ly", "lz", "EB", "EM", "ER", "ES", "xD", "es", "ph", "pv"};

// Rows documented word for word.
constexpr std::pair<std::string_view, std::string_view> kWritten[] = {
    {"ADBG", "ADBG         ADBG      pointeur de debogage"},
    {"$", "$            $         type d'appareil   (VRK610 = 41)"},
    {"PE", "PE           PE        entrée validée, (nro de l'entrée dans PCHAN)"},
    {"EM", "EM           EM  \t    Format préférentiel de l'EDID"},
};
// Rows whose response code is followed by a tab, as in the EDID row above.
constexpr std::string_view kTabbed[] = {"ER", "ES"};

// Column widths shared by the rows and the heading.
constexpr std::size_t kCommandWidth = 13;
constexpr std::size_t kResponseWidth = 10;

std::string padded(std::string_view text, std::size_t width)
{
    std::string s(text);
    // Text as long as the width or longer is kept whole, so the columns line up only for shorter
    // codes.
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

/// The registers a first column names, by command or response code, in table order.
std::vector<std::uint16_t> registersOf(std::string_view command)
{
    std::vector<std::uint16_t> found;
    // Every register is scanned, and a match on either the command or the response code counts.
    for (int i = 0; i < kRegisterCount; ++i) {
        const tVarRecord &r = registerInfo(std::uint16_t(i)).record;
        if (r.CmdCode == command || r.RespCode == command)
            found.push_back(std::uint16_t(i));
    }
    return found;
}

std::string buildRow(std::string_view command, int occurrence)
{
    // A word-for-word row wins before any register lookup.
    for (const auto &[code, text] : kWritten)
        if (code == command)
            return std::string(text);
    const std::vector<std::uint16_t> regs = registersOf(command);
    // The code is repeated in both columns, followed by the note.
    if (regs.empty())
        return padded(command, kCommandWidth) + padded(command, kResponseWidth) + "(no register answers this code)";
    // A code documented twice describes the second register answering it, if any.
    const RegisterInfo &info = registerInfo(regs[std::size_t(occurrence) < regs.size() ? std::size_t(occurrence) : 0]);
    const bool tabbed = std::find(std::begin(kTabbed), std::end(kTabbed), command) != std::end(kTabbed);
    // Tabbed rows copy the EDID row's layout: response code padded to 4, then a tab and four
    // blanks.
    if (tabbed)
        return padded(command, kCommandWidth) + padded(info.record.RespCode, 4) + "\t    " + std::string(info.meaning);
    return padded(command, kCommandWidth) + padded(info.record.RespCode, kResponseWidth) + std::string(info.meaning);
}

std::string_view word(std::string_view row, int n)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t pos = 0;
    // When n is past the last word, pos stays at the end and an empty view is returned.
    for (int w = 0;; ++w) {
        while (pos < row.size() && blank(row[pos]))
            ++pos;
        std::size_t end = pos;
        while (end < row.size() && !blank(row[end]))
            ++end;
        if (w == n)
            return row.substr(pos, end - pos);
        pos = end;
    }
}

std::string folded(std::string_view s)
{
    std::string f(s);
    // The cast keeps std::tolower from receiving a negative char, which is undefined for values
    // other than EOF.
    for (char &c : f)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return f;
}

}  // namespace

const std::vector<std::string> &descriptionRows()
{
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> r;
        // seen[command]++ passes how many times this command came before, so a first appearance
        // gets 0.
        std::map<std::string_view, int> seen;
        for (std::string_view command : kCommands)
            r.push_back(buildRow(command, seen[command]++));
        return r;
    }();
    return rows;
}

const std::vector<int> &displayOrder()
{
    static const std::vector<int> order = [] {
        const std::vector<std::string> &rows = descriptionRows();
        std::vector<int> o(rows.size());
        for (std::size_t i = 0; i < o.size(); ++i)
            o[i] = int(i);
        // Ties on the folded text fall back to byte order, where upper case sorts before lower.
        // The stable sort keeps identical rows in documented order.
        std::stable_sort(o.begin(), o.end(), [&rows](int a, int b) {
            const std::string fa = folded(rows[std::size_t(a)]), fb = folded(rows[std::size_t(b)]);
            return fa != fb ? fa < fb : rows[std::size_t(a)] < rows[std::size_t(b)];
        });
        return o;
    }();
    return order;
}

std::string descriptionHeading()
{
    // Padded with the same widths as the rows, so the headings sit over their columns.
    return padded("Command", kCommandWidth) + padded("Variables", kResponseWidth) + "Description";
}

std::string rowCommand(std::string_view row)
{
    return std::string(word(row, 0));
}

std::string rowResponseCode(std::string_view row)
{
    return std::string(word(row, 1));
}

std::set<std::string, std::less<>> hiddenCodes(const CheckedRows &checked)
{
    std::set<std::string, std::less<>> codes;
    const std::vector<std::string> &rows = descriptionRows();
    // checked is indexed in documented order, not display order. Several rows may share a response
    // code, and the set keeps it once.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!checked[i])
            codes.insert(rowResponseCode(rows[i]));
    return codes;
}

int descriptionOfCode(std::string_view code)
{
    if (code.empty())
        return -1;
    // Two blanks ahead of the code match it in the response column. "PE" finds "PE           PE
    // ...", while the first column, which starts the row, has no blanks before it.
    const std::string needle = "  " + std::string(code);
    const std::vector<std::string> &rows = descriptionRows();
    // Searched in display order, so of several rows holding the code, the alphabetically first is
    // returned.
    for (int i : displayOrder())
        if (rows[std::size_t(i)].find(needle) != std::string::npos)
            return i;
    return -1;
}

}  // namespace varnel::console
