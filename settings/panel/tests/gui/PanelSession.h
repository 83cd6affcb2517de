#ifndef SETTINGS_PANEL_TESTS_GUI_PANELSESSION_H
#define SETTINGS_PANEL_TESTS_GUI_PANELSESSION_H

// A session to the simulated device that answers when the test says so, and
// a host that keeps the events the panel posts.

#include "settings/model/SessionBase.h"
#include "settings/model/TransactionClient.h"

#include "settings/components/Message.h"

#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "tools/tdwlsim/DeviceConfig.h"

#include "core/SharedPtr.h"

#include "testsupport/DeviceAnswers.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace panel_support
{
   using Qel::SharedPtr;
   using Qel::Prydon::Message;
   using Qel::Prydon::TransactionClient;

   class HeldSession: public Qel::Prydon::SessionBase
   {
   public:
      tdwlsim::DeviceConfig device;
      std::vector<std::uint8_t> types;
      bool defaults = true;
      // Reply bodies that take the device's place for requests of a type,
      // in turn.
      std::map<std::uint8_t, std::deque<tdwlsim::Bytes>> scripted;

      void add_transaction(TransactionClient *client, SharedPtr<Message> request, std::uint32_t, std::uint32_t,
         bool) override
      {
         types.push_back(request->get_message_type());
         held.push_back({client, request});
      }

      bool supports_defaults() override
      { return defaults; }

      // Answers until nothing waits, what the answers asked included.
      void answer_all()
      {
         while(!held.empty())
         {
            auto item = held.front();
            held.pop_front();
            testsupport::answer_from_device(device, scripted[item.request->get_message_type()], item.client,
               item.request, TransactionClient::failure_session);
         }
      }

      std::size_t count(std::uint8_t type) const
      { return std::size_t(std::count(types.begin(), types.end(), type)); }

   private:
      struct Held
      {
         TransactionClient *client;
         SharedPtr<Message> request;
      };
      std::deque<Held> held;
   };

   // Keeps every event it gets.
   class EventHost: public Qel::EventReceiver
   {
   public:
      std::vector<SharedPtr<Qel::Event>> events;

      void receive(SharedPtr<Qel::Event> &event) override
      { events.push_back(event); }

      // The events of the class, in order.
      template <class T>
      std::vector<T *> of() const
      {
         std::vector<T *> rtn;
         for(auto const &event: events)
            if(auto *e = dynamic_cast<T *>(event.get_rep()))
               rtn.push_back(e);
         return rtn;
      }
   };
}

#endif
