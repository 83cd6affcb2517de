/*
 * Builds device descriptions as XML text from a Shape and writes them into a folder.
 * description_text walks the catalogues and the setting identifiers, and include_text walks the
 * same identifiers; one shared test sends each setting to one of the two, so together they hold
 * the full set. Everything that varies between settings is worked out from the identifier, with no
 * random part, so the same shape gives the same bytes each time. The broken descriptions are fixed
 * texts that use none of this.
 */
#include "tools/ddgen/Generator.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Ddgen
{
   namespace
   {
      // XML-escapes the few characters a generated name may hold.
      std::string escaped(std::string const &text)
      {
         // Goes through the input once and appends to a new string, so the ampersand of an escape
         // is not escaped again: a&<b becomes a&amp;&lt;b. An apostrophe passes unchanged, which
         // is enough because attributes here are written in double quotes.
         std::string rtn;
         for(char c: text)
         {
            switch(c)
            {
            case '&': rtn += "&amp;"; break;
            case '<': rtn += "&lt;"; break;
            case '>': rtn += "&gt;"; break;
            case '"': rtn += "&quot;"; break;
            default: rtn += c; break;
            }
         }
         return rtn;
      }

      // The remainders of the identifier choose the optional attributes, so they turn up alone and
      // together. Setting 15 can repeat (15 % 3 is 0) and gets tab-name Tab0 with sort-order 15
      // (15 % 5 is 0), but no default (15 % 7 is 1).
      std::string setting_element(Shape const &shape, std::uint32_t id, std::string const &indent)
      {
         std::ostringstream out;
         out << indent << "<setting name=\"Setting" << id << "\" id=\"" << id << "\"";
         // A repeat count of 0 or 1 leaves the attribute out.
         bool const repeated = shape.repeat_count > 1 && id % 3 == 0;
         if(repeated)
            out << " repeat-count=\"" << shape.repeat_count << "\"";
         if(id % 5 == 0)
            out << " tab-name=\"Tab" << id % 3 << "\" sort-order=\"" << id << "\"";
         if(id % 7 == 0)
            out << " default=\"\" read-only=\"false\" auto-refresh=\"false\"";
         out << ">\n";
         auto const &keywords = component_keywords();
         for(std::uint32_t c = 0; c < shape.comps; ++c)
         {
            // Each setting takes up the keyword list where the one before stopped, and the
            // remainder wraps it round. With three components, setting 1 takes indexes 3 to 5,
            // setting 2 takes 6 to 8, and setting 7 takes 21, 0 and 1 of the 22.
            std::string const keyword = shape.every_keyword
               ? keywords[(std::size_t(id) * shape.comps + c) % keywords.size()]
               : std::string("uint4");
            // Component names start again at c0 in each setting, so they are unique only within
            // one.
            out << indent << "  " << component_element(keyword, "c" + std::to_string(c), shape.prefixes) << "\n";
         }
         out << indent << "</setting>\n";
         return out.str();
      }

      // Both text builders have to ask this one function: with two separate rules a setting could
      // be written twice or be lost. Of ten settings, 4 and 8 go to the include file.
      bool from_include(Shape const &shape, std::uint32_t id)
      { return shape.includes && id % 4 == 0; }
   }

   std::vector<std::string> const &component_keywords()
   {
      // Built on the first call and kept until the program ends, so the returned reference stays
      // valid. The order counts: setting_element picks by position, so a keyword added or moved
      // changes the generated files.
      static std::vector<std::string> const keywords = {
         "uint1", "uint2", "uint4", "int1", "int2", "int4", "bool", "float", "double", "enum", "enumi4",
         "enumi2", "string", "choice", "bitfield", "ipaddr", "tls-private-key", "tls-certificate",
         "md-float-array", "ssid", "ipaddr6", "serial-no" };
      return keywords;
   }

   // The start tag is left open while the branches add attributes to it. Child elements are
   // collected in body, as they can follow only once the tag is closed.
   std::string component_element(std::string const &keyword, std::string const &name, bool prefixes)
   {
      std::ostringstream out;
      out << "<" << keyword << " name=\"" << escaped(name) << "\"";
      if(prefixes)
         out << " format-prefix=\"" << escaped(name) << "=\" format-postfix=\";\"";
      std::string body;
      // A keyword that no branch names, such as bool or ipaddr, gets no further attributes and
      // falls through to the description below.
      if(keyword == "uint1" || keyword == "uint2" || keyword == "uint4" || keyword == "int2")
         out << " min=\"0\" max=\"200\"";
      else if(keyword == "int1" || keyword == "int4")
         out << " min=\"-100\" max=\"100\"";
      else if(keyword == "float" || keyword == "double")
         out << " digits=\"5\" min=\"-1000\" max=\"1000\"";
      else if(keyword == "enum" || keyword == "enumi4" || keyword == "enumi2")
         body = "<item name=\"Off\" value=\"0\"/><item name=\"On\" value=\"1\"/>";
      else if(keyword == "string")
         out << " length=\"32\"";
      else if(keyword == "choice")
      {
         out << " length=\"16\"";
         body = "<item name=\"Fast\" value=\"fast\"/><item name=\"Slow\" value=\"slow\"/>";
      }
      else if(keyword == "bitfield")
         out << " size=\"8\"";
      else if(keyword == "ssid")
         out << " pick=\"1\" ssid-pos=\"0\" dbm-pos=\"1\" encrypted-pos=\"2\"";
      // The kinds with items have those as their whole content; the others get a description, so
      // no component element is left without a child.
      if(body.empty())
         out << "><description>The " << escaped(name) << " value.</description></" << keyword << ">";
      else
         out << ">" << body << "</" << keyword << ">";
      return out.str();
   }

   std::string description_name(std::uint32_t index)
   {
      std::ostringstream out;
      // Indexes start at 0 and names at 1, so index 0 is model-1.dd, which agrees with the model
      // number inside the file.
      out << "model-" << (index + 1) << ".dd";
      return out.str();
   }

   std::string include_name(std::uint32_t index, std::uint32_t major_version)
   {
      std::ostringstream out;
      // The index is raised by one but the major version is used as it is: index 0 with version 0
      // gives include-1-0.xml.
      out << "include-" << (index + 1) << "-" << major_version << ".xml";
      return out.str();
   }

   std::string description_text(Shape const &shape, std::uint32_t index)
   {
      std::ostringstream out;
      out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<device-description model-no=\"" << escaped(shape.model_prefix) << " " << (index + 1)
          << "\" device-type=\"" << std::uint16_t(shape.first_device_type + index)
          << "\" config-protocol=\"zarvel\" refresh-interval=\"5000\" supports-defaults=\"true\""
          << " description=\"Generated device " << (index + 1) << "\">\n";
      if(shape.os_config)
         out << "  <os-config protocol=\"srecord\" baud-rate=\"115200\" file-name-image=\"os.obj\">\n"
             << "    <os-admonition>Keep the device powered.</os-admonition>\n"
             << "    <srecord model-no=\"M" << (index + 1) << "\" model-address=\"256\" os-sig-address=\"512\"/>\n"
             << "  </os-config>\n";
      // Each catalogue repeats the same settings; only the version and the name of the include
      // file differ.
      for(std::uint32_t major = 0; major < shape.catalogs; ++major)
      {
         out << "  <setting-catalog major-version=\"" << major << "\">\n";
         // Starts afresh for each catalogue, as each has its own include file. The element is
         // written once, at the first included identifier: settings 1 to 3 come first, then the
         // include, then 5, 6, 7 and 9, while 8 adds nothing more.
         bool include_written = false;
         for(std::uint32_t id = 1; id <= shape.settings; ++id)
         {
            if(from_include(shape, id))
            {
               if(!include_written)
                  out << "    <include href=\"" << include_name(index, major) << "\"/>\n";
               include_written = true;
            }
            else
               out << setting_element(shape, id, "    ");
         }
         out << "  </setting-catalog>\n";
      }
      out << "</device-description>\n";
      return out.str();
   }

   // The index and the version have no names because the text does not depend on them: all include
   // files of a shape have the same content.
   std::string include_text(Shape const &shape, std::uint32_t, std::uint32_t)
   {
      if(!shape.includes)
         return std::string();
      std::ostringstream out;
      out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings-include>\n";
      for(std::uint32_t id = 1; id <= shape.settings; ++id)
      {
         if(from_include(shape, id))
            out << setting_element(shape, id, "  ");
      }
      out << "</settings-include>\n";
      return out.str();
   }

   std::uint32_t write_library(std::string const &folder, Shape const &shape)
   {
      // Makes missing parent folders too, and an existing folder is no error. Files already there
      // under other names stay.
      std::filesystem::create_directories(folder);
      // Binary mode keeps the line feeds as they are on each platform, and truncation replaces an
      // older file of the same name.
      auto write = [&](std::string const &name, std::string const &text) {
         std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary | std::ios::trunc);
         out << text;
         // A stream that could not be opened is already in a failed state, so this test covers a
         // failed open as well. The exception ends the run and leaves the files written before it
         // in place.
         if(!out)
            throw std::runtime_error("cannot write " + folder + "/" + name);
      };
      for(std::uint32_t i = 0; i < shape.files; ++i)
      {
         write(description_name(i), description_text(shape, i));
         if(shape.includes)
         {
            // The names come from the same function as the href in the description, which is what
            // makes the references resolve.
            for(std::uint32_t major = 0; major < shape.catalogs; ++major)
               write(include_name(i, major), include_text(shape, i, major));
         }
      }
      // Include files are not counted: 2 files with 3 catalogues and includes put 8 files in the
      // folder but return 2.
      return shape.files;
   }

   std::vector<std::pair<std::string, Broken>> const &broken_kinds()
   {
      // The names pair with the enumerators by hand, so a new kind needs an entry here as well as
      // a case in broken_text.
      static std::vector<std::pair<std::string, Broken>> const kinds = {
         { "malformed-xml", Broken::malformed_xml },
         { "missing-device-type", Broken::missing_device_type },
         { "bad-boolean", Broken::bad_boolean },
         { "missing-include", Broken::missing_include },
         { "bad-repeat-count", Broken::bad_repeat_count },
         { "no-setting-id", Broken::no_setting_id },
         { "os-config-no-baud", Broken::os_config_no_baud },
         { "bad-major-version", Broken::bad_major_version } };
      return kinds;
   }

   std::string broken_text(Broken kind)
   {
      std::string const head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
      // A whole setting for the case whose flaw lies outside it; the cases with a flaw in the
      // setting spell out their own.
      std::string const setting = "<setting name=\"A\" id=\"1\"><uint4 name=\"a\"/></setting>";
      switch(kind)
      {
      case Broken::malformed_xml:
         // Ends with two elements still open, the description and its catalogue.
         return head + "<device-description model-no=\"Broken\" device-type=\"1\"><setting-catalog major-version=\"0\">";
      case Broken::missing_device_type:
         return head + "<device-description model-no=\"Broken\"/>\n";
      case Broken::bad_boolean:
         return head + "<device-description model-no=\"Broken\" device-type=\"1\" supports-defaults=\"yes\"/>\n";
      case Broken::missing_include:
         return head + "<device-description model-no=\"Broken\" device-type=\"1\"><setting-catalog major-version=\"0\">"
            "<include href=\"no-such-include.xml\"/></setting-catalog></device-description>\n";
      case Broken::bad_repeat_count:
         return head + "<device-description model-no=\"Broken\" device-type=\"1\"><setting-catalog major-version=\"0\">"
            "<setting name=\"A\" id=\"1\" repeat-count=\"0\"><uint4 name=\"a\"/></setting></setting-catalog></device-description>\n";
      case Broken::no_setting_id:
         return head + "<device-description model-no=\"Broken\" device-type=\"1\"><setting-catalog major-version=\"0\">"
            "<setting name=\"A\"><uint4 name=\"a\"/></setting></setting-catalog></device-description>\n";
      case Broken::os_config_no_baud:
         return head + "<device-description model-no=\"Broken\" device-type=\"1\"><os-config protocol=\"qelos\"/>"
            "</device-description>\n";
      case Broken::bad_major_version:
         return head + "<device-description model-no=\"Broken\" device-type=\"1\"><setting-catalog major-version=\"x\">"
            + setting + "</setting-catalog></device-description>\n";
      }
      // Reached only for a value that is none of the enumerators, as each case above returns.
      return std::string();
   }
}
