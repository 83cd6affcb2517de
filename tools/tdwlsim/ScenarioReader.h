#ifndef TDWLSIM_SCENARIOREADER_H
#define TDWLSIM_SCENARIOREADER_H

#include "tools/tdwlsim/Scenario.h"

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace tdwlsim
{
   // A scenario file that cannot be used. line and column count from 1; 0
   // when the fault is not at one place of the text (an element's meaning
   // rather than its spelling). The text never holds a password.
   class ScenarioError: public std::runtime_error
   {
   public:
      ScenarioError(std::string const &message, std::uint32_t line, std::uint32_t column,
                    std::string const &file_name = std::string());

      std::string const &get_message() const { return message; }
      std::uint32_t get_line() const { return line; }
      std::uint32_t get_column() const { return column; }
      std::string const &get_file_name() const { return file_name; }

   private:
      std::string message;
      std::uint32_t line;
      std::uint32_t column;
      std::string file_name;
   };

   // Reads a scenario document:
   //   <scenario version="1">
   //     <server name="..." interface-version="1.3.13.1" refuse-logons="false"/>
   //     <accounts>
   //       <account name="..." password="..." access-level="2000"/>
   //     </accounts>
   //   </scenario>
   // Every part is optional; what is left out keeps Scenario's default, and an
   // <accounts> element replaces the default accounts. Unknown elements and
   // attributes are refused so that a misspelt name is not silently ignored.
   // Throws ScenarioError only.
   Scenario read_scenario(std::string const &bytes);
   Scenario read_scenario(std::istream &in);

   // As read_scenario, with the file's name in the error.
   Scenario read_scenario_file(std::string const &file_name);

   // Scenario files larger than this are refused unread.
   inline constexpr std::size_t max_scenario_size = 1u << 20;
}

#endif
