/*
 * Lets the user pick a wireless network from a grid that keeps itself up to date. One timer drives
 * it: the first tick starts a survey, later ticks start polls of the pick setting, and the end of
 * a poll rebuilds the rows from that setting. survey_busy and poll_busy keep either request from
 * being started twice, and refreshing stops the grid's own selection events from changing the
 * choice. The chosen name is held in selected, which outlives the rows.
 */
#include "settings/panel/DlgPrydonSsid.h"

#include "settings/panel/CommonStrings.h"
#include "settings/panel/ModalRunner.h"
#include "settings/panel/MyGrid.h"
#include "settings/panel/SsidPictures.h"

#include "settings/model/SettingDesc.h"

#include "core/wx/OwxStringStream.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/sizer.h>

#include <limits>
#include <sstream>
#include <stdexcept>

namespace
{
   // Draws a network's signal (column 1) or its padlock (column 2).
   class ServiceCellRenderer: public wxGridCellRenderer
   {
   public:
      // Keeps a bare pointer and reads the dialog's networks and pictures at paint time, so a
      // renderer must not be used after its dialog is gone.
      explicit ServiceCellRenderer(DlgPrydonSsid *dialog_):
         dialog(dialog_)
      { }

      wxGridCellRenderer *Clone() const override
      { return new ServiceCellRenderer(dialog); }

      void Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, wxRect const &rect, int row, int col,
         bool is_selected) override
      {
         // The base class paints the cell background, selected or not; the picture and text go on
         // top.
         wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, is_selected);
         auto const &services = dialog->get_services();
         // The grid can briefly have more rows than there are networks, as when refresh_clicked
         // empties the list before it deletes the rows, so a row without a network is left blank.
         if(row < 0 || std::size_t(row) >= services.size() || (col != 1 && col != 2))
            return;
         auto const &service = *services[std::size_t(row)];
         ssid_picture_id const id = col == 1
            ? ssid_picture_id(DlgPrydonSsidHelpers::signal_picture(service.signal))
            : (service.encrypted ? ssid_padlock_closed : ssid_padlock_open);
         wxBitmap const &picture = dialog->get_picture(id);
         int picture_width = 0;
         if(picture.IsOk())
         {
            picture_width = picture.GetWidth();
            // Centres the picture vertically: one 24 high in a row of 36 starts 6 below the top.
            dc.DrawBitmap(picture, rect.x + 2, rect.y + (rect.height - picture.GetHeight()) / 2, true);
         }
         if(col != 1)
            return;
         wxString const text = signal_text(service.signal);
         dc.SetFont(attr.GetFont());
         dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
         if(is_selected)
         {
            dc.SetTextBackground(grid.GetSelectionBackground());
            dc.SetTextForeground(grid.GetSelectionForeground());
         }
         else
         {
            dc.SetTextBackground(attr.GetBackgroundColour());
            dc.SetTextForeground(attr.GetTextColour());
         }
         wxCoord width = 0, height = 0;
         dc.GetTextExtent(text, &width, &height);
         // Without a usable picture picture_width is 0 and the text simply moves to the left edge,
         // 4 in.
         dc.DrawText(text, rect.x + picture_width + 4, rect.y + (rect.height - height) / 2);
      }

      wxSize GetBestSize(wxGrid &, wxGridCellAttr &attr, wxDC &dc, int, int col) override
      {
         if(col != 1)
            return wxSize(36, 36);
         dc.SetFont(attr.GetFont());
         wxCoord width = 0, height = 0;
         // Measures a fixed sample instead of the row's own value, so the width does not vary with
         // the signal. A sample of 50 by 16 gives 36 + 50 + 5 = 91 wide and max(36, 21) = 36 high.
         dc.GetTextExtent("-99 dBm", &width, &height);
         return wxSize(36 + width + 5, std::max(36, height + 5));
      }

      static wxString signal_text(float signal)
      {
         // Stream formatting drops needless decimals: -70 gives "-70 dBm" and -70.5 gives "-70.5
         // dBm".
         std::ostringstream out;
         out << signal << " dBm";
         return wxString::FromUTF8(out.str());
      }

   private:
      DlgPrydonSsid *dialog;
   };

   // Called from the constructor's initializer list, so an unknown pick setting makes construction
   // fail before any control is created or the timer started.
   Qel::SharedPtr<Qel::Prydon::Setting> pick_setting_of(
      Qel::SharedPtr<Qel::Prydon::SettingsManager> const &manager,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompSsid> const &component)
   {
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompSsidDesc> desc(component->get_desc());
      auto rtn = manager->get_setting(desc->get_pick_id());
      if(rtn.get_rep() == nullptr)
         throw std::invalid_argument("invalid pick setting specified");
      return rtn;
   }
}

