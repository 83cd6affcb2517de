/*
 * Adds three functions to the enable expressions: the position of the editor's own component, the
 * text of a setting, and the value of one component of a setting. The factory turns their names
 * into tokens bound to one editor and leaves other words to the base factory. When evaluated, a
 * token pops the arguments it needs, looks settings up through the editor's panel and pushes one
 * result. Tokens and their clones share the plain editor pointer, so the editor must outlive them.
 * Missing arguments end in an exception, which the editor's is_enabled answers with true.
 */
#include "settings/panel/paneltunewright2/EnableExpressionTokenFactory.h"

#include "settings/panel/paneltunewright2/CompEditorBase.h"

#include "expression/Operand.h"

#include "core/LgrDate.h"
#include "core/OStrAscStream.h"

#include <ostream>
#include <stdexcept>

namespace PanelTunewright2
{
   namespace
   {
      // The token must be an operand; its integer value is cut to 16 bits to serve as the id.
      std::uint16_t setting_id_of(Qel::SharedPtr<Qel::Expression::Token> const &token)
      {
         return static_cast<std::uint16_t>(Qel::Expression::operand_cast(token).get_val_int8());
      }
   }

   EnableExpressionTokenFactory::EnableExpressionTokenFactory(CompEditorBase *editor_):
      editor(editor_)
   { }

   Qel::SharedPtr<Qel::Expression::Token> EnableExpressionTokenFactory::make_token(
      Qel::SharedPtr<Qel::Expression::Token> const &previous, Qel::StrUni const &word, std::uint32_t position)
   {
      // The three names are tried before the base factory sees the word, so they take precedence
      // over any meaning it might give them.
      if(word == L"CompPos")
         return Qel::SharedPtr<Qel::Expression::Token>(new FuncComponentPos(editor));
      if(word == L"SettingVal")
         return Qel::SharedPtr<Qel::Expression::Token>(new FuncSettingVal(editor));
      if(word == L"CompValue")
         return Qel::SharedPtr<Qel::Expression::Token>(new FuncCompValue(editor));
      return TokenFactory::make_token(previous, word, position);
   }

   void FuncSettingVal::evaluate(Qel::Expression::Stack &stack, Qel::Expression::ExpressionHandler &)
   {
      if(stack.empty())
         throw std::invalid_argument("expected the setting id");
      Qel::SharedPtr<Qel::Expression::Token> const id = Qel::Expression::pop_token(stack);
      Qel::SharedPtr<Qel::Prydon::Setting> const setting = manager_setting(*editor->get_panel(), setting_id_of(id));
      // The whole setting is written out as text, so the result is a string operand even when the
      // setting holds a single number.
      Qel::OStrAscStream text;
      setting->format(text, false);
      auto *result = new Qel::Expression::Operand;
      result->set_val_string(text.str(), Qel::LgrDate::system());
      stack.push_back(Qel::SharedPtr<Qel::Expression::Token>(result));
   }

   void FuncSettingVal::format(std::ostream &out) const
   { out << "SettingVal()"; }

   Qel::SharedPtr<Qel::Expression::Token> FuncSettingVal::clone() const
   { return Qel::SharedPtr<Qel::Expression::Token>(new FuncSettingVal(editor)); }

   Qel::StrUni FuncSettingVal::get_argument_name(int index) const
   {
      if(index != 0)
         Qel::Expression::throw_invalid_argument_index();
      return L"id";
   }

   void FuncCompValue::evaluate(Qel::Expression::Stack &stack, Qel::Expression::ExpressionHandler &)
   {
      if(stack.size() < 2)
         throw std::invalid_argument("CompValue(setting_id, comp_no) requires two operands");
      // The last argument lies on top of the stack, so the index is popped before the id:
      // CompValue(12, 3) yields 3 first, then 12. Two operands go and one comes back, which leaves
      // the stack one shorter.
      Qel::SharedPtr<Qel::Expression::Token> const index = Qel::Expression::pop_token(stack);
      Qel::SharedPtr<Qel::Expression::Token> const id = Qel::Expression::pop_token(stack);
      auto const comp_index =
         static_cast<std::uint32_t>(Qel::Expression::operand_cast(index).get_val_int8());
      Qel::SharedPtr<Qel::Prydon::Setting> const setting = manager_setting(*editor->get_panel(), setting_id_of(id));
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const comp = setting->get_comp(comp_index);
      Qel::SharedPtr<Qel::Expression::Operand> const result = comp_value_operand(*comp);
      stack.push_back(Qel::SharedPtr<Qel::Expression::Token>(result));
   }

   void FuncCompValue::format(std::ostream &out) const
   { out << "CompValue()"; }

   Qel::SharedPtr<Qel::Expression::Token> FuncCompValue::clone() const
   { return Qel::SharedPtr<Qel::Expression::Token>(new FuncCompValue(editor)); }

   Qel::StrUni FuncCompValue::get_argument_name(int index) const
   {
      if(index == 0)
         return L"setting_id";
      if(index == 1)
         return L"comp_index";
      // No return follows, so this relies on the call throwing and not coming back.
      Qel::Expression::throw_invalid_argument_index();
   }

   void FuncComponentPos::evaluate(Qel::Expression::Stack &stack, Qel::Expression::ExpressionHandler &)
   {
      // There are no arguments to pop, so the stack needs no check and grows by one. A double
      // holds any 32-bit position exactly.
      stack.push_back(Qel::SharedPtr<Qel::Expression::Token>(
         new Qel::Expression::Operand(static_cast<double>(editor->get_comp_pos()), Qel::LgrDate::system())));
   }

   void FuncComponentPos::format(std::ostream &out) const
   { out << "CompPos()"; }

   Qel::SharedPtr<Qel::Expression::Token> FuncComponentPos::clone() const
   { return Qel::SharedPtr<Qel::Expression::Token>(new FuncComponentPos(editor)); }

   Qel::StrUni FuncComponentPos::get_argument_name(int) const
   {
      Qel::Expression::throw_invalid_argument_index();
   }

   Qel::SharedPtr<Qel::Expression::Operand> comp_value_operand(Qel::Prydon::SettingComp::CompBase const &comp)
   {
      Qel::SharedPtr<Qel::Expression::Operand> result(new Qel::Expression::Operand);
      // The order of the tests matters: type_enumi2 is also the upper end of the numeric range
      // below, so it has to be caught first to be read with get_int2 instead of get_double. A
      // type_enumi4 component holding 5 becomes the number 5, while a type outside the range
      // becomes its formatted text.
      std::uint32_t const type = comp.get_type();
      // the wide enumerations give their numbers only as integers
      if(type == Qel::Prydon::SettingComp::type_enumi4)
         result->set_val_double(comp.get_int4(), Qel::LgrDate::system());
      else if(type == Qel::Prydon::SettingComp::type_enumi2)
         result->set_val_double(comp.get_int2(), Qel::LgrDate::system());
      else if(type >= Qel::Prydon::SettingComp::type_uint1 && type <= Qel::Prydon::SettingComp::type_enumi2)
         result->set_val_double(comp.get_double(), Qel::LgrDate::system());
      else
         result->set_val_string(comp.format_str(), Qel::LgrDate::system());
      return result;
   }
}
