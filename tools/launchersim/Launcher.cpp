/*
 * Plays the launcher's side of a message protocol with the programs that connect to it. take()
 * handles what comes in: an accepted hello enters the program in programs and is answered with a
 * welcome, and the end of its session removes it. The sending methods go through
 * send_to_program(), which looks up the session in that same map, so they reach a connection only
 * after its hello was accepted. mutex() guards the map, the registration and the listener.
 * describe() uses none of this state and turns one message into a line of text.
 */
#include "tools/launchersim/Launcher.h"

#include "platform/ChildProcess.h"
#include "platform/Mutex.h"
#include "tools/launchersim/Protocol.h"

#include <sstream>

namespace launchersim
{
   namespace
   {
      namespace type = protocol::type;
      using tdwlsim::ByteReader;
      using tdwlsim::ByteWriter;
      using tdwlsim::Bytes;

      // Printable text of an 8-bit string from the wire: what is not plain
      // ASCII is shown as an escape, so a line stays one line.
      std::string printable(std::string const &text)
      {
         std::string rtn;
         // unsigned char matters here: a negative char would make c >> 4 a negative index into
         // digits.
         for(unsigned char c: text)
         {
            // The backslash and the quote are escaped too, so that escapes and the quotes
            // describe() puts around a text stay unambiguous. A newline becomes \x0a and a quote
            // \x22.
            if(c >= 0x20 && c < 0x7F && c != '\\' && c != '"')
               rtn += static_cast<char>(c);
            else
            {
               static char const digits[] = "0123456789abcdef";
               rtn += "\\x";
               rtn += digits[c >> 4];
               rtn += digits[c & 0xF];
            }
         }
         return rtn;
      }
   }

   Launcher::Launcher(Registration registration_):
      registration(std::move(registration_))
   { }

   // Stops while programs, registration and listener still exist; they are destroyed after this
   // body.
   Launcher::~Launcher()
   { stop(); }

   // Applies to later hellos; programs already entered keep their place.
   void Launcher::set_registration(Registration registration_)
   {
      platform::LockGuard guard(mutex());
      registration = std::move(registration_);
   }

   // The port is read at each call, so an environment made earlier keeps the port of that time.
   std::vector<std::string> Launcher::child_environment() const
   { return platform::ChildProcess::environment_with(port_variable, std::to_string(get_port())); }

   std::optional<Program> Launcher::registered(std::uint32_t connection) const
   {
      platform::LockGuard guard(mutex());
      auto const found = programs.find(live_connection(connection));
      if(found == programs.end())
         return std::nullopt;
      // Returns a copy, since the entry may be erased once the lock is released.
      return found->second;
   }

   void Launcher::set_listener(Listener listener_)
   {
      platform::LockGuard guard(mutex());
      listener = std::move(listener_);
   }

   // Lookup and queueing happen under one lock, so the entry cannot go away in between. Returns
   // false, with nothing queued, when the connection has no registered program.
   bool Launcher::send_to_program(std::uint32_t connection, std::uint32_t message_type, Bytes const &body)
   {
      platform::LockGuard guard(mutex());
      auto const id = live_connection(connection);
      auto const found = programs.find(id);
      if(found == programs.end())
         return false;
      return queue_message(id, found->second.session, message_type, body);
   }

   bool Launcher::send_order(std::uint32_t order, std::uint32_t connection)
   { return send_to_program(connection, type::command, ByteWriter().u4(order).take()); }

   bool Launcher::request_close(std::uint32_t connection)
   { return send_to_program(connection, type::ask_close, {}); }

   bool Launcher::forward(
      std::string const &sender, std::uint32_t request_id, std::uint32_t kind, Bytes const &payload,
      std::uint32_t connection)
   {
      // The payload goes in raw, without a length of its own, so it has to come last.
      return send_to_program(connection, type::passed, ByteWriter().text(sender).u4(request_id).u4(kind).raw(payload).take());
   }

   bool Launcher::acknowledge_forward(std::uint32_t transaction, std::uint32_t outcome, std::uint32_t connection)
   { return send_to_program(connection, type::pass_on_done, ByteWriter().u4(transaction).u4(outcome).take()); }

   bool Launcher::use_style(std::string const &style, std::uint32_t connection)
   { return send_to_program(connection, type::use_style, ByteWriter().text(style).take()); }

   // The number comes before the text, the order in which describe() reads a fastcap_connect
   // payload.
   Bytes Launcher::fastcap_payload(std::uint32_t value, std::string const &text)
   { return ByteWriter().u4(value).text(text).take(); }

   Bytes Launcher::file_payload(std::string const &file_name)
   { return ByteWriter().text(file_name).take(); }

