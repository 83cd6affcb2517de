/*
 * Prepares an expression for fetching its data: the handler parses the text and runs the options,
 * then each variable gets a request. The text itself is changed last, after parsing and the word
 * positions have been taken from it.
 */
#include "expression/DataRequests.h"

#include "expression/Tokeniser.h"
#include "expression/Variable.h"

namespace Qel::Expression
{
   SharedPtr<ExpressionHandler> create_data_requests(
      std::uint32_t sink_id, StrUni &text, std::vector<SharedPtr<Ivra::DataSources::Request>> &requests,
      StrUni prefix, TokenFactory *factory)
   {
      SharedPtr<ExpressionHandler> handler(new ExpressionHandler(factory));
      handler->parse(text);
      // the words as parsed: the prefix goes before those that are variables
      std::vector<Word> const words = tokenise(text);
      // Each call that consumes an option erases it from the list, so the loop ends when none is
      // left or an error is thrown.
      while(handler->has_options())
         handler->evaluate();
      requests.clear();
      for(auto &entry: handler->get_variables())
      {
         Variable &variable = *entry.second;
         StrUni name;
         name.set_utf8(variable.get_name());
         if(prefix.length() > 0)
            name = prefix + name;
         SharedPtr<Ivra::DataSources::Request> request(new Ivra::DataSources::Request(sink_id, name.to_utf8()));
         handler->apply_options(*request);
         variable.set_request(request);
         requests.push_back(request);
      }
      if(prefix.length() > 0)
      {
         auto const &variables = handler->get_variables();
         // Goes from the last word to the first, since an insertion at 4 leaves a word at 0 in
         // place but would shift those behind it.
         for(auto word = words.rbegin(); word != words.rend(); ++word)
         {
            if(variables.find(word->text) != variables.end())
               text.insert(prefix.c_str(), prefix.length(), word->position);
         }
      }
      return handler;
   }
}
