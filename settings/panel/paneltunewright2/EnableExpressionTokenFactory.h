#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_ENABLEEXPRESSIONTOKENFACTORY_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_ENABLEEXPRESSIONTOKENFACTORY_H

#include "expression/Function.h"
#include "expression/TokenFactory.h"

namespace Qel::Expression
{
   class Operand;
}

namespace Qel::Prydon::SettingComp
{
   class CompBase;
}

namespace PanelTunewright2
{
   class CompEditorBase;

   // The tokens of an editor's enable expression: the engine's, and the
   // functions SettingVal, CompValue and CompPos bound to the editor (names
   // in any letter case).
   class EnableExpressionTokenFactory: public Qel::Expression::TokenFactory
   {
   public:
      explicit EnableExpressionTokenFactory(CompEditorBase *editor_);

      Qel::SharedPtr<Qel::Expression::Token> make_token(Qel::SharedPtr<Qel::Expression::Token> const &previous,
         Qel::StrUni const &word, std::uint32_t position) override;

   private:
      CompEditorBase *editor;
   };

   // SettingVal(id): the text of the device's setting of that id, single-line.
   class FuncSettingVal: public Qel::Expression::Function
   {
   public:
      explicit FuncSettingVal(CompEditorBase *editor_):
         editor(editor_)
      { }
      void evaluate(Qel::Expression::Stack &stack, Qel::Expression::ExpressionHandler &handler) override;
      void format(std::ostream &out) const override;
      Qel::SharedPtr<Qel::Expression::Token> clone() const override;
      int get_argument_count() const override
      { return 1; }
      Qel::StrUni get_argument_name(int index) const override;

   private:
      CompEditorBase *editor;
   };

   // CompValue(setting_id, comp_index): a number for the numeric, boolean and
   // enumerated components, the text for every other.
   class FuncCompValue: public Qel::Expression::Function
   {
   public:
      explicit FuncCompValue(CompEditorBase *editor_):
         editor(editor_)
      { }
      void evaluate(Qel::Expression::Stack &stack, Qel::Expression::ExpressionHandler &handler) override;
      void format(std::ostream &out) const override;
      Qel::SharedPtr<Qel::Expression::Token> clone() const override;
      int get_argument_count() const override
      { return 2; }
      Qel::StrUni get_argument_name(int index) const override;

   private:
      CompEditorBase *editor;
   };

   // CompPos(): the position of the editor's component in its setting.
   class FuncComponentPos: public Qel::Expression::Function
   {
   public:
      explicit FuncComponentPos(CompEditorBase *editor_):
         editor(editor_)
      { }
      void evaluate(Qel::Expression::Stack &stack, Qel::Expression::ExpressionHandler &handler) override;
      void format(std::ostream &out) const override;
      Qel::SharedPtr<Qel::Expression::Token> clone() const override;
      int get_argument_count() const override
      { return 0; }
      Qel::StrUni get_argument_name(int index) const override;

   private:
      CompEditorBase *editor;
   };

   // What CompValue gives for the component.
   Qel::SharedPtr<Qel::Expression::Operand> comp_value_operand(Qel::Prydon::SettingComp::CompBase const &comp);
}

#endif
