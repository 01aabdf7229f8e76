/*
 * Connects the rooms to one another and to the main window once they all exist. Each wire function
 * finds the rooms it needs by type through a RoomSet, then connects signals or calls setters; an
 * edge with a missing end is skipped. wireRooms runs the groups in a fixed order: shell, names and
 * files, system, picture, logos, and last the show keys. The show keys map each keyboard action to
 * a button of the input selection, the take bar or the effect keys.
 */
#include "shell/room_wiring.h"

#include "app/customize/form_customize.h"
#include "app/files/file_commands.h"
#include "app/identity/about_vrk.h"
#include "app/inputs/input_selection.h"
#include "app/settings_window/settings_window.h"
#include "app/status/form_status.h"
#include "app/system/edid_dvi.h"
#include "app/system/message_projector.h"
#include "app/system/system_commands.h"
#include "console/form_debug2007.h"
#include "logos/framing/form_double_logo.h"
#include "logos/layers/logo_area.h"
#include "logos/layers/logo_frame_page.h"
#include "logos/loader/logo_form_progress.h"
#include "logos/loader/logo_frame_load.h"
#include "logos/storing/storing_bar.h"
#include "picture/audio/audio_page.h"
#include "picture/effects/effect_keys.h"
#include "picture/framing/form_cadrage_pip.h"
#include "picture/framing/form_manuel_cadrage.h"
#include "picture/image/image_page.h"
#include "picture/transition/take_bar.h"
#include "picture/transition/transition_page.h"
#include "shell/button_panel.h"
#include "shell/connection_display.h"
#include "shell/main_window.h"
#include "shell/show_keys.h"
#include "shell/status_bar_panels.h"
#include "shell/update_notice.h"

namespace varnel::app {

namespace {

// A by-type view over the room list. A lookup uses dynamic_cast, so a room matches through any of
// its base classes.
class RoomSet {
public:
    // Keeps only a reference to the vector, so a RoomSet must not outlive the list it was built
    // from.
    explicit RoomSet(const std::vector<Room *> &rooms) : m_rooms(rooms) {}

