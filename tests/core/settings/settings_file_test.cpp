// The settings file carries the operator's link, names and presets from run to
// run; these tests hold the written layout to the 155 lines of the format (and
// the remote control's four before the seal), and
// the reader to its rules: version, checksum, serial ports, ranges, bad input.
#include "core/settings/settings_file.h"
#include "core/settings/windows1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace varnel;
using namespace varnel::app;

namespace {

/// LinkAccess that keeps the five values and logs each write in order.
class FakeLink : public LinkAccess {
public:
    // Reading back the five values adds nothing to the log, so a log lists exactly the writes the
    // reader made, in their order.
    LinkParameters read() const override { return values; }
    void setConType(tConnectionType t) override
    {
        values.type = t;
        // conTypeName gives the enumerator's text, so the log spells a type the way the file does,
        // for example "type=CON_TCP".
        log << QStringLiteral("type=%1").arg(conTypeName(t));
    }
    void setPort(const QString &p) override
    {
        values.port = p;
        log << "port=" + p;
    }
    void setIpLocalPort(int p) override
    {
        values.localPort = p;
        log << QStringLiteral("local=%1").arg(p);
    }
    void setIpRemotePort(int p) override
    {
        values.remotePort = p;
        log << QStringLiteral("remote=%1").arg(p);
    }
    void setIpRemoteAddress(const QString &a) override
    {
        values.remoteAddress = a;
        log << "address=" + a;
    }
    // Starts as a default LinkParameters, and a setter the reader never calls leaves its field at
    // that value. Tests read this to see which values were applied.
    LinkParameters values;
    QStringList log;
};

// Builds the 169 keys of a full file in written order: 6 link keys, 39 names (12 + 4 + 9 + 12 +
// 2), 108 effect keys (18 for each of presets 7 to 12), LumaKeyColor, 14 remote, tally and OSC
// keys, then CheckSum. So SAVE_NAME_INPUT1 is at index 6, the effect block starts at 45,
// LumaKeyColor is at 153 and CheckSum is at 168.
std::vector<std::string> expectedKeys()
{
    std::vector<std::string> keys{"VERSION_INI_FILE", "Port", "IpLocalPort", "IpRemotePort", "IpRemoteAddress", "ConType"};
    // Group sizes in file order. Each stem is numbered from 1 to its count, so the frames give
    // SAVE_NAME_FRAME1 to SAVE_NAME_FRAME4.
    const std::pair<const char *, int> names[] = {{"SAVE_NAME_INPUT", 12}, {"SAVE_NAME_FRAME", 4}, {"SAVE_NAME_LOGO", 9},
                                                  {"SAVE_NAME_AUDIO", 12}, {"SAVE_NAME_OUTPUT", 2}};
    for (const auto &[stem, count] : names)
        for (int i = 1; i <= count; ++i)
            keys.push_back(stem + std::to_string(i));
    // The ten parameter keys EFFPA to EFFPJ sit between the duration and the option keys. In
    // AppSettings they are EFFP[0] to EFFP[9].
    const char *stems[] = {"EFFECT", "EFFDUR", "EFFPA", "EFFPB", "EFFPC", "EFFPD", "EFFPE", "EFFPF", "EFFPG",
                           "EFFPH", "EFFPI", "EFFPJ", "EFFOPT", "EFFOPEN", "EFFOPNDUR", "EFFCLOSE", "EFFCLSDUR", "EFFNOSCAL"};
    // The file numbers the presets 7 to 12, and AppSettings holds them as effectKeys[0] to
    // effectKeys[5]. All 18 keys of one preset come before the next preset's, so EFFECT8 is at
    // index 45 + 18 = 63.
    for (int n = 7; n <= 12; ++n)
        for (const char *s : stems)
            keys.push_back(s + std::to_string(n));
    keys.push_back("LumaKeyColor");
    // Four remote-control keys, then five tally keys and five OSC keys, all before the CheckSum
    // line, so the seal covers them.
    for (const char *k : {"RemoteControl", "RemotePort", "RemoteNetwork", "RemoteToken", "TallyOn", "TallyUdp",
                          "TallyTcp", "TallyScreen", "TallyOffset", "OscOn", "OscPort", "OscNetwork", "OscAllowed",
                          "OscFeedback"})
        keys.push_back(k);
    // Always the last line: the seal computed over every line before it.
    keys.push_back("CheckSum");
    return keys;
}

class SettingsFileTest : public ::testing::Test {
protected:
    SettingsFileTest()
    {
        // The fixture's reader works through this same checksum object, so its warnings land here
        // and a test can assert that a read raised none.
        checksum.setWarningHandler([this](std::string_view w) { warnings << QString::fromLatin1(w.data(), w.size()); });
    }
    QString path(const QString &name = QStringLiteral("VarnelSerie.ini")) const { return dir.filePath(name); }
    // WriteOnly truncates, so each call replaces the whole file. Tests call this again and again
    // on one path between reads.
    void writeBytes(const QByteArray &bytes, const QString &name = QStringLiteral("VarnelSerie.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    /// A sealed file of the current format with some entries replaced (key=value
    /// lines in `changes` override the line of the same key, or are appended).
    QByteArray file(const AppSettings &s, const LinkParameters &l, const std::vector<std::string> &changes = {},
                    bool seal = true)
    {
        // A checksum object of its own, so building a file never touches the fixture's checksum
        // state or its warnings.
        TCheckSum_NordvikDeveloppement c;
        SettingsFile writer(c);
        // These lines end with the CheckSum of the unchanged settings, which would no longer match
        // once entries are replaced.
        std::vector<std::string> lines = writer.lines(s, l);
        lines.pop_back();  // CheckSum
        for (const std::string &change : changes) {
            // The key is the text before the first '='. The match is case-sensitive, and only the
            // first line starting with the key and '=' is replaced.
            const std::string k = change.substr(0, change.find('='));
            auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string &x) { return x.starts_with(k + "="); });
            // A key the layout lacks is appended at the end. So is a CheckSum entry, since the
            // seal line was removed above; with seal false this leaves a CheckSum that was never
            // computed, which the wrong-checksum rows need.
            if (it != lines.end())
                *it = change;
            else
                lines.push_back(change);
        }
        // In write mode the checksum appends a fresh CheckSum line computed over the changed
        // lines, so a replaced value still passes the check. Without a seal the file has no
        // CheckSum line unless a change adds one.
        if (seal) {
            c.setRead_or_Write(TTypeReadWrite::_Write);
            c.setStringlist_With_CheckSum(lines);
            lines = c.Stringlist_With_CheckSum();
        }
        QByteArray bytes;
        // Every line ends with CR LF, the last one included, the same layout the writer produces.
        for (const std::string &line : lines)
            bytes += QByteArray::fromStdString(line) + "\r\n";
        return bytes;
    }
    // By default one serial port is reported as available, so an RS-232 link read from a file can
    // be applied.
    SettingsReadResult read(const QStringList &ports = {QStringLiteral("ttyUSB0")})
    {
        return reader.read(path(), settings, link, ports);
    }

