// Plotwell's settings files and command line. The first byte picks the
// reader:
//  0: an XML settings file. Two bytes give the file's length, the file
//     follows; the rest is a script of reads, writes and moves of the
//     current node at arbitrary paths, then the save. A file that did not
//     load must be left as it was; a saved file must load again.
//  1: an ini file parsed, written and parsed again: the two must be equal,
//     and every write the file accepted must read back.
//  2: parameters separated by NUL bytes, looked up as options and parsed
//     as server addresses.
#include "ByteSource.h"

#include "plotwell/runtime/CommandLine.h"
#include "plotwell/runtime/TMemIniFile.h"
#include "plotwell/runtime/TXMLInifile.h"
#include "plotwell/runtime/UriAddress.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

namespace
{
   std::string const &scratch()
   {
      static std::string const *rtn = [] {
         char pattern[] = "/tmp/fuzz-plotwell-settings-XXXXXX";
         if(::mkdtemp(pattern) == nullptr)
            std::abort();
         return new std::string(pattern);
      }();
      return *rtn;
   }

   std::string text(fuzzing::ByteSource &in)
   {
      std::vector<std::uint8_t> const bytes = in.bytes();
      return std::string(bytes.begin(), bytes.end());
   }

   std::string read_back(std::string const &path)
   {
      std::ifstream file(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
   }

   void write(std::string const &path, std::string const &bytes)
   {
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file << bytes;
   }

   void xml_settings(fuzzing::ByteSource &in)
   {
      std::size_t length = in.byte();
      length = length << 8 | in.byte();
      std::string content;
      while(length-- > 0 && in.more())
         content += static_cast<char>(in.byte());
      std::string const path = scratch() + "/settings.xml";
      write(path, content);
      bool loaded = false;
      {
         Plotwell::TXMLInifile settings(path, false);
         loaded = settings.openFile();
         int steps = 0;
         while(in.more() && ++steps < 200)
         {
            std::uint8_t const op = in.byte();
            std::string const where = text(in);
            switch(op % 12)
            {
            case 0: settings.readString(where, ""); break;
            case 1: settings.readInteger(where, 0); break;
            case 2: settings.readBoolean(where, false); break;
            case 3: settings.readSingle(where, 0); break;
            case 4: settings.readAttributeString(where, text(in), ""); break;
            case 5: settings.writeString(where, text(in)); break;
            case 6: settings.writeInteger(where, static_cast<std::int32_t>(in.byte() * 65793u)); break;
            case 7: settings.writeSingle(where, static_cast<float>(in.byte()) / 7.0f); break;
            case 8: settings.writeAttributeString(where, text(in), text(in)); break;
            case 9: settings.setRootNode(where, (in.byte() & 1) != 0, (in.byte() & 1) != 0); break;
            case 10: settings.setRootNodeToDocumentNode(); break;
            case 11: settings.writeAttributeBoolean(where, (in.byte() & 1) != 0); break;
            }
         }
         bool const saved = settings.saveFile();
         if(!loaded && saved)
            std::abort();
      }
      if(!loaded)
      {
         if(read_back(path) != content)
            std::abort();
         return;
      }
      Plotwell::TXMLInifile again(path, false);
      if(!again.openFile())
         std::abort();
   }

   void ini_file(fuzzing::ByteSource &in)
   {
      std::string const bytes(reinterpret_cast<char const *>(in.data + in.at), in.size - in.at);
      Plotwell::TMemIniFile ini;
      ini.SetText(bytes);
      // A few writes, taken from the start of the input.
      fuzzing::ByteSource script{in.data + in.at, in.size - in.at};
      std::vector<std::vector<std::string>> accepted;
      for(int i = 0; i < 4 && script.more(); ++i)
      {
         std::string section = text(script), key = text(script), value = text(script);
         if(ini.WriteString(section, key, value))
            accepted.push_back({section, key, value});
      }
      Plotwell::TMemIniFile copy;
      copy.SetText(ini.Encode());
      if(!(copy == ini) || copy.ReplacedCharacters() != 0)
         std::abort();
      for(auto const &write: accepted)
         if(copy.ReadString(write[0], write[1], "\x01missing") == "\x01missing")
            std::abort();
   }

   void command_line(fuzzing::ByteSource &in)
   {
      std::string const bytes(reinterpret_cast<char const *>(in.data + in.at), in.size - in.at);
      std::vector<std::string> parameters;
      std::size_t start = 0;
      while(start <= bytes.size())
      {
         std::size_t end = bytes.find('\0', start);
         if(end == std::string::npos)
            end = bytes.size();
         parameters.push_back(bytes.substr(start, end - start));
         start = end + 1;
      }
      for(char const *name: {"workdir", "Server", "User", "UserName", "Password", ""})
      {
         std::string const value = Plotwell::getCommandLineOptionValue(parameters, name);
         if(value.size() > bytes.size())
            std::abort();
      }
      for(std::string const &parameter: parameters)
      {
         Plotwell::TUriAddress const address = Plotwell::ParseUriAddressText(parameter);
         if(address.Port < 0 || address.Port > 65535 || (address.Port != 0 && !address.PortInRange)
            || address.Host.size() > parameter.size() + 2)
            std::abort();
         std::int32_t port = -1;
         if(Plotwell::ParseUriAddress(port, parameter) != address.Host || port != address.Port)
            std::abort();
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzing::ByteSource in{data, size};
   switch(in.byte() % 3)
   {
   case 0: xml_settings(in); break;
   case 1: ini_file(in); break;
   case 2: command_line(in); break;
   }
   return 0;
}
