// Plotwell's settings file through the viewer's settings: two bytes give the
// length of plotwell.ini, the file follows; the rest is a script of recent-list,
// connection and option changes and of item operations. The settings are then
// written, read back, and must give the same values.
#include "ByteSource.h"

#include "plotwell/app/FSLAssociations.h"
#include "plotwell/app/TViewerSettings.h"
#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TMemIniFile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

namespace
{
   // Makes the scratch folder on the first call and returns the same path afterwards, so all
   // inputs in one process reuse one folder. The string is deliberately left allocated and stays
   // valid until the process ends.
   std::string const &scratch()
   {
      static std::string const *rtn = [] {
         // Every flush syncs: memory-backed when the machine has it.
         char shm_pattern[] = "/dev/shm/fuzz-plotwell-ini-XXXXXX";
         // mkdtemp writes the chosen name into the pattern itself, so both patterns are writable
         // arrays rather than pointers to literals.
         char tmp_pattern[] = "/tmp/fuzz-plotwell-ini-XXXXXX";
         char *pattern = ::mkdtemp(shm_pattern);
         if(pattern == nullptr)
            pattern = ::mkdtemp(tmp_pattern);
         if(pattern == nullptr)
            std::abort();
         // The protection key stays in the scratch folder.
         ::setenv("XDG_CONFIG_HOME", pattern, 1);
         // Replaces the message box with a handler that does nothing, so no message interrupts a
         // run.
         Plotwell::SetPlainMessageBox([](std::string const &) {});
         // The pattern lives in a local array, so the path is copied before the function returns.
         return new std::string(pattern);
      }();
      return *rtn;
   }

   // Keeps the bytes as they are, so the result may hold zeros, line breaks and separators, unlike
   // plain_text.
   std::string text(fuzzing::ByteSource &in)
   {
      std::vector<std::uint8_t> const bytes = in.bytes();
      return std::string(bytes.begin(), bytes.end());
   }

   // Letters, digits and the punctuation of paths and connection strings.
   std::string plain_text(fuzzing::ByteSource &in)
   {
      // The 15 characters are picked by remainder, with the closing zero left out of the count:
      // byte 25 gives index 10, a semicolon.
      static char const alphabet[] = "abcDEF019 ;=/._";
      std::string rtn;
      for(std::uint8_t b: in.bytes())
         rtn += alphabet[b % (sizeof alphabet - 1)];
      return rtn;
   }

   char const *item_name(std::uint8_t b)
   {
      // Holds Password in two spellings so that lookups meet names differing only in case. The
      // divisor below must match the number of names.
      static char const *const names[] = {"Data Source", "User ID", "Password", "Database", "password", "x"};
      return names[b % 6];
   }

   // Checks removal and adding separately, each starting from the same target. After removal the
   // text must be empty or end with the separator; after adding, the value must be found again and
   // the text must end with the separator.
   void item_operations(std::string const &name, std::string value, std::string target)
   {
      std::string changed = target;
      Plotwell::RemoveDelimitedValue(name, changed, ';');
      if(!changed.empty() && changed.back() != ';')
         std::abort();
      // A separator inside the value would end the item early, so the value is cut there: "a;b" is
      // added and expected back as "a".
      if(value.find(';') != std::string::npos)
         value.erase(value.find(';'));
      Plotwell::AddDelimitedValue(name, value, target, ';');
      if(Plotwell::GetDelimitedValue(name, target, ';') != value || target.back() != ';')
         std::abort();
   }

   // A written entry comes back when nothing in it is lost on the way.
   bool comes_back(std::string const &entry, std::size_t index)
   {
      // Tells whether entry number index can be expected back unchanged. It says no for an entry
      // that is empty, has blanks at its ends, is refused by the ini file, or contains its own key
      // in any case. For index 3 the key is "n3=", so "/tmp/N3=x" is ruled out.
      std::string const key = "n" + std::to_string(index) + "=";
      Plotwell::TMemIniFile probe;
      if(entry.empty() || Plotwell::Trim(entry) != entry || !probe.WriteString("RecentFiles", key.substr(0, key.size() - 1), entry))
         return false;
      // Adding on the left avoids a subtraction that would wrap round when the entry is shorter
      // than the key.
      for(std::size_t i = 0; i + key.size() <= entry.size(); ++i)
         if(Plotwell::SameText(std::string_view(entry).substr(i, key.size()), key))
            return false;
      return true;
   }

