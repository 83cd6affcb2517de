#include "core/CommandLine.h"

#include "core/Ascii.h"
#include "core/MsgExcept.h"


namespace Qel
{
   namespace
   {
      enum class state_type { between_tokens, comment, one_dash, argument, option_name, option_value };

      bool is_space(wchar_t c)
      { return Ascii::is_space(c); }

      StrAsc utf8_of(StrUni const &token)
      {
         StrAsc rtn;
         token.to_utf8(rtn);
         return rtn;
      }
   }

   void CommandLine::parse_command_line(char const *text)
   {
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
      bool quoting = false;
      int depth = 0;

      auto take_name = [&]() {
         StrAsc const name(utf8_of(token));
         if(expected_options.find(name) == expected_options.end())
            throw ExcUnknownOption(name);
         option = name;
         token.clear();
      };
      auto store_option = [&](StrAsc const &value) { options[option] = value; };
      // Braces and quotes inside arguments and option values; false when the
      // character is something else.
      auto group = [&](wchar_t c) -> bool {
         if(c == L'{' && !quoting)
         {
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
         if(c == L'"' && depth == 0)
         {
            quoting = !quoting;
            return true;
         }
         return false;
      };

      for(wchar_t const *p = text ? text : L""; *p; )
      {
         wchar_t const c = *p;
         bool consumed = true;
         switch(state)
         {
         case state_type::between_tokens:
            if(is_space(c))
               break;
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
               token.append_char(L'-');
               state = state_type::argument;
               consumed = false;
            }
            break;

         case state_type::argument:
            if(group(c))
               break;
            if(is_space(c) && !quoting && depth == 0)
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
            if(group(c))
               break;
            if(is_space(c) && !quoting && depth == 0)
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

      if(quoting)
         throw MsgExcept("Unmatched quotation marks in input");
      if(depth > 0)
         throw MsgExcept("Unmatched braces in input");
      switch(state)
      {
      case state_type::argument:
         arguments.push_back(utf8_of(token));
         break;
      case state_type::option_name:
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
