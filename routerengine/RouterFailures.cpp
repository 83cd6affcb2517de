/*
 * Turns undeliverable messages into failure reports and reacts to such reports, seals and opens
 * encrypted messages, and writes the debug report. A report carries a code, two words packing the
 * failed message's addresses, and the start of its body; the receiving side rebuilds a message
 * from these and uses it to find the transaction to notify. When a port gives up, its queued
 * messages, neighbours and waiting transactions are failed in that order before a new focus is
 * started. Sealing and opening share one five-byte envelope and look up the cipher by address.
 */
#include "routerengine/Router.h"

#include "core/Checksums.h"
#include "core/OStrAscStream.h"
#include "core/StrBin.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Qel::Zarvel
{
   namespace
   {
      // The hop count travels in four bits of the report. A message with 14 hops is still
      // reported, one with 15 is dropped without a report.
      std::uint8_t constexpr last_reported_hop = 14;
      std::uint32_t constexpr quoted_bytes = 16;
      std::uint32_t constexpr envelope_len = 5;

      // Indexed directly by failure code, so the order of the texts must follow the codes. The
      // lookup is preceded by a clamp against FailureCodes::count.
      char const *const failure_texts[FailureCodes::count] = {
         "unrecognised failure",
         "unreachable destination",
         "unreachable high level protocol",
         "timed out or resource error",
         "unsupported message type",
         "malformed message",
         "failed static route",
         "message length larger than 64 bytes",
         "message length larger than 90 bytes",
         "message length larger than 128 bytes",
         "message length larger than 256 bytes",
         "message length larger than 512 bytes",
         "an unsupported cipher or an invalid encryption key was used",
         "encryption is required",
      };

      bool is_secured_type(std::uint8_t type)
      {
         // The response bit is cleared first, so a response is judged like the command it answers.
         std::uint8_t const command = type & static_cast<std::uint8_t>(~ControlTypes::response_bit);
         for(std::uint8_t secured: ControlTypes::secured_commands)
         {
            if(command == secured)
               return true;
         }
         return false;
      }
   }

   // The report goes to the failed message's source and is originated through send_message, so it
   // is queued like other traffic of this router. Callers that walk pending_messages must
   // therefore finish the walk before calling this.
   void Router::send_delivery_failure(message_handle const &message, std::uint8_t code)
   {
      if(is_shut_down || message->get_hop_count() > last_reported_hop)
         return;
      std::uint32_t const len = message->length();
      unsigned char const *const body = message->get_storage();
      // Never a failure about a failure.
      if(message->get_protocol() == Protocols::control && len >= 1 && body[0] == ControlTypes::delivery_failure)
         return;
      Qel::SharedPtr<ZvCtrlMessage> const failure(new ZvCtrlMessage);
      failure->set_message_type(ControlTypes::delivery_failure);
      failure->set_priority(3);
      failure->set_destination(message->get_source());
      failure->add_byte(code);
      // Protocol in the top four bits, address below: protocol 4 and an address that masks to
      // 0x123 give 0x4123. The next word packs hop count and source the same way, and
      // on_delivery_failure_message unpacks both, so the two methods must change together.
      failure->add_uint2(static_cast<std::uint16_t>(((message->get_protocol() & 0x0F) << 12) | (message->get_destination() & Addresses::mask)), true);
      failure->add_uint2(static_cast<std::uint16_t>(((message->get_hop_count() & 0x0F) << 12) | (message->get_source() & Addresses::mask)), true);
      // A 20-byte body is quoted as its first 16 bytes, a 5-byte body whole. The receiver needs at
      // least two quoted bytes, because the second holds the transaction number.
      failure->add_bytes(body, std::min(len, quoted_bytes));
      send_message(failure);
   }

   void Router::on_unhandled_message(message_handle const &message)
   {
      send_delivery_failure(message, FailureCodes::unsupported_type);
   }

   void Router::on_delivery_failure_message(Qel::SharedPtr<ZvCtrlMessage> const &message)
   {
      message->rewind();
      // Code, destination word and source word must be read in the order they were added. After
      // them the read index stands at the first quoted byte, which is where the rebuilt message
      // begins.
      std::uint8_t code = message->read_byte();
      std::uint16_t const destination_word = message->read_uint2(true);
      std::uint16_t const source_word = message->read_uint2(true);
      std::uint32_t const quoted = message->remaining();
      message_handle const failed(new Message(message->get_storage() + message->get_read_index(), quoted, 0, true));
      failed->set_protocol(destination_word >> 12);
      failed->set_destination(destination_word & Addresses::mask);
      failed->set_hop_count(static_cast<std::uint8_t>(source_word >> 12));
      failed->set_source(source_word & Addresses::mask);
      if(code >= FailureCodes::count)
         code = FailureCodes::unrecognised;
      on_delivery_failure(code, failed);
      if(code == FailureCodes::unreachable_destination)
      {
         // Ask again who passed it on, and what the reporter now knows.
         auto neighbour = neighbours.find(message->get_physical_source());
         // Only a zero is raised to 1; a value already set is kept.
         if(neighbour != neighbours.end() && neighbour->second->needs_hello == 0)
            neighbour->second->needs_hello = 1;
         auto reporter = routers.find(message->get_source());
         if(reporter != routers.end())
            reporter->second->get_pending = true;
      }
   }

   void Router::on_delivery_failure(std::uint32_t code, message_handle const &failed)
   {
      if(code >= FailureCodes::count)
         code = FailureCodes::unrecognised;
      Qel::OStrAscStream text;
      text << "delivery failure received" << separator;
      // For a sealed message the unreachable protocol is encryption itself, so the general text
      // would mislead.
      if(code == FailureCodes::unreachable_protocol && failed->get_protocol() == Protocols::encrypted)
         text << "encryption is not supported";
      else
         text << failure_texts[code];
      log_comms(2, text.str().c_str());
      std::uint32_t const protocol = failed->get_protocol();
      // Only these two protocols are matched to a transaction, and byte 1 of the body is read as
      // its number, hence the minimum of two bytes.
      if((protocol != Protocols::control && protocol != Protocols::bmp5) || failed->length() < 2)
         return;
      auto it = transactions.find(ZarvelTran::key_of(failed->get_storage()[1], failed->get_destination()));
      if(it == transactions.end())
         return;
      // An own copy of the handle, because on_failure may lead to the map entry being erased,
      // which would invalidate the iterator.
      tran_handle const transaction = it->second;
      transaction->on_failure(code);
   }

   void Router::on_port_delivery_failure(PortBase *port, std::uint16_t physical_address)
   {
      if(is_shut_down)
         return;
      log_debug("Qel::Zarvel::Router::on_port_delivery_failure", "entering method");
      // Address 0 matches every neighbour on the port. The route is dereferenced unchecked, so
      // both uses test for null first.
      auto through_port = [&](RouterHelpers::route_type const *route) {
         return route->port == port && (physical_address == 0 || route->neighbour == physical_address);
      };

      // Affected messages leave the queue first and are reported later, since each report may
      // itself enter the queue being walked here.
      std::vector<message_handle> failed;
      for(auto it = pending_messages.begin(); it != pending_messages.end();)
      {
         Message const &message = **it;
         bool take;
         if(message.get_port_bound())
            take = message.get_port() == port && (physical_address == 0 || message.get_physical_destination() == physical_address);
         else
         {
            // A message not bound to a port follows its route. One without a route is taken too,
            // as it has no way out.
            RouterHelpers::route_type const *route = find_route(message.get_destination());
            take = route == nullptr || through_port(route);
         }
         if(take)
         {
            failed.push_back(*it);
            it = dequeue(it);
         }
         else
            ++it;
      }

      // Works on a copy of the table, because on_neighbour_lost may change the original during the
      // loop.
      neighbours_type const all(neighbours);
      for(auto const &[physical, neighbour]: all)
      {
         if(physical_address == 0 ? neighbour->port == port : physical == physical_address)
            on_neighbour_lost(port, physical);
      }

      // Comes after the neighbour loop, so the reports are routed by the tables as the losses left
      // them.
      for(message_handle const &message: failed)
         send_delivery_failure(message, FailureCodes::timed_out);

      in_delivery_failure = true;
      // A snapshot of the requests with the current focus last, because on_failure may alter both
      // members while the loop runs.
      std::vector<tran_handle> waiting(focus_requests.begin(), focus_requests.end());
      if(focus.get_rep() != nullptr)
         waiting.push_back(focus);
      for(tran_handle const &transaction: waiting)
      {
         RouterHelpers::route_type const *route = find_route(transaction->get_destination());
         // A transaction whose route avoids the failed port or neighbour is left alone; one with
         // no route fails as well.
         if(route != nullptr && !through_port(route))
            continue;
         // Checked at each turn, since an earlier on_failure may have closed a later transaction
         // in the snapshot.
         if(is_valid_transaction(transaction.get_rep()))
            transaction->on_failure(FailureCodes::unreachable_destination);
         // Compares with the focus as it is now: if on_failure has already passed it to another
         // transaction, that one keeps it.
         if(focus.get_rep() == transaction.get_rep())
            focus = tran_handle();
      }
      // Cleared before start_focus, so the next transaction starts outside the failure state.
      in_delivery_failure = false;
      start_focus();
      log_debug("Qel::Zarvel::Router::on_port_delivery_failure", "leaving method");
   }

   void Router::set_cipher(std::uint16_t address, Qel::SharedPtr<CipherBase> cipher)
   {
      if(cipher.get_rep() == nullptr)
         ciphers.erase(address);
      else
         ciphers[address] = cipher;
   }

   void Router::remove_cipher(std::uint16_t address)
   {
      // Goes through the virtual set_cipher, so a subclass that overrides it sees removals too.
      set_cipher(address, Qel::SharedPtr<CipherBase>());
   }

   bool Router::must_encrypt(message_handle const &message)
   {
      switch(message->get_protocol())
      {
      case Protocols::control:
         // A control message needs all three: two bytes of body, a secured command or its
         // response, and the encrypted flag. For bmp5 the flag alone decides.
         return message->length() >= 2 && is_secured_type(message->get_storage()[0]) && message->get_encrypted();
      case Protocols::bmp5:
         return message->get_encrypted();
      default:
         return false;
      }
   }

   // An address's own entry wins; the broadcast entry serves addresses without one. The handle is
   // null when neither exists, and callers must test for that.
   Qel::SharedPtr<CipherBase> Router::cipher_for(std::uint16_t address) const
   {
      auto it = ciphers.find(address);
      if(it == ciphers.end())
         it = ciphers.find(Addresses::broadcast);
      return it == ciphers.end() ? Qel::SharedPtr<CipherBase>() : it->second;
   }

   std::uint32_t Router::get_max_body_len(std::uint16_t address)
   {
      Qel::SharedPtr<CipherBase> const cipher = cipher_for(address);
      return cipher.get_rep() == nullptr ? max_body_len : cipher->get_max_body_len();
   }

   Router::message_handle Router::encrypt(message_handle const &plain, Qel::SharedPtr<CipherBase> const &cipher)
   {
      std::uint32_t const len = plain->length();
      // The length is sent in 16 bits; 65536 would be written as 0.
      if(len > 0xFFFF)
         throw std::length_error("message too long to encrypt");
      unsigned char const *const body = plain->get_storage();
      message_handle const sealed(new Message(0));
      sealed->copy_header_fields(*plain);
      sealed->set_protocol(Protocols::encrypted);
      // Protocol in the high half, cipher code in the low: protocol 4 with cipher 1 gives 0x41.
      // With two bytes of length and two of signature this makes the five of envelope_len.
      sealed->add_byte(static_cast<std::uint8_t>(((plain->get_protocol() & 0x0F) << 4) | (cipher->get_cipher_code() & 0x0F)));
      sealed->add_uint2(static_cast<std::uint16_t>(len), true);
      sealed->add_uint2(Qel::calc_signature(body, len, Qel::signature_seed), true);
      // The cipher is initialised from the finished envelope, before any cipher text is appended.
      // The receiver repeats this with the same five bytes, so a change to the layout must be made
      // on both sides.
      cipher->initialise(sealed->get_storage(), envelope_len);
      Qel::StrBin cipher_text;
      cipher->encrypt(cipher_text, body, len);
      sealed->add_bytes(cipher_text.contents(), cipher_text.length());
      return sealed;
   }

   // Returns true when decoding fails, so the message counts as taken and is only logged;
   // otherwise the result is that of on_message for the inner message. Standard exceptions thrown
   // during that inner delivery end in the same handler.
   bool Router::on_encrypted_message(message_handle const &message)
   {
      try
      {
         message->rewind();
         unsigned char const *const envelope = message->get_storage() + message->get_header_len();
         std::uint8_t const protocol_and_cipher = message->read_byte();
         std::uint16_t const content_len = message->read_uint2(true);
         std::uint16_t const signature = message->read_uint2(true);
         Qel::SharedPtr<CipherBase> const cipher = cipher_for(message->get_source());
         if(cipher.get_rep() == nullptr || cipher->get_cipher_code() != (protocol_and_cipher & 0x0F))
            throw std::invalid_argument("unsupported cipher");
         std::uint32_t const remaining = message->remaining();
         // The cipher text may be longer than the content, but not shorter. With a content length
         // of 10 and 16 bytes remaining, all 16 are decrypted, and the signature and inner message
         // use the first 10.
         if(remaining < content_len)
            throw std::invalid_argument("invalid content length");
         cipher->initialise(envelope, envelope_len);
         Qel::StrBin plain;
         cipher->decrypt(plain, envelope + envelope_len, remaining);
         if(plain.length() < content_len)
            throw std::invalid_argument("invalid content length");
         // The signature covers the plain text, so a wrong key normally shows up here rather than
         // in decrypt.
         if(Qel::calc_signature(plain.contents(), content_len, Qel::signature_seed) != signature)
            throw std::invalid_argument("invalid content signature");
         // The sender seals only plain protocols; refusing an envelope in an
         // envelope also bounds the depth of this reader.
         if((protocol_and_cipher >> 4) == Protocols::encrypted)
            throw std::invalid_argument("nested encrypted message");
         message_handle const inner(new Message(plain.contents(), content_len, 0, true));
         inner->copy_header_fields(*message);
         // Set after the header copy, so the protocol from the envelope is the one that stands.
         inner->set_protocol(protocol_and_cipher >> 4);
         // Lets later handlers tell that the content arrived sealed; must_encrypt reads the same
         // flag.
         inner->set_encrypted(true);
         return on_message(inner);
      }
      catch(std::exception const &e)
      {
         Qel::OStrAscStream text;
         text << "encrypted message decode failed" << separator << e.what() << '"';
         log_comms(2, text.str().c_str());
         return true;
      }
   }

   void Router::write_debug_report()
   {
      log_debug("Qel::Zarvel::Router", "start debug report");
      for(PortBase *port: ports)
      {
         if(!is_valid_port(port))
            continue;
         Qel::StrAsc name;
         port->get_name(name);
         Qel::OStrAscStream text;
         text << name.c_str() << separator << (port->link_is_up() ? "active" : "offline") << separator
              << "beacon: " << port->get_beacon_interval() << separator
              << "verify: " << port->get_verify_interval() << separator
              << "response: " << port->get_worst_case_response() << separator
              << "waiting: " << count_port_messages(port, 0);
         log_debug("Qel::Zarvel::Router Port", text.str().c_str());
      }
      // Lists the whole queue, whether or not a message has a route, despite the label.
      for(message_handle const &message: pending_messages)
      {
         Qel::OStrAscStream text;
         message->describe(text);
         log_debug("Qel::Zarvel::Router Unrouted Message", text.str().c_str());
      }
      for(auto const &[key, transaction]: transactions)
      {
         Qel::OStrAscStream text;
         transaction->format_name(text);
         text << separator << "dest: " << transaction->get_destination()
              << separator << "tran: " << unsigned(transaction->get_transaction_no())
              << separator << "timeout: " << transaction->watchdog_interval()
              << separator << "sent: " << transaction->get_sent_tick();
         log_debug("Qel::Zarvel::Router Transaction", text.str().c_str());
      }
      auto brief = [&](tran_handle const &transaction) {
         Qel::OStrAscStream text;
         transaction->format_name(text);
         text << separator << "dest: " << transaction->get_destination()
              << separator << "tran: " << unsigned(transaction->get_transaction_no());
         return text.str();
      };
      // The focus may be empty, and brief dereferences its argument.
      if(focus.get_rep() != nullptr)
         log_debug("Qel::Zarvel::Router current focus", brief(focus).c_str());
      for(tran_handle const &request: focus_requests)
         log_debug("Qel::Zarvel::Router waiting", brief(request).c_str());
      log_debug("Qel::Zarvel::Router", "stop debug report");
   }
}
