// The simulated device of the device-configuration protocol.
#include "tools/tdwlsim/DeviceConfig.h"

#include "tools/tdwlsim/Protocol.h"

#include <algorithm>
#include <utility>

namespace tdwlsim
{
   namespace
   {
      namespace dc = protocol::device_config;

      // a value in pieces grows no further than this
      constexpr std::size_t max_value = 65535;
      // Masks for the length word in front of a value. Entries of a get-settings reply carry two
      // flags beside the length, which leaves 14 bits; words read from a client are tested for one
      // flag, which leaves 15.
      constexpr std::uint16_t length_bits = 0x3FFF;
      constexpr std::uint16_t piece_bits = 0x7FFF;
   }

   // Called at the start of each answer, so values move when a request arrives, not on a timer,
   // and steps that passed between two requests are skipped. With a period of 1000 ms and three
   // values, 2500 ms is step 2 and stores values[2]; at 3000 ms step 3 wraps to values[0].
   void DeviceConfig::step_cycles(std::chrono::milliseconds elapsed)
   {
      for(std::size_t i = 0; i < cycles.size(); ++i)
      {
         Cycle const &cycle = cycles[i];
         if(cycle.values.empty() || cycle.period.count() <= 0)
            continue;
         std::int64_t const step = std::max<std::int64_t>(elapsed.count(), 0) / cycle.period.count();
         auto const last = cycle_steps.find(i);
         if(last != cycle_steps.end() && last->second == step)
            continue;
         // Remembered by position in cycles, so reordering that list during a run would mix up the
         // steps.
         cycle_steps[i] = step;
         settings[cycle.id].value = cycle.values[static_cast<std::size_t>(step) % cycle.values.size()];
      }
   }

   // The reader is shared: the security code is taken off the front here, and the handler goes on
   // from there. A type out of range gets no reply, whatever the fault; a wrong or missing code
   // does get one, and no handler runs for it.
   std::optional<DeviceConfig::Reply> DeviceConfig::answer(std::uint8_t type, Bytes const &body,
                                                           std::chrono::milliseconds elapsed)
   {
      step_cycles(elapsed);
      ByteReader in(body);
      auto const code = in.u2();
      Reply rtn;
      rtn.type = static_cast<std::uint8_t>(type | dc::reply_bit);
      if(type < dc::get_settings || type > dc::control)
         return std::nullopt;
      if(!code || *code != security_code)
         rtn.body = Bytes{dc::bad_code};
      else
      {
         switch(type)
         {
         case dc::get_settings:
            rtn.body = on_get_settings(in);
            break;
         case dc::set_settings:
            rtn.body = on_set_settings(in);
            break;
         case dc::get_fragment:
            rtn.body = on_get_fragment(in);
            break;
         case dc::set_fragment:
            rtn.body = on_set_fragment(in);
            break;
         default:
            rtn.body = on_control(in);
            break;
         }
      }
      // Faults come last, after the handler has done its work. An apply that goes unanswered has
      // still stored its values; just the reply is lost or altered.
      switch(fault)
      {
      case Fault::no_answer:
         return std::nullopt;
      case Fault::short_body:
         rtn.body.clear();
         break;
      case Fault::outcome:
         if(rtn.body.empty())
            rtn.body.push_back(forced_outcome);
         else
            rtn.body[0] = forced_outcome;
         break;
      case Fault::none:
         break;
      }
      return rtn;
   }

   // Lists the settings with ids from first up to, but not including, end. Missing bounds fall
   // back to 0 and 0xFFFF.
   Bytes DeviceConfig::on_get_settings(ByteReader &in)
   {
      std::uint32_t first = in.u2().value_or(0);
      std::uint32_t const end = in.u2().value_or(0xFFFF);
      // With the flag set, the client names the last id it has and wants those after it: the flag
      // with id 7 starts at 8. This is how it continues after a reply with the more flag.
      if(first & dc::after_id)
         first = (first & ~std::uint32_t(dc::after_id)) + 1;
      // Each request whose range covers the survey's setting counts as a read, and it is counted
      // before the reply is built. With reads_to_second at 2, the first read still shows the first
      // list and the second read already shows the second. Nothing is counted before a survey has
      // been started through on_control.
      if(survey && survey_reads && survey->pick_id >= first && survey->pick_id < end &&
         ++*survey_reads >= survey->reads_to_second && survey->second)
         settings[survey->pick_id].value = *survey->second;
      ByteWriter out;
      out.u1(dc::done).u2(device_type).u1(major_version).u1(minor_version);
      bool more = false;
      Bytes entries;
      std::size_t used = 0;
      // Clamping keeps a start above 0xFFFF from turning into a low id in the cast; the comparison
      // with first then rejects the entry it lands on.
      for(auto it = settings.lower_bound(static_cast<std::uint16_t>(std::min<std::uint32_t>(first, 0xFFFF)));
          it != settings.end() && it->first >= first && it->first < end; ++it)
      {
         Bytes const &value = it->second.value;
         std::size_t const carried = std::min(value.size(), dc::max_piece);
         // Each entry costs its bytes plus 4 for id and length word. The first goes in even if it
         // exceeds the budget; otherwise a client asking again from the same id would get no
         // further.
         if(used > 0 && used + carried + 4 > reply_budget)
         {
            more = true;
            break;
         }
         std::uint16_t word = static_cast<std::uint16_t>(carried & length_bits);
         // A long value is listed with its first max_piece bytes and the flag; the client fetches
         // the rest through on_get_fragment, starting at that offset.
         if(value.size() > dc::max_piece)
            word |= dc::more_pieces;
         if(it->second.read_only)
            word |= dc::read_only_bit;
         ByteWriter entry;
         entry.u2(it->first).u2(word).raw(value.data(), carried);
         entries.insert(entries.end(), entry.bytes().begin(), entry.bytes().end());
         used += carried + 4;
      }
      out.u1(more ? 1 : 0).raw(entries);
      return out.take();
   }

