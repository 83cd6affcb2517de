#ifndef CORE_COMMANDLINE_H
#define CORE_COMMANDLINE_H

#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <exception>
#include <map>
#include <set>
#include <vector>

namespace Qel
{
   // Splits a text into positional arguments and "--name=value" options, with
   // double quotes and brace groups; only registered option names are accepted,
   // compared without regard to case. The same tokenizer reads the brace-grouped
   // list values of server settings, one group per argument.
   class CommandLine
   {
   public:
      class ExcUnknownOption: public std::exception
      {
      public:
         explicit ExcUnknownOption(StrAsc const &name): option_name(name) {}
         ~ExcUnknownOption() override = default;
         char const *what() const noexcept override { return "Unrecognised command line option"; }
         StrAsc const &get_option_name() const { return option_name; }

      private:
         StrAsc option_name;
      };

      CommandLine() = default;

      void add_expected_option(StrAsc const &name) { expected_options.insert(name); }

      // Clears the options and arguments read before (not the expected options).
      // Throws MsgExcept for unmatched braces or quotes and ExcUnknownOption for a
      // name not registered; what was read until then stays.
      void parse_command_line(wchar_t const *text);
      // The text is UTF-8.
      void parse_command_line(char const *text);

      // Splits at white space alone, with the quoting and brace rules of
      // parse_command_line: every token is an argument as it stands, one that
      // starts with "-", "--" or "#" too, in order. Throws MsgExcept for
      // unmatched braces or quotes.
      static std::vector<StrAsc> split_arguments(wchar_t const *text);

      bool get_option_value(StrAsc const &name, StrAsc &value) const;
      bool get_option_value(StrAsc const &name, StrUni &value) const;
      bool get_argument(StrAsc &value, std::uint32_t index) const;
      std::uint32_t get_arguments_count() const { return std::uint32_t(arguments.size()); }

   private:
      std::set<StrAsc> expected_options;
      std::map<StrAsc, StrAsc> options;
      std::vector<StrAsc> arguments;
   };
}

#endif
