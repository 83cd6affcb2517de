/*
 * Edits a choice component by the names of its items: showing formats the value to a name and
 * finds it in the list, and storing feeds the picked name back to the component as text input.
 */
#include "settings/panel/paneltunewright2/ChoiceEditor.h"

#include "settings/panel/MyChoice.h"

#include "settings/components/settingcomp/ChoiceCompDesc.h"

#include "core/IBuffStream.h"
#include "core/wx/OwxStringStream.h"

namespace PanelTunewright2
{
   ChoiceEditor::ChoiceEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      ListEditorBase(panel_, setting_, comp_, comp_pos_)
   { }

   void ChoiceEditor::fill()
   {
      Qel::SharedPtr<Qel::Prydon::SettingComp::ChoiceCompDesc> const desc(component().get_desc());
      // Items left out here shift those after them, so a list position is not an item's position
      // in the description.
      for(auto const &item: desc->get_items())
         if(shown_at_minor(item.min_minor))
            choice->append_text(make_wxString(item.name));
   }

   void ChoiceEditor::show_value()
   {
      if(choice == nullptr)
         return;
      OwxStringStream name;
      component().format(name, true);
      int const index = choice->FindString(name.str(), true);
      // A value whose item is not in the list leaves the selection as it was.
      if(index != wxNOT_FOUND)
         choice->SetSelection(index);
      disable_when_read_only();
   }

   void ChoiceEditor::store()
   {
      try
      {
         Qel::StrAsc const picked = make_StrAsc(choice->GetStringSelection());
         // The component parses the name itself; what it throws ends up as the editor's error
         // message.
         Qel::IBuffStream input(picked.c_str(), picked.length());
         component().input(input, true);
         set_status(wxEmptyString, false, true);
      }
      catch(std::exception &e)
      {
         report_failure(e);
      }
   }
}