   Bytes DeviceConfig::on_get_fragment(ByteReader &in)
   {
      auto const id = in.u2();
      auto const offset = in.u4();
      if(!id || !offset)
         return Bytes{dc::bad_value};
      auto const found = settings.find(*id);
      // An offset equal to the size is accepted and yields an empty last piece: for a value of 10
      // bytes, offset 10 answers done with length 0, and 11 is refused.
      if(found == settings.end() || *offset > found->second.value.size())
         return Bytes{dc::bad_value};
      Bytes const &value = found->second.value;
      std::size_t const left = value.size() - *offset;
      std::size_t const piece = std::min(left, dc::max_piece);
      std::uint16_t word = static_cast<std::uint16_t>(piece);
      if(left > dc::max_piece)
         word |= dc::more_pieces;
      return ByteWriter().u1(dc::done).u2(word).raw(value.data() + *offset, piece).take();
   }

   // Decides whether a finished value may be written. It goes to staged, not settings, so reads
   // show the old value until the apply; a second write to the same id replaces the first.
   std::uint8_t DeviceConfig::take_value(std::uint16_t id, Bytes value)
   {
      auto const found = settings.find(id);
      if(found == settings.end())
         return dc::unknown_setting;
      if(found->second.read_only)
         return dc::read_only;
      staged[id] = std::move(value);
      return dc::done;
   }

   // Answers with one overall done byte and then an id and a status per entry, so a refused
   // setting does not stop those after it. A value cut short ends the loop, and the entries before
   // it keep their answers.
   Bytes DeviceConfig::on_set_settings(ByteReader &in)
   {
      if(locked)
         return Bytes{dc::locked};
      ByteWriter out;
      out.u1(dc::done);
      while(in.remaining() >= 4)
      {
         auto const id = in.u2();
         auto const word = in.u2();
         auto value = in.raw(*word & piece_bits);
         if(!value)
            break;
         std::uint8_t status = dc::done;
         if(*word & dc::more_pieces)
         {
            if(settings.find(*id) == settings.end())
               status = dc::unknown_setting;
            else
            {
               // A new first piece replaces whatever was being collected. Whether the setting is
               // read-only is checked when the last piece arrives, in take_value.
               incoming_id = *id;
               incoming = std::move(*value);
            }
         }
         else
            status = take_value(*id, std::move(*value));
         out.u2(*id).u1(status);
      }
      return out.take();
   }

   Bytes DeviceConfig::on_set_fragment(ByteReader &in)
   {
      auto const id = in.u2();
      auto const offset = in.u4();
      auto const word = in.u2();
      std::optional<Bytes> piece;
      if(word)
         piece = in.raw(*word & piece_bits);
      // Pieces must come in order, for the id begun in on_set_settings: with 100 bytes collected,
      // just offset 100 fits. A refusal drops what was collected, so the client has to start again
      // with the first piece.
      if(locked || !piece || !incoming_id || *id != *incoming_id || *offset != incoming.size() ||
         incoming.size() + piece->size() > max_value)
      {
         incoming_id.reset();
         incoming.clear();
         return Bytes{dc::bad_value};
      }
      incoming.insert(incoming.end(), piece->begin(), piece->end());
      if(*word & dc::more_pieces)
         return Bytes{dc::done};
      // The collection is closed before the value is handed on, so it is over even if take_value
      // refuses it. The reason for a refusal is reduced to bad_value here.
      std::uint16_t const whole = *incoming_id;
      incoming_id.reset();
      std::uint8_t const status = take_value(whole, std::move(incoming));
      incoming.clear();
      return Bytes{status == dc::done ? dc::done : dc::bad_value};
   }

   Bytes DeviceConfig::on_control(ByteReader &in)
   {
      auto const action = in.u1();
      if(!action)
         return Bytes{dc::control_locked};
      switch(*action)
      {
      case dc::apply:
         if(locked)
            return Bytes{dc::control_locked};
         if(staged.empty())
            return Bytes{dc::nothing_applied};
         // Copied rather than moved, because the same map then becomes applied, which holds the
         // writes of the last apply and none from earlier ones.
         for(auto &[id, value]: staged)
            settings[id].value = value;
         applied = std::move(staged);
         staged.clear();
         return Bytes{dc::applied};
      case dc::leave:
      case dc::leave_too:
         staged.clear();
         return Bytes{dc::left};
      // Settings without a default keep their value. Waiting writes are dropped too, or a later
      // apply would put them over the defaults.
      case dc::restore_defaults:
         for(auto &[id, setting]: settings)
            if(setting.default_value)
               setting.value = *setting.default_value;
         staged.clear();
         return Bytes{dc::defaults_restored};
      case dc::action_4:
         return Bytes{dc::answered_4};
      // Stores the first list and sets the count to zero, from which on_get_settings counts up to
      // the second list. With no survey configured the answer is the same and nothing changes.
      case dc::survey:
         if(survey)
         {
            settings[survey->pick_id].value = survey->first;
            survey_reads = 0;
         }
         return Bytes{dc::done};
      default:
         return Bytes{dc::control_locked};
      }
   }
}
