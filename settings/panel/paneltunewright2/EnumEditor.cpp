/*
 * Fills a drop-down list with an enumerated component's items and moves the picked key between the
 * list and the component. The component's type chooses the descriptor class when filling and the
 * getter or setter when showing and storing, so the three switches have to cover the same types.
 * The base class calls fill() while it creates the list and store() when an item is picked;
 * show_value() does nothing until the list exists.
 */
#include "settings/panel/paneltunewright2/EnumEditor.h"

#include "settings/panel/MyChoice.h"

#include "settings/components/settingcomp/CompEnumDesc.h"

#include "core/wx/OwxStringStream.h"

namespace PanelTunewright2
{
   namespace
   {
      template <class Desc, class Visit>
      void visit_items(Qel::Prydon::SettingComp::CompBase const &comp, Visit visit)
      {
         // Desc has to be the descriptor class belonging to the component's type; the switch in
         // fill() makes that pairing.
         Qel::SharedPtr<Desc> const desc(comp.get_desc());
         // Each width of item value is brought to one 32-bit key type, so a single visitor serves
         // the three descriptors.
         for(auto const &item: desc->get_items())
            visit(item.name, static_cast<std::int32_t>(item.value), item.min_minor);
      }
   }

   EnumEditor::EnumEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      ListEditorBase(panel_, setting_, comp_, comp_pos_)
   { }

   void EnumEditor::fill()
   {
      Qel::Prydon::SettingComp::CompBase const &target = component();
      auto const add = [this](Qel::StrAsc const &name, std::int32_t key, std::uint8_t min_minor) {
         // An item newer than the component's minor version is left out: with min_minor 3 and a
         // component at minor 2 it gets no entry, so show_value() finds no such key to select.
         if(shown_at_minor(min_minor))
            choice->append_item(make_wxString(name), key);
      };
      switch(target.get_type())
      {
      case Qel::Prydon::SettingComp::type_enum:
         visit_items<Qel::Prydon::SettingComp::CompEnumDesc>(target, add);
         break;
      case Qel::Prydon::SettingComp::type_enumi4:
         visit_items<Qel::Prydon::SettingComp::CompEnumI4Desc>(target, add);
         break;
      case Qel::Prydon::SettingComp::type_enumi2:
         visit_items<Qel::Prydon::SettingComp::CompEnumI2Desc>(target, add);
         break;
      default:
         break;
      }
   }

   void EnumEditor::show_value()
   {
      if(choice == nullptr)
         return;
      Qel::Prydon::SettingComp::CompBase const &target = component();
      switch(target.get_type())
      {
      case Qel::Prydon::SettingComp::type_enum:
         choice->select_key(target.get_uint1());
         break;
      case Qel::Prydon::SettingComp::type_enumi4:
         choice->select_key(target.get_int4());
         break;
      case Qel::Prydon::SettingComp::type_enumi2:
         choice->select_key(target.get_int2());
         break;
      default:
         break;
      }
      // Repeated on each refresh, because enable(true) may have enabled the list of a read-only
      // component in between.
      disable_when_read_only();
   }

   void EnumEditor::store()
   {
      try
      {
         Qel::Prydon::SettingComp::CompBase &target = component();
         std::int32_t const key = choice->get_selected_key();
         switch(target.get_type())
         {
         case Qel::Prydon::SettingComp::type_enum:
            // The cast keeps the low 8 bits, so a key of 200 is stored as 200.
            target.set_uint1(static_cast<std::uint8_t>(key));
            break;
         case Qel::Prydon::SettingComp::type_enumi2:
            target.set_int2(static_cast<std::int16_t>(key));
            break;
         case Qel::Prydon::SettingComp::type_enumi4:
            target.set_int4(key);
            break;
         default:
            break;
         }
         // Reached only when nothing above threw; a std::exception is reported below and does not
         // leave the event handler.
         set_status(wxEmptyString, false, true);
      }
      catch(std::exception &e)
      {
         report_failure(e);
      }
   }
}
