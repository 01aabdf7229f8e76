/*
 * Picks the folder for the program's small files, then reads and writes whole text files in it.
 * dataFolder chooses between the executable's folder and the user's configuration folder, and
 * dataFilePath joins a file name to that choice. readTextLines reads a file up to a size limit and
 * splits it into lines. The writeTextLines overloads join the lines with CR LF and pass the bytes
 * to writeFileAtomically; the last overload also tells the operator of a failure.
 */
#include "core/settings/data_folder.h"

#include "core/prompt/message_prompter.h"
#include "device/config/text_lines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace varnel::app {

QString dataFolder(const QString &executableDir, bool executableDirWritable, const QString &userConfigDir)
{
    return executableDirWritable ? executableDir : userConfigDir;
}

QString dataFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    // The folder's own writability decides, and it is tested on each call.
    return dataFolder(exeDir, QFileInfo(exeDir).isWritable(),
                      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString dataFilePath(const QString &fileName) { return QDir(dataFolder()).filePath(fileName); }

TextFileLines readTextLines(const QString &path, qint64 maxSize)
{
    TextFileLines result;
    QFile file(path);
    if (!file.exists())
        return result;
    result.found = true;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    // Read one byte past the limit, so that a larger file is noticed without
    // reading all of it.
    const QByteArray bytes = file.read(maxSize + 1);
    // With the default limit of 1048576, at most 1048577 bytes are read. A file of exactly the
    // limit passes; one a byte longer is refused and returns no lines.
    if (bytes.size() > maxSize) {
        result.error = QStringLiteral("Cannot read %1: the file is too large").arg(path);
        return result;
    }
    result.lines = SplitTextLines(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return result;
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("Cannot create the folder %1").arg(info.absolutePath());
    // QSaveFile writes a temporary file beside the target and renames it over the
    // target on commit; any failure before that discards the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return {};
}

QString writeTextLines(const QString &path, const std::vector<std::string> &lines)
{
    QByteArray bytes;
    for (const std::string &line : lines) {
        bytes.append(line.data(), qsizetype(line.size()));
        // The last line gets CR LF too. Reading treats a final line end as not starting another
        // line, so the lines read back match the lines written.
        bytes.append("\r\n");
    }
    return writeFileAtomically(path, bytes);
}

bool writeTextLines(const QString &path, const std::vector<std::string> &lines, MessagePrompter &prompter)
{
    const QString error = writeTextLines(path, lines);
    if (!error.isEmpty())
        prompter.tell(error, MessagePrompter::Kind::Error);
    return error.isEmpty();
}

}  // namespace varnel::app
