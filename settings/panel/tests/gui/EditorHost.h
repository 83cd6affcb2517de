/*
 * Builds a setting from XML text, puts editors for its components on a wxPanel that also plays the
 * panel's part, and records the calls they make back. A test calls make_setting, then Host::add
 * for each component; add puts the editor on the window's event handler chain, so events sent to
 * the host can reach it. Help texts, selections and a change count stay in public fields for the
 * test to read. Answered wraps an editor class and gives preset answers in place of its file
 * dialog.
 */
#ifndef SETTINGS_PANEL_TESTS_GUI_EDITORHOST_H
#define SETTINGS_PANEL_TESTS_GUI_EDITORHOST_H

// A window that shows editors as the panel does, noting what they tell it.

#include "settings/panel/ModalCounter.h"
#include "settings/panel/paneltunewright2/CompEditorBase.h"

#include "settings/model/Setting.h"
#include "settings/model/SettingDesc.h"

#include "core/xml/Element.h"

#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace editor_host
{
   using Qel::SharedPtr;
   using Qel::Prydon::Setting;

   inline SharedPtr<Setting> make_setting(std::string const &xml)
   {
      SharedPtr<Qel::Xml::Element> elem(new Qel::Xml::Element(L"x"));
      std::istringstream in(xml);
      elem->input(in);
      SharedPtr<Qel::Prydon::SettingDesc> desc(new Qel::Prydon::SettingDesc);
      desc->read_xml(*elem, "");
      SharedPtr<Setting> setting(new Setting(desc));
      // as read from the device
      setting->clear_changed();
      return setting;
   }

   class Host: public wxPanel, public PanelTunewright2::TunewrightBase
   {
   public:
      explicit Host(wxWindow *parent):
         wxPanel(parent)
      {
         sizer = new wxBoxSizer(wxVERTICAL);
         SetSizer(sizer);
      }

      // The handlers must come off before the wxPanel part is destroyed, since a wxWindow may not
      // die with pushed handlers on its chain. RemoveEventHandler can take a handler from any
      // place in the chain, so the loop may run in the order of adding although the last one added
      // is at the front.
      ~Host() override
      {
         for(auto &editor: editors)
         {
            RemoveEventHandler(editor.get_rep());
            editor->release_controls();
         }
      }

      // Shows the editor as a page does: on the handler chain, controls, value.
      template <class Editor>
      Editor *add(SharedPtr<Setting> const &setting, std::uint32_t comp_index)
      {
         SharedPtr<Qel::Prydon::SettingComp::CompBase> comp;
         if(comp_index != no_comp)
            comp = setting->get_comp(comp_index);
         auto *editor = new Editor(this, setting, comp, comp_index == no_comp ? 0 : comp_index);
         // The shared pointer owns the editor from here on; the raw pointer that add returns is
         // only for looking at it.
         editors.push_back(SharedPtr<PanelTunewright2::CompEditorBase>(editor));
         PushEventHandler(editor);
         editor->create_controls(this, sizer);
         editor->show_value();
         Layout();
         return editor;
      }

      // As comp_index this asks for an editor without a component: add then passes an empty
      // pointer and index 0.
      static constexpr std::uint32_t no_comp = 0xFFFFFFFF;

      void show_help(Qel::StrAsc const &text, bool is_url) override
      { helps.push_back(std::string(text.c_str()) + (is_url ? " (url)" : "")); }
      void select_editor_name(PanelTunewright2::CompEditorBase *editor) override
      { selected.push_back(editor); }
      void on_editor_changed(PanelTunewright2::CompEditorBase *) override
      {
         ++changes;
         check_enabled();
      }
      bool can_commit() override
      {
         for(auto const &editor: editors)
            if(editor->get_has_error())
               return false;
         return true;
      }
      void make_editor(SharedPtr<Setting> const &, SharedPtr<Qel::Prydon::SettingComp::CompBase> const &,
         std::int32_t) override
      { throw std::logic_error("the tests make their editors"); }
      // Asks each editor again after any change, as the value of one component may decide whether
      // another is enabled.
      void check_enabled() override
      {
         for(auto const &editor: editors)
            editor->enable(editor->is_enabled());
      }
      // Hands back the former state so that a caller can restore it.
      bool set_auto_refresh(bool enabled) override
      {
         bool const previous = auto_refresh;
         auto_refresh = enabled;
         return previous;
      }
      bool get_auto_refresh() override
      { return auto_refresh; }

      wxBoxSizer *sizer;
      std::vector<std::string> helps;
      std::vector<PanelTunewright2::CompEditorBase *> selected;
      int changes = 0;
      bool auto_refresh = true;
   };

   // The file dialog answered as the user would, noting what it was shown with.
   template <class Editor>
   class Answered: public Editor
   {
   public:
      using Editor::Editor;

      int answer = wxID_OK;
      wxString path;
      wxString message;
      bool counted = false;
      // Starts as the opposite of what a test expects, as counted does, so that the expected
      // values can only come from choose_file having run.
      bool refresh_during = true;
      int shown = 0;

   protected:
      int choose_file(wxFileDialog &dialog, wxString &chosen) override
      {
         ++shown;
         message = dialog.GetMessage();
         counted = ModalCounter::is_any_open();
         refresh_during = this->get_panel()->get_auto_refresh();
         chosen = path;
         return answer;
      }
   };
}

#endif
