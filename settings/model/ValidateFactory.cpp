#include "settings/model/ValidateFactory.h"

#include "settings/model/SettingsManager.h"

#include "expression/ExpressionHandler.h"
#include "expression/Variable.h"

#include "core/LgrDate.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace Qel::Prydon
{
   namespace
   {
      bool same_word(StrUni const &word, wchar_t const *name)
      { return word.compare(name, false) == 0; }

      std::uint16_t identifier_of(SharedPtr<Expression::Token> const &token)
      { return static_cast<std::uint16_t>(Expression::operand_cast(token).get_val_int8() & 0xFFFF); }
   }

   ValidateFactory::ValidateFactory(SettingsManager *manager_):
      manager(manager_)
   { }

   SharedPtr<Expression::Token> ValidateFactory::make_token(
      SharedPtr<Expression::Token> const &previous, StrUni const &word, std::uint32_t position)
   {
      if(same_word(word, L"SettingVal") || same_word(word, L"SettingValue"))
         return SharedPtr<Expression::Token>(new SettingValFunction(manager));
      if(same_word(word, L"CompValue") || same_word(word, L"CompVal"))
         return SharedPtr<Expression::Token>(new CompValFunction(manager));
      return TokenFactory::make_token(previous, word, position);
   }

   void ValidateFactory::bind_value(Expression::Operand &operand, SettingComp::CompBase const &comp)
   {
      LgrDate const now = LgrDate::system();
      switch(comp.get_type())
      {
      case 1:
      case 2:
      case 3:
         operand.set_val_int8(static_cast<std::int64_t>(comp.get_uint4()), now);
         break;
      case 4:
      case 5:
      case 6:
      case 10:
      case 11:
         operand.set_val_int8(comp.get_int4(), now);
         break;
      case 8:
      case 9:
         operand.set_val_double(comp.get_double(), now);
         break;
      default:
         operand.set_val_string(comp.format_str(), now);
         break;
      }
   }

   void SettingValFunction::evaluate(Expression::Stack &stack, Expression::ExpressionHandler &)
   {
      if(stack.empty())
         throw std::invalid_argument("expected the setting ID");
      std::uint16_t const id = identifier_of(Expression::pop_token(stack));
      auto const setting = manager->get_setting(id);
      std::ostringstream text;
      text.imbue(std::locale::classic());
      setting->format(text, false);
      SharedPtr<Expression::Operand> result(new Expression::Operand);
      result->set_val_string(StrAsc(text.str().c_str()), LgrDate::system());
      stack.push_back(result);
   }

   void SettingValFunction::format(std::ostream &out) const
   { out << "SettingVal"; }

   SharedPtr<Expression::Token> SettingValFunction::clone() const
   { return SharedPtr<Expression::Token>(new SettingValFunction(manager)); }

   StrUni SettingValFunction::get_argument_name(int) const
   { return StrUni(L"settingId"); }

   void CompValFunction::evaluate(Expression::Stack &stack, Expression::ExpressionHandler &)
   {
      if(stack.size() < 2)
         throw std::invalid_argument("CompValue(settingId, compNo) requires two operands");
      auto const index_token = Expression::pop_token(stack);
      auto const id_token = Expression::pop_token(stack);
      std::int64_t const index = Expression::operand_cast(index_token).get_val_int8();
      std::uint16_t const id = identifier_of(id_token);
      auto const setting = manager->get_setting(id);
      auto const comp = setting->get_comp(static_cast<std::uint32_t>(index));
      SharedPtr<Expression::Operand> result(new Expression::Operand);
      ValidateFactory::bind_value(*result, *comp);
      stack.push_back(result);
   }

   void CompValFunction::format(std::ostream &out) const
   { out << "CompValue"; }

   SharedPtr<Expression::Token> CompValFunction::clone() const
   { return SharedPtr<Expression::Token>(new CompValFunction(manager)); }

   StrUni CompValFunction::get_argument_name(int index) const
   {
      if(index == 0)
         return StrUni(L"setting_id");
      if(index == 1)
         return StrUni(L"comp_index");
      Expression::throw_invalid_argument_index();
   }
}