    QTemporaryDir dir;
    // The reader uses this object for the whole test, so whatever state it keeps after one read is
    // still there at the next.
    TCheckSum_NordvikDeveloppement checksum;
    SettingsFile reader{checksum};
    // settings and link receive what read() takes. They persist between calls, which lets a test
    // show what a read leaves alone.
    AppSettings settings;
    FakeLink link;
    QStringList warnings;
};

// The values reach the edges: names with Windows-1252 characters outside ASCII (é, €, ©, É), an
// empty frame name, EFFECT and EFFDUR at their tops of 3 and 255, a mask size at its lowest of 30,
// and a closing duration of 0.
AppSettings sample()
{
    AppSettings s;
    // On disk, € becomes the byte 0x80 and é the byte 0xE9, which the round-trip test looks for.
    s.names.inputs[0] = QStringLiteral("Caméra €");
    s.names.inputs[11] = QStringLiteral("Source 12");
    s.names.frames[3] = QString();
    s.names.logos[8] = QStringLiteral("Anim ©");
    s.names.audio[9] = QStringLiteral("Mic 10");
    s.names.outputs[1] = QStringLiteral("Écran");
    s.effectKeys[0].EFFECT = 3;
    s.effectKeys[0].EFFP[2] = 30;
    s.effectKeys[5].EFFDUR = 255;
    s.effectKeys[5].EFFNOSCAL = true;
    s.effectKeys[2].EFFCLSDUR = 0;
    // 0xFF8000 lies within the accepted colour range of 0 to 0xFFFFFF.
    s.lumaKeyColor = 0x00FF8000;
    return s;
}

// The fields are, in order: type, serial port, local port, remote port and remote address. The
// file shows them as Port=ttyS1, IpLocalPort=10001, IpRemotePort=10502 and
// IpRemoteAddress=127.0.0.1.
LinkParameters tcpLink()
{
    return {tConnectionType::CON_TCP, QStringLiteral("ttyS1"), 10001, 10502, QStringLiteral("127.0.0.1")};
}

}  // namespace

TEST_F(SettingsFileTest, WritesTheLinesInOrder)
{
    // Default settings, so every name and preset line carries its starting value.
    const auto lines = reader.lines(AppSettings{}, tcpLink());
    ASSERT_EQ(lines.size(), 169u);
    const auto keys = expectedKeys();
    // Compares only the key part of each line with the expected order. The trace gives the 1-based
    // line of any mismatch.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, lines[i].find('=')), keys[i]) << "line " << i + 1;
    EXPECT_EQ(lines[0], "VERSION_INI_FILE=V0004");
    EXPECT_EQ(lines[1], "Port=ttyS1");
    EXPECT_EQ(lines[2], "IpLocalPort=10001");
    EXPECT_EQ(lines[4], "IpRemoteAddress=127.0.0.1");
    EXPECT_EQ(lines[5], "ConType=CON_TCP");
    EXPECT_EQ(lines[6], "SAVE_NAME_INPUT1=Input 1");
    // Index 14 is the ninth input name (6 + 8). Inputs 9 to 12 have no default text.
    EXPECT_EQ(lines[14], "SAVE_NAME_INPUT9=");  // sources 9..12 empty
    // The logo names follow 12 input names and 4 frame names, so logo 9 is at index 6 + 12 + 4 + 8
    // = 30.
    EXPECT_EQ(lines[30], "SAVE_NAME_LOGO9=Animated Logo");
    EXPECT_EQ(lines[44], "SAVE_NAME_OUTPUT2=Output 2");
    // The first effect block, key 7, with the presets' starting values.
    const std::vector<std::string> block(lines.begin() + 45, lines.begin() + 63);
    EXPECT_EQ(block, (std::vector<std::string>{"EFFECT7=0", "EFFDUR7=20", "EFFPA7=128", "EFFPB7=128", "EFFPC7=128",
                                               "EFFPD7=128", "EFFPE7=128", "EFFPF7=128", "EFFPG7=255", "EFFPH7=255",
                                               "EFFPI7=0", "EFFPJ7=0", "EFFOPT7=0", "EFFOPEN7=0", "EFFOPNDUR7=10",
                                               "EFFCLOSE7=0", "EFFCLSDUR7=10", "EFFNOSCAL7=False"}));
    // 16777215 is 0xFFFFFF written in decimal.
    EXPECT_EQ(lines[153], "LumaKeyColor=16777215");
    // The last line seals the others.
    TCheckSum_NordvikDeveloppement check;
    // Given the full list, CheckSum line included, the checksum object compares the list with its
    // seal. InvalideFile stays false when they match.
    check.setStringlist_With_CheckSum(lines);
    EXPECT_FALSE(check.InvalideFile());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 154, lines.begin() + 158),
              (std::vector<std::string>{"RemoteControl=0", "RemotePort=8420", "RemoteNetwork=0", "RemoteToken="}));
    // Tally and OSC are off by default with empty address lists. OSC's default port is 9000.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 158, lines.begin() + 168),
              (std::vector<std::string>{"TallyOn=0", "TallyUdp=", "TallyTcp=", "TallyScreen=0", "TallyOffset=0",
                                        "OscOn=0", "OscPort=9000", "OscNetwork=0", "OscAllowed=", "OscFeedback="}));
    // Only the prefix is checked, because the value depends on all 168 lines before it.
    EXPECT_TRUE(lines[168].starts_with("CheckSum=")) << lines[168];
}

