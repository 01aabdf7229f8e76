// The application's rooms: every window, page and region of the main window,
// one row each. Windows come in start-up order; regions and pages are created
// with the main window in the order listed, which is also the order in which
// they take their share of each main-timer step.
#include "widgets/room/room_registry.h"

#include "app/customize/form_customize.h"
#include "app/files/configuration_load_progress.h"
#include "app/files/file_commands.h"
#include "app/identity/about_vrk.h"
#include "app/inputs/input_selection.h"
#include "app/inputs/inputs_settings_page.h"
#include "app/inputs/user_famx_form.h"
#include "app/link/connection_setup.h"
#include "app/link/lan_setup.h"
#include "app/settings_window/settings_window.h"
#include "shell/button_panel.h"
#include "shell/connection_display.h"
#include "shell/plain_window.h"
#include "shell/status_bar_panels.h"
#include "shell/update_notice.h"
#include "app/status/form_status.h"
#include "app/system/busy_window.h"
#include "app/system/edid_dvi.h"
#include "app/system/message_projector.h"
#include "app/system/system_commands.h"
#include "console/form_debug2007.h"
#include "logos/framing/form_double_logo.h"
#include "logos/loader/logo_form_progress.h"
#include "logos/layers/logo_area.h"
#include "logos/layers/logo_frame_page.h"
#include "logos/loader/logo_frame_load.h"
#include "logos/storing/storing_bar.h"
#include "picture/audio/audio_page.h"
#include "picture/effects/effect_keys.h"
#include "picture/framing/form_cadrage_pip.h"
#include "picture/framing/form_manuel_cadrage.h"
#include "picture/image/image_page.h"
#include "picture/output/output_page.h"
#include "picture/transition/take_bar.h"
#include "picture/transition/transition_page.h"
#include "remote/settings/remote_control_page.h"

namespace varnel::app {

namespace {

// Adapts a room whose constructor takes only the context to the factory signature the rows hold.
// The row argument is unused, so such a room's constructor never sees its class name or caption.
template <class T>
Room *make(RoomContext &context, const RoomRow &)
{
    // Each call builds a new instance, so calling a row's factory twice gives two rooms.
    return new T(context);
}

// The factory for windows without contents yet (the gradient and transition windows). Unlike
// make<T>, TPlainWindow::create passes the row on, so the window takes the row's class name as
// object name and its caption as title.
constexpr Room *(*kPlain)(RoomContext &, const RoomRow &) = &TPlainWindow::create;

}  // namespace

// The table is a function-local static, built once on the first call and shared by every caller
// afterwards. A caller that wants to change it must copy it, as the start-up does when it takes
// the rows.
const std::vector<RoomRow> &defaultRooms()
{
    using K = RoomKind;
    // Each row gives its kind, class name, caption and factory. Only the order within a kind
    // matters: the start-up filters out the windows and keeps their relative order, so the regions
    // and pages listed first do not delay any window. The main window's row has no factory.
    // AppStart::run reads that null as "build the main window", and every later window row is
    // created through that main window, so the main window's row must stay the first row of kind
    // Window.
    static const std::vector<RoomRow> rows{
        // Regions of the main window.
        {K::Region, "TConnectionDisplay", "", &make<TConnectionDisplay>},
        {K::Region, "TStatusBarPanels", "", &make<TStatusBarPanels>},
        {K::Region, "TInputSelection", "", &make<TInputSelection>},
        // The effect keys build the effects panel too: it edits the selected key.
        {K::Region, "TEffectKeys", "", &make<picture::TEffectKeys>},
        {K::Region, "TTakeBar", "", &make<picture::TTakeBar>},
        {K::Region, "TButtonPanel", "", &make<TButtonPanel>},
        {K::Region, "TUpdateNotice", "", &make<TUpdateNotice>},
        {K::Region, "TLogoArea", "", &make<logos::TLogoArea>},
        {K::Region, "TSystemCommands", "", &make<TSystemCommands>},
        {K::Region, "TFileCommands", "", &make<TFileCommands>},
        {K::Region, "TConfigurationLoadProgress", "", &make<TConfigurationLoadProgress>},
        // The settings page set, in page order.
        {K::Page, "TabSheet_InputsSettings", TInputsSettingsPage::kCaption, &make<TInputsSettingsPage>},
        {K::Page, "TabSheet_Output", picture::TOutputPage::kCaption, &make<picture::TOutputPage>},
        {K::Page, "TabSheet_Image", picture::TImagePage::kCaption, &make<picture::TImagePage>},
        {K::Page, "TabSheet_LogoFrame", logos::TLogoFramePage::kCaption, &make<logos::TLogoFramePage>},
        {K::Page, "TabSheet_Audio", picture::TAudioPage::kCaption, &make<picture::TAudioPage>},
        {K::Page, "TabSheet_Transition", picture::TTransitionPage::kCaption, &make<picture::TTransitionPage>},
        {K::Page, "TabSheet_RemoteControl", remote::TRemoteControlPage::kCaption, &make<remote::TRemoteControlPage>},
        // The windows, in start-up order.
        {K::Window, "TForm_Main_VarnelOrla", "....", nullptr},
        {K::Window, "TForm_Panel_MSG", "", &TForm_Panel_MSG::create},
        {K::Window, "TForm_Debug2007", "Debug", &make<console::TForm_Debug2007>},
        {K::Window, "TLogoFormProgress", logos::TLogoFormProgress::kCaption, &make<logos::TLogoFormProgress>},
        {K::Window, "TLanDlg", "VARNEL LAN Status", &make<TLanSetup>},
        {K::Window, "TForm_EDIDDVI", "EDID DVI", &TForm_EDIDDVI::create},
        {K::Window, "TForm_UserFamx", "Input Format", &make<TForm_UserFamx>},
        {K::Window, "TForm_MessageProjector", "Message projector", &TForm_MessageProjector::create},
        {K::Window, "TLogoFrameLoad", logos::TLogoFrameLoad::kCaption, &make<logos::TLogoFrameLoad>},
        {K::Window, "TFormGradient", "Gradient", kPlain},
        {K::Window, "TForm_doubleLogo_Main", logos::TForm_doubleLogo_Main::kCaption, &make<logos::TForm_doubleLogo_Main>},
        {K::Window, "TForm_doubleLogo_Preview", logos::TForm_doubleLogo_Preview::kCaption,
         &make<logos::TForm_doubleLogo_Preview>},
        {K::Window, "TForm_ManuelCadrage", picture::TForm_ManuelCadrage::kCaption, &make<picture::TForm_ManuelCadrage>},
        {K::Window, "TForm_Transition", "Transition", kPlain},
        {K::Window, "TForm_Status", "Status", &TForm_Status::create},
        {K::Window, "TForm_Settings", "Settings", &make<TForm_Settings>},
        {K::Window, "TAbout_VRK", "About VarnelSerie remote control", &make<TAbout_VRK>},
        {K::Window, "TForm_Customize", "Customize", &TForm_Customize::create},
        {K::Window, "TConTypeCfgForm", "Connection Configuration", &make<TConnectionSetup>},
        {K::Window, "TStoringBar", logos::TStoringBar::kCaption, &make<logos::TStoringBar>},
        {K::Window, "TForm_CadragePIP", picture::TForm_CadragePIP::kCaption, &make<picture::TForm_CadragePIP>},
    };
    // Returned by reference; the static vector lives until the program ends, so the reference
    // stays valid for every caller.
    return rows;
}

}  // namespace varnel::app
