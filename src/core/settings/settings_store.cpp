/*
 * Turns SettingsFile's reads and writes into messages for the operator. read and write use the
 * path given to setPath, and readFile and writeFile take any other path. A failed check on any
 * read makes every later write ask first. A start-up file that was found but not applied is copied
 * to backupPath by the next write.
 */
#include "core/settings/settings_store.h"

#include <QFile>
#include <QFileInfo>

namespace varnel::app {

// m_file holds a reference to m_checksum and is declared after it, so the checksum already exists
// when m_file is built; checksum warnings reach the operator as Latin-1 text.
TSettingsStore::TSettingsStore(MessagePrompter &prompter) : m_prompter(prompter)
{
    m_checksum.setWarningHandler(
        [this](std::string_view text) { m_prompter.tell(QString::fromLatin1(text), MessagePrompter::Kind::Warning); });
}

SettingsReadResult TSettingsStore::read(AppSettings &settings, LinkAccess &link, const QStringList &serialPorts)
{
    // Without setPath nothing is read and m_keepOld keeps its value.
    if (m_path.isEmpty())
        return {};
    const SettingsReadResult result = m_file.read(m_path, settings, link, serialPorts);
    // Set for a file that was there but not taken, such as another version or one too large; a
    // wrong version alone gives no message here.
    m_keepOld = result.fileFound && !result.read;
    if (!result.error.isEmpty()) {
        QString text = result.error;
        if (m_keepOld)
            text += QStringLiteral("\nThe file will be kept as %1 when the settings are saved.")
                        .arg(QFileInfo(backupPath()).fileName());
        m_prompter.tell(text, MessagePrompter::Kind::Warning);
    }
    tellRefused(result);
    return result;
}

void TSettingsStore::tellRefused(const SettingsReadResult &result)
{
    // One message for the whole file: a preset that lost a field must not
    // change without the operator knowing.
    if (result.rejectedKeys.isEmpty())
        return;
    m_prompter.tell(refusedKeysMessage(QFileInfo(m_path).fileName(), result.rejectedKeys),
                    MessagePrompter::Kind::Warning);
}

QString refusedKeysMessage(const QString &fileName, const QStringList &keys)
{
    return QStringLiteral("%1: these values could not be used and the previous ones were kept: %2.")
        .arg(fileName, keys.join(QStringLiteral(", ")));
}

SettingsReadResult TSettingsStore::readFile(const QString &path, AppSettings &settings, LinkAccess &link,
                                            const QStringList &serialPorts)
{
    const SettingsReadResult result =
        m_file.read(path, settings, link, serialPorts, SettingsReadPurpose::Open);
    if (!result.error.isEmpty()) {
        m_prompter.tell(result.error + QStringLiteral("\nNothing was changed."), MessagePrompter::Kind::Warning);
    } else if (result.wrongVersion) {
        const QString found = result.versionFound.isEmpty() ? QStringLiteral("no version line")
                                                            : QStringLiteral("version \"%1\"").arg(result.versionFound);
        m_prompter.tell(QStringLiteral("%1 was not opened: it holds %2, this program reads version \"%3\".\n"
                                       "Nothing was changed.")
                            .arg(path, found, QString::fromLatin1(kSettingsVersion)),
                        MessagePrompter::Kind::Warning);
    }
    return result;
}

QString TSettingsStore::write(const AppSettings &settings, const LinkParameters &driverLink)
{
    if (m_path.isEmpty())
        return {};
    if (m_keepOld && QFileInfo::exists(m_path)) {
        // The operator's names and endpoint may still be in there.
        QFile::remove(backupPath());
        // QFile::copy refuses an existing target, hence the removal just above; a failed copy
        // leaves m_keepOld set, so the next write tries again.
        if (!QFile::copy(m_path, backupPath())) {
            const QString error = QStringLiteral("The settings were not saved: %1 could not be kept as %2.")
                                      .arg(m_path, backupPath());
            m_prompter.tell(error, MessagePrompter::Kind::Error);
            return error;
        }
        // Cleared only after a copy, so later writes of the run leave the kept file as it is.
        m_keepOld = false;
    }
    return writeTo(m_path, settings, driverLink);
}

QString TSettingsStore::writeFile(const QString &path, const AppSettings &settings, const LinkParameters &driverLink)
{
    // A customization travels between computers: this one's remote control
    // (and its token), tally and OSC links stay here.
    AppSettings shared = settings;
    // The three are reset to their defaults, so the written file carries default values in their
    // lines.
    shared.remote = RemoteSettings{};
    shared.tally = TallySettings{};
    shared.osc = OscSettings{};
    return writeTo(path, shared, driverLink);
}

QString TSettingsStore::writeTo(const QString &path, const AppSettings &settings, const LinkParameters &driverLink)
{
    // The mark belongs to m_checksum, which every read shares, so a customization that failed its
    // check also makes the run's own file ask.
    if (m_file.needsConfirmation() &&
        !m_prompter.ask(QString::fromLatin1(kSaveInvalidQuestion), MessagePrompter::Buttons::OkCancel))
        return {};
    const QString error = m_file.write(path, settings, driverLink);
    if (!error.isEmpty())
        m_prompter.tell(error, MessagePrompter::Kind::Error);
    return error;
}

}  // namespace varnel::app