TEST_F(SettingsFileTest, WriteThenReadRestoresEverything)
{
    const AppSettings written = sample();
    // write returns an empty text on success and an error text otherwise.
    ASSERT_EQ(reader.write(path(), written, tcpLink()), "");
    // The raw bytes, so the test checks the on-disk encoding and line ends rather than what the
    // reader makes of them.
    const QByteArray bytes = [&] {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    // é is stored as 0xE9 and € as 0x80, one byte each.
    EXPECT_TRUE(bytes.contains("SAVE_NAME_INPUT1=Cam\xE9ra \x80\r\n"));  // Windows-1252 on disk
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // 169 line ends for 169 lines: the last line is terminated too.
    EXPECT_EQ(bytes.count("\r\n"), 169);

    const auto r = read();
    EXPECT_TRUE(r.fileFound);
    EXPECT_TRUE(r.read);
    EXPECT_TRUE(r.rejectedKeys.isEmpty()) << r.rejectedKeys.join(',').toStdString();
    // Names, presets, colour, and the remote, tally and OSC settings all compare equal, so nothing
    // is lost through Windows-1252 and the decimal forms.
    EXPECT_EQ(settings, written);
    EXPECT_EQ(link.values, tcpLink());
    // The link goes in this order, the type last (it starts the connection).
    EXPECT_EQ(link.log, (QStringList{"port=ttyS1", "local=10001", "remote=10502", "address=127.0.0.1", "type=CON_TCP"}));
    EXPECT_TRUE(warnings.isEmpty());
    // A file whose seal matches needs no confirmation from the operator.
    EXPECT_FALSE(reader.needsConfirmation());
    // Read and written again, the file is the same to the byte (names keep their
    // single-byte form, so the checksum of an existing installation holds).
    ASSERT_EQ(reader.write(path(), settings, link.values), "");
    QFile again(path());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
}

TEST_F(SettingsFileTest, ReadingRules)
{
    // RS-232 on ttyUSB3, a port that the reader's list of serial ports never holds. The good-file
    // row applies it all the same.
    const LinkParameters fileLink{tConnectionType::CON_RS232, QStringLiteral("ttyUSB3"), 10001, 10502,
                                  QStringLiteral("127.0.0.1")};
    struct Row {
        const char *what;
        std::vector<std::string> changes;
        bool seal;
        QStringList ports;
        bool read;
        bool invalid;
        QStringList linkWrites;
    };
    // With one serial port listed, the serial settings may be applied. An empty list withholds the
    // port and the RS-232 type.
    const QStringList usb{QStringLiteral("ttyUSB0")};
    const QStringList allLink{"port=ttyUSB3", "local=10001", "remote=10502", "address=127.0.0.1", "type=CON_RS232"};
    // What a file with RS-232 gives when no serial port is available: neither port nor type is
    // written, only the IP values.
    const QStringList noSerial{"local=10001", "remote=10502", "address=127.0.0.1"};
    // The version must be exactly V0004: an older number, lower case or a trailing blank each
    // leave the file unread. A bad checksum marks the file invalid whether it is read or not,
    // while a missing or non-numeric CheckSum line marks nothing. An unknown type or CON_AMX is
    // not applied, but CON_NONE is. Each out-of-range, non-numeric or empty link value is skipped
    // on its own, and the rest still apply.
    const Row rows[] = {
        {"good file", {}, true, usb, true, false, allLink},
        {"older version", {"VERSION_INI_FILE=V0003"}, true, usb, false, false, {}},
        {"version in other case", {"VERSION_INI_FILE=v0004"}, true, usb, false, false, {}},
        {"version with a blank", {"VERSION_INI_FILE=V0004 "}, true, usb, false, false, {}},
        {"wrong checksum, right version", {"CheckSum=1"}, false, usb, true, true, allLink},
        {"wrong checksum, old version", {"VERSION_INI_FILE=V0001", "CheckSum=1"}, false, usb, false, true, {}},
        {"no checksum line", {}, false, usb, true, false, allLink},
        {"checksum not a number", {"CheckSum=abc"}, false, usb, true, false, allLink},
        {"RS-232 without serial ports", {}, true, {}, true, false, noSerial},
        {"unknown type", {"ConType=CON_SERIAL"}, true, usb, true, false, allLink.mid(0, 4)},
        {"type CON_AMX is not applied", {"ConType=CON_AMX"}, true, usb, true, false, allLink.mid(0, 4)},
        {"type CON_NONE", {"ConType=CON_NONE"}, true, usb, true, false, allLink.mid(0, 4) << "type=CON_NONE"},
        {"ports out of range", {"IpLocalPort=65536", "IpRemotePort=-1"}, true, usb, true, false,
         QStringList{"port=ttyUSB3", "address=127.0.0.1", "type=CON_RS232"}},
        {"port not a number", {"IpLocalPort=10x", "IpRemotePort="}, true, usb, true, false,
         QStringList{"port=ttyUSB3", "address=127.0.0.1", "type=CON_RS232"}},
        {"empty port and address", {"Port=", "IpRemoteAddress="}, true, usb, true, false,
         QStringList{"local=10001", "remote=10502", "type=CON_RS232"}},
    };
    // Each row gets its own checksum object and SettingsFile, so an invalid mark or values kept by
    // one row cannot reach the next.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        TCheckSum_NordvikDeveloppement c;
        QStringList shown;
        c.setWarningHandler([&](std::string_view w) { shown << QString::fromLatin1(w.data(), w.size()); });
        SettingsFile sf(c);
        AppSettings s;
        // A name that differs from the default. A file not read at start-up must reset it to the
        // defaults, as the check below expects.
        s.names.inputs[0] = QStringLiteral("before");
        AppSettings fileSettings = sample();
        // The sample settings with this row's link, changed keys and seal, written to the
        // fixture's default path.
        writeBytes(file(fileSettings, fileLink, r.changes, r.seal));
        FakeLink l;
        const auto res = sf.read(path(), s, l, r.ports);
        EXPECT_TRUE(res.fileFound);
        EXPECT_EQ(res.read, r.read);
        EXPECT_EQ(c.InvalideFile(), r.invalid);
        EXPECT_EQ(sf.needsConfirmation(), r.invalid);
        // An invalid file raises exactly one warning with this text. Every other row raises none.
        EXPECT_EQ(shown, r.invalid ? QStringList{"Invalid ini file"} : QStringList{});
        EXPECT_EQ(l.log, r.linkWrites);
        // Read: the file's names; not read: the default names.
        EXPECT_EQ(s.names, r.read ? fileSettings.names : OperatorNames::defaults());
        if (r.read) {
            // Presets are compared only for files that were read, where they must equal the
            // sample's.
            EXPECT_EQ(s.effectKeys, fileSettings.effectKeys);
        }
    }
}