    /// The room of type T, or nullptr.
    template <class T>
    T *get() const
    {
        // A linear scan on every lookup. When several rooms derive from T, the first one in list
        // order wins.
        for (Room *r : m_rooms)
            if (auto *t = dynamic_cast<T *>(r))
                return t;
        return nullptr;
    }
    /// Every room of type T.
    template <class T>
    std::vector<T *> all() const
    {
        // Collects every match, keeping list order. It is used where several rooms share a base
        // class, as the double-logo windows do.
        std::vector<T *> found;
        for (Room *r : m_rooms)
            if (auto *t = dynamic_cast<T *>(r))
                found.push_back(t);
        return found;
    }

private:
    const std::vector<Room *> &m_rooms;
};

/// Connects `signal` of `from` to `slot` of `to` when both exist.
template <class From, class Signal, class To, class Slot>
void link(From *from, Signal signal, To *to, Slot slot)
{
    // A null end drops the edge silently. A build with only some rooms still wires what it has,
    // and connect checks the signal and slot types at compile time.
    if (from && to)
        QObject::connect(from, signal, to, slot);
}

/// Shows a window in front, activated, when `signal` of `from` asks for it.
template <class From, class Signal>
void opens(From *from, Signal signal, QWidget *window)
{
    // The window is the connection's context object, so Qt removes the connection when the window
    // is destroyed and the lambda never touches a deleted window.
    if (from && window)
        QObject::connect(from, signal, window, [window] {
            // Show, then raise, then activate: raise brings a window that is already open to the
            // front, and activateWindow gives it the keyboard focus.
            window->show();
            window->raise();
            window->activateWindow();
        });
}

// The shell edges: the recognised model goes to the main window, and the About window's picture
// and update advice come from the connection display. The button panel and the status bar open
// their windows.
void wireShell(TForm_Main_VarnelOrla &main, const RoomSet &rooms)
{
    auto *display = rooms.get<TConnectionDisplay>();
    // Connected directly rather than through link, because the main window is a reference and
    // cannot be absent.
    if (display)
        QObject::connect(display, &TConnectionDisplay::modelRecognised, &main, &TForm_Main_VarnelOrla::applyModel);
    link(display, &TConnectionDisplay::aboutPictureChanged, rooms.get<TAbout_VRK>(), &TAbout_VRK::showPicture);
    link(rooms.get<TAbout_VRK>(), &TAbout_VRK::updateAdvised, rooms.get<TUpdateNotice>(), &TUpdateNotice::showNotice);

    auto *buttons = rooms.get<TButtonPanel>();
    opens(buttons, &TButtonPanel::settingsRequested, rooms.get<TForm_Settings>());
    opens(buttons, &TButtonPanel::statusRequested, rooms.get<TForm_Status>());
    opens(buttons, &TButtonPanel::customizeRequested, rooms.get<TForm_Customize>());
    opens(rooms.get<TStatusBarPanels>(), &TStatusBarPanels::consoleRequested, rooms.get<console::TForm_Debug2007>());
}

// Name edits from both the file commands and the customize window end in the main window's
// namesChanged. Rename requests from the input selection and the audio page open the customize
// window at the item.
void wireNamesAndFiles(TForm_Main_VarnelOrla &main, const RoomSet &rooms)
{
    if (auto *files = rooms.get<TFileCommands>()) {
        // The file commands are given the main window as the place where customization files are
        // kept.
        files->setCustomizationFiles(&main);
        QObject::connect(files, &TFileCommands::namesEdited, &main, &TForm_Main_VarnelOrla::namesChanged);
    }
    auto *customize = rooms.get<TForm_Customize>();
    if (customize)
        QObject::connect(customize, &TForm_Customize::namesEdited, &main, &TForm_Main_VarnelOrla::namesChanged);
    link(rooms.get<TInputSelection>(), &TInputSelection::renameRequested, customize, &TForm_Customize::openItem);
    link(rooms.get<picture::TAudioPage>(), &picture::TAudioPage::renameRequested, customize,
         &TForm_Customize::openItem);
}

// The system commands open the EDID window with a snapshot and the message projector.
void wireSystem(const RoomSet &rooms)
{
    auto *system = rooms.get<TSystemCommands>();
    link(system, &TSystemCommands::edidWindowRequested, rooms.get<TForm_EDIDDVI>(), &TForm_EDIDDVI::openWithSnapshot);
    link(system, &TSystemCommands::messageWindowRequested, rooms.get<TForm_MessageProjector>(),
         &TForm_MessageProjector::showFor);
}

// The take bar, the manual framing window and the PIP framing window share the one effect-keys
// room.
void wirePicture(const RoomSet &rooms)
{
    auto *keys = rooms.get<picture::TEffectKeys>();
    auto *manual = rooms.get<picture::TForm_ManuelCadrage>();
    // keys may be null here and is passed on as it is; these setters are called whenever the
    // receiving room exists.
    if (auto *take = rooms.get<picture::TTakeBar>())
        take->setEffectKeys(keys);
    if (manual)
        manual->setEffectKeys(keys);
    if (auto *pip = rooms.get<picture::TForm_CadragePIP>())
        pip->setPartners(keys, manual);
    // When the effect keys emit pipLeft, the manual framing window is hidden.
    link(keys, &picture::TEffectKeys::pipLeft, manual, &QWidget::hide);
}

void wireLogos(const RoomSet &rooms)
{
    auto *area = rooms.get<logos::TLogoArea>();
    auto *loader = rooms.get<logos::TLogoFrameLoad>();
    auto *transition = rooms.get<picture::TTransitionPage>();
    link(area, &logos::TLogoArea::frameSourceChanged, rooms.get<TInputSelection>(), &TInputSelection::showFrameSource);
    link(area, &logos::TLogoArea::frameTooLargeChanged, transition, &picture::TTransitionPage::setFadeFrameTooLarge);
    link(area, &logos::TLogoArea::fadeFrameCaptionChanged, transition, &picture::TTransitionPage::setFadeFrameCaption);
    link(area, &logos::TLogoArea::captionsChanged, loader, &logos::TLogoFrameLoad::refreshCaptions);
    if (loader)
        loader->setProgressWindow(rooms.get<logos::TLogoFormProgress>());
    // Every room derived from TForm_doubleLogo gets the same logo area.
    for (logos::TForm_doubleLogo *framing : rooms.all<logos::TForm_doubleLogo>())
        framing->setLogoArea(area);
    if (auto *page = rooms.get<logos::TLogoFramePage>()) {
        // Any of these neighbours may be null when its room is missing.
        page->setNeighbours(area, loader, rooms.get<logos::TStoringBar>(), rooms.get<TForm_Settings>());
        // The page's picture position and size show the "Image" page's sliders.
        if (auto *image = rooms.get<picture::TImagePage>())
            for (const logos::TLogoFramePage::SliderView &v : page->pictureSliderViews())
                image->addSliderView(v.reg, v.bar, v.edit);
    }
}

/// The control each show key stands for.
void wireShowKeys(ShowKeys &keys, const RoomSet &rooms)
{
    using control::ShowAction;
    // For each keyed input, the same source button stands for both the preview key and the main
    // key. ShowKeys clicks the button only for the preview key. For the main key it uses the
    // button just to check that the control is enabled and visible and to show the hint, and then
    // asks the operator actions to select the source.
    if (auto *inputs = rooms.get<TInputSelection>()) {
        for (int input = 1; input <= control::kKeyedInputs; ++input) {
            keys.setControl(ShowAction::PreviewSource, input, inputs->sourceButton(input));
            keys.setControl(ShowAction::MainSource, input, inputs->sourceButton(input));
        }
        // Number 0 marks the actions that have one control rather than one per input or key.
        keys.setControl(ShowAction::Black, 0, inputs->blackButton());
        // freezeButton(true) is the main output's freeze and freezeButton(false) the preview's.
        keys.setControl(ShowAction::FreezeMain, 0, inputs->freezeButton(true));
        keys.setControl(ShowAction::FreezePreview, 0, inputs->freezeButton(false));
    }
    if (auto *take = rooms.get<picture::TTakeBar>())
        keys.setControl(ShowAction::Take, 0, take->take());
    if (auto *effectKeys = rooms.get<picture::TEffectKeys>())
        for (int k = 1; k <= control::kKeyedEffectKeys; ++k)
            keys.setControl(ShowAction::EffectKey, k, effectKeys->key(k));
}

}  // namespace

void wireRooms(TForm_Main_VarnelOrla &mainWindow, const std::vector<Room *> &rooms)
{
    const RoomSet set(rooms);
    wireShell(mainWindow, set);
    wireNamesAndFiles(mainWindow, set);
    wireSystem(set);
    wirePicture(set);
    wireLogos(set);
    // Registers the controls with the ShowKeys object the main window owns.
    wireShowKeys(mainWindow.showKeys(), set);
}

}  // namespace varnel::app