   std::string normal(std::string const &connection)
   {
      // Splitting and joining brings two connection strings to one form, so a difference in layout
      // alone does not count as a lost value.
      return Plotwell::JoinDelimitedItems(Plotwell::SplitDelimitedItems(connection, ';'), ';');
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   using namespace Plotwell;
   fuzzing::ByteSource in{data, size};
   // The high byte comes first: bytes 1 and 2 give 1 * 256 + 2 = 258. A length beyond the input is
   // harmless, as the loop below also stops when the bytes run out.
   std::size_t length = in.byte();
   length = length << 8 | in.byte();
   std::string content;
   while(length-- > 0 && in.more())
      content += static_cast<char>(in.byte());
   std::string const path = scratch() + "/plotwell.ini";
   {
      // Binary mode keeps the bytes exact for the comparison below, and the block closes the file
      // before the settings open it.
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file << content;
   }

   TViewerSettings first(path);
   if(!first.GetIniFile().ReadError().empty())
   {
      // A file refused as no settings file is never written over.
      first.WriteIniInfo();
      std::ifstream back(path, std::ios::binary);
      std::string const kept{std::istreambuf_iterator<char>(back), std::istreambuf_iterator<char>()};
      if(kept != content)
         std::abort();
      return 0;
   }
   // Done to both sets of settings, here and after reading back, so that the recent lists are
   // compared in the same form.
   MakeRecentEntriesBare(first.GetRecentFiles());
   int steps = 0;
   // At most 63 changes are made, since the counter is raised before it is compared.
   while(in.more() && ++steps < 64)
   {
      std::uint8_t const op = in.byte();
      switch(op % 9)
      {
      case 0: first.AddRecentFilename(plain_text(in), static_cast<TViewMode>(in.byte() % 5)); break;
      case 1: first.RemoveRecentFilename(plain_text(in), static_cast<TViewMode>(in.byte() % 5)); break;
      case 2: first.SetRememberConnection((in.byte() & 1) != 0, plain_text(in)); break;
      case 3: first.SetConnectionString(plain_text(in)); break;
      // The product spreads one byte over all 32 bits, so sizes include zero, very large and
      // negative numbers: byte 255 gives 4294967295, stored as -1.
      case 4: first.Options().Font.Size = static_cast<std::int32_t>(in.byte() * 16843009u); break;
      case 5: first.Options().LockTimeStamp = (in.byte() & 1) != 0; break;
      case 6: item_operations(item_name(in.byte()), text(in), text(in)); break;
      case 7: StoreFSLAssociation(first.GetIniFile(), text(in), text(in)); break;
      // Puts the entry straight into the list without AddRecentFilename, so it may hold text that
      // cannot survive a line of the file; comes_back allows for that at the end.
      case 8: first.GetRecentFiles().push_back({text(in), in.byte()}); break;
      }
   }
   first.WriteIniInfo();

   TViewerSettings second(path);
   MakeRecentEntriesBare(second.GetRecentFiles());
   // The options must match exactly, and the file just written must no longer count as a first
   // start.
   if(!(second.Options() == first.Options()) || second.GetFirstTime())
      std::abort();
   if(second.GetRememberConnection() != first.GetRememberConnection())
      std::abort();
   // Read after WriteIniInfo, so it is what the first settings hold once written. A string with
   // blanks at its ends or with line breaks cannot survive as one line of the file and is not
   // compared.
   std::string const connection = first.GetConnectionString();
   if(Trim(connection) == connection && connection.find_first_of("\r\n") == std::string::npos
      && normal(second.GetConnectionString()) != normal(connection))
      std::abort();
   // When the connection is not to be remembered, neither the password nor the user name may be
   // found in what was read back.
   if(!first.GetRememberConnection()
      && (GetDelimitedValue("Password", second.GetConnectionString(), ';') != ""
         || GetDelimitedValue("User ID", second.GetConnectionString(), ';') != ""))
      std::abort();

   // The list is compared as a whole, so a single entry that cannot come back is enough to skip
   // the check.
   std::vector<TRecentEntry> const &written = first.GetRecentFiles();
   bool all_back = true;
   for(std::size_t i = 0; i < written.size(); ++i)
      all_back = all_back && comes_back(written[i].Line, i);
   if(all_back && second.GetRecentFiles() != written)
      std::abort();
   return 0;
}
