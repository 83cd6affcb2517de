#ifndef MESSAGING_SETTINGSETTERBASE_H
#define MESSAGING_SETTINGSETTERBASE_H

#include "messaging/ClientBase.h"
#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "messaging/Message.h"
#include "messaging/Router.h"
#include "messaging/Setting.h"
#include "messaging/SettingChange.h"

#include "core/SharedPtr.h"

#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace Ivra
{
   // What the server's and the devices' setting setters share: the value,
   // the client and the state of one write, the refusals of a start, the
   // reply and the delivery of the one outcome per start. Derived is the
   // setter, with reply_type and outcomes_by_code (its outcomes for the
   // server codes 0 to 4); Base its client base (ClientBase or
   // Device::DeviceBase); Complete its event, made from (setter, client,
   // outcome). GUI thread only.
   template <class Derived, class Base, class Client, class Complete>
   class SettingSetterBase: public Base, public Qel::EventReceiver
   {
   public:
      enum state_type : std::uint32_t
      {
         state_standby = 0,
         state_starting = 1,
         state_waiting = 2 // the request is out
      };

      // The value to write, shared with the caller, who reads its outcome
      // after completion. exc_invalid_state unless standing by.
      void set_setting(Qel::SharedPtr<Setting> setting_)
      {
         if(state != state_standby)
            throw ClientBase::exc_invalid_state();
         setting = setting_;
      }
      Qel::SharedPtr<Setting> const &get_setting() const noexcept
      { return setting; }
      std::uint32_t get_setter_state() const noexcept
      { return state; }
      Client *get_client() const noexcept
      { return client; }

      // In this order: exc_invalid_state unless standing by;
      // std::invalid_argument without a setting (the setter's own text) and
      // "Invalid client pointer" for a client that is not live; then the
      // base's start and its checks. After an exception out of the base the
      // setter keeps its state and client until finish.
      void start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
      {
         check_start(client_);
         Base::start(router);
      }
      void start(Client *client_, ClientBase *other_client)
      {
         check_start(client_);
         Base::start(other_client, false);
      }

      void finish() override
      {
         state = state_standby;
         client = nullptr;
         Base::finish();
      }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override
      {
         if(state == state_waiting && message.get_message_type() == Derived::reply_type)
         {
            auto const code = SettingChange::take_reply(message, *setting);
            post_complete(code && *code < std::size(Derived::outcomes_by_code) ? Derived::outcomes_by_code[*code] : 0);
         }
         else
            Base::on_message(router, message);
      }

      void receive(Qel::SharedPtr<Qel::Event> &event) override
      {
         if(event->get_type() != Complete::event_id)
            return;
         // only the first outcome of a start reaches the client: a later one
         // (a second reply, a failure behind the reply) finds the setter finished
         deliver_outcome(*this, client, *static_cast<Complete *>(event.get_rep()));
      }

   protected:
      explicit SettingSetterBase(char const *no_setting_text_):
         no_setting_text(no_setting_text_),
         client(nullptr),
         state(state_standby)
      { }

      ~SettingSetterBase() override
      { SettingSetterBase::finish(); }

      // Sends the change of the setting as the request and waits for the reply.
      void send_change(Qel::Messaging::Message request)
      {
         SettingChange::add_request(request, this->next_transaction(), *setting);
         this->send_message(request);
         state = state_waiting;
      }

      void post_complete(std::uint32_t outcome)
      {
         post_event(new Complete(static_cast<Derived *>(this), client, outcome));
      }

   private:
      // Started only with a client of its own.
      using Base::start;

      void check_start(Client *client_)
      {
         if(state != state_standby)
            throw ClientBase::exc_invalid_state();
         if(setting.get_rep() == nullptr)
            throw std::invalid_argument(no_setting_text);
         if(!Qel::InstanceValidator::is_valid_instance<Client>(client_))
            throw std::invalid_argument("Invalid client pointer");
         client = client_;
         state = state_starting;
      }

      char const *const no_setting_text;
      Client *client;
      std::uint32_t state;
      Qel::SharedPtr<Setting> setting;
   };
}

#endif
