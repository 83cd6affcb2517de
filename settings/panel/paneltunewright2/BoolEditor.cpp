/*
 * Edits a boolean component through a list whose keys, 0 and 1, are the component's own integer
 * values, so showing and storing need no translation between the two.
 */
#include "settings/panel/paneltunewright2/BoolEditor.h"

#include "settings/panel/CommonStrings.h"
#include "settings/panel/MyChoice.h"

namespace PanelTunewright2
{
   BoolEditor::BoolEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      ListEditorBase(panel_, setting_, comp_, comp_pos_)
   { }

   void BoolEditor::fill()
   {
      choice->append_item(common_string(common_strings::false_text), 0);
      choice->append_item(common_string(common_strings::true_text), 1);
   }

   void BoolEditor::show_value()
   {
      // There may be no list to select in yet.
      if(choice == nullptr)
         return;
      choice->select_key(component().get_int4());
   }

   void BoolEditor::store()
   {
      try
      {
         component().set_int4(choice->get_selected_key());
         // The empty message clears an earlier error and leaves the marker to show whether the
         // setting has changed.
         set_status(wxEmptyString, false, true);
      }
      catch(std::exception &e)
      {
         report_failure(e);
      }
   }
}
