#pragma once
// TSettingsStore: the settings file of the run. Read once at start-up into the
// shell's settings and the driver's link, written once at shutdown; warnings and
// the question before writing over an invalid file go to the operator.

#include "core/link/link_parameters.h"
#include "core/prompt/message_prompter.h"
#include "core/settings/settings_file.h"
#include "device/config/checksum.h"

#include <QString>
#include <QStringList>

namespace varnel::app {

/// The warning listing the keys of `fileName` whose values were refused.
QString refusedKeysMessage(const QString &fileName, const QStringList &keys);

class TSettingsStore {
public:
    explicit TSettingsStore(MessagePrompter &prompter);

    void setPath(const QString &path) { m_path = path; }
    const QString &path() const { return m_path; }

    /// Reads the file into `settings` and the driver's link (through `link`);
    /// the keys whose values were refused are told in one warning.
    SettingsReadResult read(AppSettings &settings, LinkAccess &link, const QStringList &serialPorts);
    /// Writes the file; asks first when a read failed its checksum. A file that
    /// was there but not applied (refused, or of another version) is first kept
    /// beside it as "<name>.bak". Returns the error shown, if any (empty also
    /// when the operator declined).
    QString write(const AppSettings &settings, const LinkParameters &driverLink);
    /// Where a file that was not applied is kept when the settings are written.
    QString backupPath() const { return m_path + QStringLiteral(".bak"); }
    /// The same with another file (a customization), sharing the checksum's mark;
    /// it leaves the remote control as it is.
    /// A file that is not read changes nothing, and the operator is told why.
    SettingsReadResult readFile(const QString &path, AppSettings &settings, LinkAccess &link,
                                const QStringList &serialPorts);
    /// Writes a customization: as the settings file, without this computer's remote control.
    QString writeFile(const QString &path, const AppSettings &settings, const LinkParameters &driverLink);

private:
    QString writeTo(const QString &path, const AppSettings &settings, const LinkParameters &driverLink);
    void tellRefused(const SettingsReadResult &result);

    MessagePrompter &m_prompter;
    TCheckSum_NordvikDeveloppement m_checksum;
    SettingsFile m_file{m_checksum};
    QString m_path;
    bool m_keepOld = false;  ///< the file there was not applied: keep it before replacing it
};

}  // namespace varnel::app
