// The settings manager's writing side: commit in batches and pieces, the
// replies to set-settings and set-fragment, and the control exchanges of
// commit, revert and cancel.
#include "settings/model/SettingsManager.h"

#include "core/MsgExcept.h"
#include "core/PositionalFormat.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Qel::Prydon
{
   namespace
   {
      // Largest share of a split setting's content that one request carries. It also picks the
      // route: 980 bytes still fit a batch, 981 go out in pieces.
      constexpr std::uint32_t max_piece = 980;
      constexpr std::uint32_t max_batch = 988;
      // Added to the batch total for each setting already placed. Once one is in, the total is at
      // least 8, so a later setting of more than 980 bytes cannot pass the 988 limit and stays
      // queued to be split.
      constexpr std::uint32_t entry_overhead = 8;
      // Set in the length word while more of the setting follows. Lengths never exceed 980, so
      // this bit cannot collide with them.
      constexpr std::uint16_t more_pieces = 0x8000;
      constexpr std::uint8_t done = 1;

      // set-settings reply outcomes and setting statuses
      constexpr std::uint8_t bad_code = 2;
      // The meaning of a byte depends on where it stands: 3 is locked here, malformed as a setting
      // status, and nothing applied in a control reply, where locked is 7.
      constexpr std::uint8_t locked = 3;
      constexpr std::uint8_t status_unknown = 2;
      constexpr std::uint8_t status_malformed = 3;
      constexpr std::uint8_t status_read_only = 4;
      constexpr std::uint8_t status_no_memory = 5;

      // control actions and outcomes
      constexpr std::uint8_t action_apply = 1;
      constexpr std::uint8_t action_leave = 2;
      constexpr std::uint8_t outcome_nothing_applied = 3;
      constexpr std::uint8_t outcome_left = 4;
      constexpr std::uint8_t outcome_defaults = 5;
      constexpr std::uint8_t outcome_retry = 6;
      constexpr std::uint8_t outcome_locked = 7;
      constexpr std::uint8_t outcome_system_error = 8;
   }

   // Queues the written form of each changed setting and starts the exchange. With no changes the
   // queue gains nothing and the apply request can go out at once.
   void SettingsManager::commit()
   {
      if(state != state_ready)
         throw MsgExcept("Commit started from an invalid state");
      commit_messages.clear();
      for(auto const &setting: settings)
      {
         if(!setting->has_changed())
            continue;
         SharedPtr<Message> content(new Message);
         // written from a copy, so that a failed commit leaves the setting
         // marked as changed
         setting->clone()->write(content);
         commit_queue.push_back(pending_setting{setting->get_desc(), content});
      }
      // Must be set before sending, because the reply handlers drop what arrives in a state they
      // do not expect.
      state = state_committing;
      send_next_commit();
   }

   // Sends one request per call; each accepted reply calls it again until the queue is empty.
   void SettingsManager::send_next_commit()
   {
      // Everything has been transferred, so the device is now asked to apply it. The answer comes
      // to on_control_ack.
      if(commit_queue.empty())
      {
         send_control(action_apply, 5000);
         return;
      }
      pending_setting front = commit_queue.front();
      std::uint32_t const remaining = front.content->remaining();
      // The read index of the content doubles as the progress mark between calls, so no separate
      // offset is kept. Zero means nothing of this setting has been sent.
      std::uint32_t const sent = front.content->get_read_index() - Message::header_size;
      SharedPtr<Message> request;
      // A setting of 2000 bytes takes three requests: 980 bytes as set-settings, 980 as
      // set-fragment at offset 980, both with the more-pieces bit, then 40 at offset 1960 without
      // it. The sent test keeps that short tail out of the batch branch, which writes no offset.
      if(sent > 0 || remaining > max_piece)
      {
         std::uint32_t const piece = std::min(remaining, max_piece);
         std::uint16_t word = static_cast<std::uint16_t>(piece);
         if(remaining > max_piece)
            word |= more_pieces;
         request = new_request(sent > 0 ? Message::type_set_fragment : Message::type_set_settings);
         request->add_uint2(front.desc->get_identifier(), true);
         if(sent > 0)
            request->add_uint4(sent, true);
         request->add_uint2(word, true);
         front.content->read_packet(*request, piece);
         if((word & more_pieces) == 0)
            commit_queue.pop_front();
      }
      else
      {
         request = new_request(Message::type_set_settings);
         std::uint32_t total = 0;
         // Takes at least one setting, since the first has at most 980 bytes. With three settings
         // of 400 bytes, the first brings the total to 408, the second to 816, and the third would
         // make 1216, so it waits for the next request.
         while(!commit_queue.empty())
         {
            pending_setting const &entry = commit_queue.front();
            std::uint32_t const length = entry.content->remaining();
            if(length + total > max_batch)
               break;
            total += length + entry_overhead;
            request->add_uint2(entry.desc->get_identifier(), true);
            request->add_uint2(static_cast<std::uint16_t>(length), true);
            entry.content->read_packet(*request, length);
            commit_queue.pop_front();
         }
      }
      send(request);
   }

   // A revert ends by loading the settings again, so its failure is reported as a failed start; in
   // the other states it counts as a failed commit, cancelling included.
   void SettingsManager::on_unreadable_reply()
   {
      if(state == state_reverting)
         start_failed(start_outcome_comm_failed);
      else
         commit_failed(commit_outcome_comm_failed);
   }

   // The reply holds an outcome byte, then records of a two-byte id and a status byte. The first
   // failure stops the reading and ends the commit; otherwise the next request is sent.
   void SettingsManager::on_set_settings_ack(Message &reply)
   {
      if(state != state_committing)
         return;
      std::uint32_t failure = 0;
      bool failed = false;
      auto const fail = [&](std::uint32_t outcome) {
         failure = outcome;
         failed = true;
      };
      try
      {
         std::uint8_t const outcome = reply.read_byte();
         if(outcome == bad_code)
            fail(commit_outcome_invalid_security_code);
         else if(outcome == locked)
            fail(commit_outcome_locked);
         else if(outcome != done)
            fail(commit_outcome_unrecognised);
         // One or two leftover bytes are no full record and are ignored. A status that none of the
         // branches names is accepted.
         while(!failed && reply.remaining() >= 3)
         {
            std::uint16_t const id = reply.read_uint2(true);
            std::uint8_t const status = reply.read_byte();
            if(status == status_unknown)
               fail(commit_outcome_setting_not_recognised);
            else if(status == status_malformed)
               fail(commit_outcome_setting_malformed);
            else if(status == status_no_memory)
               fail(commit_outcome_out_of_memory);
            else if(status == status_read_only)
            {
               // A read-only setting does not stop the commit; it only leaves a message for the
               // user. An id that is not among the settings is passed over.
               auto const found = find_setting(id);
               if(found != settings.end())
               {
                  std::string const number = std::to_string(id);
                  commit_messages.push_back(format_positional(
                     get_string(strid_setting_read_only), {number.c_str(), (*found)->get_desc()->get_name().c_str()}));
               }
            }
         }
      }
      catch(std::exception &)
      {
         on_unreadable_reply();
         return;
      }
      if(failed)
         commit_failed(failure);
      else
         send_next_commit();
   }

   void SettingsManager::on_set_fragment_ack(Message &reply)
   {
      if(state != state_committing)
         return;
      std::uint8_t outcome = 0;
      try
      {
         outcome = reply.read_byte();
      }
      catch(std::exception &)
      {
         on_unreadable_reply();
         return;
      }
      if(outcome == done)
         send_next_commit();
      else
         commit_failed(commit_outcome_unrecognised);
   }

   // The same outcome byte is judged by the current state, so each step of a cancel sets its new
   // state before it sends the next request.
   void SettingsManager::on_control_ack(Message &reply)
   {
      if(state != state_committing && state != state_reverting && state != state_cancelling &&
         state != state_cancel_retry && state != state_cancel_commit)
         return;
      std::uint8_t outcome = 0;
      try
      {
         reply.rewind();
         outcome = reply.read_byte();
      }
      catch(std::exception &)
      {
         on_unreadable_reply();
         return;
      }
      switch(state)
      {
      // Nothing applied also counts as success here, as can happen when no setting had changed.
      case state_committing:
         if(outcome == done || outcome == outcome_nothing_applied)
            session_ended(false);
         else if(outcome == bad_code)
            commit_failed(commit_outcome_invalid_security_code);
         else if(outcome == outcome_locked)
            commit_failed(commit_outcome_locked);
         else if(outcome == outcome_system_error)
            commit_failed(commit_outcome_system_error);
         else
            commit_failed(commit_outcome_unrecognised);
         break;
      // Only the defaults outcome is a success. The settings held are then out of date, so they
      // are dropped and requested again.
      case state_reverting:
         if(outcome == bad_code)
            start_failed(start_outcome_invalid_security_code);
         else if(outcome == outcome_defaults)
         {
            settings.clear();
            send_get_settings();
         }
         else if(outcome == outcome_locked)
            start_failed(start_outcome_locked);
         else
            start_failed(start_outcome_unrecognised);
         break;
      case state_cancelling:
         if(outcome == done || outcome == outcome_nothing_applied || outcome == outcome_left)
            session_ended(true);
         else if(outcome == bad_code)
            commit_failed(commit_outcome_invalid_security_code);
         else if(outcome == outcome_retry)
         {
            state = state_cancel_retry;
            send_control(action_leave);
         }
         else
            commit_failed(commit_outcome_unrecognised);
         break;
      // Second step of a cancel, reached when the device answered retry. If leaving was not
      // confirmed with done but with nothing applied or left, an apply request follows as the last
      // step.
      case state_cancel_retry:
         if(outcome == done)
            session_ended(true);
         else if(outcome == outcome_nothing_applied || outcome == outcome_left)
         {
            state = state_cancel_commit;
            send_control(action_apply);
         }
         else
            commit_failed(commit_outcome_unrecognised);
         break;
      default: // state_cancel_commit
         if(outcome == done || outcome == outcome_nothing_applied || outcome == outcome_left)
            session_ended(true);
         else
            commit_failed(commit_outcome_unrecognised);
         break;
      }
   }
}
