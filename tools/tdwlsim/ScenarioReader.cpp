#include "tools/tdwlsim/ScenarioReader.h"

#include "core/xml/Element.h"
#include "core/xml/ParsingError.h"

#include <charconv>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>

namespace tdwlsim
{
   namespace
   {
      using Qel::StrUni;
      using Qel::Xml::Element;

      std::string utf8(StrUni const &text)
      {
         auto const bytes = text.to_utf8();
         return std::string(bytes.c_str(), bytes.length());
      }

      [[noreturn]] void fail(std::string const &message)
      {
         throw ScenarioError(message, 0, 0);
      }

      bool is_blank(StrUni const &text)
      {
         for(std::uint32_t i = 0; i < text.length(); ++i)
            if(text[i] != L' ' && text[i] != L'\t' && text[i] != L'\r' && text[i] != L'\n')
               return false;
         return true;
      }

      // Refuses attributes outside the given names, and text, which no
      // element of the format carries.
      void check_element(Element const &element, std::string const &where, std::initializer_list<wchar_t const *> names)
      {
         for(auto const &[name, value]: element.get_attributes())
         {
            bool known = false;
            for(auto const *allowed: names)
               known = known || name == StrUni(allowed);
            if(!known)
               fail(where + ": unknown attribute \"" + utf8(name) + "\"");
         }
         if(!is_blank(element.get_cdata_wstr()))
            fail(where + ": unexpected text");
      }

      StrUni const *find_attribute(Element const &element, wchar_t const *name)
      {
         auto const found = element.get_attributes().find(StrUni(name));
         return found == element.get_attributes().end() ? nullptr : &found->second;
      }

      std::uint32_t read_level(StrUni const &text, std::string const &where)
      {
         std::string const digits = utf8(text);
         std::uint32_t value = 0;
         auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
         if(digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            fail(where + ": access-level \"" + digits + "\" is not a number from 0 to 4294967295");
         return value;
      }

      bool read_bool(StrUni const &text, std::string const &where, char const *name)
      {
         if(text == StrUni(L"true") || text == StrUni(L"1"))
            return true;
         if(text == StrUni(L"false") || text == StrUni(L"0"))
            return false;
         fail(where + ": " + name + " \"" + utf8(text) + "\" is neither true nor false");
      }

      // Dotted numbers, as the clients compare them ("1.3.13.1").
      void check_version(StrUni const &text)
      {
         bool digit_before = false;
         for(std::uint32_t i = 0; i < text.length(); ++i)
         {
            wchar_t const ch = text[i];
            if(ch >= L'0' && ch <= L'9')
               digit_before = true;
            else if(ch == L'.' && digit_before && i + 1 < text.length())
               digit_before = false;
            else
               fail("server: interface-version \"" + utf8(text) + "\" is not a dotted version number");
         }
         if(!digit_before)
            fail("server: interface-version \"" + utf8(text) + "\" is not a dotted version number");
      }

      void read_server(Element const &server, Scenario &scenario)
      {
         check_element(server, "server", {L"name", L"interface-version", L"refuse-logons"});
         if(auto const *name = find_attribute(server, L"name"))
         {
            if(name->length() == 0)
               fail("server: name is empty");
            scenario.server_name = *name;
         }
         if(auto const *version = find_attribute(server, L"interface-version"))
         {
            check_version(*version);
            scenario.interface_version = *version;
         }
         if(auto const *refuse = find_attribute(server, L"refuse-logons"))
            scenario.refuse_logons = read_bool(*refuse, "server", "refuse-logons");
      }

      void read_accounts(Element &accounts, Scenario &scenario)
      {
         check_element(accounts, "accounts", {});
         scenario.accounts.clear();
         std::uint32_t number = 0;
         for(auto const &child: accounts)
         {
            std::string const where = "account " + std::to_string(++number);
            if(child->get_name() != StrUni(L"account"))
               fail("accounts: unknown element <" + utf8(child->get_name()) + ">");
            if(!child->empty())
               fail(where + ": unexpected element <" + utf8((*child->begin())->get_name()) + ">");
            check_element(*child, where, {L"name", L"password", L"access-level"});
            Account account;
            auto const *name = find_attribute(*child, L"name");
            if(name == nullptr || name->length() == 0)
               fail(where + ": needs a name");
            account.name = *name;
            auto const *password = find_attribute(*child, L"password");
            if(password == nullptr)
               fail(where + " (\"" + utf8(*name) + "\"): needs a password");
            account.password = *password;
            if(auto const *level = find_attribute(*child, L"access-level"))
               account.access_level = read_level(*level, where + " (\"" + utf8(*name) + "\")");
            if(scenario.find_account(account.name) != nullptr)
               fail(where + ": the name \"" + utf8(*name) + "\" is given twice");
            scenario.accounts.push_back(std::move(account));
         }
      }

      Scenario read_document(Element &root)
      {
         if(root.get_name() != StrUni(L"scenario"))
            fail("the root element is <" + utf8(root.get_name()) + ">, not <scenario>");
         check_element(root, "scenario", {L"version"});
         if(auto const *version = find_attribute(root, L"version"))
            if(*version != StrUni(L"1"))
               fail("scenario version \"" + utf8(*version) + "\" is not supported (this simulator reads version 1)");
         Scenario scenario;
         bool seen_server = false;
         bool seen_accounts = false;
         for(auto const &child: root)
         {
            // Room is left here for devices, networks, settings and script.
            if(child->get_name() == StrUni(L"server"))
            {
               if(seen_server)
                  fail("<server> is given twice");
               seen_server = true;
               if(!child->empty())
                  fail("server: unexpected element <" + utf8((*child->begin())->get_name()) + ">");
               read_server(*child, scenario);
            }
            else if(child->get_name() == StrUni(L"accounts"))
            {
               if(seen_accounts)
                  fail("<accounts> is given twice");
               seen_accounts = true;
               read_accounts(*child, scenario);
            }
            else
               fail("unknown element <" + utf8(child->get_name()) + "> in <scenario>");
         }
         return scenario;
      }

      // The parser's own message out of its XML Parsing Error","message","line","column" text.
      std::string parser_message(Qel::Xml::ParsingError const &e)
      {
         std::string const text(e.what());
         std::string const separator("\",\"");
         auto const first = text.find(separator);
         auto const last = text.rfind(separator);
         auto const before_last = last == std::string::npos || last == 0 ? std::string::npos : text.rfind(separator, last - 1);
         if(first == std::string::npos || before_last == std::string::npos || before_last <= first)
            return text;
         return text.substr(first + separator.size(), before_last - first - separator.size());
      }

      // Line and column (from 1) of the byte at offset.
      std::pair<std::uint32_t, std::uint32_t> position_of(std::string const &bytes, std::size_t offset)
      {
         std::uint32_t line = 1;
         std::uint32_t column = 1;
         for(std::size_t i = 0; i < offset && i < bytes.size(); ++i)
         {
            if(bytes[i] == '\n')
            {
               ++line;
               column = 1;
            }
            else
               ++column;
         }
         return {line, column};
      }

      std::string describe(std::string const &message, std::uint32_t line, std::uint32_t column,
                           std::string const &file_name)
      {
         std::string rtn(file_name);
         if(!rtn.empty())
            rtn += ": ";
         if(line != 0)
            rtn += "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
         return rtn + message;
      }
   }