// At start-up a file that cannot be used leaves the default names, there being
// nothing else; a customization the operator opens that is not read must keep
// his names, his link and the serial set-up the next write keeps.
TEST_F(SettingsFileTest, OpenedFileNotReadChangesNothing)
{
    const LinkParameters fileLink{tConnectionType::CON_RS232, QStringLiteral("ttyUSB3"), 10001, 10502,
                                  QStringLiteral("127.0.0.1")};
    struct Row {
        const char *what;
        QByteArray bytes;  // empty: no file at all
        bool invalid;      // the checksum mark is set all the same
        bool wrongVersion;
        // Empty when the file has no version line or there is no file at all.
        QString versionFound;
        // Only a missing file or one that is too large gives an error text. A wrong version shows
        // in the flags instead.
        bool error;
    };
    // The large file holds 2 << 20 = 2097152 bytes, which the reader refuses as too large with an
    // error text.
    const Row rows[] = {
        {"missing file", {}, false, false, {}, true},
        {"older version", file(sample(), fileLink, {"VERSION_INI_FILE=V0003"}), false, true, "V0003", false},
        {"no version line", "SAVE_NAME_INPUT1=X\r\n", false, true, {}, false},
        {"wrong checksum, older version", file(sample(), fileLink, {"VERSION_INI_FILE=V0001", "CheckSum=1"}, false),
         true, true, "V0001", false},
        {"too large", QByteArray(2 << 20, 'x'), false, false, {}, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        TCheckSum_NordvikDeveloppement c;
        SettingsFile sf(c);
        // The run so far: a settings file whose serial set-up could not be applied.
        writeBytes(file(AppSettings{}, fileLink), QStringLiteral("start.ini"));
        FakeLink l;
        AppSettings s;
        sf.read(path(QStringLiteral("start.ini")), s, l, {});
        // The operator's changes after start-up, which a failed open must not undo.
        s.names.inputs[2] = QStringLiteral("Lectern");
        s.names.outputs[1] = QStringLiteral("Wall");
        s.lumaKeyColor = 0x102030;
        const AppSettings before = s;
        // Cleared so that only link writes made by the failed open would show.
        l.log.clear();

        // Removed each round, so the missing-file row really finds no file.
        QFile::remove(path(QStringLiteral("open.usr")));
        if (!r.bytes.isEmpty())
            writeBytes(r.bytes, QStringLiteral("open.usr"));
        // The Open purpose: unlike a start-up read, a file that is not read leaves the settings as
        // they were instead of resetting the names.
        const auto res = sf.read(path(QStringLiteral("open.usr")), s, l, {}, SettingsReadPurpose::Open);
        EXPECT_FALSE(res.read);
        EXPECT_EQ(res.wrongVersion, r.wrongVersion);
        EXPECT_EQ(res.versionFound, r.versionFound);
        EXPECT_EQ(!res.error.isEmpty(), r.error) << res.error.toStdString();
        EXPECT_EQ(c.InvalideFile(), r.invalid);
        EXPECT_EQ(s, before);
        EXPECT_TRUE(l.log.isEmpty()) << l.log.join(',').toStdString();
        // l.values still lack the serial set-up, yet the lines carry ttyUSB3 and CON_RS232. So the
        // failed open did not drop what the start-up read kept.
        const auto lines = sf.lines(s, l.values);
        EXPECT_EQ(lines[1], "Port=ttyUSB3");
        EXPECT_EQ(lines[5], "ConType=CON_RS232");
        // Index 8 is SAVE_NAME_INPUT3, where the operator's name stands.
        EXPECT_EQ(lines[8], "SAVE_NAME_INPUT3=Lectern");
    }
}

TEST_F(SettingsFileTest, MissingFile)
{
    // No file, and two serial ports available.
    auto r = read({QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")});
    EXPECT_FALSE(r.fileFound);
    EXPECT_FALSE(r.read);
    // With no file, RS-232 on the first listed port is set, the type before the port.
    EXPECT_EQ(link.log, (QStringList{"type=CON_RS232", "port=ttyS0"}));
    EXPECT_EQ(settings.names, OperatorNames::defaults());
    link.log.clear();
    // With no serial port listed, a missing file leaves the link untouched.
    r = read({});
    EXPECT_TRUE(link.log.isEmpty());
    // At start-up a missing file is not an error, unlike an opened customization that is missing.
    EXPECT_TRUE(r.error.isEmpty());
    // No checksum warning either, since nothing was read.
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(SettingsFileTest, KeysIgnoreCaseOrderAndUnknownLines)
{
    // There is no CheckSum line and the version line comes last: order does not matter, and an
    // unsealed file is still read. The case of a key is ignored. Lines with no '=', an empty key
    // or an unknown key are skipped.
    QByteArray bytes = "Junk line without equals\r\n"
                       "lumakeycolor=255\r\n"
                       "save_name_input2=Second\r\n"
                       "SAVE_NAME_INPUT2=Ignored, the first one wins\r\n"
                       "SAVE_NAME_INPUT3=\r\n"
                       "UNKNOWN=1\r\n"
                       "=\r\n"
                       "\r\n"
                       "effect9=2\r\n"
                       "EFFNOSCAL9=true\r\n"
                       "EFFNOSCAL10=-1\r\n"
                       "EFFDUR8=$10\r\n"
                       "conTYPE=CON_UDP\r\n"
                       "version_ini_file=V0004\r\n";
    writeBytes(bytes);
    const auto r = read();
    EXPECT_TRUE(r.read);
    // Taken from the lower-case key, and 255 is in range.
    EXPECT_EQ(settings.lumaKeyColor, 255);
    EXPECT_EQ(settings.names.inputs[1], "Second");
    EXPECT_EQ(settings.names.inputs[2], "");  // an empty value is an empty name
    EXPECT_EQ(settings.names.inputs[0], "Input 1");  // missing: kept
    // effect9 maps to effectKeys[2], and EFFNOSCAL10 to effectKeys[3].
    EXPECT_EQ(settings.effectKeys[2].EFFECT, 2);
    EXPECT_TRUE(settings.effectKeys[2].EFFNOSCAL);
    EXPECT_TRUE(settings.effectKeys[3].EFFNOSCAL);
    // EFFDUR8 is effectKeys[1]. "$10" gives 16, which lies within 5 to 255.
    EXPECT_EQ(settings.effectKeys[1].EFFDUR, 16);
    // The file held only the type. With no port or IP lines, nothing else is set.
    EXPECT_EQ(link.log, QStringList{"type=CON_UDP"});
    // Keys the file does not hold are missing, not refused: every value it
    // does hold could be used ("$10" is hexadecimal, -1 is true).
    EXPECT_TRUE(r.missingKeys.contains("SAVE_NAME_INPUT1"));
    EXPECT_TRUE(r.missingKeys.contains("IpLocalPort"));
    EXPECT_FALSE(r.missingKeys.contains("EFFDUR8"));
    EXPECT_TRUE(r.rejectedKeys.isEmpty()) << r.rejectedKeys.join(',').toStdString();
    // The empty name is written back as the key and "=".
    const auto lines = reader.lines(settings, link.values);
    // Written back, the empty third input name keeps its place in the layout at index 8.
    EXPECT_EQ(lines[8], "SAVE_NAME_INPUT3=");
}

TEST_F(SettingsFileTest, OutOfRangeValuesKeepTheirDefaults)
{
    struct Row {
        std::string line;
        std::function<int(const AppSettings &)> get;
        int expected;  // the default
    };
    // Each line breaks one rule: EFFECT outside 0 to 3, EFFDUR outside 5 to 255, a mask size from
    // 1 to 29, a picture size above 255, EFFOPT 4, EFFOPEN 2, a boolean that is neither, a colour
    // outside 0 to 0xFFFFFF, and a number too large for an int.
    const Row rows[] = {
        {"EFFECT7=4", [](const AppSettings &s) { return s.effectKeys[0].EFFECT; }, 0},
        {"EFFECT8=-1", [](const AppSettings &s) { return s.effectKeys[1].EFFECT; }, 0},
        {"EFFDUR9=4", [](const AppSettings &s) { return s.effectKeys[2].EFFDUR; }, 20},
        {"EFFDUR10=256", [](const AppSettings &s) { return s.effectKeys[3].EFFDUR; }, 20},
        {"EFFPC11=29", [](const AppSettings &s) { return s.effectKeys[4].EFFP[2]; }, 128},
        {"EFFPD12=1", [](const AppSettings &s) { return s.effectKeys[5].EFFP[3]; }, 128},
        {"EFFPG8=256", [](const AppSettings &s) { return s.effectKeys[1].EFFP[6]; }, 255},
        {"EFFOPT12=4", [](const AppSettings &s) { return s.effectKeys[5].EFFOPT; }, 0},
        {"EFFOPEN7=2", [](const AppSettings &s) { return s.effectKeys[0].EFFOPEN; }, 0},
        {"EFFNOSCAL7=maybe", [](const AppSettings &s) { return int(s.effectKeys[0].EFFNOSCAL); }, 0},
        {"LumaKeyColor=16777216", [](const AppSettings &s) { return s.lumaKeyColor; }, 0xFFFFFF},
        {"LumaKeyColor=-16777201", [](const AppSettings &s) { return s.lumaKeyColor; }, 0xFFFFFF},
        {"EFFPA7=99999999999999999999", [](const AppSettings &s) { return s.effectKeys[0].EFFP[0]; }, 128},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.line);
        // A sealed default file with the one bad line in place of its default, so only that key
        // can be refused.
        writeBytes(file(AppSettings{}, tcpLink(), {r.line}));
        AppSettings s;
        FakeLink l;
        const auto res = reader.read(path(), s, l, {});
        EXPECT_TRUE(res.read);
        EXPECT_EQ(r.get(s), r.expected);
        // Exactly one key is refused per row, named by the text before '='.
        EXPECT_EQ(res.rejectedKeys, QStringList{QString::fromStdString(r.line.substr(0, r.line.find('=')))});
    }
}

TEST_F(SettingsFileTest, PresetSizeZeroMeansOneToOneAndIsKept)
{
    // The mask sizes (EFFPC, EFFPD) and picture sizes (EFFPG, EFFPH) of a preset
    // may be 0, "1:1", although a mask size sent to the device is at least 30.
    writeBytes(file(AppSettings{}, tcpLink(), {"EFFPC7=0", "EFFPD8=0", "EFFPG9=0", "EFFPH10=0", "EFFPC12=0"}));
    const auto r = read();
    ASSERT_TRUE(r.read);
    EXPECT_TRUE(r.rejectedKeys.isEmpty()) << r.rejectedKeys.join(',').toStdString();
    // EFFPC7 is EFFP[2] of preset 7. 0 is kept, although 1 to 29 are refused.
    EXPECT_EQ(settings.effectKeys[0].EFFP[2], 0);
    EXPECT_EQ(settings.effectKeys[1].EFFP[3], 0);
    EXPECT_EQ(settings.effectKeys[2].EFFP[6], 0);
    EXPECT_EQ(settings.effectKeys[3].EFFP[7], 0);
    EXPECT_EQ(settings.effectKeys[5].EFFP[2], 0);
    EXPECT_EQ(settings.effectKeys[5].EFFP[3], 128);  // untouched neighbour

    // Written from the values read. The zeros must come back as they were, not raised to a
    // minimum.
    ASSERT_EQ(reader.write(path(), settings, link.values), "");
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (const char *line : {"EFFPC7=0\r\n", "EFFPD8=0\r\n", "EFFPG9=0\r\n", "EFFPH10=0\r\n", "EFFPC12=0\r\n"})
        EXPECT_TRUE(bytes.contains(line)) << line;
}

TEST_F(SettingsFileTest, SerialSetUpThatCouldNotBeAppliedIsWrittenBack)
{
    const LinkParameters fileLink{tConnectionType::CON_RS232, QStringLiteral("ttyUSB3"), 10001, 10502,
                                  QStringLiteral("127.0.0.1")};
    // A sealed file with RS-232 on ttyUSB3.
    writeBytes(file(AppSettings{}, fileLink));
    read({});  // the adapter is unplugged this run
    // The link never got a type or a port, so it keeps the values it started with.
    EXPECT_EQ(link.values.type, tConnectionType::CON_NONE);
    EXPECT_EQ(link.values.port, "");
    // The reader kept the file's serial values and writes them in place of the link's unset ones.
    auto lines = reader.lines(settings, link.values);
    EXPECT_EQ(lines[1], "Port=ttyUSB3");
    EXPECT_EQ(lines[5], "ConType=CON_RS232");
    // The IP values were applied and are written from the link.
    EXPECT_EQ(lines[2], "IpLocalPort=10001");
    // Once the operator chooses another link, the choice is what is written.
    link.setConType(tConnectionType::CON_UDP);
    // Now the lines take the link's own port, which was never set and is empty.
    lines = reader.lines(settings, link.values);
    EXPECT_EQ(lines[1], "Port=");
    EXPECT_EQ(lines[5], "ConType=CON_UDP");
    // A later read that applies everything forgets the kept values.
    writeBytes(file(AppSettings{}, tcpLink()));
    read({});
    lines = reader.lines(settings, link.values);
    EXPECT_EQ(lines[5], "ConType=CON_TCP");
    EXPECT_EQ(lines[1], "Port=ttyS1");  // a port that was not applied is still kept
}

TEST_F(SettingsFileTest, BadFilesNeverBreakTheRead)
{
    // 20000 bytes of a fixed pattern with no line structure. 31 is odd, so every 256 consecutive
    // bytes hold each byte value once.
    QByteArray binary;
    for (int i = 0; i < 20000; ++i)
        binary += char((i * 31 + 7) & 0xFF);
    // A sealed file whose first input name is 200000 characters long.
    QByteArray longName = file(AppSettings{}, tcpLink(), {"SAVE_NAME_INPUT1=" + std::string(200000, 'n')});
    struct Row {
        const char *what;
        QByteArray bytes;
        bool read;
    };
    // The NUL row gives its length, 34, so both NUL bytes stay in the array. The version line
    // alone has no line end and is still read. 2 << 20 bytes is too large.
    const Row rows[] = {
        {"empty", "", false},
        {"binary", binary, false},
        {"NUL bytes", QByteArray("VERSION_INI_FILE=V0004\0\r\nPort=\0x\r\n", 34), false},
        {"only line ends", "\r\n\n\r", false},
        {"very long name", longName, true},
        {"version line alone", "VERSION_INI_FILE=V0004", true},
        {"too large", QByteArray(2 << 20, 'x'), false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        writeBytes(r.bytes);
        AppSettings s;
        FakeLink l;
        const auto res = reader.read(path(), s, l, {});
        EXPECT_EQ(res.read, r.read);
        // Whatever the input, a name holds at most 256 characters.
        EXPECT_EQ(s.names.inputs[0].size() <= 256, true);
        // The written layout keeps its 169 lines, whatever was read.
        EXPECT_EQ(reader.lines(s, l.values).size(), 169u);
    }
    writeBytes(longName);
    AppSettings s;
    reader.read(path(), s, link, {});
    // The 200000-character name is cut to its first 256 characters, not refused.
    EXPECT_EQ(s.names.inputs[0], QString(256, 'n'));
}

TEST_F(SettingsFileTest, RemoteControlIsReadAtStartUpOnly)
{
    AppSettings written;
    // Port 9000 and the non-empty token differ from the defaults (port 8420, empty token), so a
    // read that dropped them would show.
    written.remote = RemoteSettings{true, 9000, true, QStringLiteral("0123abcd"), {}};
    writeBytes(file(written, tcpLink()));
    const auto r = read();
    EXPECT_TRUE(r.rejectedKeys.isEmpty()) << r.rejectedKeys.join(',').toStdString();
    EXPECT_EQ(settings.remote, written.remote);

    // A customization does not carry another computer's remote control.
    AppSettings opened;
    // Read as a customization, the remote settings are not taken from the file and stay at their
    // defaults.
    reader.read(path(), opened, link, {}, SettingsReadPurpose::Open);
    EXPECT_EQ(opened.remote, RemoteSettings{});

    // A file written before the remote control existed: its defaults, without a word.
    std::vector<std::string> lines = reader.lines(AppSettings{}, tcpLink());
    // Dropping everything from index 154 removes the remote, tally and OSC keys and the old
    // CheckSum, leaving the 154 lines of the older layout.
    lines.erase(lines.begin() + 154, lines.end());
    // The fixture's checksum, in write mode, reseals the shorter list, giving 155 lines with a new
    // seal.
    checksum.setRead_or_Write(TTypeReadWrite::_Write);
    checksum.setStringlist_With_CheckSum(lines);
    QByteArray old;
    for (const std::string &line : checksum.Stringlist_With_CheckSum())
        old += QByteArray::fromStdString(line) + "\r\n";
    EXPECT_EQ(old.count("\r\n"), 155);
    writeBytes(old);
    // Set beforehand, so the read can be seen to keep them.
    settings.remote = written.remote;
    const auto fromOld = read();
    EXPECT_TRUE(fromOld.read);
    EXPECT_TRUE(fromOld.rejectedKeys.isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(',').toStdString();
    EXPECT_EQ(settings.remote, written.remote);  // nothing there: kept

    // Values it cannot use are refused and leave the setting as it was.
    struct Bad {
        const char *line;
        const char *key;
        bool (*kept)(const RemoteSettings &);  ///< the refused setting is as it was
    };
    // Ports 0 and 70000 are refused. RemoteControl refuses 2, RemoteNetwork refuses a word, and
    // the token refuses a blank.
    const Bad bad[] = {
        {"RemotePort=0", "RemotePort", [](const RemoteSettings &r) { return r.port == 9000; }},
        {"RemotePort=70000", "RemotePort", [](const RemoteSettings &r) { return r.port == 9000; }},
        {"RemoteControl=2", "RemoteControl", [](const RemoteSettings &r) { return r.enabled; }},
        {"RemoteNetwork=yes", "RemoteNetwork", [](const RemoteSettings &r) { return r.network; }},
        {"RemoteToken=two words", "RemoteToken", [](const RemoteSettings &r) { return r.token == "0123abcd"; }},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.line);
        // The other remote lines of this file hold default values, so only the refused setting is
        // checked against what was set before.
        writeBytes(file(AppSettings{}, tcpLink(), {b.line}));
        // Reset before each read, so the kept value is the one set here and not one left by the
        // previous row.
        settings.remote = written.remote;
        const auto res = read();
        EXPECT_TRUE(res.rejectedKeys.contains(QLatin1String(b.key))) << res.rejectedKeys.join(',').toStdString();
        EXPECT_TRUE(b.kept(settings.remote));
    }
}

TEST_F(SettingsFileTest, TallyAndOscAreReadAtStartUpOnly)
{
    AppSettings written;
    // Two UDP targets (one a bracketed IPv6 address), one TCP target, screen 2 and index offset
    // 16, as the checks below use them.
    written.tally = TallySettings{true,
                                  {QStringLiteral("10.0.0.5:8900"), QStringLiteral("[::1]:7000")},
                                  {QStringLiteral("127.0.0.1:9100")},
                                  2,
                                  16};
    // OSC on port 9001, with two allowed senders and one feedback target.
    written.osc = OscSettings{true,
                              9001,
                              true,
                              {QStringLiteral("10.0.0.7"), QStringLiteral("10.0.0.8")},
                              {QStringLiteral("127.0.0.1:9002")},
                              {}};
    writeBytes(file(written, tcpLink()));
    const auto r = read();
    EXPECT_TRUE(r.rejectedKeys.isEmpty()) << r.rejectedKeys.join(',').toStdString();
    EXPECT_EQ(settings.tally, written.tally);
    EXPECT_EQ(settings.osc, written.osc);

    AppSettings opened;
    // With the Open purpose again, tally and OSC stay at their defaults.
    reader.read(path(), opened, link, {}, SettingsReadPurpose::Open);
    EXPECT_EQ(opened.tally, TallySettings{});
    EXPECT_EQ(opened.osc, OscSettings{});

    // A file from before the tally and OSC: nothing said, nothing changed.
    std::vector<std::string> lines = reader.lines(AppSettings{}, tcpLink());
    // From index 158 on, tally, OSC and the CheckSum go, while the four remote keys stay.
    lines.erase(lines.begin() + 158, lines.end());
    checksum.setRead_or_Write(TTypeReadWrite::_Write);
    checksum.setStringlist_With_CheckSum(lines);
    QByteArray old;
    for (const std::string &line : checksum.Stringlist_With_CheckSum())
        old += QByteArray::fromStdString(line) + "\r\n";
    writeBytes(old);
    const auto fromOld = read();
    EXPECT_TRUE(fromOld.read);
    EXPECT_TRUE(fromOld.rejectedKeys.isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(',').toStdString();
    // settings still hold the first read's values, and the older file has nothing to replace them.
    EXPECT_EQ(settings.tally, written.tally);
    EXPECT_EQ(settings.osc, written.osc);

    // Values it cannot use are refused and leave the setting as it was.
    struct Bad {
        const char *line;
        const char *key;
        bool (*kept)(const AppSettings &);  ///< the refused setting is as it was
    };
    // Refused in turn: a target without a port, an empty element between commas, a host name
    // instead of an address, port 65536, screen 65535, a negative offset, a word or a 2 or a 3
    // where a flag is expected, port 0, an octet of 300, and IPv6 with a port but no brackets. One
    // bad element refuses the whole list, which keeps its old size.
    const Bad bad[] = {
        {"TallyOn=2", "TallyOn", [](const AppSettings &a) { return a.tally.enabled; }},
        {"TallyUdp=10.0.0.5", "TallyUdp", [](const AppSettings &a) { return a.tally.udp.size() == 2; }},
        {"TallyUdp=10.0.0.5:8900,,10.0.0.6:1", "TallyUdp", [](const AppSettings &a) { return a.tally.udp.size() == 2; }},
        {"TallyTcp=switcher.example:80", "TallyTcp", [](const AppSettings &a) { return a.tally.tcp.size() == 1; }},
        {"TallyTcp=10.0.0.5:65536", "TallyTcp", [](const AppSettings &a) { return a.tally.tcp.size() == 1; }},
        {"TallyScreen=65535", "TallyScreen", [](const AppSettings &a) { return a.tally.screen == 2; }},
        {"TallyOffset=-1", "TallyOffset", [](const AppSettings &a) { return a.tally.indexOffset == 16; }},
        {"OscOn=yes", "OscOn", [](const AppSettings &a) { return a.osc.enabled; }},
        {"OscPort=0", "OscPort", [](const AppSettings &a) { return a.osc.port == 9001; }},
        {"OscNetwork=3", "OscNetwork", [](const AppSettings &a) { return a.osc.network; }},
        {"OscAllowed=10.0.0.300", "OscAllowed", [](const AppSettings &a) { return a.osc.allowedSenders.size() == 2; }},
        {"OscFeedback=::1:9000", "OscFeedback", [](const AppSettings &a) { return a.osc.feedback.size() == 1; }},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.line);
        writeBytes(file(AppSettings{}, tcpLink(), {b.line}));
        // Both are reset each round, since a row whose line was not refused would change them.
        settings.tally = written.tally;
        settings.osc = written.osc;
        const auto res = read();
        EXPECT_TRUE(res.rejectedKeys.contains(QLatin1String(b.key))) << res.rejectedKeys.join(',').toStdString();
        EXPECT_TRUE(b.kept(settings));
    }
}

TEST_F(SettingsFileTest, NamesCannotBreakTheFileApart)
{
    AppSettings s;
    // A name holding CR LF and a second key=value, which would become a line of its own if written
    // as is.
    s.names.inputs[0] = QStringLiteral("two\r\nConType=CON_TCP");
    s.names.inputs[1] = QStringLiteral("Ω and \U0001F600");  // not in the code page
    const auto lines = reader.lines(s, LinkParameters{});
    ASSERT_EQ(lines.size(), 169u);
    // CR and LF each become a space, so two spaces stand between "two" and the rest, and ConType
    // stays part of the name.
    EXPECT_EQ(lines[6], "SAVE_NAME_INPUT1=two  ConType=CON_TCP");
    // Ω and the emoji have no Windows-1252 byte. Each becomes one '?', the emoji too, although it
    // takes two UTF-16 units.
    EXPECT_EQ(lines[7], "SAVE_NAME_INPUT2=? and ?");
}

TEST_F(SettingsFileTest, WriteReplacesTheFileAndReportsFailure)
{
    // An existing file that is not a settings file. After the write it reads as one.
    writeBytes("old content that is longer than nothing");
    ASSERT_EQ(reader.write(path(), AppSettings{}, tcpLink()), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"VarnelSerie.ini"});  // no temporary left
    EXPECT_TRUE(read().read);
    // A settings file kept as a link to another file stays a link.
    const QString linked = dir.filePath(QStringLiteral("linked.ini"));
    // linked.ini points to the settings file.
    ASSERT_TRUE(QFile::link(path(), linked));
    ASSERT_EQ(reader.write(linked, sample(), tcpLink()), "");
    // The write went through the link to its target instead of replacing the link with a plain
    // file.
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFile(path()).size() > 0);
    AppSettings back;
    FakeLink l;
    reader.read(path(), back, l, {});
    // The target now holds the sample's names.
    EXPECT_EQ(back.names, sample().names);
    QFile::remove(linked);
    // A folder that does not exist yet is made (the user's configuration folder).
    const QString nested = dir.filePath(QStringLiteral("config/VarnelSerie/VarnelSerie.ini"));
    EXPECT_EQ(reader.write(nested, AppSettings{}, tcpLink()), "");
    EXPECT_TRUE(QFile::exists(nested));
    // A path that cannot be a file gives an error text, and nothing is thrown.
    EXPECT_NE(reader.write(dir.path(), AppSettings{}, tcpLink()), "");
    const QString blocked = dir.filePath(QStringLiteral("VarnelSerie.ini/sub.ini"));
    // A path under an existing file.
    EXPECT_NE(reader.write(blocked, AppSettings{}, tcpLink()), "");
}

TEST(SettingsLocation, NextToTheProgramOnlyWhenWritable)
{
    EXPECT_EQ(settingsFilePath("/opt/varnel/bin", true, "/home/op/.config/Veltrane/VarnelSerie"),
              "/opt/varnel/bin/VarnelSerie.ini");
    EXPECT_EQ(settingsFilePath("/opt/varnel/bin", false, "/home/op/.config/Veltrane/VarnelSerie"),
              "/home/op/.config/Veltrane/VarnelSerie/VarnelSerie.ini");
    // Only the file name, with no folder.
    EXPECT_EQ(settingsFileName(), "VarnelSerie.ini");
}

TEST(Windows1252, EveryByteSurvivesAndTheHighHalfMaps)
{
    // All 256 byte values, in order.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // Decoding then encoding gives back every byte, including those such as 0x81 that the code
    // page leaves undefined.
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
    struct Row {
        const char *bytes;
        char16_t unicode;
    };
    // Bytes 0x80 to 0x9F map to characters elsewhere in Unicode (€, Š, ™, Ÿ). 0xA0 and above equal
    // their Latin-1 code points. The undefined 0x81 maps to U+0081 and back.
    const Row rows[] = {{"\x80", 0x20AC}, {"\x8A", 0x0160}, {"\x99", 0x2122}, {"\x9F", 0x0178},
                        {"\xA0", 0x00A0}, {"\xE9", 0x00E9}, {"\x81", 0x0081}, {"A", u'A'}};
    for (const Row &r : rows) {
        EXPECT_EQ(fromWindows1252(r.bytes), QString(QChar(r.unicode))) << int(r.unicode);
        EXPECT_EQ(toWindows1252(QString(QChar(r.unicode))), r.bytes);
    }
    // Two characters outside the code page give two '?'.
    EXPECT_EQ(toWindows1252(QStringLiteral("\u0100\u4E2D")), "??");
}

TEST_F(SettingsFileTest, DamagedCopiesOfAGoodFileAreReadSafely)
{
    // Seeded damage to a real file: bytes changed, line ends and "=" inserted,
    // pieces cut out. Every read must finish, keep names within bounds, and the
    // values it took must lie in their ranges.
    const QByteArray good = file(sample(), tcpLink());
    // A fixed seed makes all 300 rounds the same on every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // A linear congruential step, modulo 2^32 through unsigned wrap-around.
        seed = seed * 1664525u + 1013904223u;
        // Drops the 8 low bits, which repeat with short periods in such a generator.
        return seed >> 8;
    };
    // Line ends, the separator, NUL, a minus sign, a digit and two bytes above 0x7F.
    const char inserts[] = {'\r', '\n', '=', '\0', '-', '9', char(0x80), char(0xFF)};
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = good;
        // Between 1 and 12 edits per round.
        const int edits = 1 + int(next() % 12);
        // Stops once cuts have emptied the array, since the position is taken modulo its size.
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const qsizetype at = qsizetype(next() % std::uint32_t(bytes.size()));
            // Three kinds of damage: overwrite a byte, insert one, or cut 0 to 39 bytes.
            switch (next() % 3) {
            case 0:
                bytes[at] = char(next());
                break;
            case 1:
                bytes.insert(at, inserts[next() % sizeof inserts]);
                break;
            default:
                // A cut that reaches past the end removes only up to the end.
                bytes.remove(at, qsizetype(next() % 40));
            }
        }
        writeBytes(bytes);
        AppSettings s;
        FakeLink l;
        // One serial port is listed, so the serial values may be applied too.
        reader.read(path(), s, l, {QStringLiteral("ttyUSB0")});
        // Whatever was accepted must lie in range: EFFECT from 0 to 3 and EFFDUR from 5 to 255.
        for (const EffectPreset &p : s.effectKeys) {
            EXPECT_GE(p.EFFECT, 0);
            EXPECT_LE(p.EFFECT, 3);
            EXPECT_GE(p.EFFDUR, 5);
            EXPECT_LE(p.EFFDUR, 255);
        }
        // The local port the link ends with lies in 0 to 65535.
        EXPECT_GE(l.values.localPort, 0);
        EXPECT_LE(l.values.localPort, 65535);
        EXPECT_LE(s.lumaKeyColor, 0xFFFFFF);
        EXPECT_GE(s.lumaKeyColor, 0);
        // After any damage, the written layout has 169 lines and no CR or LF inside a line, so
        // damage cannot spread into the next file written.
        const auto lines = reader.lines(s, l.values);
        ASSERT_EQ(lines.size(), 169u) << "round " << round;
        for (const std::string &line : lines)
            ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos) << "round " << round;
    }
}

