/*
 * Reads and writes the settings file, a list of NAME=value lines passed through m_checksum. read
 * indexes the lines once with Entries and checks the version. It then applies the link to a
 * LinkAccess, followed by the operator names, the user effect presets and, at start-up only, the
 * remote, tally and OSC settings; keys it cannot use are listed in the result. lines writes the
 * same keys in a fixed order. A serial port or type the machine cannot use is kept in m_keptPort
 * and m_keptType and written back only while the driver's link still equals m_linkAfterRead. write
 * saves those lines as a whole.
 */
#include "core/settings/settings_file.h"

#include "device/registers/value_syntax.h"
#include "core/settings/data_folder.h"
#include "core/settings/windows1252.h"

#include <QDir>

#include <functional>
#include <unordered_map>

namespace varnel::app {

namespace {

constexpr qint64 kMaxFileSize = 256 * 1024;  // a settings file is about 4 KB
constexpr qsizetype kMaxNameLength = 256;    // longer names are cut
constexpr std::size_t kMaxLinkTextLength = 255;
constexpr std::size_t kMaxVersionShown = 32;  // enough to tell a version apart from garbage

// Index i here matches index i of presetFields, so EFFPA..EFFPJ sit at 2..11. The field loops read
// stems 0..16 only; EFFNOSCAL at 17 is always handled apart.
constexpr std::array<const char *, 18> kEffectStems{
    "EFFECT", "EFFDUR", "EFFPA", "EFFPB", "EFFPC", "EFFPD", "EFFPE", "EFFPF", "EFFPG",
    "EFFPH", "EFFPI", "EFFPJ", "EFFOPT", "EFFOPEN", "EFFOPNDUR", "EFFCLOSE", "EFFCLSDUR", "EFFNOSCAL",
};

/// Every integer field of a preset with its accepted range, in written order
/// (EFFNOSCAL, the Boolean, comes last and is handled apart).
struct PresetField {
    // When member is set it selects an int field of EffectPreset; when it is null, paramIndex
    // selects an element of EFFP instead.
    int EffectPreset::*member = nullptr;
    int paramIndex = -1;  // EFFPA..EFFPJ
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    /// A size of 0 in a preset means "1:1", no scaling, whatever the register's range.
    bool zeroKept = false;
};

// field and fieldValue pick the same int in the same way: the first for writing, the second for
// reading a const preset.
int &field(EffectPreset &p, const PresetField &f) { return f.member ? p.*(f.member) : p.EFFP[std::size_t(f.paramIndex)]; }
int fieldValue(const EffectPreset &p, const PresetField &f)
{
    return f.member ? p.*(f.member) : p.EFFP[std::size_t(f.paramIndex)];
}

// Each range comes from VarRanges, looked up for the register whose name is the stem. The loop
// fills slots 2..11 with paramIndex i and stem 2 + i; for example, i 0 gives fields[2], read and
// written as EFFPA.
std::array<PresetField, 17> presetFields()
{
    // Ranges of the effect registers the presets are loaded into.
    auto range = [](PresetField f, const char *name) {
        const VarRange r = VarRanges[*registerByName(name)];
        f.lo = r.minimum;
        f.hi = r.maximum;
        return f;
    };
    std::array<PresetField, 17> fields{};
    fields[0] = range({&EffectPreset::EFFECT}, "EFFECT");
    fields[1] = range({&EffectPreset::EFFDUR}, "EFFDUR");
    for (int i = 0; i < 10; ++i)
        fields[std::size_t(2 + i)] = range({nullptr, i}, kEffectStems[std::size_t(2 + i)]);
    // Sizes 2, 3, 6 and 7 land in slots 4, 5, 8 and 9 (EFFPC, EFFPD, EFFPG, EFFPH). A 0 there
    // passes the range check even when the register's minimum is above 0.
    for (const int size : {2, 3, 6, 7})  // EFFPC, EFFPD (mask), EFFPG, EFFPH (picture)
        fields[std::size_t(2 + size)].zeroKept = true;
    fields[12] = range({&EffectPreset::EFFOPT}, "EFFOPT");
    fields[13] = range({&EffectPreset::EFFOPEN}, "EFFOPEN");
    fields[14] = range({&EffectPreset::EFFOPNDUR}, "EFFOPNDUR");
    fields[15] = range({&EffectPreset::EFFCLOSE}, "EFFCLOSE");
    fields[16] = range({&EffectPreset::EFFCLSDUR}, "EFFCLSDUR");
    return fields;
}

/// The operator name groups in the order the file holds them, with their key stems.
template <typename Names, typename Visit>
void forEachNameGroup(Names &names, Visit visit)
{
    visit(names.inputs, "SAVE_NAME_INPUT");
    visit(names.frames, "SAVE_NAME_FRAME");
    visit(names.logos, "SAVE_NAME_LOGO");
    visit(names.audio, "SAVE_NAME_AUDIO");
    visit(names.outputs, "SAVE_NAME_OUTPUT");
}

// Lowers ASCII A..Z only, independent of locale. Bytes above 127 stay as they are, so keys match
// without regard to case only for ASCII letters.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

/// The entries of a file: the value of the first line whose name matches without
/// regard to case. Indexed once, so a large file costs one pass.
class Entries {
public:
    explicit Entries(const std::vector<std::string> &lines)
    {
        for (const std::string &line : lines) {
            const std::size_t eq = line.find('=');
            // Lines without '=' are skipped, and so are lines whose name is longer than 32 bytes.
            // Nothing is trimmed: " Port=" does not match "Port". The value is everything after
            // the first '=', further '=' signs included.
            if (eq == std::string::npos || eq > kMaxKeyLength)
                continue;
            std::string name = line.substr(0, eq);
            for (char &c : name)
                c = lower(c);
            // emplace keeps an existing entry, so with two Port lines the first wins. The views
            // point into `lines`, which must outlive the Entries; in read that is file.lines,
            // alive for the whole call.
            m_values.emplace(std::move(name), std::string_view(line).substr(eq + 1));  // the first one stays
        }
    }
    // The asked key is lowered the same way, so "IPLOCALPORT" and "IpLocalPort" find the same
    // entry.
    std::optional<std::string_view> value(std::string_view key) const
    {
        std::string name(key);
        for (char &c : name)
            c = lower(c);
        const auto it = m_values.find(name);
        if (it == m_values.end())
            return std::nullopt;
        return it->second;
    }

private:
    static constexpr std::size_t kMaxKeyLength = 32;  // longer than any key of the format
    std::unordered_map<std::string, std::string_view> m_values;
};

// For example, key("EFFDUR", 9) gives "EFFDUR9".
std::string key(const char *stem, int n) { return std::string(stem) + std::to_string(n); }

/// Names are one line each: a line break would end the entry and start a new one.
std::string nameBytes(const QString &name)
{
    // The CR/LF replacement runs after the conversion, so a name holding a line break is written
    // as one line and cannot add a second entry.
    std::string bytes = toWindows1252(name);
    for (char &c : bytes)
        if (c == '\r' || c == '\n')
            c = ' ';
    return bytes;
}

// Only the four listed types are recognised, and the comparison is exact, so "ConType=CON_AMX" or
// "con_udp" is refused when read.
std::optional<tConnectionType> conTypeByName(std::string_view name)
{
    for (const auto t : {tConnectionType::CON_NONE, tConnectionType::CON_RS232, tConnectionType::CON_UDP,
                         tConnectionType::CON_TCP})
        if (name == conTypeName(t))
            return t;
    return std::nullopt;
}

}  // namespace

const char *conTypeName(tConnectionType type)
{
    switch (type) {
    case tConnectionType::CON_NONE:
        return "CON_NONE";
    case tConnectionType::CON_RS232:
        return "CON_RS232";
    case tConnectionType::CON_UDP:
        return "CON_UDP";
    case tConnectionType::CON_TCP:
        return "CON_TCP";
    case tConnectionType::CON_AMX:
        return "CON_AMX";
    }
    // Reached only for a value outside the enumerators, which is written as CON_NONE.
    return "CON_NONE";
}

// Input, logo and audio names run from 1 to 8 and frame names from 1 to 4; logo slot 8 is the
// animated logo, and there are two outputs.
OperatorNames OperatorNames::defaults()
{
    OperatorNames n;
    for (int i = 0; i < 8; ++i) {
        n.inputs[std::size_t(i)] = QStringLiteral("Input %1").arg(i + 1);
        n.logos[std::size_t(i)] = QStringLiteral("Logo %1").arg(i + 1);
        n.audio[std::size_t(i)] = QStringLiteral("Audio %1").arg(i + 1);
    }
    for (int i = 0; i < 4; ++i)
        n.frames[std::size_t(i)] = QStringLiteral("Frame %1").arg(i + 1);
    n.logos[8] = QStringLiteral("Animated Logo");
    n.outputs = {QStringLiteral("Output 1"), QStringLiteral("Output 2")};
    return n;
}

// For example, the title "Studio" gives "Studio.ini", placed in the data folder by
// settingsFilePath.
QString settingsFileName(const QString &title) { return title + QStringLiteral(".ini"); }

QString settingsFilePath(const QString &executableDir, bool executableDirWritable, const QString &userConfigDir,
                         const QString &title)
{
    return QDir(dataFolder(executableDir, executableDirWritable, userConfigDir)).filePath(settingsFileName(title));
}

QString settingsFilePath(const QString &title) { return dataFilePath(settingsFileName(title)); }

SettingsReadResult SettingsFile::read(const QString &path, AppSettings &settings, LinkAccess &link,
                                      const QStringList &serialPorts, SettingsReadPurpose purpose)
{
    // A start-up read drops anything kept by an earlier read at once, even if this file turns out
    // unreadable. A later read drops it only once its own file's version matches.
    const bool startUp = purpose == SettingsReadPurpose::StartUp;
    SettingsReadResult result;
    if (startUp) {
        m_keptPort.reset();
        m_keptType.reset();
    }
    // A customization that is not read must not cost the operator his names,
    // nor the serial set-up an earlier read kept for the next write.
    auto finish = [&] {
        // A failed read that is not at start-up returns here, leaving the names and
        // m_linkAfterRead as they were. A failed start-up read resets the names to their defaults.
        // Every other path stores link.read() in m_linkAfterRead, the link that lines() compares
        // the driver's link against.
        if (!result.read && !startUp)
            return result;
        if (!result.read)
            settings.names = OperatorNames::defaults();
        m_linkAfterRead = link.read();
        return result;
    };

    // The limit is 256 KB instead of the 1 MB default. A larger file gives an error with fileFound
    // true and nothing applied.
    const TextFileLines file = readTextLines(path, kMaxFileSize);
    if (!file.found) {
        if (!startUp) {
            result.error = QStringLiteral("Cannot read %1: the file does not exist").arg(path);
            return finish();
        }
        // At start-up with no file, the first serial port is set as an RS232 link. With no serial
        // ports the link stays as it is.
        if (!serialPorts.isEmpty()) {
            link.setConType(tConnectionType::CON_RS232);
            link.setPort(serialPorts.front());
        }
        return finish();
    }
    result.fileFound = true;
    if (!file.error.isEmpty()) {
        result.error = file.error;
        return finish();
    }
    const std::vector<std::string> &lines = file.lines;
    // The lines go to m_checksum in read mode before any entry is used. No outcome of that check
    // is looked at in this method.
    m_checksum.setRead_or_Write(TTypeReadWrite::_Read);
    m_checksum.setStringlist_With_CheckSum(lines);

    const Entries entries(lines);
    const auto version = entries.value("VERSION_INI_FILE");
    // A missing VERSION_INI_FILE also compares unequal, so wrongVersion is set with versionFound
    // empty. A version that is present is shown cut to 32 bytes. Either way, nothing from the file
    // is applied.
    if (version != std::string_view(kSettingsVersion)) {
        result.wrongVersion = true;
        if (version)
            result.versionFound = fromWindows1252(version->substr(0, kMaxVersionShown));
        return finish();
    }
    result.read = true;
    m_keptPort.reset();  // this file's link replaces what an earlier read kept
    m_keptType.reset();

    // A key without a line is missing; a line whose value cannot be used is refused.
    auto reject = [&](std::string_view k) {
        // A key that has a line but whose value cannot be used is refused (rejectedKeys). A key
        // without a line is missing (missingKeys). In both cases the setting keeps its previous
        // value.
        QStringList &list = entries.value(k) ? result.rejectedKeys : result.missingKeys;
        list << QString::fromLatin1(k.data(), qsizetype(k.size()));
    };
    auto integer = [&](std::string_view k, std::int64_t lo, std::int64_t hi,
                       bool zeroKept = false) -> std::optional<int> {
        const auto text = entries.value(k);
        const auto v = text ? parseValue(*text) : std::nullopt;
        // For example, with lo 1, hi 10 and zeroKept, "0" and "10" pass while "-1" and "11" are
        // refused. Without zeroKept, "0" is refused too.
        if (!v || (*v < lo && !(zeroKept && *v == 0)) || *v > hi) {
            reject(k);
            return std::nullopt;
        }
        return int(*v);
    };
    auto linkText = [&](std::string_view k) -> std::optional<QString> {
        const auto text = entries.value(k);
        // An empty value is listed as missing, not refused, and nothing is applied. A value longer
        // than 255 bytes is refused.
        if (!text || text->empty()) {
            // "Port=" is what a machine without serial ports writes: nothing to apply.
            result.missingKeys << QString::fromLatin1(k.data(), qsizetype(k.size()));
            return std::nullopt;
        }
        if (text->size() > kMaxLinkTextLength) {
            reject(k);
            return std::nullopt;
        }
        return fromWindows1252(*text);
    };

    // The link, in this order; each write may restart the connection.
    const bool haveSerial = !serialPorts.isEmpty();
    // On a machine without serial ports the file's port is kept rather than applied. For example,
    // Port=COM3 is saved again as COM3 as long as the operator leaves the link alone.
    if (const auto port = linkText("Port")) {
        if (haveSerial)
            link.setPort(*port);
        else
            m_keptPort = port;
    }
    if (const auto p = integer("IpLocalPort", 0, 65535))
        link.setIpLocalPort(*p);
    if (const auto p = integer("IpRemotePort", 0, 65535))
        link.setIpRemotePort(*p);
    if (const auto a = linkText("IpRemoteAddress"))
        link.setIpRemoteAddress(*a);
    // An RS232 type without serial ports is kept like the port. Any other recognised type is
    // applied even then; CON_UDP, for example, is applied with no ports present.
    const auto typeText = entries.value("ConType");
    const auto type = typeText ? conTypeByName(*typeText) : std::nullopt;
    if (!type)
        reject("ConType");
    else if (*type == tConnectionType::CON_RS232 && !haveSerial)
        m_keptType = type;
    else
        link.setConType(*type);

    // Names: an empty value is an empty name; a missing key keeps the name.
    auto names = [&](auto &list, const char *stem) {
        // Keys are numbered from 1, so names.inputs[0] comes from SAVE_NAME_INPUT1. Each value is
        // cut to 256 bytes before conversion, and an empty value gives an empty name.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string k = key(stem, int(i + 1));
            if (const auto text = entries.value(k))
                list[i] = fromWindows1252(text->substr(0, std::size_t(kMaxNameLength)));
            else
                reject(k);
        }
    };
    forEachNameGroup(settings.names, names);

