/*
 * Provides a scrolled page that holds editors and a function that chooses an editor for a
 * component and appends it to a list. The choice goes by component type and by whether the setting
 * or the component is read-only, with the text editor as the fallback. The page's sizer receives
 * the controls, and its clear() drops controls and editors together.
 */
#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_LEVELSTANDIN_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_LEVELSTANDIN_H

// Temporary: stands in for the panel's page and shared editor making until
// they are merged.

#include "settings/panel/paneltunewright2/CompEditorBase.h"
#include "settings/panel/paneltunewright2/FloatEditor.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"
#include "settings/panel/paneltunewright2/SsidEditor.h"
#include "settings/panel/paneltunewright2/StringEditor.h"
#include "settings/panel/paneltunewright2/TlsKeyEditor.h"

#include "settings/components/settingcomp/BitfieldDesc.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>

namespace PanelTunewright2
{
   // The window owns its sizer through SetSizerAndFit(), while the editors are held by shared
   // pointers and may outlive the page if held elsewhere too.
   class SettingsPanel: public wxScrolledWindow
   {
   public:
      SettingsPanel(wxWindow *parent, Qel::StrAsc const &):
         wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
            wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER | wxTAB_TRAVERSAL, "panel"),
         sizer(new wxBoxSizer(wxVERTICAL))
      {
         SetSizerAndFit(sizer);
         SetScrollRate(5, 5);
      }
      void clear()
      {
         // Takes the items out from the front; their windows remain children of the page until
         // DestroyChildren().
         while(sizer->GetItemCount() != 0)
            sizer->Remove(0);
         DestroyChildren();
         editors.clear();
      }
      void add_editor(Qel::SharedPtr<CompEditorBase> const &editor)
      { editors.push_back(editor); }
      wxBoxSizer *get_sizer() const
      { return sizer; }
      TunewrightBase::editors_type const &get_editors() const
      { return editors; }

   private:
      wxBoxSizer *sizer;
      TunewrightBase::editors_type editors;
   };

   // Both setting and comp must point to objects, since they are read before any choice is made. A
   // null editor after the switch means that no special editor applies.
   inline void make_editor(TunewrightBase *panel, TunewrightBase::editors_type &editors,
      Qel::SharedPtr<Qel::Prydon::Setting> const &setting,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp, std::int32_t comp_pos)
   {
      using namespace Qel::Prydon::SettingComp;
      CompEditorBase *editor = nullptr;
      bool const read_only = setting->get_read_only() || comp->is_read_only();
      switch(comp->get_type())
      {
      case type_bitfield:
         // A hidden bit-field adds nothing, so the list can be shorter than the setting's
         // components and an index in it is not a component position.
         if(dynamic_cast<BitfieldDesc const *>(comp->get_desc().get_rep())->get_hidden())
            return;
         [[fallthrough]];
      case type_uint1: case type_uint2: case type_uint4: case type_int1: case type_int2: case type_int4:
         // A read-only number leaves editor null and so ends up as text: a read-only type_uint1
         // gets a StringEditor, a writable one an IntegerEditor.
         if(!read_only)
            editor = new IntegerEditor(panel, setting, comp, comp_pos);
         break;
      case type_float: case type_double:
         if(!read_only)
            editor = new FloatEditor(panel, setting, comp, comp_pos);
         break;
      // This type and the private key keep their own editor even when read-only.
      case type_ssid:
         editor = new SsidEditor(panel, setting, comp, comp_pos);
         break;
      case type_tls_private_key:
         editor = new TlsKeyEditor(panel, setting, comp, comp_pos);
         break;
      }
      if(editor == nullptr)
         editor = new StringEditor(panel, setting, comp, comp_pos);
      // The shared pointer takes over the raw one here; until then nothing owns the editor.
      editors.push_back(Qel::SharedPtr<CompEditorBase>(editor));
   }
}

#endif
