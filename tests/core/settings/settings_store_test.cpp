// The settings file of the run: a file that was there but not applied (refused
// as too large, or of another version) is kept as "<name>.bak" before the
// shutdown write replaces it, and the refusal message says so; a file that was
// applied is simply replaced; an invalid checksum asks with OK and Cancel.
#include "core/settings/settings_store.h"
#include "support/recording_prompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnel;
using namespace varnel::app;

namespace {

/// The link as a plain value: what the store reads and writes.
class MemoryLink : public LinkAccess {
public:
    LinkParameters p;
    LinkParameters read() const override { return p; }
    void setConType(tConnectionType t) override { p.type = t; }
    void setPort(const QString &v) override { p.port = v; }
    void setIpLocalPort(int v) override { p.localPort = v; }
    void setIpRemotePort(int v) override { p.remotePort = v; }
    void setIpRemoteAddress(const QString &v) override { p.remoteAddress = v; }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct StoreTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    test::RecordingPrompter prompter;
    TSettingsStore store{prompter};
    MemoryLink link;
    AppSettings settings;

    StoreTest() { store.setPath(path); }
};

}  // namespace

TEST_F(StoreTest, ARefusedFileIsKeptBeforeItIsReplaced)
{
    // A good file with junk appended: too large to be a settings file.
    const QByteArray original = "VERSION_INI_FILE=V0004\r\nSAVE_NAME_INPUT1=Camera\r\n" + QByteArray(2 << 20, 'x');
    writeFile(path, original);
    const SettingsReadResult r = store.read(settings, link, {});
    EXPECT_TRUE(r.fileFound);
    EXPECT_FALSE(r.read);
    ASSERT_EQ(prompter.told.size(), 1);
    EXPECT_TRUE(prompter.told.front().contains(QStringLiteral("kept as VarnelSerie.ini.bak"))) << qPrintable(prompter.told.front());

    EXPECT_EQ(store.write(settings, link.read()), QString());
    EXPECT_EQ(readAll(store.backupPath()), original);
    EXPECT_TRUE(readAll(path).contains("CheckSum="));
    EXPECT_LT(readAll(path).size(), 20000);
}

TEST_F(StoreTest, AFileOfAnotherVersionIsKeptToo)
{
    const QByteArray older = "VERSION_INI_FILE=V0003\r\nSAVE_NAME_INPUT1=Camera\r\n";
    writeFile(path, older);
    store.read(settings, link, {});
    EXPECT_TRUE(prompter.told.isEmpty());  // no message for an older file
    store.write(settings, link.read());
    EXPECT_EQ(readAll(store.backupPath()), older);
}

TEST_F(StoreTest, AnAppliedFileIsReplacedWithoutACopy)
{
    store.write(settings, link.read());  // a valid file to start from
    store.read(settings, link, {});
    settings.names.inputs[0] = QStringLiteral("Camera");
    store.write(settings, link.read());
    EXPECT_FALSE(QFile::exists(store.backupPath()));
    EXPECT_TRUE(readAll(path).contains("SAVE_NAME_INPUT1=Camera"));
}

TEST_F(StoreTest, AnInvalidChecksumAsksWithOkAndCancel)
{
    writeFile(path, "VERSION_INI_FILE=V0004\r\nIpRemotePort=10600\r\nCheckSum=12\r\n");
    store.read(settings, link, {});
    EXPECT_EQ(prompter.told, QStringList{QStringLiteral("Invalid ini file")});
    EXPECT_EQ(link.p.remotePort, 10600);  // still applied
    prompter.answer = false;
    store.write(settings, link.read());
    ASSERT_EQ(prompter.askedButtons.size(), 1u);
    EXPECT_EQ(prompter.askedButtons.front(), MessagePrompter::Buttons::OkCancel);
    EXPECT_TRUE(readAll(path).contains("CheckSum=12"));  // declined: left as it was
    EXPECT_FALSE(QFile::exists(store.backupPath()));
}

TEST_F(StoreTest, RefusedValuesAreToldOnceAndMissingKeysAreNot)
{
    // A preset field the reader drops would otherwise change the key's preset
    // without a word; keys the file does not hold stay quiet.
    writeFile(path, "VERSION_INI_FILE=V0004\r\nEFFPD7=22\r\nIpRemotePort=10600\r\nLumaKeyColor=white\r\n");
    const SettingsReadResult r = store.read(settings, link, {});
    ASSERT_TRUE(r.read);
    EXPECT_EQ(link.p.remotePort, 10600);
    ASSERT_EQ(prompter.told.size(), 1);
    EXPECT_EQ(prompter.told.front(),
              refusedKeysMessage(QStringLiteral("VarnelSerie.ini"), {QStringLiteral("EFFPD7"), QStringLiteral("LumaKeyColor")}));
    EXPECT_TRUE(prompter.told.front().contains(QStringLiteral("EFFPD7, LumaKeyColor")));
    EXPECT_FALSE(prompter.told.front().contains(QStringLiteral("SAVE_NAME_INPUT1")));
}

TEST_F(StoreTest, AFileWrittenByTheProgramIsReadWithoutAWord)
{
    store.write(settings, link.read());
    store.read(settings, link, {});
    EXPECT_TRUE(prompter.told.isEmpty()) << qPrintable(prompter.told.join('\n'));
}

TEST_F(StoreTest, ACustomizationLeavesTheRemoteControlOnThisComputer)
{
    settings.remote = RemoteSettings{true, 9000, true, QStringLiteral("0123abcd"), {}};
    settings.tally = TallySettings{true, {QStringLiteral("10.1.2.3:8900")}, {}, 1, 8};
    settings.osc = OscSettings{true, 9001, true, {QStringLiteral("10.1.2.4")}, {QStringLiteral("10.1.2.5:9002")}, {}};
    store.write(settings, link.read());
    const QString customization = dir.filePath(QStringLiteral("show.ini"));
    store.writeFile(customization, settings, link.read());

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("RemoteToken=0123abcd\r\n"));
    QFile shared(customization);
    ASSERT_TRUE(shared.open(QIODevice::ReadOnly));
    const QByteArray bytes = shared.readAll();
    EXPECT_TRUE(bytes.contains("RemoteControl=0\r\nRemotePort=8420\r\nRemoteNetwork=0\r\nRemoteToken=\r\n"));
    EXPECT_FALSE(bytes.contains("0123abcd"));
    EXPECT_TRUE(bytes.contains("TallyOn=0\r\nTallyUdp=\r\n"));
    EXPECT_TRUE(bytes.contains("OscOn=0\r\n"));
    EXPECT_FALSE(bytes.contains("10.1.2."));

    // Opening it changes nothing of this computer's remote control, tally or OSC.
    store.readFile(customization, settings, link, {});
    EXPECT_EQ(settings.remote, (RemoteSettings{true, 9000, true, QStringLiteral("0123abcd"), {}}));
    EXPECT_EQ(settings.tally.udp, QStringList{QStringLiteral("10.1.2.3:8900")});
    EXPECT_EQ(settings.osc.allowedSenders, QStringList{QStringLiteral("10.1.2.4")});
}
