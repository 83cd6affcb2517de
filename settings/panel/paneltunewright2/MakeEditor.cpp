/*
 * Picks the editor class for a component and constructs it. A table maps component types to
 * construction functions; the text editor is the default for types without a row and for read-only
 * components whose row asks for text. Without a component, the setting's repeat count decides.
 * new_editor() makes the choice, and make_editor() appends the result to a list unless it is
 * empty.
 */
#include "settings/panel/paneltunewright2/MakeEditor.h"

#include "settings/panel/paneltunewright2/BoolEditor.h"
#include "settings/panel/paneltunewright2/ChoiceEditor.h"
#include "settings/panel/paneltunewright2/EnumEditor.h"
#include "settings/panel/paneltunewright2/FloatEditor.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"
#include "settings/panel/paneltunewright2/IpAddr6Editor.h"
#include "settings/panel/paneltunewright2/IpAddrEditor.h"
#include "settings/panel/paneltunewright2/RepeatingEditor.h"
#include "settings/panel/paneltunewright2/SsidEditor.h"
#include "settings/panel/paneltunewright2/StringEditor.h"
#include "settings/panel/paneltunewright2/TlsCertificateEditor.h"
#include "settings/panel/paneltunewright2/TlsKeyEditor.h"

#include "settings/components/settingcomp/BitfieldDesc.h"
#include "settings/components/settingcomp/CompBase.h"

#include "settings/model/Setting.h"
#include "settings/model/SettingDesc.h"

namespace PanelTunewright2
{
   namespace
   {
      using Qel::SharedPtr;
      using Qel::Prydon::Setting;
      using Qel::Prydon::SettingComp::CompBase;
      using namespace Qel::Prydon::SettingComp;

      // One signature for all editors, so that the table can hold their construction as plain
      // function pointers.
      typedef CompEditorBase *(*maker_type)(
         TunewrightBase *, SharedPtr<Setting> const &, SharedPtr<CompBase> const &, std::int32_t);

      // A constructor has no address to put in a table, so each editor class gets this small
      // function; the caller takes ownership of the result.
      template <class Editor>
      CompEditorBase *make(
         TunewrightBase *panel, SharedPtr<Setting> const &setting, SharedPtr<CompBase> const &comp, std::int32_t pos)
      { return new Editor(panel, setting, comp, pos); }

      // Supporting another component type takes one row here, provided its editor has the usual
      // four-argument constructor.
      struct editor_row
      {
         std::uint32_t type;
         // a read-only setting or component is shown as text instead
         bool read_only_as_text;
         maker_type maker;
      };

      // Types missing here get a StringEditor.
      editor_row const editor_rows[] = {
         {type_uint1, true, &make<IntegerEditor>},
         {type_uint2, true, &make<IntegerEditor>},
         {type_uint4, true, &make<IntegerEditor>},
         {type_int1, true, &make<IntegerEditor>},
         {type_int2, true, &make<IntegerEditor>},
         {type_int4, true, &make<IntegerEditor>},
         {type_bitfield, true, &make<IntegerEditor>},
         {type_float, true, &make<FloatEditor>},
         {type_double, true, &make<FloatEditor>},
         {type_enum, true, &make<EnumEditor>},
         {type_enumi4, true, &make<EnumEditor>},
         {type_enumi2, true, &make<EnumEditor>},
         {type_bool, true, &make<BoolEditor>},
         {type_ipaddr, true, &make<IpAddrEditor>},
         {type_ipaddr6, true, &make<IpAddr6Editor>},
         {type_choice, false, &make<ChoiceEditor>},
         {type_ssid, false, &make<SsidEditor>},
         {type_tls_private_key, false, &make<TlsKeyEditor>},
         {type_tls_certificate, false, &make<TlsCertificateEditor>},
      };

      // The first match wins, so a second row for the same type would have no effect. Null tells
      // the caller to keep its default.
      editor_row const *find_row(std::uint32_t type)
      {
         for(auto const &row: editor_rows)
            if(row.type == type)
               return &row;
         return nullptr;
      }

      // The type is tested first, which spares other components the descriptor cast; a descriptor
      // of another class counts as not hidden.
      bool is_hidden_bitfield(CompBase const &comp)
      {
         if(comp.get_type() != type_bitfield)
            return false;
         auto const *desc = dynamic_cast<BitfieldDesc const *>(comp.get_desc().get_rep());
         return desc != nullptr && desc->get_hidden();
      }
   }

   // An empty result means that the component is to have no editor, so callers must test it before
   // use.
   SharedPtr<CompEditorBase> new_editor(
      TunewrightBase *panel, SharedPtr<Setting> const &setting, SharedPtr<CompBase> const &comp, std::int32_t comp_pos)
   {
      maker_type maker = &make<StringEditor>;
      // With no component there is no type to look up: a repeat count of 1 keeps the StringEditor,
      // 2 or more gives the RepeatingEditor, and either one is handed the null comp.
      if(comp.get_rep() != nullptr)
      {
         if(is_hidden_bitfield(*comp))
            return SharedPtr<CompEditorBase>();
         bool const read_only = setting->get_read_only() || comp->is_read_only();
         editor_row const *row = find_row(comp->get_type());
         // A read-only type_uint1 has a row that asks for text and keeps the StringEditor, while a
         // read-only type_ssid still gets its SsidEditor.
         if(row != nullptr && !(row->read_only_as_text && read_only))
            maker = row->maker;
      }
      else if(setting->get_desc()->get_repeat_count() >= 2)
         maker = &make<RepeatingEditor>;
      // The new editor goes straight into a shared pointer, so it has an owner as soon as it is
      // returned.
      return SharedPtr<CompEditorBase>(maker(panel, setting, comp, comp_pos));
   }

   void make_editor(TunewrightBase *panel, TunewrightBase::editors_type &editors, SharedPtr<Setting> const &setting,
      SharedPtr<CompBase> const &comp, std::int32_t comp_pos)
   {
      SharedPtr<CompEditorBase> editor = new_editor(panel, setting, comp, comp_pos);
      // Hidden bit-fields leave no gap or null entry in the list, so those who walk it need no
      // test for null on their account.
      if(editor.get_rep() != nullptr)
         editors.push_back(editor);
   }
}
