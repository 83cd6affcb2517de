#ifndef SETTINGS_MODEL_VALIDATEFACTORY_H
#define SETTINGS_MODEL_VALIDATEFACTORY_H

#include "expression/Function.h"
#include "expression/Operand.h"
#include "expression/TokenFactory.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>

namespace Qel::Prydon
{
   class SettingsManager;
   namespace SettingComp
   {
      class CompBase;
   }

   // The token factory of the validation rules: the engine's own names and
   // the two functions that read other settings of the manager. The manager
   // is not owned; the tokens use it only while its check runs.
   class ValidateFactory: public Expression::TokenFactory
   {
   public:
      explicit ValidateFactory(SettingsManager *manager_);

      SharedPtr<Expression::Token> make_token(
         SharedPtr<Expression::Token> const &previous, StrUni const &word, std::uint32_t position) override;

      // Sets the operand to the component's value as its type reads
      // (unsigned, signed, double or the text form), stamped now.
      static void bind_value(Expression::Operand &operand, SettingComp::CompBase const &comp);

   private:
      SettingsManager *manager;
   };

   // SettingVal(id): the whole setting's plain text form.
   class SettingValFunction: public Expression::Function
   {
   public:
      explicit SettingValFunction(SettingsManager *manager_):
         manager(manager_)
      { }
      void evaluate(Expression::Stack &stack, Expression::ExpressionHandler &handler) override;
      void format(std::ostream &out) const override;
      SharedPtr<Expression::Token> clone() const override;
      int get_argument_count() const override
      { return 1; }
      StrUni get_argument_name(int index) const override;

   private:
      SettingsManager *manager;
   };

   // CompValue(id, index): one component's value.
   class CompValFunction: public Expression::Function
   {
   public:
      explicit CompValFunction(SettingsManager *manager_):
         manager(manager_)
      { }
      void evaluate(Expression::Stack &stack, Expression::ExpressionHandler &handler) override;
      void format(std::ostream &out) const override;
      SharedPtr<Expression::Token> clone() const override;
      int get_argument_count() const override
      { return 2; }
      StrUni get_argument_name(int index) const override;

   private:
      SettingsManager *manager;
   };
}

#endif
