// The settings manager's validation rules: each component's rules are
// compiled once on the manager's factory and evaluated with "value" bound to
// the component's value.
#include "settings/model/SettingsManager.h"
#include "settings/model/ValidateFactory.h"

#include "expression/ExpressionHandler.h"
#include "expression/Variable.h"

#include "core/StrUni.h"
#include "core/Trace.h"

#include <exception>

namespace Qel::Prydon
{
   namespace
   {
      void check_comp(SettingComp::CompBase &comp, Expression::TokenFactory &factory, SettingsManager::messages_type &messages)
      {
         auto &rules = comp.get_rules();
         auto const &described = comp.get_validate_rules();
         if(rules.empty() && !described.empty())
         {
            // a predicate that does not parse leaves the ones before it
            for(auto const &rule: described)
            {
               SharedPtr<Expression::ExpressionHandler> handler(new Expression::ExpressionHandler(&factory));
               handler->parse(StrUni(rule.predicate));
               rules.push_back(SettingComp::CompBase::comp_rule_type{handler, rule.message});
            }
         }
         for(auto const &rule: rules)
         {
            for(auto &[name, variable]: rule.handler->get_variables())
            {
               if(name.compare(L"value", false) == 0)
                  ValidateFactory::bind_value(*variable, comp);
            }
            auto const result = rule.handler->evaluate();
            if(result.get_rep() != nullptr && result->get_val_int8() != 0)
               messages.push_back(rule.message);
         }
      }
   }

   bool SettingsManager::check_rules(messages_type &messages)
   {
      messages.clear();
      if(validate_factory.get_rep() == nullptr)
         validate_factory = SharedPtr<Expression::TokenFactory>(new ValidateFactory(this));
      for(auto const &setting: settings)
      {
         for(auto comp = setting->comps_begin(); comp != setting->comps_end(); ++comp)
         {
            try
            {
               check_comp(**comp, *validate_factory, messages);
            }
            catch(std::exception &e)
            {
               // a rule that cannot be worked ends its component's check
               trace("rule check ended: %s", e.what());
            }
         }
      }
      return messages.empty();
   }
}
