// The array ids of arbitrary bytes as each array format reads them, and
// the printable-ASCII element search from every start: nothing may fail,
// hang or read out of bounds, and each list holds every id once.
#include "fuzz/plotwell_reader_harness.h"
#include "plotwell/datafiles/ArrayIds.h"
#include "plotwell/runtime/Exceptions.h"

#include <set>

namespace
{
   void check_once(Plotwell::TQelIntList const &list)
   {
      std::set<std::int32_t> seen;
      for(std::int32_t i = 0; i < list.Count(); ++i)
         if(!seen.insert(list.Get(i)).second)
            __builtin_trap();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzharness::MemoryFile const input(data, size);
   if(!input.Ok())
      return 0;
   std::string const path = input.Path();
   try
   {
      check_once(*Plotwell::GetArrayIds(path));
   }
   catch(Plotwell::EInOutError const &)
   {
   }
   check_once(*Plotwell::GetFSFArrayIds(path, [](std::uint64_t read, std::uint64_t total) { return read <= total; }));
   check_once(*Plotwell::GetPRAArrayIds(path));
   Plotwell::TFileParser reader(path);
   for(std::size_t start = 0; start < std::min<std::size_t>(size, 64); ++start)
   {
      reader.SeekTo(start);
      double const value = Plotwell::GetPRAValue(reader, 1 + static_cast<int>(start % 9));
      (void)value;
      if(reader.Position() > size + 1)
         __builtin_trap();
   }
   return 0;
}
