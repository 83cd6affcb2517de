// Plotwell's language files and the sources strings are taken from. The
// first byte picks the reader, the rest is the file:
//  0: the header scan and the reading of a language file. Whatever the
//     reading delivered is written and must read back the same.
//  1: the texts of a form file.
//  2: the resource strings of a source file.
#include "plotwell/runtime/TStringLoader.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace
{
   std::string const &scratch()
   {
      static std::string const *rtn = [] {
         char pattern[] = "/tmp/fuzz-plotwell-language-XXXXXX";
         if(::mkdtemp(pattern) == nullptr)
            std::abort();
         // The loader reads the language folder from the store: never the user's.
         ::setenv("XDG_CONFIG_HOME", pattern, 1);
         return new std::string(pattern);
      }();
      return *rtn;
   }

   void write(std::string const &path, std::uint8_t const *data, std::size_t size)
   {
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<char const *>(data), static_cast<std::streamsize>(size));
   }

   bool same(Plotwell::TTransGroups const &a, Plotwell::TTransGroups const &b)
   {
      // Groups without entries are not written.
      std::size_t j = 0;
      for(std::size_t i = 0; i < a.Count(); ++i)
      {
         if(a[i].Count() == 0)
            continue;
         if(j >= b.Count() || a[i].Count() != b[j].Count())
            return false;
         for(std::size_t k = 0; k < a[i].Count(); ++k)
         {
            Plotwell::TTransString const &x = a[i][k];
            Plotwell::TTransString const &y = b[j][k];
            if(x.ID != y.ID || x.EngText != y.EngText || x.TransText != y.TransText || x.Context != y.Context
               || x.conflict != y.conflict || x.verified != y.verified)
               return false;
         }
         ++j;
      }
      return j == b.Count();
   }

   void language_file(Plotwell::TStringLoader &loader, std::string const &path)
   {
      std::string product, version;
      std::int32_t id = 0;
      loader.readHeader(path, product, id, version);
      Plotwell::TTransGroups groups;
      if(!loader.readStrings(path, product, groups, id, version))
         return;
      std::string const copy = scratch() + "/copy.STR";
      loader.DeployXML.clear();
      if(!loader.writeStrings(copy, product, groups, id, version))
         std::abort();
      Plotwell::TTransGroups again;
      std::string product2, version2;
      std::int32_t id2 = 0;
      if(!loader.readStrings(copy, product2, again, id2, version2) || id2 != id || product2 != product
         || version2 != version || !same(groups, again))
         std::abort();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::string const path = scratch() + "/input";
   if(size == 0)
      return 0;
   write(path, data + 1, size - 1);
   // One loader for the whole run, as in the program.
   static Plotwell::TStringLoader *const loader = Plotwell::TStringLoader::Create();
   std::vector<Plotwell::TTransString> entries;
   std::string group;
   switch(data[0] % 3)
   {
   case 0: language_file(*loader, path); break;
   case 1: loader->readDFMStrings(path, group, entries); break;
   case 2: loader->readPasStrings(path, entries); break;
   }
   for(Plotwell::TTransString const &entry: entries)
      if(entry.EngText.size() > size || entry.Context.size() > size)
         std::abort();
   return 0;
}