   // Takes no lock itself although it uses fields that other methods guard with mutex(), so it has
   // to be called with that held. The function it returns is empty on every path.
   std::function<void()> Launcher::take(std::uint32_t connection, tdwlsim::Message const &message)
   {
      // Session 0 is dropped before the listener hears of it.
      if(message.session == 0)
         return {};
      // The listener runs before the state changes: at a hello, the program is not yet in
      // programs.
      if(listener)
         listener(connection, message);
      if(message.type == type::hello)
      {
         ByteReader body(message.body);
         auto const name = body.text();
         // the program's file, from the programs that send it
         auto const path = name && body.remaining() > 0 ? body.text() : std::nullopt;
         // a registration without a readable name is refused
         bool const accept = registration.accept && name.has_value();
         // The first byte is 1 for accepted and 0 for refused; a refusal consists of that byte
         // alone.
         ByteWriter reply;
         reply.u1(accept ? 1 : 0);
         if(accept)
         {
            // A second accepted hello on the same connection replaces the entry, and later sends
            // use the new session.
            programs[connection] = Program{message.session, *name, path};
            // a registered program is the launcher's logon
            mark_logged_on(connection);
            reply.text(registration.working_directory);
            // The optional parts come at the end, and the application directory is sent only
            // together with a tail, so a reader can tell by the bytes left what is there.
            if(auto const &tail = registration.tail)
            {
               reply.text(tail->host).u4(tail->port).wstr(tail->first).wstr(tail->second).u4(tail->mode);
               if(tail->application_directory)
                  reply.text(*tail->application_directory);
            }
         }
         queue_message(connection, message.session, type::welcome, reply.take());
      }
      else if(message.type == type::list_programs)
      {
         ByteWriter reply;
         // The count goes first to tell the reader how many names follow. The asking connection
         // need not be registered.
         reply.u4(static_cast<std::uint32_t>(programs.size()));
         for(auto const &program: programs)
            reply.text(program.second.name);
         queue_message(connection, message.session, type::program_list, reply.take());
      }
      else if(message.type == type::end_session)
      {
         auto const found = programs.find(connection);
         // The end of another session on this connection leaves the program registered.
         if(found != programs.end() && found->second.session == message.session)
            programs.erase(found);
      }
      // Reached for every message with a session, including types that have no branch above.
      changed();
      return {};
   }

   void Launcher::on_closed(std::uint32_t connection)
   { programs.erase(connection); }

   // Copes with bodies that end too early: a read that fails gives an empty optional, a default is
   // printed in its place and sound turns false. A hello in session 5 with an unreadable name
   // gives: session 5 register "" (cut short).
   std::string describe(tdwlsim::Message const &message)
   {
      std::ostringstream out;
      out << "session " << message.session << " ";
      ByteReader body(message.body);
      bool sound = true;
      switch(message.type)
      {
      case type::hello:
      {
         auto const name = body.text();
         sound = name.has_value();
         out << "register \"" << printable(name.value_or("")) << "\"";
         if(sound && body.remaining() > 0)
         {
            auto const path = body.text();
            sound = path.has_value();
            out << " from \"" << printable(path.value_or("")) << "\"";
         }
         break;
      }
      case type::command_done:
      {
         auto const done = body.u1();
         sound = done.has_value();
         // Only 255 counts as done; a missing byte is shown as not done.
         out << "order " << (done.value_or(0) == 255 ? "done" : "not done");
         break;
      }
      case type::ask_close_seen:
         out << "close request received";
         break;
      case type::close_answer:
      {
         auto const answer = body.u4();
         sound = answer.has_value();
         // 0 means closing, so the default is 1: a missing answer must not read as a consent.
         out << (answer.value_or(1) == 0 ? "closing" : "not closing");
         break;
      }
      case type::pass_on:
      {
         auto const target = body.text();
         auto const transaction = body.u4();
         auto const kind = body.u4();
         // Has to be settled before kind is dereferenced below, and the payload is read only when
         // these three fields were there.
         sound = target && transaction && kind;
         out << "forward to \"" << printable(target.value_or("")) << "\" transaction " << transaction.value_or(0)
             << " kind " << kind.value_or(0);
         if(sound && *kind == protocol::kind::fastcap_connect)
         {
            auto const value = body.u4();
            auto const text = body.text();
            sound = value && text;
            out << " value " << value.value_or(0) << " \"" << printable(text.value_or("")) << "\"";
         }
         else if(sound && *kind == protocol::kind::open_file)
         {
            auto const file = body.text();
            sound = file.has_value();
            out << " file \"" << printable(file.value_or("")) << "\"";
         }
         break;
      }
      case type::passed_taken:
      {
         auto const id = body.u4();
         sound = id.has_value();
         out << "forwarded request " << id.value_or(0) << " handed over";
         break;
      }
      case type::list_programs:
         out << "list of programs asked for";
         break;
      case type::bring_forward:
      {
         auto const name = body.text();
         sound = name.has_value();
         out << "bring \"" << printable(name.value_or("")) << "\" forward";
         break;
      }
      case type::end_session:
         out << "session closed";
         break;
      default:
         // Returns at once, as nothing was read from the body that could be cut short.
         out << "message " << message.type << ", " << message.body.size() << " bytes";
         return out.str();
      }
      if(!sound)
         out << " (cut short)";
      return out.str();
   }
}
