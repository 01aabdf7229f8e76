/*
 * Connects the Files commands to file dialogs and to the driver. The customization commands get a
 * path through pickOpen or pickSave and hand it to the CustomizationFiles object set by the main
 * window. New resets the current names in the shell settings and emits namesEdited. The
 * configuration commands go through runConfiguration, which requires configurationReady(): a
 * finished full query, a live link and no load in progress. Notifications for the query, the
 * device, the connection and the load lines update m_queried and enable or disable the two
 * configuration actions.
 */
#include "app/files/file_commands.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>

namespace varnel::app {

namespace {

using F = TFileCommands;

// The four requests differ only in title, filter and suffix. The folder "." is taken relative to
// the process's working directory.
const FileDialogRequest kOpenCustomization{QStringLiteral("Open Your Customization"),
                                           QStringLiteral("Your customization (*.usr)"), QStringLiteral("usr"),
                                           QStringLiteral(".")};
const FileDialogRequest kSaveCustomization{QStringLiteral("Save Your Customization"),
                                           QStringLiteral("Your customization (*.usr)"), QStringLiteral("usr"),
                                           QStringLiteral(".")};
const FileDialogRequest kOpenConfiguration{QStringLiteral("Open Your configuration"),
                                           QStringLiteral("Your configuration (*.USR.VRK)"),
                                           QStringLiteral("USR.VRK"), QStringLiteral(".")};
const FileDialogRequest kSaveConfiguration{QStringLiteral("Save Your configuration"),
                                           QStringLiteral("Your configuration (*.USR.VRK)"),
                                           QStringLiteral("USR.VRK"), QStringLiteral(".")};

// Runs a modal dialog and returns the first chosen path. It returns an empty string on cancel or
// when nothing is selected, and every caller treats that as "do nothing".
QString runDialog(QWidget *owner, const FileDialogRequest &r, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner, r.title, r.folder, r.filter);
    dialog.setObjectName(mode == QFileDialog::AcceptOpen ? QStringLiteral("OpenDialog")
                                                         : QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(mode);
    // Open accepts only an existing file; Save accepts any name. setDefaultSuffix appends the
    // suffix without its dot when the typed name has none.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(r.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

TFileCommands::TFileCommands(RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TFileCommands"));
    QWidget *owner = context.host.ownerWindow();
    // The lambdas capture only the owner window, so a test can replace pickOpen and pickSave and
    // no dialog will show.
    pickOpen = [owner](const FileDialogRequest &r) { return runDialog(owner, r, QFileDialog::AcceptOpen); };
    pickSave = [owner](const FileDialogRequest &r) { return runDialog(owner, r, QFileDialog::AcceptSave); };
    static constexpr std::array kBindings{
        bindingOf(Reg::queryall, &F::VRK_610_d1QUERYALLchange),
        bindingOf(Reg::DEV, &F::VRK_610_d1DEVchange),
        bindingOf(Event::OnConnected, &F::VRK_610_d1Connected),
        bindingOf(Event::OnVarNroLigneMiniConfigOfFile, &F::refreshConfigurationCommands),
    };
    bind(this, kBindings);
}

void TFileCommands::initialise()
{
    const std::pair<const char *, void (TFileCommands::*)()> commands[] = {
        {"actionNew", &TFileCommands::newCustomization},
        {"actionOpen", &TFileCommands::openCustomization},
        {"actionSave", &TFileCommands::saveCustomization},
        {"actionSaveAs", &TFileCommands::saveCustomizationAs},
        {"actionConfigurationLoad", &TFileCommands::loadConfiguration},
        {"actionConfigurationSaveAs", &TFileCommands::saveConfiguration},
    };
    // Commands the host does not have are skipped; those it has are enabled and connected.
    // refreshConfigurationCommands then overrides the enable state of the two configuration
    // actions.
    for (const auto &[name, run] : commands)
        if (QAction *a = context().host.command(QString::fromLatin1(name))) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, run);
        }
    refreshConfigurationCommands();
}

// --- customizations ------------------------------------------------------------------

void TFileCommands::newCustomization()
{
    // The current names only: the committed ones and the device stay; the
    // settings file gets them at the next save.
    const OperatorNames defaults = OperatorNames::defaults();
    // The loop resets entries 0..7 of the inputs and of the audio names; frames, logos and outputs
    // are copied whole.
    OperatorNames &names = shell().settings.names;
    for (int i = 0; i < 8; ++i) {
        names.inputs[std::size_t(i)] = defaults.inputs[std::size_t(i)];
        names.audio[std::size_t(i)] = defaults.audio[std::size_t(i)];
    }
    names.frames = defaults.frames;
    names.logos = defaults.logos;
    names.outputs = defaults.outputs;
    emit namesEdited();
}

void TFileCommands::openCustomization()
{
    const QString path = pickOpen(kOpenCustomization);
    if (path.isEmpty())
        return;
    // A file that cannot be read changes nothing (the settings reader would
    // take it for a missing settings file and pick the serial link).
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        context().prompter.tell(path + QStringLiteral(": ") + probe.errorString(), MessagePrompter::Kind::Error);
        return;
    }
    // The probe is closed before readCustomization opens the same path again.
    probe.close();
    // Only a file that was read becomes the target of Save: saving over a
    // refused one would replace it with names it never held.
    if (m_files && m_files->readCustomization(path).read)
        m_current = path;
}

