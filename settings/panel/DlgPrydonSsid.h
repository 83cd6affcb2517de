#ifndef SETTINGS_PANEL_DLGPRYDONSSID_H
#define SETTINGS_PANEL_DLGPRYDONSSID_H

#include "settings/panel/logic/SsidSurvey.h"

#include "settings/model/ControlTran.h"
#include "settings/model/Setting.h"
#include "settings/model/SettingPoller.h"
#include "settings/model/SettingsManager.h"

#include "settings/components/settingcomp/CompSsid.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include "settings/panel/SsidPictures.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <array>
#include <cstdint>

class MyGrid;
class wxButton;
class wxGridEvent;

// Lets the user pick the wireless network a device should join from those
// the device sees: asks the device for a survey (control action 6) at the
// first timer tick and on Refresh, polls the component's "pick" setting
// once a second and lists one row per network name. The dialog is itself
// the poll client and the control transaction. GUI thread only.
class DlgPrydonSsid: public wxDialog, public Qel::Prydon::SettingPoller, public Qel::Prydon::ControlTran
{
public:
   enum
   {
      id_grid = 10699,
      id_timer = 10700,
      id_refresh = 10701
   };
   static constexpr std::uint8_t survey_action = 6;

   // std::bad_cast for a component that is no SSID; std::invalid_argument
   // when the "pick" setting is not the manager's.
   DlgPrydonSsid(Qel::SharedPtr<Qel::Prydon::SettingsManager> const &manager_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &component_, wxWindow *parent, wxWindowID id,
      wxString const &title, wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize);
   ~DlgPrydonSsid() override;

   // The network chosen: at first the component's own.
   Qel::StrAsc const &get_selected() const
   { return selected; }
   DlgPrydonSsidHelpers::services_type const &get_services() const
   { return services; }
   MyGrid *get_grid() const
   { return grid; }
   wxButton *get_refresh_button() const
   { return refresh_button; }
   wxButton *get_ok_button() const
   { return ok_button; }
   wxTimer &get_timer()
   { return timer; }
   bool get_poll_busy() const
   { return poll_busy; }
   bool get_survey_busy() const
   { return survey_busy; }

   // The two completions; the outcomes are not looked at.
   void on_complete(std::uint32_t outcome) override;
   void on_complete(std::int32_t outcome) override;

   // The timer's and the buttons' work, callable as the events are.
   void on_tick();
   void start_survey();
   void start_poll();
   void choose_row(int row);
   void refresh_clicked();

   // The grid's pictures, decoded once per dialog (an empty bitmap for one
   // that does not decode).
   wxBitmap const &get_picture(ssid_picture_id id);

private:
   void on_timer(wxTimerEvent &event);
   void on_refresh(wxCommandEvent &event);
   void on_select_cell(wxGridEvent &event);
   void on_cell_dclick(wxGridEvent &event);

   // The rows from the pick setting's present value.
   void refresh_grid();

   Qel::SharedPtr<Qel::Prydon::SettingsManager> manager;
   Qel::SharedPtr<Qel::Prydon::SettingComp::CompSsid> component;
   Qel::StrAsc selected;
   Qel::SharedPtr<Qel::Prydon::Setting> pick_setting;
   DlgPrydonSsidHelpers::services_type services;
   MyGrid *grid;
   wxButton *refresh_button;
   wxButton *ok_button;
   wxButton *cancel_button;
   wxTimer timer;
   bool poll_busy;
   bool survey_busy;
   bool refreshing;
   std::array<wxBitmap, 7> pictures;
   std::array<bool, 7> decoded{};

   wxDECLARE_EVENT_TABLE();
};

#endif
