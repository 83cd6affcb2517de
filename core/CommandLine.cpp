/*
 * Two scanners cut a text into UTF-8 tokens: split_arguments makes every token an argument, while
 * parse_command_line runs a state machine that also recognises comments and options. Both pass
 * token characters to a Grouping, whose quote and brace state lasts for the whole scan and is
 * checked once the text ends. Option names have to be registered before parsing, and the getters
 * then answer from what the latest parse stored.
 */
#include "core/CommandLine.h"

#include "core/Ascii.h"
#include "core/MsgExcept.h"


namespace Qel
{
   namespace
   {
      // Only argument and option_value consult the Grouping; in an option name a quote or brace is
      // an ordinary character.
      enum class state_type { between_tokens, comment, one_dash, argument, option_name, option_value };

      bool is_space(wchar_t c)
      { return Ascii::is_space(c); }

      StrAsc utf8_of(StrUni const &token)
      {
         StrAsc rtn;
         token.to_utf8(rtn);
         return rtn;
      }

      // The quoting and brace rules of a token: outside quotes, braces nest
      // and only the outermost pair is dropped; outside braces, double quotes
      // toggle quoting and are dropped.
      class Grouping
      {
      public:
         // Handles a brace or a quote that groups here; false for any other
         // character, which the caller adds to the token.
         bool take(wchar_t c, StrUni &token)
         {
            if(c == L'{' && !quoting)
            {
               // Depth is counted before the test, so the outermost brace is dropped and inner
               // ones stay: {a {b}} gives the token a {b}.
               if(++depth > 1)
                  token.append_char(c);
               return true;
            }
            if(c == L'}' && !quoting)
            {
               if(depth == 0)
                  throw MsgExcept("Unmatched braces in input");
               if(--depth > 0)
                  token.append_char(c);
               return true;
            }
            // Inside braces a quote is not taken here, so it stays in the token and does not
            // shield a brace that follows it.
            if(c == L'"' && depth == 0)
            {
               quoting = !quoting;
               return true;
            }
            return false;
         }

         // White space outside quotes and braces ends a token.
         bool separates(wchar_t c) const
         { return is_space(c) && !quoting && depth == 0; }

         void check_closed() const
         {
            if(quoting)
               throw MsgExcept("Unmatched quotation marks in input");
            if(depth > 0)
               throw MsgExcept("Unmatched braces in input");
         }

      private:
         bool quoting = false;
         int depth = 0;
      };
   }

   std::vector<StrAsc> CommandLine::split_arguments(wchar_t const *text)
   {
      std::vector<StrAsc> rtn;
      Grouping grouping;
      StrUni token;
      bool in_token = false;
      for(wchar_t const *p = text ? text : L""; *p; ++p)
      {
         wchar_t const c = *p;
         if(!in_token)
         {
            if(is_space(c))
               continue;
            // Set before the Grouping sees the character, so that "" or {} still yields an empty
            // token.
            in_token = true;
         }
         if(grouping.take(c, token))
            continue;
         if(grouping.separates(c))
         {
            rtn.push_back(utf8_of(token));
            token.clear();
            in_token = false;
         }
         else
            token.append_char(c);
      }
      grouping.check_closed();
      if(in_token)
         rtn.push_back(utf8_of(token));
      return rtn;
   }

   void CommandLine::parse_command_line(char const *text)
   {
      // A null text is read as an empty one, which still clears the results of the last parse.
      StrUni const wide(text ? text : "", true);
      parse_command_line(wide.c_str());
   }

   void CommandLine::parse_command_line(wchar_t const *text)
   {
      options.clear();
      arguments.clear();
      state_type state = state_type::between_tokens;
      StrUni token;
      StrAsc option;
      Grouping grouping;

      // Ends an option name. The lookup comes first, so an unknown name throws before option
      // changes; the token is then cleared because the value is collected in it too.
      auto take_name = [&]() {
         StrAsc const name(utf8_of(token));
         if(expected_options.find(name) == expected_options.end())
            throw ExcUnknownOption(name);
         option = name;
         token.clear();
      };
      // An option given twice keeps its last value.
      auto store_option = [&](StrAsc const &value) { options[option] = value; };

      for(wchar_t const *p = text ? text : L""; *p; )
      {
         wchar_t const c = *p;
         // A state that sets this to false leaves the character in place, and the next round reads
         // it again in the new state. That way a quote or brace that opens an argument still
         // reaches the Grouping.
         bool consumed = true;
         switch(state)
         {
         case state_type::between_tokens:
            if(is_space(c))
               break;
            // A dash or # is special only at the start of a token: a#b is one argument.
            if(c == L'-')
               state = state_type::one_dash;
            else if(c == L'#')
               state = state_type::comment;
            else
            {
               state = state_type::argument;
               consumed = false;
            }
            break;

         case state_type::comment:
            if(c == L'\n')
               state = state_type::between_tokens;
            break;

         case state_type::one_dash:
            if(c == L'-')
               state = state_type::option_name;
            else
            {
               // One dash does not make an option. It is put back into the token and the character
               // after it is read as argument text, so -5 gives the argument -5.
               token.append_char(L'-');
               state = state_type::argument;
               consumed = false;
            }
            break;

         case state_type::argument:
            if(grouping.take(c, token))
               break;
            if(grouping.separates(c))
            {
               arguments.push_back(utf8_of(token));
               token.clear();
               state = state_type::between_tokens;
            }
            else
               token.append_char(c);
            break;

         case state_type::option_name:
            if(is_space(c) || c == L'=' || c == L':')
            {
               // White space ends the option at once with an empty value: --size=10 stores 10, but
               // --size 10 stores an empty value and makes 10 an argument.
               take_name();
               if(is_space(c))
               {
                  store_option(StrAsc());
                  state = state_type::between_tokens;
               }
               else
                  state = state_type::option_value;
            }
            else
               token.append_char(c);
            break;

         case state_type::option_value:
            if(grouping.take(c, token))
               break;
            // Only the first = or : divides name from value, so --dir=C:\tmp keeps its colon.
            // White space directly after the = stores an empty value.
            if(grouping.separates(c))
            {
               store_option(utf8_of(token));
               token.clear();
               state = state_type::between_tokens;
            }
            else
               token.append_char(c);
            break;
         }
         if(consumed)
            ++p;
      }

      // Checked before the last token is stored, so an unclosed group throws without adding it.
      grouping.check_closed();
      switch(state)
      {
      case state_type::argument:
         arguments.push_back(utf8_of(token));
         break;
      case state_type::option_name:
         // A text that ends right after -- has no name to look up and stores nothing.
         if(token.length() > 0)
         {
            take_name();
            store_option(StrAsc());
         }
         break;
      case state_type::option_value:
         store_option(utf8_of(token));
         break;
      default:
         break;
      }
   }

   bool CommandLine::get_option_value(StrAsc const &name, StrAsc &value) const
   {
      auto const it = options.find(name);
      if(it == options.end())
         return false;
      // An option given without a value is found too: the result is true and value becomes empty.
      // For a missing one value stays as it was.
      value = it->second;
      return true;
   }

   bool CommandLine::get_option_value(StrAsc const &name, StrUni &value) const
   {
      auto const it = options.find(name);
      if(it == options.end())
         return false;
      value.set_utf8(it->second);
      return true;
   }

   bool CommandLine::get_argument(StrAsc &value, std::uint32_t index) const
   {
      if(index >= arguments.size())
         return false;
      value = arguments[index];
      return true;
   }
}
