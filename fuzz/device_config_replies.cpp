// Plays arbitrary device-configuration replies (records of fuzz/Records.h:
// a kind, a body length, the body) to the settings manager, a setting poller
// and a control transaction sharing one session that holds their requests;
// the kind also fails the head request or has the manager start, commit,
// revert, cancel or refresh. Each record makes at most one callback. The
// same bytes then feed the server session's local answers: name and value
// lists to the list builder and requests to the answers. Only the model's
// own exceptions may leave.
#include "fuzz/ModelExceptions.h"
#include "fuzz/Records.h"

#include "settings/model/ControlTran.h"
#include "settings/model/IvraZarvelSession.h"
#include "settings/model/LibraryManager.h"
#include "settings/model/SessionBase.h"
#include "settings/model/SettingPoller.h"
#include "settings/model/SettingsManager.h"

#include "settings/components/Message.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>

namespace
{
   using namespace Qel::Prydon;

   // Both catalogues belong to device type 30, which local_answers looks up, and give ids 1 and 2
   // different contents. Setting A of version 5 carries a validation rule, so its values can break
   // a rule as well as be malformed.
   std::string const xml =
      "<device-description device-type=\"30\" model-no=\"CR6\"><setting-catalog major-version=\"5\">"
      "<setting name=\"A\" id=\"1\" default=\"4\"><int4 name=\"a\"><validate><rule><predicate>value &gt; 2"
      "</predicate><message>big</message></rule></validate></int4></setting>"
      "<setting name=\"B\" id=\"2\" repeat-count=\"3\"><uint2 name=\"x\"/><string name=\"s\" length=\"40\"/></setting>"
      "<setting name=\"C\" id=\"3\"><string name=\"t\" length=\"3000\"/></setting>"
      "</setting-catalog><setting-catalog major-version=\"0\">"
      "<setting name=\"A\" id=\"1\" default=\"4\"><int4 name=\"a\"/></setting>"
      "<setting name=\"B\" id=\"2\"><bool name=\"b\"/></setting>"
      "</setting-catalog></device-description>";

   // Shared by the manager's client, the poller and the control transaction, and set to zero
   // before each record, so the limit covers all three together.
   int callbacks = 0;

   // Holds every request; the harness answers the head.
   class HeldSession: public SessionBase
   {
   public:
      // The shared pointer keeps a request alive while it waits. The client is a plain pointer
      // that the queue does not own.
      struct Item
      {
         TransactionClient *client;
         Qel::SharedPtr<Message> request;
      };
      // Beyond 64 waiting requests a new one is dropped and gets neither a reply nor a failure,
      // which bounds the queue.
      void add_transaction(TransactionClient *client, Qel::SharedPtr<Message> request, std::uint32_t, std::uint32_t,
                           bool) override
      {
         if(queue.size() < 64)
            queue.push_back(Item{client, request});
      }
      std::deque<Item> queue;
   };

   class Client: public SettingsManagerClient
   {
   public:
      void on_start_failure(SettingsManager *, SettingsManager::start_outcome_type) override
      { ++callbacks; }
      void on_started(SettingsManager *) override
      { ++callbacks; }
      void on_revert_complete(SettingsManager *) override
      { ++callbacks; }
      void on_commit_failure(SettingsManager *, SettingsManager::commit_outcome_type) override
      { ++callbacks; }
      void on_session_ended(SettingsManager *, bool) override
      { ++callbacks; }
   };

   class Poller: public SettingPoller
   {
   public:
      void on_complete(std::uint32_t) override
      { ++callbacks; }
   };

   class Control: public ControlTran
   {
   public:
      Control():
         ControlTran(6)
      { }
      void on_complete(std::int32_t) override
      { ++callbacks; }
   };

   // The first six values index reply_types, so both must keep the same order: kind_reply_145 is 2
   // and picks 145, kind_reply_other is 5 and picks 99. The failure and action kinds come after
   // them and must never be used as an index.
   enum kind_type
   {
      kind_reply_143,
      kind_reply_144,
      kind_reply_145,
      kind_reply_146,
      kind_reply_147,
      kind_reply_other,
      kind_failure,
      kind_act
   };
   kind_type const kinds[] = {kind_reply_143, kind_reply_144, kind_reply_145, kind_reply_146,
                              kind_reply_147, kind_reply_other, kind_failure, kind_act};
   std::uint8_t const reply_types[] = {143, 144, 145, 146, 147, 99};

   // Parsed on first use and then shared by the manager and the local session across all inputs.
   Qel::SharedPtr<LibraryManager> const &library()
   {
      static Qel::SharedPtr<LibraryManager> const rtn(new LibraryManager(xml.data(), xml.size(), "/lib"));
      return rtn;
   }

