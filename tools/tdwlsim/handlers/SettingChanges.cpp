/*
 * Reads a whole change request into a list before touching any setting, then applies the changes
 * in order and builds the reply with one code for each.
 */
#include "tools/tdwlsim/handlers/SettingChanges.h"

#include "tools/tdwlsim/Protocol.h"

#include <utility>

namespace tdwlsim::handlers
{
   Bytes change_settings(StoredSettings &settings, Bytes const &request)
   {
      ByteReader body(request);
      auto const transaction = body.u4();
      auto const count = body.u4();
      std::vector<std::pair<std::uint32_t, Bytes>> changes;
      // Without a count the loop must not run, as its condition dereferences count.
      bool complete = transaction && count;
      // every setting takes at least eight bytes: a false count ends early
      for(std::uint32_t i = 0; complete && i < *count; ++i)
      {
         auto const identifier = body.u4();
         auto const length = body.u4();
         auto value = length ? body.raw(*length) : std::nullopt;
         // One missing field stops the reading and discards the request, including settings
         // already read.
         complete = identifier && value;
         if(complete)
            changes.emplace_back(*identifier, std::move(*value));
      }
      ByteWriter reply;
      reply.u4(transaction.value_or(0));
      if(!complete)
         return reply.u4(0).take();
      reply.u4(static_cast<std::uint32_t>(changes.size()));
      for(auto &[identifier, value]: changes)
      {
         auto const held = settings.find(identifier);
         std::uint32_t code = protocol::change_code::unknown_setting;
         if(held != settings.end())
         {
            code = held->second.change_code;
            // The value is replaced only under the code stored; with any other code the setting
            // keeps its value and the reply reports that code.
            if(code == protocol::change_code::stored)
               held->second.value = std::move(value);
         }
         reply.u4(identifier).u4(code);
      }
      return reply.take();
   }
}