wxBEGIN_EVENT_TABLE(DlgPrydonSsid, wxDialog)
   EVT_GRID_SELECT_CELL(DlgPrydonSsid::on_select_cell)
   EVT_GRID_CMD_CELL_LEFT_DCLICK(DlgPrydonSsid::id_grid, DlgPrydonSsid::on_cell_dclick)
   EVT_BUTTON(DlgPrydonSsid::id_refresh, DlgPrydonSsid::on_refresh)
   EVT_TIMER(DlgPrydonSsid::id_timer, DlgPrydonSsid::on_timer)
wxEND_EVENT_TABLE()

DlgPrydonSsid::DlgPrydonSsid(Qel::SharedPtr<Qel::Prydon::SettingsManager> const &manager_,
   Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &component_, wxWindow *parent, wxWindowID id,
   wxString const &title, wxPoint const &pos, wxSize const &size):
   wxDialog(parent, id, title, pos, size, wxDEFAULT_DIALOG_STYLE, "dialog"),
   ControlTran(survey_action),
   manager(manager_),
   component(component_),
   selected(component->format_str()),
   pick_setting(pick_setting_of(manager, component)),
   grid(nullptr),
   refresh_button(nullptr),
   ok_button(nullptr),
   cancel_button(nullptr),
   timer(this, id_timer),
   poll_busy(false),
   survey_busy(false),
   refreshing(false)
{
   add_setting(pick_setting);

   auto *sizer = new wxBoxSizer(wxVERTICAL);
   auto *top = new wxBoxSizer(wxHORIZONTAL);
   top->AddStretchSpacer(10);
   refresh_button = new wxButton(this, id_refresh, common_string(36));
   top->Add(refresh_button);
   sizer->Add(top, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

   grid = new MyGrid(this, id_grid, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxWANTS_CHARS, "panel");
   grid->SetMinSize(wxSize(300, 300));
   // Column 0 holds the name, 1 the signal and 2 the padlock; rows come later from refresh_grid.
   grid->CreateGrid(0, 3, wxGrid::wxGridSelectCells);
   grid->EnableEditing(false);
   grid->SetCellHighlightPenWidth(0);
   grid->SetSelectionMode(wxGrid::wxGridSelectRows);
   grid->SetRowLabelSize(0);
   grid->SetColLabelSize(0);
   sizer->Add(grid, 1, wxEXPAND | wxALL, 10);
   sizer->Add(10, 10);

   auto *bottom = new wxBoxSizer(wxHORIZONTAL);
   ok_button = new wxButton(this, wxID_OK, common_string(common_strings::ok));
   ok_button->SetDefault();
   // Stays disabled until choose_row has accepted a row.
   ok_button->Enable(false);
   bottom->Add(ok_button);
   bottom->Add(10, 10);
   cancel_button = new wxButton(this, wxID_CANCEL, common_string(common_strings::cancel));
   bottom->Add(cancel_button);
   sizer->Add(bottom, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
   SetSizerAndFit(sizer);

   // Accelerators are handled before the focused window sees the key, so Enter and Escape act on
   // the dialog even while the grid has the focus.
   wxAcceleratorEntry entries[2];
   entries[0].Set(wxACCEL_NORMAL, WXK_RETURN, wxID_OK);
   entries[1].Set(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL);
   SetAcceleratorTable(wxAcceleratorTable(2, entries));

   // Fills the grid from whatever the pick setting already holds, before the first survey.
   refresh_grid();
   timer.Start(100);
}

DlgPrydonSsid::~DlgPrydonSsid()
{
   timer.Stop();
}

void DlgPrydonSsid::on_tick()
{
   // The interval doubles as the state: 100 means the first tick, which raises it to 1000 and
   // surveys; from then on 1000 is not below 1000 and the tick polls.
   if(timer.GetInterval() < 1000)
   {
      timer.Start(1000);
      start_survey();
   }
   else
      start_poll();
}

void DlgPrydonSsid::start_survey()
{
   if(survey_busy)
      return;
   // Set before the start, so that a completion arriving within the call would not have its reset
   // overwritten.
   survey_busy = true;
   refresh_button->Enable(false);
   ControlTran::start(manager->get_session(), manager->get_security_code());
}

// The signed overload ends a survey, the unsigned one below ends a poll. The flag must be cleared
// before start_poll, which refuses to run while it is set.
void DlgPrydonSsid::on_complete(std::int32_t)
{
   survey_busy = false;
   refresh_button->Enable(true);
   start_poll();
}

void DlgPrydonSsid::start_poll()
{
   // Ticks during a survey pass without effect: if it takes 3.5 seconds, the ticks within it do
   // nothing and its completion starts the poll.
   if(poll_busy || survey_busy)
      return;
   poll_busy = true;
   add_setting(pick_setting);
   SettingPoller::start(manager->get_session(), manager->get_security_code());
}

// The result code is ignored; refresh_grid also clears poll_busy, without which no further poll
// would start.
void DlgPrydonSsid::on_complete(std::uint32_t)
{
   refresh_grid();
}

void DlgPrydonSsid::refresh_grid()
{
   poll_busy = false;
   DlgPrydonSsidHelpers::survey_layout layout{};
   Qel::SharedPtr<Qel::Prydon::SettingComp::CompSsidDesc> desc(component->get_desc());
   // Record size and positions come from the descriptions, so no component order is fixed here.
   layout.record_size = pick_setting->get_desc()->comps_size();
   layout.ssid_pos = desc->get_ssid_pos();
   layout.dbm_pos = desc->get_dbm_pos();
   layout.encrypted_pos = desc->get_encrypted_pos();
   DlgPrydonSsidHelpers::merge_survey(services, DlgPrydonSsidHelpers::read_survey(*pick_setting, layout));

   grid->BeginBatch();
   // Changing rows and selection can raise select events; with the flag set choose_row ignores
   // them and selected is kept.
   refreshing = true;
   int const wanted = int(services.size());
   // Only the count matters, as the loop rewrites each row: 5 rows for 3 networks lose 2, 3 rows
   // for 5 gain 2.
   if(grid->GetNumberRows() > wanted)
      grid->DeleteRows(0, grid->GetNumberRows() - wanted);
   else if(grid->GetNumberRows() < wanted)
      grid->InsertRows(0, wanted - grid->GetNumberRows());
   for(int row = 0; row < wanted; ++row)
   {
      auto const &service = *services[std::size_t(row)];
      wxFont font(grid->GetCellFont(row, 0));
      font.SetWeight(wxFONTWEIGHT_BOLD);
      grid->SetCellFont(row, 0, font);
      grid->SetCellAlignment(row, 0, wxALIGN_RIGHT, wxALIGN_CENTRE);
      grid->SetCellValue(row, 0, make_wxString(service.name));
      // The grid takes ownership of the renderers, so they are not deleted here.
      grid->SetCellRenderer(row, 1, new ServiceCellRenderer(this));
      grid->SetCellRenderer(row, 2, new ServiceCellRenderer(this));
      // Finds the choice again by name, since its row may have changed. SelectRow replaces the
      // earlier selection, so of several equal names the last row stays selected.
      if(service.name.length() == selected.length() && service.name.compare(selected, true) == 0)
         grid->SelectRow(row);
   }
   refreshing = false;
   grid->EndBatch();
   grid->AutoSizeRows(true);
   grid->AutoSizeColumns(true);
}

// SetGridCursor raises another select event, which comes back here; the refreshing flag ends that
// recursion.
void DlgPrydonSsid::choose_row(int row)
{
   if(refreshing || row < 0 || row >= grid->GetNumberRows())
      return;
   refreshing = true;
   selected = make_StrAsc(grid->GetCellValue(row, 0));
   grid->SelectRow(row);
   grid->SetGridCursor(row, 0);
   ok_button->Enable(true);
   refreshing = false;
}

void DlgPrydonSsid::refresh_clicked()
{
   // Emptied so that the next merge starts from nothing; selected is kept, and its row is selected
   // again if the network reappears.
   services.clear();
   if(grid->GetNumberRows() > 0)
      grid->DeleteRows(0, grid->GetNumberRows());
   start_survey();
}

void DlgPrydonSsid::on_timer(wxTimerEvent &)
{
   on_tick();
}

void DlgPrydonSsid::on_refresh(wxCommandEvent &)
{
   refresh_clicked();
}

void DlgPrydonSsid::on_select_cell(wxGridEvent &event)
{
   choose_row(event.GetRow());
   event.Skip();
}

wxBitmap const &DlgPrydonSsid::get_picture(ssid_picture_id id)
{
   std::size_t const index = std::size_t(id);
   // Decodes on first use and marks the picture done even on failure, so a bad one is not retried
   // at each paint; the caller then gets an invalid bitmap and has to check IsOk.
   if(!decoded[index])
   {
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      auto const picture = ssid_picture_of(id);
      wxMemoryInputStream in(picture.data, picture.size);
      wxImage image(in, wxBITMAP_TYPE_ANY);
      if(image.IsOk())
         pictures[index] = wxBitmap(image);
      decoded[index] = true;
   }
   return pictures[index];
}

void DlgPrydonSsid::on_cell_dclick(wxGridEvent &event)
{
   int const row = event.GetRow();
   if(row < 0 || row >= grid->GetNumberRows())
      return;
   // Takes the name straight from the row, so a double-click is enough even while OK is still
   // disabled.
   selected = make_StrAsc(grid->GetCellValue(row, 0));
   finish_dialog(*this, wxID_OK);
}