   // The value modulo 8 picks the operation, while the whole byte also serves as its argument. An
   // exception leaves the switch at once, so the later steps of that case do not run.
   void act(std::uint8_t what, SettingsManager &manager, Poller &poller, Control &control,
            Qel::SharedPtr<HeldSession> const &session)
   {
      fuzz_model::refused([&] {
         switch(what % 8)
         {
         case 0:
            manager.start(session, 0);
            break;
         case 1:
            // The size test guards the access to the first setting. The text is as many letters as
            // the byte's value: 9 picks this case and enters nine, 249 enters 249. If the
            // component throws on the text, the commit is skipped.
            if(manager.settings_size() > 0)
               (*manager.settings_begin())->get_comp(0)->input_str(std::string(what, 'q').c_str());
            manager.commit();
            break;
         case 2:
            manager.revert();
            break;
         case 3:
            // Bit 0x10 is free of the operation number, so 0x03 cancels with false and 0x13 with
            // true.
            manager.cancel((what & 0x10) != 0);
            break;
         case 4:
            manager.refresh();
            break;
         case 5:
            // The poller gets the manager's own settings, not copies made here, and a repeated
            // record adds them again.
            for(auto it = manager.settings_begin(); it != manager.settings_end(); ++it)
               poller.add_setting(*it);
            poller.start(session, 0);
            break;
         case 6:
            control.start(session, 0);
            break;
         default:
         {
            SettingsManager::messages_type messages;
            manager.check_rules(messages);
            break;
         }
         }
      });
   }

   // Feeds the whole input to a local session twice: first cut into name and value pairs to build
   // the settings, then uncut as the body of each request type.
   void local_answers(std::uint8_t const *data, std::size_t size)
   {
      IvraZarvelSession session(library(), Qel::SharedPtr<Ivra::ClientBase>(), Qel::StrUni(L"North"), 1);
      // names and values: zero-terminated texts in turn
      Ivra::ZvRouter::NodeSettings list;
      std::size_t i = 0;
      // Each text ends at a zero byte or at the end of input, so the bytes a 0 b 0 c give the
      // pairs (a, b) and (c, empty). Stepping over the missing last terminator can take the index
      // past the size, which the conditions allow for.
      while(i < size && list.size() < 32)
      {
         std::string name;
         std::string value;
         while(i < size && data[i] != 0)
            name.push_back(static_cast<char>(data[i++]));
         ++i;
         while(i < size && data[i] != 0)
            value.push_back(static_cast<char>(data[i++]));
         ++i;
         list.emplace_back(Qel::StrAsc(name.c_str()), Qel::StrAsc(value.c_str()));
      }
      auto const desc = *library()->find_device_type(30);
      // Without built settings there is nothing to answer from, so a refusal here ends the
      // function.
      if(fuzz_model::refused([&] { session.build_settings(desc, list); }))
         return;
      for(std::uint8_t type: {15, 16, 17})
      {
         Message request;
         request.set_message_type(type);
         request.add_bytes(data, static_cast<std::uint32_t>(size));
         // a value too long for a reply is refused as a length error
         try
         {
            fuzz_model::refused([&] {
               if(type == 15)
                  session.answer_get_settings(request);
               else if(type == 16)
                  session.answer_set_settings(request);
               else
                  session.answer_fragment(request);
            });
         }
         catch(std::length_error const &)
         {
         }
      }
   }
}

// Starts a manager on the held session, then lets each record either act on the model or answer
// the oldest waiting request. Replies are therefore matched to requests by order alone, whatever
// their type. A reply or failure that arrives while nothing waits is ignored.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 8192)
      return 0;
   Qel::SharedPtr<HeldSession> session(new HeldSession);
   SettingsManager manager(library());
   Client client;
   Poller poller;
   Control control;
   // The client is registered before the start, so an outcome of the start itself is counted too.
   manager.add_client(&client);
   manager.start(session, 0);
   int records = 0;
   fuzzing::for_each_record(data, size, kinds, [&](kind_type kind, std::uint8_t const *body, std::uint32_t length) {
      // At most 256 records are played for one input.
      if(++records > 256)
         return false;
      callbacks = 0;
      if(kind == kind_act)
      {
         // An action with an empty body counts as operation 0, a start.
         act(length > 0 ? body[0] : 0, manager, poller, control, session);
         // In standby, a zero second byte registers the client again, so later records can go on
         // with a manager that has stopped.
         if(manager.get_state() == SettingsManager::state_standby && length > 1 && body[1] == 0)
            fuzz_model::refused([&] { manager.add_client(&client); });
      }
      else if(!session->queue.empty())
      {
         // The item is copied and removed before the callback, because the callback may queue
         // further requests. The copy also keeps the request alive until the call returns.
         HeldSession::Item item = session->queue.front();
         session->queue.pop_front();
         // The reason is 0, 1 or 2 from the first body byte, or 1 when the body is empty.
         if(kind == kind_failure)
            item.client->on_failure(item.request, length > 0 ? body[0] % 3 : 1);
         else
         {
            Qel::SharedPtr<Message> reply(new Message);
            reply->set_message_type(reply_types[kind]);
            reply->add_bytes(body, length);
            item.client->on_message(item.request, reply);
         }
         // Only replies and failures are held to one callback; this test does not run for action
         // records.
         if(callbacks > 1)
            std::abort();
      }
      return true;
   });
   local_answers(data, size);
   return 0;
}
