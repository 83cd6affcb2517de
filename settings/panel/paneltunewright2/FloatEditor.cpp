/*
 * Turns a floating-point component into text and typed text back into a value, both in the user's
 * locale, so that what is shown can be read again. float_text() serves the shown value as well as
 * the measuring of the field's width. store() tests the text twice, by a strict parse and by a
 * search for a digit, and refuses it by throwing std::invalid_argument with the component's name.
 */
#include "settings/panel/paneltunewright2/FloatEditor.h"

#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/TextFit.h"

#include "expression/UserLocale.h"

#include "core/NumberText.h"
#include "core/OStrAscStream.h"
#include "core/wx/OwxStringStream.h"

#include <stdexcept>

namespace PanelTunewright2
{
   FloatEditor::FloatEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      TextFieldEditorBase(panel_, setting_, comp_, comp_pos_)
   { }

   MyTextCtrl *FloatEditor::get_text() const
   { return control; }

   MyTextCtrl *FloatEditor::make_control(wxWindow *parent)
   {
      // A read-only text field still lets its text be selected and copied, which a disabled one
      // would not.
      long const style = is_read_only() ? wxTE_READONLY : 0;
      auto *rtn = new MyTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, style,
         wxDefaultValidator, "text");
      // the longest text of its digits: a sign, every digit and an exponent
      fit_width_to(*rtn, float_text(-8.888888888888888e-300));
      return rtn;
   }

   wxString FloatEditor::float_text(double value)
   {
      Qel::Prydon::SettingComp::CompBase &target = component();
      Qel::OStrAscStream text;
      text.imbue(Qel::Expression::get_user_locale());
      Qel::FloatFormat format;
      // The component decides the precision, so the width measured in make_control() fits the same
      // number of digits as the values shown later.
      format.significant_digits = target.get_digits();
      Qel::format_float(text, value, format);
      return make_wxString(text.str());
   }

   wxString FloatEditor::value_text()
   {
      return float_text(component().get_double());
   }

   void FloatEditor::store()
   {
      Qel::Prydon::SettingComp::CompBase &target = component();
      Qel::StrAsc const typed = make_StrAsc(control->GetValue());
      double value = 0;
      try
      {
         // strict, so that a text without a number is no NaN stored as success
         value = Qel::parse_double(typed.c_str(), Qel::Expression::get_user_locale(), true);
      }
      catch(std::invalid_argument &)
      {
         // The parser's own message is replaced by the component's name.
         throw std::invalid_argument(target.get_name().c_str());
      }
      // "" and "-" read as 0
      bool has_digit = false;
      for(std::uint32_t i = 0; i < typed.length() && !has_digit; ++i)
         has_digit = typed[i] >= '0' && typed[i] <= '9';
      // The digit test applies to finite values only: "-" parses as the finite 0 and is refused,
      // while "INF" has no digit either but passes because its value is infinite.
      if(!has_digit && !Qel::is_nan(value) && Qel::is_finite(value))
         throw std::invalid_argument(target.get_name().c_str());
      // The only write, placed after both tests so that a refused text leaves the component
      // untouched.
      target.set_double(value);
   }
}
