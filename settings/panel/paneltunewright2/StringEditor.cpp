/*
 * Carries a value between a text field and either one component or the whole setting.
 * create_controls derives the field's style from the component's type, its descriptor and the
 * read-only states, adding a confirmation field or a browse button where the descriptor asks for
 * it. show_value fills the fields with updating set, so that only changes from elsewhere reach the
 * parser in on_text_changed. A file chosen through on_button is checked and stored first, and its
 * text then passes through on_text_changed like typed text.
 */
#include "settings/panel/paneltunewright2/StringEditor.h"

#include "settings/panel/MyButton.h"
#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/TextFit.h"
#include "settings/panel/TextScroll.h"
#include "settings/panel/logic/MaskedSetting.h"

#include "settings/components/settingcomp/StringCompDesc.h"

#include "core/FileUtils.h"
#include "core/IBuffStream.h"
#include "core/OStrAscStream.h"
#include "core/wx/OwxStringStream.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <locale>
#include <memory>
#include <stdexcept>
#include <string>

namespace PanelTunewright2
{
   wxBEGIN_EVENT_TABLE(StringEditor, CompEditorBase)
      EVT_TEXT(wxID_ANY, StringEditor::on_text_changed)
      EVT_BUTTON(wxID_ANY, StringEditor::on_button)
      EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_SET_FOCUS, StringEditor::on_set_focus)
   wxEND_EVENT_TABLE()

   StringEditor::StringEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      CompEditorBase(panel_, setting_, comp_, comp_pos_),
      text(nullptr),
      confirm(nullptr),
      browse_button(nullptr),
      updating(false),
      multi_line(false)
   { }

   // multi_line is left as it is, since create_controls sets it again on every path.
   void StringEditor::release_controls()
   {
      text = nullptr;
      confirm = nullptr;
      browse_button = nullptr;
   }

   // Also true with a component when the setting is read-only; show_value chooses its text by the
   // same rule, so the two must change together.
   bool StringEditor::shows_whole_setting() const
   {
      return comp.get_rep() == nullptr || setting->get_read_only();
   }

   void StringEditor::create_controls(wxWindow *parent, wxSizer *sizer)
   {
      if(text != nullptr)
         return;
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      bool read_only = setting->get_read_only();
      add_label(parent, sizer);
      // Stays 0 for everything but a string component, and SetMaxLength takes 0 as no limit.
      std::uint32_t max_length = 0;
      long style = 0;
      bool browse = false;
      bool password = false;
      if(comp.get_rep() != nullptr)
      {
         // The type is tested before the descriptor is used as a StringCompDesc. Of the other
         // types, only type_md_float_array gets several lines.
         std::uint32_t const type = comp->get_type();
         if(type == Qel::Prydon::SettingComp::type_string)
         {
            Qel::SharedPtr<Qel::Prydon::SettingComp::StringCompDesc> const desc(comp->get_desc());
            max_length = desc->get_length();
            multi_line = desc->get_multi_line();
            browse = desc->get_browse();
            password = desc->get_password();
            if(password)
               style = wxTE_PASSWORD;
         }
         else
            multi_line = type == Qel::Prydon::SettingComp::type_md_float_array;
         // Either one is enough: a read-only component in an editable setting gives a read-only
         // field as well.
         if(!read_only)
            read_only = comp->is_read_only();
      }
      else
         multi_line = true;
      // masked secrets in an editable whole text would be parsed back as stars
      if(shows_whole_setting() && has_secret(*setting))
         read_only = true;
      // A password wins over several lines: with both flags set in the descriptor, the field is a
      // single masked line and style keeps wxTE_PASSWORD.
      if(password)
         multi_line = false;
      else if(multi_line)
         style = wxTE_MULTILINE;
      // Added to the style chosen above, so a whole setting that holds a secret ends up with
      // wxTE_MULTILINE | wxTE_READONLY.
      if(read_only)
         style |= wxTE_READONLY;
      text = new MyTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, style,
         wxDefaultValidator, "text");
      // GTK draws a read-only entry as an editable one; the page's own
      // colour says that it only shows (its text can still be selected)
      if(read_only && !multi_line)
         text->SetBackgroundColour(parent->GetBackgroundColour());
      // GTK's multi-line text has no length limit (the toolkit asserts);
      // the component still refuses a longer text
      if(!text->IsMultiLine())
      {
         // With a limit of 5 the field takes five typed characters and is fitted to "WWWWW"; with
         // 0 it is neither limited nor fitted.
         text->SetMaxLength(max_length);
         // room for as many of the font's widest letter as the limit allows
         if(max_length != 0)
            fit_width_to(*text, wxString('W', max_length));
      }
      row->Add(text, 1, wxEXPAND);
      if(browse)
      {
         browse_button = new MyButton(parent, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
            wxDefaultValidator, "button");
         row->Add(3, 3);
         row->Add(browse_button, 0, 0);
      }
      sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
      // The second field goes into the outer sizer, below the row, and shares the style, so it is
      // masked too.
      if(password)
      {
         confirm = new MyTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, style,
            wxDefaultValidator, "text");
         sizer->Add(10, 10);
         sizer->Add(confirm, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
      }
   }

   void StringEditor::show_value()
   {
      if(text == nullptr)
         return;
      // a single-line field has no scroll bar to ask
      int const line = multi_line ? scrolled_line(*text) : 0;
      Qel::OStrAscStream value;
      // Keeps the user's locale, such as a decimal comma, out of numbers written to this stream.
      value.imbue(std::locale::classic());
      // Covers both SetValue calls below. Otherwise the event of the first, with text at "abc" and
      // confirm still at "ab", would parse the value back and report a mismatch.
      updating = true;
      set_status(wxEmptyString, false, false);
      if(comp.get_rep() != nullptr && !setting->get_read_only())
         value << comp->format_str();
      else
         format_setting_masked(*setting, value, true);
      wxString const shown = make_wxString(value.str());
      if(text->GetValue() != shown)
      {
         text->SetValue(shown);
         if(confirm != nullptr)
            confirm->SetValue(shown);
         fit_height_to_lines(*text);
         scroll_to_line(*text, line);
      }
      updating = false;
   }

   void StringEditor::set_focus()
   {
      if(text != nullptr)
         text->SetFocus();
   }

   void StringEditor::enable(bool enabled)
   {
      if(text != nullptr)
         text->Enable(enabled);
      if(confirm != nullptr)
         confirm->Enable(enabled);
      if(browse_button != nullptr)
         browse_button->Enable(enabled);
   }

   void StringEditor::on_text_changed(wxCommandEvent &event)
   {
      // Events of both fields are handled here, so correcting the confirmation also clears the
      // mismatch status.
      if(text == nullptr ||
         (event.GetId() != text->GetId() && (confirm == nullptr || event.GetId() != confirm->GetId())))
      {
         event.Skip();
         return;
      }
      if(updating)
         return;
      try
      {
         // The text comes from the first field even when the confirmation changed; the latter is
         // only compared. typed is a named local so that its buffer outlives input.
         Qel::StrAsc const typed = make_StrAsc(text->GetValue());
         Qel::IBuffStream input(typed.c_str(), typed.length());
         if(comp.get_rep() != nullptr)
            comp->input(input, true);
         else
            setting->input(input, true);
         // Reached only when parsing did not throw, so a refused text is reported as such and not
         // as a mismatch. With "abc" above, the confirmation mismatches at "ab" and agrees at
         // "abc".
         if(confirm != nullptr && text->GetValue() != confirm->GetValue())
            set_status(tunewright_text(EditorStrings::password_mismatch), true, true);
         else
            set_status(wxEmptyString, false, true);
      }
      catch(std::exception &e)
      {
         report_failure(e, true);
      }
   }

   void StringEditor::on_button(wxCommandEvent &event)
   {
      if(browse_button == nullptr || event.GetId() != browse_button->GetId())
      {
         event.Skip();
         return;
      }
      try
      {
         Qel::Prydon::SettingComp::CompBase &target = component();
         std::string const name = pick_plain_file(browse_button->GetParent());
         // An empty name ends the handler with value and status unchanged.
         if(name.empty())
            return;
         // The deleter closes the file on each early return and on an exception; "rb" keeps line
         // ends as they are in the file.
         std::unique_ptr<FILE, int (*)(FILE *)> file(Qel::open_file(name.c_str(), "rb"), &std::fclose);
         if(file == nullptr)
            return;
         std::int32_t const length = Qel::file_length(file.get());
         // Tested before the cast below, which would turn -1 into a huge size.
         if(length < 0)
            return;
         std::string bytes(static_cast<std::size_t>(length), '\0');
         // May deliver less than asked, so the value is built from read and not from length: 60
         // bytes read out of 100 give 60 bytes, without the zeros behind them.
         std::size_t const read = std::fread(bytes.data(), 1, bytes.size(), file.get());
         file.reset();
         // checked as typed text is: the field would cut a longer text and
         // parse that back over the value
         Qel::StrAsc const value(bytes.data(), static_cast<std::uint32_t>(read));
         Qel::SharedPtr<Qel::Prydon::SettingComp::StringCompDesc> const desc(target.get_desc());
         // The exception is caught below and becomes the status; the component has not been
         // touched yet.
         if(!desc->check(value))
            throw std::invalid_argument(target.get_name().c_str());
         target.input_str(value);
         // updating is not set here, so the resulting text event runs on_text_changed, which
         // parses the shown text and sets the status.
         text->SetValue(make_wxString(target.format_str()));
      }
      catch(std::exception &e)
      {
         set_status(failure_text(e), true, true);
      }
   }

   void StringEditor::on_set_focus(wxCommandEvent &event)
   {
      // confirm and browse_button exist only for some components, hence a null test for each
      // control.
      bool const ours = (text != nullptr && event.GetId() == text->GetId()) ||
         (confirm != nullptr && event.GetId() == confirm->GetId()) ||
         (browse_button != nullptr && event.GetId() == browse_button->GetId());
      if(!ours)
      {
         event.Skip();
         return;
      }
      show_focus_help();
   }
}