    // The table is built on the first call and then reused; read and lines each hold their own
    // static copy.
    static const auto fields = presetFields();
    // Preset k is keyed by n = kFirstUserEffectKey + k, so its duration is read from "EFFDUR"
    // followed by n.
    for (int k = 0; k < kUserEffectKeyCount; ++k) {
        EffectPreset &preset = settings.effectKeys[std::size_t(k)];
        const int n = kFirstUserEffectKey + k;
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (const auto v = integer(key(kEffectStems[f], n), fields[f].lo, fields[f].hi, fields[f].zeroKept))
                field(preset, fields[f]) = *v;
        const std::string noScal = key("EFFNOSCAL", n);
        const auto text = entries.value(noScal);
        const QString b = text ? fromWindows1252(*text) : QString();
        // "True" and "False" in any case are accepted, as lines() writes them, and so is any
        // number, with non-zero meaning true. Anything else is refused, and the flag keeps its
        // previous value.
        if (b.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            preset.EFFNOSCAL = true;
        else if (b.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            preset.EFFNOSCAL = false;
        else if (const auto v = text ? parseValue(*text) : std::nullopt)
            preset.EFFNOSCAL = *v != 0;
        else
            reject(noScal);
    }
    if (const auto c = integer("LumaKeyColor", 0, 0xFFFFFF))
        settings.lumaKeyColor = *c;

    // The remote control belongs to this computer, not to a customization.
    if (startUp) {
        auto flag = [&](std::string_view k, bool &into) {
            if (const auto v = integer(k, 0, 1))
                into = *v == 1;
        };
        RemoteSettings &remote = settings.remote;
        flag("RemoteControl", remote.enabled);
        // Port 0 is refused here and for OscPort, although IpLocalPort accepts it.
        if (const auto port = integer("RemotePort", 1, 65535))
            remote.port = *port;
        flag("RemoteNetwork", remote.network);
        if (const auto token = entries.value("RemoteToken")) {
            const QString text = QString::fromLatin1(token->data(), qsizetype(token->size()));
            // The token's bytes are read as Latin-1. An empty token is accepted and means none is
            // asked; a key without a line is listed as missing.
            if (text.isEmpty() || validRemoteToken(text))
                remote.token = text;
            else
                reject("RemoteToken");
        } else {
            reject("RemoteToken");
        }
        auto list = [&](std::string_view k, auto parse, QStringList &into) {
            const auto text = entries.value(k);
            // The parser gets the value text and a null second argument. If it yields nothing, the
            // key is refused and the list keeps its previous contents.
            const auto parsed = text ? parse(QString::fromLatin1(text->data(), qsizetype(text->size())), nullptr)
                                     : std::nullopt;
            if (parsed)
                into = *parsed;
            else
                reject(k);
        };
        TallySettings &tally = settings.tally;
        flag("TallyOn", tally.enabled);
        list("TallyUdp", parseHostPortList, tally.udp);
        list("TallyTcp", parseHostPortList, tally.tcp);
        if (const auto screen = integer("TallyScreen", 0, kMaxTallyIndex))
            tally.screen = *screen;
        if (const auto offset = integer("TallyOffset", 0, kMaxTallyIndex))
            tally.indexOffset = *offset;
        OscSettings &osc = settings.osc;
        flag("OscOn", osc.enabled);
        if (const auto port = integer("OscPort", 1, 65535))
            osc.port = *port;
        flag("OscNetwork", osc.network);
        list("OscAllowed", parseAddressList, osc.allowedSenders);
        list("OscFeedback", parseHostPortList, osc.feedback);
    }
    return finish();
}

std::vector<std::string> SettingsFile::lines(const AppSettings &settings, const LinkParameters &driverLink) const
{
    // The driver's link is copied. The kept values replace its port and type only while it still
    // equals m_linkAfterRead; once the operator changes the link, the driver's link is written as
    // it is.
    LinkParameters link = driverLink;
    if (driverLink == m_linkAfterRead) {
        // The operator left the link alone: keep the serial set-up this run could not use.
        if (m_keptPort)
            link.port = *m_keptPort;
        if (m_keptType)
            link.type = *m_keptType;
    }
    std::vector<std::string> out;
    // reserve only sets capacity; the lines pushed below make up the file whatever
    // kSettingsLineCount is.
    out.reserve(kSettingsLineCount);
    out.push_back(std::string("VERSION_INI_FILE=") + kSettingsVersion);
    out.push_back("Port=" + nameBytes(link.port));
    out.push_back("IpLocalPort=" + std::to_string(link.localPort));
    out.push_back("IpRemotePort=" + std::to_string(link.remotePort));
    out.push_back("IpRemoteAddress=" + nameBytes(link.remoteAddress));
    out.push_back(std::string("ConType=") + conTypeName(link.type));
    auto names = [&](const auto &list, const char *stem) {
        for (std::size_t i = 0; i < list.size(); ++i)
            out.push_back(key(stem, int(i + 1)) + "=" + nameBytes(list[i]));
    };
    forEachNameGroup(settings.names, names);
    static const auto fields = presetFields();
    for (int k = 0; k < kUserEffectKeyCount; ++k) {
        const EffectPreset &preset = settings.effectKeys[std::size_t(k)];
        const int n = kFirstUserEffectKey + k;
        for (std::size_t f = 0; f < fields.size(); ++f)
            out.push_back(key(kEffectStems[f], n) + "=" + std::to_string(fieldValue(preset, fields[f])));
        out.push_back(key("EFFNOSCAL", n) + "=" + (preset.EFFNOSCAL ? "True" : "False"));
    }
    out.push_back("LumaKeyColor=" + std::to_string(settings.lumaKeyColor));
    out.push_back(std::string("RemoteControl=") + (settings.remote.enabled ? "1" : "0"));
    out.push_back("RemotePort=" + std::to_string(settings.remote.port));
    out.push_back(std::string("RemoteNetwork=") + (settings.remote.network ? "1" : "0"));
    // The token is written as UTF-8 but read back as Latin-1. A token that validRemoteToken
    // accepts is ASCII, so its bytes are the same either way.
    out.push_back("RemoteToken=" + settings.remote.token.toStdString());
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    auto list = [](const QStringList &l) { return joinedList(l).toStdString(); };
    out.push_back("TallyOn=" + flag(settings.tally.enabled));
    out.push_back("TallyUdp=" + list(settings.tally.udp));
    out.push_back("TallyTcp=" + list(settings.tally.tcp));
    out.push_back("TallyScreen=" + std::to_string(settings.tally.screen));
    out.push_back("TallyOffset=" + std::to_string(settings.tally.indexOffset));
    out.push_back("OscOn=" + flag(settings.osc.enabled));
    out.push_back("OscPort=" + std::to_string(settings.osc.port));
    out.push_back("OscNetwork=" + flag(settings.osc.network));
    out.push_back("OscAllowed=" + list(settings.osc.allowedSenders));
    out.push_back("OscFeedback=" + list(settings.osc.feedback));
    // The list handed back by m_checksum in write mode, not `out` itself, is what is returned and
    // saved.
    m_checksum.setRead_or_Write(TTypeReadWrite::_Write);
    m_checksum.setStringlist_With_CheckSum(std::move(out));
    return m_checksum.Stringlist_With_CheckSum();
}

QString SettingsFile::write(const QString &path, const AppSettings &settings, const LinkParameters &driverLink)
{
    // Returns the error text, or an empty text once the file has been replaced. Nothing is shown
    // to the operator here.
    return writeTextLines(path, lines(settings, driverLink));
}

}  // namespace varnel::app
