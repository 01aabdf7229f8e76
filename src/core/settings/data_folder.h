#pragma once
// The per-user data folder: the folder of the settings file, where the program
// also keeps its small auxiliary files (debug settings and log, image and logo
// lists). Reading their lines, and writing a file as a whole or not at all.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace varnel::app {

class MessagePrompter;

/// The auxiliary files kept in the data folder.
inline constexpr char kDebugSettingsFileName[] = "Debug2007.ini";
inline constexpr char kDebugLogFileName[] = "Debug2007.txt";
inline constexpr char kImagesFileName[] = "ImagesFile.ini";
inline constexpr char kLogoFileName[] = "VarnelSerieLogo.ini";

/// Files larger than this are not the program's text files; they are refused unread.
inline constexpr qint64 kMaxTextFileSize = 1 << 20;

/// The folder rule: next to the executable when that folder is writable (a
/// program run from its build or unpacked folder), else the user's
/// configuration folder (an installed program).
QString dataFolder(const QString &executableDir, bool executableDirWritable, const QString &userConfigDir);
/// The same for this process (the application's folder and AppConfigLocation).
QString dataFolder();
/// The path of `fileName` in this process's data folder.
QString dataFilePath(const QString &fileName);

/// What reading a text file found.
struct TextFileLines {
    bool found = false;  ///< the file exists
    /// The lines as single-byte text (the files are Windows-1252), cut at CR LF,
    /// CR or LF; a final line end does not start another line.
    std::vector<std::string> lines;
    QString error;  ///< could not be opened, or larger than the limit; then no lines
};
/// Reads the lines of `path`. A missing file is not an error: `found` is false.
TextFileLines readTextLines(const QString &path, qint64 maxSize = kMaxTextFileSize);

/// Writes `bytes` to `path`, replacing any old file only once the new one is
/// complete (an old file stays as it was when the write fails). The folder is
/// made when missing. Returns an empty text, or the error to show the operator.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);
/// The same for lines, each followed by CR LF.
QString writeTextLines(const QString &path, const std::vector<std::string> &lines);
/// The same, telling the operator of a failure (as an error); true when written.
bool writeTextLines(const QString &path, const std::vector<std::string> &lines, MessagePrompter &prompter);

}  // namespace varnel::app
