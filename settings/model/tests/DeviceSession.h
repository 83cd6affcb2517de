#ifndef SETTINGS_MODEL_TESTS_DEVICESESSION_H
#define SETTINGS_MODEL_TESTS_DEVICESESSION_H

#include "settings/model/SessionBase.h"
#include "settings/model/TransactionClient.h"

#include "settings/components/Message.h"

#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "tools/tdwlsim/DeviceConfig.h"

#include "core/SharedPtr.h"

#include "testsupport/DeviceAnswers.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace model_support
{
   // A session over the simulated device: each request is answered from an
   // event of its own, after add_transaction has returned, as a session
   // through the server answers. A device that gives no answer makes the
   // transaction fail with failure_code.
   class DeviceSession: public Qel::Prydon::SessionBase, public Qel::EventReceiver
   {
   public:
      struct Sent
      {
         std::uint8_t type;
         std::uint32_t timeout_ms;
         std::uint32_t retries;
         tdwlsim::Bytes body;
      };

      tdwlsim::DeviceConfig device;
      std::uint32_t failure_code = 1;
      bool defaults = true;
      std::vector<Sent> sent;
      // Reply bodies that take the device's place, in turn.
      std::deque<tdwlsim::Bytes> scripted;

      void add_transaction(
         Qel::Prydon::TransactionClient *client, Qel::SharedPtr<Qel::Prydon::Message> request, std::uint32_t retries,
         std::uint32_t timeout_ms, bool) override
      {
         sent.push_back(Sent{request->get_message_type(), timeout_ms, retries, testsupport::request_body(*request)});
         queue.push_back(Item{client, request});
         (new Qel::Event(event_id, this))->post(true);
      }

      bool supports_defaults() override
      { return defaults; }

      void receive(Qel::SharedPtr<Qel::Event> &event) override
      {
         if(event->get_type() != event_id || queue.empty())
            return;
         Item item = queue.front();
         queue.pop_front();
         testsupport::answer_from_device(device, scripted, item.client, item.request, failure_code);
      }

      // The requests sent of one type.
      std::vector<Sent> of_type(std::uint8_t type) const
      {
         std::vector<Sent> rtn;
         for(auto const &s: sent)
            if(s.type == type)
               rtn.push_back(s);
         return rtn;
      }

      void set_message(Qel::StrAsc const &text)
      { session_messages.push_back(text); }

   private:
      struct Item
      {
         Qel::Prydon::TransactionClient *client;
         Qel::SharedPtr<Qel::Prydon::Message> request;
      };
      static inline std::uint32_t const event_id = Qel::Event::registerType("model_support::DeviceSession::answer");
      std::deque<Item> queue;
   };
}

#endif
