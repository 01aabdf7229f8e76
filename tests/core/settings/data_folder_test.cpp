// The data folder holds the settings file and the program's auxiliary files:
// these tests hold its folder rule, the line round trip, and that a failed write
// leaves the old file as it was and says why.
#include "core/settings/data_folder.h"
#include "core/prompt/message_prompter.h"
#include "core/settings/settings_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace varnel::app;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

/// Records what the operator would be told.
class RecordingPrompter : public MessagePrompter {
public:
    void tell(const QString &text, Kind kind) override { told.push_back({text, kind}); }
    bool ask(const QString &, Buttons) override { return false; }
    std::vector<std::pair<QString, Kind>> told;
};

/// Limits the size of files this process may write, for the life of the object:
/// a write past it fails even for root. SIGXFSZ is ignored meanwhile, so the
/// failure comes back as an error instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

class DataFolderTest : public ::testing::Test {
protected:
    QString path(const QString &name = QString::fromLatin1(kImagesFileName)) const { return dir.filePath(name); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir dir;
};

}  // namespace

TEST(DataFolderRule, NextToTheProgramOnlyWhenWritableAndSharedWithTheSettingsFile)
{
    const QString exe = QStringLiteral("/opt/varnel/bin");
    const QString config = QStringLiteral("/home/op/.config/Veltrane/VarnelSerie");
    EXPECT_EQ(dataFolder(exe, true, config), exe);
    EXPECT_EQ(dataFolder(exe, false, config), config);
    for (const bool writable : {true, false})
        EXPECT_EQ(QFileInfo(settingsFilePath(exe, writable, config)).path(), dataFolder(exe, writable, config));
}

TEST(DataFolderRule, ThisProcessUsesItsOwnFolder)
{
    int argc = 1;
    char name[] = "data_folder_test";
    char *argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!QFileInfo(exeDir).isWritable())
        GTEST_SKIP() << "the test program's folder is read-only";
    EXPECT_EQ(dataFolder(), exeDir);
    EXPECT_EQ(dataFilePath(QString::fromLatin1(kLogoFileName)), exeDir + QStringLiteral("/VarnelSerieLogo.ini"));
    EXPECT_EQ(settingsFilePath(), exeDir + QStringLiteral("/VarnelSerie.ini"));
}

TEST_F(DataFolderTest, LinesRoundTripByteForByte)
{
    const std::vector<std::string> lines{"[Images]", "File1=Cam\xE9ra \x80.bmp", "", "Count=2", ""};
    ASSERT_EQ(writeTextLines(path(), lines), "");
    EXPECT_EQ(contents(path()), QByteArray("[Images]\r\nFile1=Cam\xE9ra \x80.bmp\r\n\r\nCount=2\r\n\r\n"));
    const TextFileLines back = readTextLines(path());
    EXPECT_TRUE(back.found);
    EXPECT_EQ(back.error, "");
    EXPECT_EQ(back.lines, lines);

    // Files edited elsewhere may end their lines otherwise.
    put(path(), "a\nb\r\nc\rd");
    EXPECT_EQ(readTextLines(path()).lines, (std::vector<std::string>{"a", "b", "c", "d"}));

    // An empty list is an empty file.
    ASSERT_EQ(writeTextLines(path(), {}), "");
    EXPECT_EQ(contents(path()), QByteArray());
    EXPECT_TRUE(readTextLines(path()).lines.empty());
}

TEST_F(DataFolderTest, ReadingWhatIsNotAReadableTextFile)
{
    const TextFileLines missing = readTextLines(path(QStringLiteral("none.ini")));
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.error, "");

    const TextFileLines folder = readTextLines(dir.path());
    EXPECT_TRUE(folder.found);
    EXPECT_NE(folder.error, "");
    EXPECT_TRUE(folder.lines.empty());

    // The size limit: a file of exactly the limit is read, one byte more is not.
    put(path(), "0123456789\r\n1234");
    EXPECT_EQ(readTextLines(path(), 16).lines, (std::vector<std::string>{"0123456789", "1234"}));
    const TextFileLines large = readTextLines(path(), 15);
    EXPECT_TRUE(large.found);
    EXPECT_NE(large.error, "");
    EXPECT_TRUE(large.lines.empty());
}

TEST_F(DataFolderTest, WriteMakesTheMissingFolders)
{
    const QString nested = dir.filePath(QStringLiteral("config/Veltrane/VarnelSerie/Debug2007.txt"));
    ASSERT_EQ(writeTextLines(nested, {"started"}), "");
    EXPECT_EQ(contents(nested), QByteArray("started\r\n"));
}

TEST_F(DataFolderTest, ReplacingKeepsNoTemporaryFile)
{
    put(path(), "old content, longer than the new one\r\n");
    ASSERT_EQ(writeFileAtomically(path(), "new\r\n"), "");
    EXPECT_EQ(contents(path()), QByteArray("new\r\n"));
    EXPECT_EQ(entries(), QStringList{QString::fromLatin1(kImagesFileName)});
}

TEST_F(DataFolderTest, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    const QByteArray old = "File1=logo.bmp\r\n";
    put(path(), old);

    // A disk that fills up while the new file is written.
    const QByteArray large(64 * 1024, 'x');
    QString error;
    {
        const FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        error = writeFileAtomically(path(), large);
    }
    EXPECT_NE(error, "");
    EXPECT_TRUE(error.contains(path())) << error.toStdString();
    EXPECT_EQ(contents(path()), old);
    EXPECT_EQ(entries(), QStringList{QString::fromLatin1(kImagesFileName)});

    // The path is a folder, or lies under a file.
    EXPECT_NE(writeFileAtomically(dir.path(), "x"), "");
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
    EXPECT_NE(writeFileAtomically(path() + QStringLiteral("/sub.ini"), "x"), "");
    EXPECT_EQ(contents(path()), old);
}

TEST_F(DataFolderTest, AFailedWriteInAReadOnlyFolderLeavesTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not stop root";
    const QByteArray old = "Level=1\r\n";
    const QString file = path(QString::fromLatin1(kDebugSettingsFileName));
    put(file, old);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const QString error = writeTextLines(file, {"Level=2"});
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_NE(error, "");
    EXPECT_EQ(contents(file), old);
}

TEST_F(DataFolderTest, ThePrompterHearsOfAFailureOnly)
{
    RecordingPrompter prompter;
    EXPECT_TRUE(writeTextLines(path(), {"ok"}, prompter));
    EXPECT_TRUE(prompter.told.empty());

    const QString blocked = path() + QStringLiteral("/sub.ini");
    EXPECT_FALSE(writeTextLines(blocked, {"x"}, prompter));
    ASSERT_EQ(prompter.told.size(), 1u);
    EXPECT_EQ(prompter.told[0].first, writeTextLines(blocked, {"x"}));
    EXPECT_EQ(prompter.told[0].second, MessagePrompter::Kind::Error);
}
