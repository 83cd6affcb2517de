#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_COMPEDITORBASE_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_COMPEDITORBASE_H

#include "settings/panel/paneltunewright2/TunewrightBase.h"

#include "settings/model/Setting.h"

#include "expression/ExpressionHandler.h"
#include "expression/TokenFactory.h"

#include "core/SharedPtr.h"

#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <exception>
#include <string>

class wxFileDialog;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace PanelTunewright2
{
   // Base of the component editors. An editor is no window: it is an event
   // handler that the window showing it (the panel, a repeat-level dialog)
   // pushes onto its handler chain. It makes one component's controls (or
   // one whole setting's) on a page it is given, copies the value into them,
   // parses what the user types back into the component and reports every
   // outcome beside the component's name. Its handlers act only on events
   // from its own controls and skip every other. GUI thread only.
   class CompEditorBase: public wxEvtHandler
   {
   public:
      // comp is null for an editor of a whole setting; panel is not owned.
      CompEditorBase(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);
      ~CompEditorBase() override;

      // Forgets the controls, which belong to a page about to be destroyed.
      virtual void release_controls() = 0;
      // Nothing while the controls exist; else the name row, then the
      // controls as children of parent, added to the vertical sizer.
      virtual void create_controls(wxWindow *parent, wxSizer *sizer) = 0;
      // The current value into the controls, reported as no change.
      virtual void show_value() = 0;
      virtual void set_focus() = 0;
      // The name and, right of it, the marker ("*" or a message).
      virtual void add_label(wxWindow *parent, wxSizer *sizer);
      // What the component's enable expression says; true without one and
      // whenever the expression fails.
      virtual bool is_enabled();
      virtual void enable(bool enabled) = 0;

      // The one way an editor reports the outcome of an edit or of a refresh:
      // the marker shows the message (red when error), or "*" for a changed
      // setting when there is none; a user change stops the timed refresh;
      // a changed setting is told to the panel.
      void set_status(wxString const &message, bool error, bool user_change);

      // A value shown anew: the marker is "*" when it changed, else empty,
      // and no error is left; nobody is told.
      void show_mark(bool changed);

      // The component's name, else the setting's.
      wxString get_name() const;

      // The manager reads its settings into new objects (a refresh): the
      // editor goes on with these, keeping its controls.
      void bind(Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_)
      {
         setting = setting_;
         comp = comp_;
      }

      Qel::SharedPtr<Qel::Prydon::Setting> const &get_setting() const
      { return setting; }
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &get_comp() const
      { return comp; }
      std::int32_t get_comp_pos() const
      { return comp_pos; }
      TunewrightBase *get_panel() const
      { return panel; }
      bool get_has_error() const
      { return has_error; }
      wxStaticText *get_label() const
      { return label; }
      wxStaticText *get_marker() const
      { return marker; }

   protected:
      // The help of the component (no component: of the setting's first),
      // then, when select, this setting made the current one.
      void show_focus_help(bool select = true);

      // The text of a rejected edit: "Invalid value for %1%" for
      // std::invalid_argument, "%1% is out of range" for std::out_of_range
      // (and std::range_error when range_is_out_of_range), else "Unable to
      // set the value for %1%: %2%" with the name.
      wxString failure_text(std::exception const &error, bool range_is_out_of_range = false) const;

      // set_status with the failure text, error and user change.
      void report_failure(std::exception const &error, bool range_is_out_of_range = false);

      // The component, or the shared-pointer exception.
      Qel::Prydon::SettingComp::CompBase &component() const;

      // Whether the setting or the component is marked read-only.
      bool is_read_only() const;

      // Shows the file dialog modally; its result and, on OK, the path.
      virtual int choose_file(wxFileDialog &dialog, wxString &path);
      // The plain file (UTF-8 name) the user picks in a file-open dialog
      // over parent, titled with the component's name, while it counts as an
      // open modal dialog and the panel's timed refresh rests; empty when
      // cancelled or when the choice is no plain file.
      std::string pick_plain_file(wxWindow *parent);

      Qel::SharedPtr<Qel::Prydon::Setting> setting;
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> comp;
      std::int32_t comp_pos;
      TunewrightBase *panel;
      wxStaticText *label;
      wxStaticText *marker;
      bool has_error;
      Qel::SharedPtr<Qel::Expression::ExpressionHandler> enable_handler;
      Qel::SharedPtr<Qel::Expression::TokenFactory> enable_factory;
   };

   // Ids of the "Tunewright" rows the editors report.
   namespace EditorStrings
   {
      inline constexpr std::uint32_t out_of_range = 33;
      inline constexpr std::uint32_t invalid_value = 34;
      inline constexpr std::uint32_t unable_to_set = 35;
      inline constexpr std::uint32_t password_mismatch = 47;
   }

   // A "Tunewright" row with its placeholders filled.
   wxString tunewright_text(std::uint32_t id, std::initializer_list<char const *> args = {});
}

#endif
