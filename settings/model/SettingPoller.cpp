/*
 * Fetches the values of a list of settings from a device over a session, one request after
 * another. start sorts the list and sends the first request; each accepted reply takes settings
 * off the list and ends in send_next, which picks the next request or finishes. Values too long
 * for one reply wait in fragment_jobs and are completed piece by piece once the list is empty. The
 * end of a poll, good or bad, goes through finish, which reports the outcome to on_complete.
 */
#include "settings/model/SettingPoller.h"

#include "core/LocalStringLoader.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace Qel::Prydon
{
   namespace
   {
      // Id 1 is the text for an outcome outside the known range; the others are the outcome number
      // plus one, as format_outcome works them out.
      LocalStringLoader::default_type const rows[] = {
         {1, "unrecognised setting poll failure", nullptr, 0},
         {2, "settings poll succeeded", nullptr, 0},
         {3, "setting poll link failed", nullptr, 0},
         {4, "setting poll timed out", nullptr, 0},
         {5, "settings poll protocol error", nullptr, 0},
         {0, nullptr, nullptr, 0}};

      LocalStringLoader poller_strings("ivratools", "1.9", "Qel::Prydon::SettingPoller", rows);

      constexpr std::uint8_t done = 1;
      // The top bit of a length word says that more of the value follows. An entry word of 0x8010
      // is thus a first piece of 16 bytes with more to come, and 0x0010 a whole value of 16 bytes.
      constexpr std::uint16_t more_pieces = 0x8000;
      constexpr std::uint16_t entry_length_bits = 0x3FFF;
      // the poller reads fifteen bits of a fragment's length word
      constexpr std::uint16_t fragment_length_bits = 0x7FFF;

      std::uint16_t id_of(SharedPtr<Setting> const &setting)
      { return setting->get_desc()->get_identifier(); }
   }

   SettingPoller::~SettingPoller()
   { fragment_jobs.clear(); }

   void SettingPoller::add_setting(SharedPtr<Setting> const &setting)
   {
      // The list must stay sorted while a poll runs, so a setting added then is ignored.
      if(!is_polling())
         poll_list.push_back(setting);
   }

   void SettingPoller::start(SharedPtr<SessionBase> session_, std::uint16_t security_code_)
   {
      if(is_polling())
         return;
      session = session_;
      security_code = security_code_;
      // list::sort keeps the order of equal identifiers
      poll_list.sort([](SharedPtr<Setting> const &a, SharedPtr<Setting> const &b) { return id_of(a) < id_of(b); });
      send_next();
   }

   void SettingPoller::format_outcome(std::ostream &out, std::uint32_t outcome)
   {
      std::uint32_t id = 1;
      if(outcome >= outcome_success && outcome <= outcome_protocol_error)
         id = outcome + 1;
      out << poller_strings.get_string(id);
   }

   void SettingPoller::send(SharedPtr<Message> const &request)
   {
      // The local reference keeps the session alive through the call, even if finish drops the
      // member meanwhile.
      SharedPtr<SessionBase> const held(session);
      held->add_transaction(this, request, 1, 3000, false);
   }

   void SettingPoller::send_next()
   {
      if(!poll_list.empty())
      {
         SharedPtr<Message> request(new Message);
         request->set_message_type(Message::type_get_settings);
         request->add_uint2(security_code, true);
         request->add_uint2(id_of(poll_list.front()), true);
         // The range ends one past the last identifier: settings 5 and 9 send 5 and 10. The device
         // may therefore also answer for 6 to 8, which on_settings_reply skips.
         request->add_uint2(static_cast<std::uint16_t>(id_of(poll_list.back()) + 1), true);
         send(request);
      }
      else if(fragment_jobs.empty())
         finish(outcome_success);
      else
      {
         FragmentJob const &job = fragment_jobs.front();
         SharedPtr<Message> request(new Message);
         request->set_message_type(Message::type_get_fragment);
         request->add_uint2(security_code, true);
         request->add_uint2(id_of(job.setting), true);
         // The buffer's length counts the message header, so this is the number of value bytes
         // held so far: with 400 of them, the next piece is asked for from offset 400.
         request->add_uint4(job.buffer->length() - Message::header_size, true);
         send(request);
      }
   }

   void SettingPoller::on_message(SharedPtr<Message> &, SharedPtr<Message> &reply)
   {
      if(!is_polling())
         return;
      if(reply->get_message_type() == Message::type_get_settings_ack)
         on_settings_reply(*reply);
      else if(reply->get_message_type() == Message::type_get_fragment_ack)
         on_fragment_reply(*reply);
   }

   void SettingPoller::on_failure(SharedPtr<Message> &, std::uint32_t)
   {
      if(is_polling())
         finish(outcome_link_failed);
   }

   void SettingPoller::on_settings_reply(Message &reply)
   {
      bool found_any = false;
      try
      {
         if(reply.read_byte() != done)
         {
            finish(outcome_link_failed);
            return;
         }
         // These five bytes are not used, but must be read to reach the first entry.
         reply.read_uint2(true);
         reply.read_byte();
         reply.read_byte();
         reply.read_byte();
         while(reply.remaining() > 0 && !poll_list.empty())
         {
            std::uint16_t const id = reply.read_uint2(true);
            std::uint16_t const word = reply.read_uint2(true);
            std::uint32_t const length = word & entry_length_bits;
            auto const listed = std::find_if(
               poll_list.begin(), poll_list.end(), [id](SharedPtr<Setting> const &s) { return id_of(s) == id; });
            if(listed == poll_list.end())
            {
               // The value of an unlisted setting is still read, into a message that is thrown
               // away, so that the next read starts at the following entry's identifier.
               reply.read_packet(*SharedPtr<Message>(new Message), length);
               continue;
            }
            found_any = true;
            // A copy, because the erase below destroys the list's own pointer. When a setting
            // stands in the list twice, one entry serves the first of them and the other stays for
            // a later entry or request.
            SharedPtr<Setting> const setting = *listed;
            SharedPtr<Message> value(new Message);
            reply.read_packet(*value, length);
            poll_list.erase(listed);
            if((word & more_pieces) != 0)
               fragment_jobs.push_back(FragmentJob{setting, value});
            else
               setting->read(value);
         }
         // a device that never gives the listed settings is not asked again
         if(!found_any)
            poll_list.clear();
      }
      catch(std::exception &)
      {
         // A value that its setting refuses ends the whole poll too, not just a reply that is too
         // short. Settings read before it keep their new values.
         finish(outcome_link_failed);
         return;
      }
      send_next();
   }

   void SettingPoller::on_fragment_reply(Message &reply)
   {
      try
      {
         std::uint8_t const outcome = reply.read_byte();
         if(!fragment_jobs.empty())
         {
            if(outcome == done)
            {
               std::uint16_t const word = reply.read_uint2(true);
               std::uint32_t const piece = word & fragment_length_bits;
               // Requests are made for the front job only, so the reply belongs to it.
               FragmentJob &job = fragment_jobs.front();
               // Checked before the piece is added, so the buffer does not grow past
               // max_fragmented_value.
               if(job.buffer->length() - Message::header_size + piece > max_fragmented_value)
                  throw std::length_error("fragmented value too long");
               reply.read_packet(*job.buffer, piece);
               if((word & more_pieces) == 0)
               {
                  // job refers to the front element, which pop_front destroys, so a copy carries
                  // the setting and buffer to the read.
                  FragmentJob const complete = job;
                  fragment_jobs.pop_front();
                  complete.setting->read(complete.buffer);
               }
            }
            else
               fragment_jobs.pop_front();
         }
      }
      catch(std::exception &)
      {
         finish(outcome_link_failed);
         return;
      }
      send_next();
   }

   void SettingPoller::finish(std::uint32_t outcome)
   {
      session = SharedPtr<SessionBase>();
      poll_list.clear();
      // Called last, with the session and list already released; callers do nothing more after
      // finish.
      on_complete(outcome);
   }
}