   ScenarioError::ScenarioError(std::string const &message_, std::uint32_t line_, std::uint32_t column_,
                                std::string const &file_name_):
      std::runtime_error(describe(message_, line_, column_, file_name_)),
      message(message_),
      line(line_),
      column(column_),
      file_name(file_name_)
   {}

   Scenario read_scenario(std::string const &bytes)
   {
      if(bytes.size() > max_scenario_size)
         fail("the scenario is larger than " + std::to_string(max_scenario_size) + " bytes");
      Element::value_type root(new Element);
      std::istringstream in(bytes);
      try
      {
         root->input(in);
      }
      catch(Qel::Xml::ParsingError const &e)
      {
         // the parser counts lines from 0
         throw ScenarioError(parser_message(e), e.get_line() + 1, e.get_column());
      }
      catch(std::exception const &e)
      {
         throw ScenarioError(e.what(), 0, 0);
      }
      in.clear();
      auto const stopped = in.tellg();
      auto const end = stopped < 0 ? bytes.size() : static_cast<std::size_t>(stopped);
      for(std::size_t i = end; i < bytes.size(); ++i)
      {
         char const ch = bytes[i];
         if(ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
         {
            auto const [line, column] = position_of(bytes, i);
            throw ScenarioError("content after the end of <scenario>", line, column);
         }
      }
      try
      {
         return read_document(*root);
      }
      catch(ScenarioError const &)
      {
         throw;
      }
      catch(std::exception const &e)
      {
         throw ScenarioError(e.what(), 0, 0);
      }
   }

   Scenario read_scenario(std::istream &in)
   {
      std::string bytes;
      char buffer[4096];
      while(in.read(buffer, sizeof(buffer)) || in.gcount() > 0)
      {
         bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
         if(bytes.size() > max_scenario_size)
            fail("the scenario is larger than " + std::to_string(max_scenario_size) + " bytes");
      }
      if(in.bad())
         fail("the scenario could not be read");
      return read_scenario(bytes);
   }

   Scenario read_scenario_file(std::string const &file_name)
   {
      std::ifstream in(file_name, std::ios::binary);
      if(!in)
         throw ScenarioError("cannot open the scenario file", 0, 0, file_name);
      try
      {
         return read_scenario(in);
      }
      catch(ScenarioError const &e)
      {
         throw ScenarioError(e.get_message(), e.get_line(), e.get_column(), file_name);
      }
   }
}