TEST(TallyOscSettingsTest, ReadsAddressesAndPorts)
{
    struct Row {
        const char *text;
        std::optional<std::pair<const char *, int>> parsed;
    };
    // IPv4 and bracketed IPv6 addresses with a port from 1 to 65535 are accepted, and the host
    // comes back without brackets. Host names, bad octets, missing or empty ports, and empty text
    // are refused.
    const Row rows[] = {
        {"127.0.0.1:8900", std::pair{"127.0.0.1", 8900}},
        {"10.0.0.5:1", std::pair{"10.0.0.5", 1}},
        {"[::1]:7000", std::pair{"::1", 7000}},
        {"[fe80::1]:65535", std::pair{"fe80::1", 65535}},
        {"::1:7000", std::nullopt},  // IPv6 without brackets: which colon ends it?
        {"10.0.0.5", std::nullopt},
        {"10.0.0.5:", std::nullopt},
        {":8900", std::nullopt},
        {"10.0.0.5:0", std::nullopt},
        {"10.0.0.5:65536", std::nullopt},
        {"10.0.0.5:89x", std::nullopt},
        {"switcher.example:8900", std::nullopt},
        {"10.0.0.256:8900", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        // has_value must agree with the row before the fields are compared.
        const auto hp = parseHostPort(QString::fromLatin1(r.text));
        ASSERT_EQ(hp.has_value(), r.parsed.has_value());
        if (hp) {
            EXPECT_EQ(hp->host, QLatin1String(r.parsed->first));
            EXPECT_EQ(hp->port, r.parsed->second);
        }
    }

    QString bad;
    // Blanks around the entries are dropped, and each entry is returned as written.
    EXPECT_EQ(parseHostPortList(QStringLiteral(" 10.0.0.5:8900 ,[::1]:7000"), &bad),
              (QStringList{QStringLiteral("10.0.0.5:8900"), QStringLiteral("[::1]:7000")}));
    // Blank text is an empty list, not a failure.
    EXPECT_EQ(parseHostPortList(QStringLiteral("  "), &bad), QStringList{});
    // One bad entry fails the whole list, and bad receives that entry, trimmed.
    EXPECT_EQ(parseHostPortList(QStringLiteral("10.0.0.5:8900, nowhere"), &bad), std::nullopt);
    EXPECT_EQ(bad, QStringLiteral("nowhere"));
    // Plain addresses without ports, so IPv6 needs no brackets here.
    EXPECT_EQ(parseAddressList(QStringLiteral("10.0.0.7, ::1"), &bad),
              (QStringList{QStringLiteral("10.0.0.7"), QStringLiteral("::1")}));
    // A trailing comma leaves an empty entry, which fails the list. bad then becomes the empty
    // text, replacing "nowhere".
    EXPECT_EQ(parseAddressList(QStringLiteral("10.0.0.7,"), &bad), std::nullopt);
    EXPECT_EQ(bad, QString());
}

TEST(TallyOscSettingsTest, OscBeyondThisComputerNeedsItsSenders)
{
    OscSettings osc;
    // By default OSC listens on this computer only, and nothing is refused.
    EXPECT_EQ(oscListenAddress(osc), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(oscRefusal(osc).isEmpty());
    osc.network = true;
    // With network on, OSC listens on every IPv4 address and is refused while no allowed sender is
    // named.
    EXPECT_EQ(oscListenAddress(osc), QStringLiteral("0.0.0.0"));
    EXPECT_FALSE(oscRefusal(osc).isEmpty());
    osc.allowedSenders = {QStringLiteral("10.0.0.7")};
    // One allowed sender lifts the refusal.
    EXPECT_TRUE(oscRefusal(osc).isEmpty());
    osc = OscSettings{};
    osc.listenAddress = QStringLiteral("192.168.1.20");  // the command line's own address
    // A listen address beyond this computer is refused too while no sender is allowed.
    EXPECT_FALSE(oscRefusal(osc).isEmpty());
}
