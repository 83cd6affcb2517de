#ifndef TESTSUPPORT_DEVICEANSWERS_H
#define TESTSUPPORT_DEVICEANSWERS_H

// For tests that link the settings model and the simulated server: a
// settings session's request answered as the simulated device answers it.

#include "settings/model/TransactionClient.h"

#include "settings/components/Message.h"

#include "tools/tdwlsim/DeviceConfig.h"

#include "core/SharedPtr.h"

#include <cstdint>
#include <deque>

namespace testsupport
{
   // The request's bytes after its header.
   inline tdwlsim::Bytes request_body(Qel::Prydon::Message const &request)
   {
      auto const *bytes = request.get_storage() + Qel::Prydon::Message::header_size;
      return tdwlsim::Bytes(bytes, bytes + request.length() - Qel::Prydon::Message::header_size);
   }

   // The device's answer to the request, or the first body of the script in
   // its place (taken in either case), goes to the client; a device that
   // gives none fails the request with failure_code. A client that is gone
   // hears nothing.
   inline void answer_from_device(tdwlsim::DeviceConfig &device, std::deque<tdwlsim::Bytes> &script,
      Qel::Prydon::TransactionClient *client, Qel::SharedPtr<Qel::Prydon::Message> request,
      std::uint32_t failure_code)
   {
      std::uint8_t const type = request->get_message_type();
      auto reply = device.answer(type, request_body(*request));
      if(!script.empty())
      {
         reply = tdwlsim::DeviceConfig::Reply{static_cast<std::uint8_t>(type | 0x80), script.front()};
         script.pop_front();
      }
      if(!Qel::Prydon::TransactionClient::is_valid_instance(client))
         return;
      if(!reply)
      {
         client->on_failure(request, failure_code);
         return;
      }
      Qel::SharedPtr<Qel::Prydon::Message> message(new Qel::Prydon::Message);
      message->set_message_type(reply->type);
      message->set_transaction_no(request->get_transaction_no());
      message->add_bytes(reply->body.data(), static_cast<std::uint32_t>(reply->body.size()));
      client->on_message(request, message);
   }
}

#endif
