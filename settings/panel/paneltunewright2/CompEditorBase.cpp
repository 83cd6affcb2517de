/*
 * Holds what the editors of a setting have in common: the label with its marker, the enable
 * expression, status and error texts, help and the choice of a file. An editor may stand for one
 * component or, when comp is null, for the whole setting, which then supplies the name, the help
 * and the read-only state. Derived editors write their value and report through set_status or
 * report_failure; both lead to the marker and, if the setting has changed, to the panel.
 */
#include "settings/panel/paneltunewright2/CompEditorBase.h"

#include "settings/panel/CommonStrings.h"
#include "settings/panel/ModalCounter.h"
#include "settings/panel/paneltunewright2/EnableExpressionTokenFactory.h"

#include "expression/Operand.h"

#include "core/PositionalFormat.h"
#include "core/Trace.h"
#include "core/wx/OwxStringStream.h"

#include <wx/filedlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace PanelTunewright2
{
   // Without arguments the text skips the formatting step and is returned as it stands.
   wxString tunewright_text(std::uint32_t id, std::initializer_list<char const *> args)
   {
      Qel::StrAsc const text = WidgetryStrings::get_string(WidgetryStrings::tunewright, id);
      return make_wxString(args.size() == 0 ? text : Qel::format_positional(text, args));
   }

   // The label and marker stay null until add_label is called, so the status methods check the
   // marker before using it.
   CompEditorBase::CompEditorBase(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      setting(setting_),
      comp(comp_),
      comp_pos(comp_pos_),
      panel(panel_),
      label(nullptr),
      marker(nullptr),
      has_error(false)
   { }

   CompEditorBase::~CompEditorBase()
   {
      // the handler uses the factory without owning it
      enable_handler.bind(nullptr);
      enable_factory.bind(nullptr);
   }

   void CompEditorBase::add_label(wxWindow *parent, wxSizer *sizer)
   {
      Qel::Prydon::Setting &owner = *setting;
      wxString text = make_wxString(owner.get_desc()->get_name());
      if(comp.get_rep() != nullptr)
         text = make_wxString(comp->get_name());
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      label = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
      row->Add(label, 0, 0, 0);
      row->Add(10, 10);
      marker = new wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "staticText");
      // The marker takes the width that is left in the row, which gives error messages their room.
      row->Add(marker, 1);
      row->Add(10, 10);
      sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
   }

   // The expression is parsed on the first call and its handler kept, so later calls only evaluate
   // it again. A component without an expression, or an editor without a component, counts as
   // enabled.
   bool CompEditorBase::is_enabled()
   {
      try
      {
         if(enable_handler.get_rep() == nullptr && comp.get_rep() != nullptr && comp->get_enable_expr().length() != 0)
         {
            enable_factory.bind(new EnableExpressionTokenFactory(this));
            enable_handler.bind(new Qel::Expression::ExpressionHandler(enable_factory.get_rep()));
            enable_handler->parse(Qel::StrUni(comp->get_enable_expr().c_str(), true));
         }
         if(enable_handler.get_rep() != nullptr)
         {
            Qel::SharedPtr<Qel::Expression::Operand> const result = enable_handler->evaluate();
            // Any result other than zero enables the component.
            return result->get_val_int8() != 0;
         }
      }
      catch(std::exception &e)
      {
         // an expression that cannot be worked leaves its component enabled
         Qel::trace("enable expression failed: %s", e.what());
      }
      return true;
   }

   // Shows the outcome of an edit and passes it on. A message takes precedence over the "*" of a
   // changed setting; with neither, the marker is blank.
   void CompEditorBase::set_status(wxString const &message, bool error, bool user_change)
   {
      has_error = error;
      if(marker != nullptr)
      {
         marker->SetForegroundColour(error ? *wxRED : wxNullColour);
         if(setting->has_changed() && message.empty())
            marker->SetLabel("*");
         else
            marker->SetLabel(message);
         marker->Refresh();
      }
      // This happens for a refused entry as well, since report_failure also counts as a change by
      // the user.
      if(user_change)
         panel->set_auto_refresh(false);
      // Depends on the setting alone, not on the error or the user flag: a refused entry in an
      // unchanged setting shows its red message but does not reach on_editor_changed.
      if(setting->has_changed())
         panel->on_editor_changed(this);
   }

   // Sets the marker from the caller's flag and drops any error. Unlike set_status it neither
   // notifies the panel nor touches its automatic refresh.
   void CompEditorBase::show_mark(bool changed)
   {
      has_error = false;
      if(marker == nullptr)
         return;
      marker->SetForegroundColour(wxNullColour);
      marker->SetLabel(changed ? "*" : "");
      marker->Refresh();
   }

   wxString CompEditorBase::get_name() const
   {
      if(comp.get_rep() != nullptr)
         return make_wxString(comp->get_name());
      return make_wxString(setting->get_desc()->get_name());
   }

   void CompEditorBase::show_focus_help(bool select)
   {
      if(comp.get_rep() != nullptr)
         panel->show_help(comp->get_description(), comp->description_is_url());
      else
      {
         auto const desc = setting->get_desc();
         panel->show_help(desc->get_comp_description(""), desc->get_comp_description_is_url(""));
      }
      if(select)
         panel->select_editor_name(this);
   }

   // Chooses the wording by the type of the exception. std::range_error is a runtime error and not
   // a kind of std::out_of_range, so it needs its own test and counts as out of range only if the
   // caller asks for that; otherwise it gets the general text with the editor's name.
   wxString CompEditorBase::failure_text(std::exception const &error, bool range_is_out_of_range) const
   {
      if(dynamic_cast<std::invalid_argument const *>(&error) != nullptr)
         return tunewright_text(EditorStrings::invalid_value, {error.what()});
      if(dynamic_cast<std::out_of_range const *>(&error) != nullptr ||
         (range_is_out_of_range && dynamic_cast<std::range_error const *>(&error) != nullptr))
         return tunewright_text(EditorStrings::out_of_range, {error.what()});
      // The argument list holds only pointers, so the converted name has to live in a variable
      // until the text is built.
      wxScopedCharBuffer const name = get_name().utf8_str();
      return tunewright_text(EditorStrings::unable_to_set, {name.data(), error.what()});
   }

   void CompEditorBase::report_failure(std::exception const &error, bool range_is_out_of_range)
   {
      set_status(failure_text(error, range_is_out_of_range), true, true);
   }

   // Must not be called by an editor of a whole setting, where comp is null.
   Qel::Prydon::SettingComp::CompBase &CompEditorBase::component() const
   {
      return *comp;
   }

   bool CompEditorBase::is_read_only() const
   {
      return setting->get_read_only() || (comp.get_rep() != nullptr && comp->is_read_only());
   }

   // The path is set whatever the answer was, so the caller has to check the returned code before
   // using it.
   int CompEditorBase::choose_file(wxFileDialog &dialog, wxString &path)
   {
      int const rtn = dialog.ShowModal();
      path = dialog.GetPath();
      return rtn;
   }

   // Returns an empty string both when the user cancels and when the chosen name is not a plain
   // file, so a caller cannot tell these apart.
   std::string CompEditorBase::pick_plain_file(wxWindow *parent)
   {
      wxFileDialog dialog(parent, make_wxString(component().get_name()), wxEmptyString, wxEmptyString, "*.*",
         wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
      ModalCounter counter;
      wxString path;
      int answer = wxID_CANCEL;
      {
         // The pause ends with this block, as soon as the dialog has been answered; the counter
         // above lasts until the method returns.
         AutoRefreshPause pause(*panel);
         dialog.Centre(wxBOTH);
         answer = choose_file(dialog, path);
      }
      if(answer != wxID_OK)
         return std::string();
      // the toolkit's names are UTF-8 here, as the library's are; a pipe or
      // a device could block or never end, so only a plain file is read
      std::string const name = path.utf8_string();
      // With an error code passed in, a failed lookup gives false instead of throwing, and is
      // treated like a file that is not plain.
      std::error_code error;
      if(!std::filesystem::is_regular_file(std::filesystem::u8path(name), error))
         return std::string();
      return name;
   }
}
