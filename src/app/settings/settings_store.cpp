/*
 * Reads and writes the settings file through m_file and reports each failure through the prompter:
 * warnings on reading, errors on writing. read and write use the stored path and return an empty
 * result when it is empty; readFile and writeFile take any path.
 */
#include "app/settings/settings_store.h"

namespace varnel::app {

TSettingsStore::TSettingsStore(MessagePrompter &prompter) : m_prompter(prompter)
{
    // Checksum warnings reach the operator as prompter warnings, with the text taken as Latin-1.
    m_checksum.setWarningHandler(
        [this](std::string_view text) { m_prompter.tell(QString::fromLatin1(text), MessagePrompter::Kind::Warning); });
}

SettingsReadResult TSettingsStore::read(AppSettings &settings, LinkAccess &link, const QStringList &serialPorts)
{
    if (m_path.isEmpty())
        return {};
    return readFile(m_path, settings, link, serialPorts);
}

SettingsReadResult TSettingsStore::readFile(const QString &path, AppSettings &settings, LinkAccess &link,
                                            const QStringList &serialPorts)
{
    const SettingsReadResult result = m_file.read(path, settings, link, serialPorts);
    if (!result.error.isEmpty())
        m_prompter.tell(result.error, MessagePrompter::Kind::Warning);
    return result;
}

QString TSettingsStore::write(const AppSettings &settings, const LinkParameters &driverLink)
{
    if (m_path.isEmpty())
        return {};
    return writeFile(m_path, settings, driverLink);
}

QString TSettingsStore::writeFile(const QString &path, const AppSettings &settings, const LinkParameters &driverLink)
{
    // When the file needs confirmation and the operator cancels, nothing is written and an empty
    // string comes back, the same result as a successful write.
    if (m_file.needsConfirmation() &&
        !m_prompter.ask(QString::fromLatin1(kSaveInvalidQuestion), MessagePrompter::Buttons::OkCancel))
        return {};
    const QString error = m_file.write(path, settings, driverLink);
    if (!error.isEmpty())
        m_prompter.tell(error, MessagePrompter::Kind::Error);
    return error;
}

}  // namespace varnel::app
