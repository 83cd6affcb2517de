// The text a later Plotwell hands over: arbitrary text splits without
// failing into names no longer than it; parameters (the input split at zero
// bytes) without double quotes split back whole from their joined text; and
// the plan of forwarding them keeps every entry inside its field and every
// file either refused or in an entry, in order.
#include "plotwell/app/ForwardedParams.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace Plotwell;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 1 << 16)
      return 0;
   std::string_view const text(reinterpret_cast<char const *>(data), size);
   std::size_t named = 0;
   for(std::string const &name: SplitForwardedParams(text))
      named += name.size();
   if(named > size)
      std::abort();

   std::vector<std::string> params(1);
   for(char const c: text)
   {
      if(c == '\0')
         params.emplace_back();
      else if(c != '"')
         params.back() += c;
   }
   if(SplitForwardedParams(JoinForwardedParams(params)) != params)
      std::abort();

   // back the quotes in, so that some files are refused
   std::vector<std::string> files(1);
   for(char const c: text)
   {
      if(c == '\0')
         files.emplace_back();
      else
         files.back() += c;
   }
   TForwardPlan const plan = PlanForwarding(files, "/current");
   std::vector<std::string> carried;
   for(std::string const &entry: plan.Entries)
   {
      if(entry.size() > ForwardTextLimit)
         std::abort();
      for(std::string &name: SplitForwardedParams(entry))
         carried.push_back(std::move(name));
   }
   if(carried.size() + plan.Refused.size() != files.size())
      std::abort();
   // refusal goes by the name alone, so equal names share their fate
   std::size_t next = 0;
   for(std::string const &file: files)
   {
      if(std::any_of(plan.Refused.begin(), plan.Refused.end(), [&](TRefusedFile const &r) { return r.Name == file; }))
         continue;
      std::string const absolute = file.empty() || file.front() == '/' ? file : "/current/" + file;
      if(next == carried.size() || carried[next] != absolute)
         std::abort();
      ++next;
   }
   return 0;
}