void TFileCommands::saveCustomization()
{
    // When nothing has been opened, Save falls through to Save as, which leaves m_current empty.
    // Each Save therefore asks for a file again until an Open succeeds.
    if (m_current.isEmpty())
        saveCustomizationAs();
    else
        writeCustomization(m_current);
}

void TFileCommands::saveCustomizationAs()
{
    // The file chosen here does not become the target of Save.
    const QString path = pickSave(kSaveCustomization);
    if (!path.isEmpty())
        writeCustomization(path);
}

void TFileCommands::writeCustomization(const QString &path)
{
    // Until setCustomizationFiles is called, writing does nothing and gives no message.
    if (m_files)
        m_files->writeCustomization(path);
}

// --- device configurations ------------------------------------------------------------

bool TFileCommands::configurationReady() const
{
    // Example: the link is up and the query has finished, but a load is running. The result is
    // false, so Load and Save as stay disabled until the load's final notification.
    return m_queried && driver().Connected() && !driver().MiniConfigLoading();
}

void TFileCommands::refreshConfigurationCommands()
{
    for (const char *name : {"actionConfigurationLoad", "actionConfigurationSaveAs"})
        if (QAction *a = context().host.command(QString::fromLatin1(name)))
            a->setEnabled(configurationReady());
}

void TFileCommands::loadConfiguration()
{
    runConfiguration(pickOpen, kOpenConfiguration, &TVRK_610_d::setPropertyVarLoadMiniConfigToFile);
}

void TFileCommands::saveConfiguration()
{
    runConfiguration(pickSave, kSaveConfiguration, &TVRK_610_d::setPropertyVarSaveMiniConfigToFile);
}

void TFileCommands::runConfiguration(const Picker &pick, const FileDialogRequest &request,
                                     std::string (TVRK_610_d::*command)(const std::string &))
{
    if (!configurationReady())
        return;
    const QString path = pick(request);
    if (path.isEmpty())
        return;
    // An empty string from the driver means it accepted the path; any other text is shown to the
    // operator as an error.
    const std::string error = (driver().*command)(path.toStdString());
    if (!error.empty())
        context().prompter.tell(QString::fromStdString(error), MessagePrompter::Kind::Error);
    // Once a load starts, MiniConfigLoading makes configurationReady false, which disables both
    // commands until the driver reports the end of the load.
    refreshConfigurationCommands();  // a load runs now
}

void TFileCommands::VRK_610_d1QUERYALLchange(TVRK_610_d &, int)
{
    // "#1" starts a full dump, "#0" ends it.
    m_queried = driver().queryall() == 0;
    refreshConfigurationCommands();
}

void TFileCommands::VRK_610_d1DEVchange(TVRK_610_d &, int)
{
    // A DEV of 0 clears the query and disables the commands; any other DEV leaves m_queried as it
    // is.
    if (driver().DEV() == 0) {
        m_queried = false;
        refreshConfigurationCommands();
    }
}

void TFileCommands::VRK_610_d1Connected(TVRK_610_d &, int)
{
    // Connecting never sets m_queried; only the end of a full query does. After a reconnect, the
    // commands therefore wait for a fresh dump.
    if (!driver().Connected())
        m_queried = false;
    refreshConfigurationCommands();
}

}  // namespace varnel::app
