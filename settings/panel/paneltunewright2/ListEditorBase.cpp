/*
 * Creates, focuses, enables and forgets the drop-down list that its derived editors fill and read.
 * A pick in the list arrives at on_choice(), which hands over to the derived store(). choice is
 * null before create_controls() and after release_controls(), and derived classes must allow for
 * that.
 */
#include "settings/panel/paneltunewright2/ListEditorBase.h"

#include "settings/panel/MyChoice.h"

#include <wx/choice.h>
#include <wx/sizer.h>

namespace PanelTunewright2
{
   // The entries accept any id, so the handlers sort out events of other controls by id and let
   // them travel on with Skip().
   wxBEGIN_EVENT_TABLE(ListEditorBase, CompEditorBase)
      EVT_CHOICE(wxID_ANY, ListEditorBase::on_choice)
      EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_SET_FOCUS, ListEditorBase::on_set_focus)
   wxEND_EVENT_TABLE()

   ListEditorBase::ListEditorBase(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      CompEditorBase(panel_, setting_, comp_, comp_pos_),
      choice(nullptr)
   { }

   void ListEditorBase::release_controls()
   {
      choice = nullptr;
   }

   void ListEditorBase::create_controls(wxWindow *parent, wxSizer *sizer)
   {
      if(choice != nullptr)
         return;
      add_label(parent, sizer);
      choice = new MyChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxArrayString(), 0,
         wxDefaultValidator, "choice");
      // fill() appends through the choice member, so the list has to be assigned before this call.
      fill();
      sizer->Add(choice, 0, wxLEFT | wxRIGHT, 10);
   }

   void ListEditorBase::set_focus()
   {
      if(choice != nullptr)
         choice->SetFocus();
   }

   void ListEditorBase::enable(bool enabled)
   {
      if(choice != nullptr)
         choice->Enable(enabled);
   }

   bool ListEditorBase::shown_at_minor(std::uint8_t min_minor) const
   {
      // The limit is inclusive: at minor version 3 an item with min_minor 3 is shown and one with
      // 4 is not.
      return comp->get_minor_version() >= min_minor;
   }

   void ListEditorBase::disable_when_read_only()
   {
      // The caller makes sure that the list exists. Nothing is enabled here, so a list disabled
      // for another reason stays so.
      if(is_read_only())
         choice->Disable();
   }

   void ListEditorBase::on_choice(wxCommandEvent &event)
   {
      if(choice == nullptr || event.GetId() != choice->GetId())
      {
         event.Skip();
         return;
      }
      store();
   }

   void ListEditorBase::on_set_focus(wxCommandEvent &event)
   {
      if(choice == nullptr || event.GetId() != choice->GetId())
      {
         event.Skip();
         return;
      }
      show_focus_help();
   }
}
