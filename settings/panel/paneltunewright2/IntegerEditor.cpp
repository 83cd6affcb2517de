/*
 * Shows an integer component in a spin control limited to the component's own range and writes
 * each text change of that control back at once. The limits travel as text: the component formats
 * them and bound_of() parses them again. The control exists only between create_controls() and
 * release_controls(), and spin is null outside that span, which is why the methods using it test
 * it first.
 */
#include "settings/panel/paneltunewright2/IntegerEditor.h"

#include "settings/panel/MySpinCtrl.h"
#include "settings/panel/logic/SpinText.h"

#include "core/OStrAscStream.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <locale>

namespace PanelTunewright2
{
   namespace
   {
      // The bound as C's strtol reads its text, held to 32 bits.
      template <class Write>
      std::int32_t bound_of(Write write)
      {
         Qel::OStrAscStream text;
         // The classic locale writes no digit grouping; a grouped "65,535" would be read only up
         // to the comma, as 65.
         text.imbue(std::locale::classic());
         write(text);
         return read_spin_text(text.str().c_str());
      }
   }

   // wxID_ANY lets events of any control reach these handlers, so each handler compares the
   // event's id with that of its own spin control.
   wxBEGIN_EVENT_TABLE(IntegerEditor, CompEditorBase)
      EVT_TEXT(wxID_ANY, IntegerEditor::on_text_changed)
      EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_SET_FOCUS, IntegerEditor::on_set_focus)
   wxEND_EVENT_TABLE()

   IntegerEditor::IntegerEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      CompEditorBase(panel_, setting_, comp_, comp_pos_),
      spin(nullptr)
   { }

   void IntegerEditor::release_controls()
   {
      // Only the pointer is forgotten, the window is not destroyed here; a later create_controls()
      // then builds a new one.
      spin = nullptr;
   }

   void IntegerEditor::create_controls(wxWindow *parent, wxSizer *sizer)
   {
      // A second call must not add another label and control to the sizer.
      if(spin != nullptr)
         return;
      Qel::Prydon::SettingComp::CompBase &target = component();
      std::int32_t const minimum = bound_of([&target](std::ostream &out) { target.format_min(out); });
      std::int32_t const maximum = bound_of([&target](std::ostream &out) { target.format_max(out); });
      add_label(parent, sizer);
      // The control starts at the minimum, a value sure to lie in its range, until show_value()
      // puts in the component's.
      spin = new MySpinCtrl(parent, wxID_ANY, minimum, maximum, minimum, wxDefaultPosition, wxDefaultSize,
         wxSP_ARROW_KEYS);
      sizer->Add(spin, 0, wxLEFT | wxRIGHT, 10);
   }

   void IntegerEditor::show_value()
   {
      if(spin == nullptr)
         return;
      spin->set_value(component().get_int4());
   }

   void IntegerEditor::set_focus()
   {
      if(spin != nullptr)
         spin->SetFocus();
   }

   void IntegerEditor::enable(bool enabled)
   {
      if(spin != nullptr)
         spin->Enable(enabled);
   }

   void IntegerEditor::on_text_changed(wxCommandEvent &event)
   {
      // spin stays null until the control's constructor has returned, so a text event sent during
      // construction would be passed on and not stored.
      if(spin == nullptr || event.GetId() != spin->GetId())
      {
         event.Skip();
         return;
      }
      try
      {
         // A setter that throws skips the success status and ends in report_failure().
         component().set_int4(spin->get_value());
         set_status(wxEmptyString, false, true);
      }
      catch(std::exception &e)
      {
         report_failure(e);
      }
   }

   void IntegerEditor::on_set_focus(wxCommandEvent &event)
   {
      if(spin == nullptr || event.GetId() != spin->GetId())
      {
         event.Skip();
         return;
      }
      show_focus_help();
   }
}
