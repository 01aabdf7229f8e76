#pragma once
// TFileCommands: the "Files" menu and tool bar: New, Open, Save and Save as of
// customizations (the application's own settings, in the settings file's
// format), and Load and Save as of device configurations (the driver's mini
// configuration files). A region room of the main window.
//
// Configurations are offered only while the driver's copy is the device's:
// from the end of a full query until the link is lost, and not while a load
// replays a file.

#include "widgets/room/customization_files.h"
#include "widgets/room/room_registry.h"

#include <QObject>
#include <QString>

#include <functional>

namespace varnel::app {

/// What a file dialog asks.
struct FileDialogRequest {
    QString title;
    QString filter;         ///< "Your customization (*.usr)"
    QString defaultSuffix;  ///< without the dot
    QString folder;
};

class TFileCommands : public QObject, public Room {
    Q_OBJECT
public:
    explicit TFileCommands(RoomContext &context);

    /// Asks for a file to open or to save; an empty text when cancelled. The
    /// application's dialogs unless a test puts its own.
    using Picker = std::function<QString(const FileDialogRequest &)>;
    Picker pickOpen;
    Picker pickSave;

    void initialise() override;

    void newCustomization();
    void openCustomization();
    void saveCustomization();
    void saveCustomizationAs();
    void loadConfiguration();
    void saveConfiguration();

    /// Who reads and writes customization files (the main window).
    void setCustomizationFiles(CustomizationFiles *files) { m_files = files; }

    /// The customization Save writes to: the last one opened, if any.
    const QString &currentCustomization() const { return m_current; }
    /// Whether the configuration commands are offered now.
    bool configurationReady() const;

    void VRK_610_d1QUERYALLchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1DEVchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1Connected(TVRK_610_d &sender, int nroVarnel);

signals:
    /// "New" gave the operator's names their defaults.
    void namesEdited();

private:
    void refreshConfigurationCommands();
    void writeCustomization(const QString &path);
    /// Asks for a configuration file and hands it to the driver's `command`.
    void runConfiguration(const Picker &pick, const FileDialogRequest &request,
                          std::string (TVRK_610_d::*command)(const std::string &));

    QString m_current;
    CustomizationFiles *m_files = nullptr;
    bool m_queried = false;  ///< a full query ended since the link came up
};

}  // namespace varnel::app
