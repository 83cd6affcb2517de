#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_TUNEWRIGHTBASE_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_TUNEWRIGHTBASE_H

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <deque>

namespace Qel::Prydon
{
   class Setting;
   class SettingsManager;
   namespace SettingComp
   {
      class CompBase;
   }
}

namespace PanelTunewright2
{
   class CompEditorBase;

   // How component editors talk to the window that shows them: the settings
   // panel or the dialog that edits one level of a repeated setting. An
   // editor never knows which of the two it serves. GUI thread only.
   class TunewrightBase
   {
   public:
      typedef std::deque<Qel::SharedPtr<CompEditorBase>> editors_type;

      virtual ~TunewrightBase();

      // Shows help text (HTML), or the help file it names when is_url.
      virtual void show_help(Qel::StrAsc const &text, bool is_url) = 0;
      // Makes the editor's setting the current one in the setting chooser.
      virtual void select_editor_name(CompEditorBase *editor) = 0;
      // A setting changed: enabling re-evaluated, the host told.
      virtual void on_editor_changed(CompEditorBase *editor) = 0;
      virtual bool can_commit() = 0;
      // Makes the editor for the component (null: the whole setting) and
      // appends it to the editor list.
      virtual void make_editor(Qel::SharedPtr<Qel::Prydon::Setting> const &setting,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp, std::int32_t comp_pos) = 0;
      // Validation rules, enabling of every editor, the help page.
      virtual void check_enabled() = 0;
      // The session's manager; empty here (a repeat level has none).
      virtual Qel::SharedPtr<Qel::Prydon::SettingsManager> get_manager();
      // While off, the timed refresh of auto-refreshed settings does not
      // run. Returns the previous state; ignored here.
      virtual bool set_auto_refresh(bool enabled);
      virtual bool get_auto_refresh();

      editors_type const &get_editors() const
      { return editors; }

   protected:
      // In the order make_editor made them.
      editors_type editors;
   };

   // Auto refresh off while a modal window is open, the old state back
   // after, however the window ends.
   class AutoRefreshPause
   {
   public:
      explicit AutoRefreshPause(TunewrightBase &panel_):
         panel(panel_),
         previous(panel_.set_auto_refresh(false))
      { }
      ~AutoRefreshPause()
      { panel.set_auto_refresh(previous); }
      AutoRefreshPause(AutoRefreshPause const &) = delete;
      AutoRefreshPause &operator=(AutoRefreshPause const &) = delete;

   private:
      TunewrightBase &panel;
      bool const previous;
   };

   // The setting of that id in the panel's manager: the shared-pointer
   // exception without a manager, std::invalid_argument "Invalid setting
   // identifier" for an id the device does not have.
   Qel::SharedPtr<Qel::Prydon::Setting> manager_setting(TunewrightBase &panel, std::uint16_t id);
}

#endif
