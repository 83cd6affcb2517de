/*
 * Logs a client on to a server over a router's session and tells its owner how that went. A start
 * moves it from standby to attach: the interface reply decides between a plain and a challenge
 * logon, and an accepted logon reply makes it ready and calls on_started. A client can also start
 * from one that is ready, sharing its router and, where the logon is the same, its logon. Names
 * and password can be set only in standby. One-shot timers bound the logon and each request, and
 * they draw on a service common to all clients.
 */
#include "messaging/ClientBase.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"
#include "messaging/OneShot.h"

#include "core/LocalStringLoader.h"
#include "core/MD5.h"
#include "core/OsException.h"
#include "core/Trace.h"
#include "platform/Random.h"

#include <ostream>
#include <stdexcept>
#include <system_error>

#include <string.h>

namespace Ivra
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      namespace codes = Qel::Messaging::RejectCodes;

      // Ids start at 1 because the row with id 0 ends the table below; a new id needs a row there,
      // before that last one.
      enum strings_id_type
      {
         strid_unknown_failure = 1,
         strid_invalid_logon,
         strid_session_failed,
         strid_unsupported,
         strid_security_blocked
      };

      Qel::LocalStringLoader::default_type const rows[] = {
         {strid_unknown_failure, "An unrecognized failure has occurred", nullptr, 0},
         {strid_invalid_logon, "Invalid logon information supplied to the server", nullptr, 0},
         {strid_session_failed, "Communication with the server has been lost", nullptr, 0},
         {strid_unsupported, "Attempted to use an unsupported transaction", nullptr, 0},
         {strid_security_blocked, "The Tidewell account does not have enough access", nullptr, 0},
         {0, nullptr, nullptr, 0}};

      Qel::LocalStringLoader client_base_strings("ivratools", "1.9", "Ivra::ClientBase", rows);

      // The first server interface that takes the challenge logon.
      VersionNumber const challenge_logon_version("1.3.13.1");

      // Touched on the GUI thread only, as the clients are.
      struct LogonTimers
      {
         std::uint32_t timeout = ClientBase::logon_timeout;
         // A service set from outside goes before the shared one; setting a null pointer brings
         // the shared one back.
         Qel::SharedPtr<OneShot> chosen;
         Qel::SharedPtr<OneShot> shared;
         // Counts the timer objects that exist, armed or not; a client can own two, one for its
         // logon and one for its requests.
         std::uint32_t users = 0;
      };

      // Never destroyed: a client left at exit must find it still there.
      LogonTimers &logon_timers()
      {
         static LogonTimers *const rtn = new LogonTimers;
         return *rtn;
      }

      // Taking the array by reference keeps sizeof at 4; a plain pointer parameter would give the
      // size of a pointer.
      void random_bytes(unsigned char (&bytes)[4])
      {
         try
         {
            platform::fill_random(bytes, sizeof(bytes));
         }
         catch(std::system_error const &e)
         {
            // The system's error number is carried over, so callers meet one exception type and
            // still learn the cause.
            throw Qel::Win32::OsException(static_cast<std::uint32_t>(e.code().value()), "getrandom failed");
         }
      }
   }

   // The time-out of one client's logon or request. The shared service lives
   // while any client that has logged on lives, so that no logon makes and
   // ends a thread.
   class ClientBase::LogonTimer: public OneShotClient
   {
   public:
      LogonTimer(ClientBase &owner_, void (ClientBase::*fired_)()):
         owner(owner_),
         fired(fired_)
      { ++logon_timers().users; }

      ~LogonTimer() override
      {
         disarm();
         // The last timer to go releases the shared service. One set through set_logon_timer stays
         // in chosen.
         if(--logon_timers().users == 0)
            logon_timers().shared = Qel::SharedPtr<OneShot>();
      }

      // Starts the wait afresh, so a timer has one wait at a time. The service is chosen anew at
      // each call, which is when a changed service or time-out takes effect.
      void arm()
      {
         disarm();
         LogonTimers &timers = logon_timers();
         if(timers.chosen.get_rep() != nullptr)
            service = timers.chosen;
         else
         {
            if(timers.shared.get_rep() == nullptr)
               timers.shared.bind(new OneShot);
            service = timers.shared;
         }
         id = service->arm(this, timers.timeout);
      }

      void disarm()
      {
         if(id != 0)
            service->disarm(id);
         service = Qel::SharedPtr<OneShot>();
      }

      void onOneShotFired(std::uint32_t fired_id) override
      {
         // A firing left over from an earlier wait carries another id and must not end the present
         // one.
         if(fired_id != id)
            return;
         // Cleared before the handler runs, because the handler may disarm or arm this same timer,
         // and the wait that just fired is no longer there to cancel.
         id = 0;
         (owner.*fired)();
      }

   private:
      ClientBase &owner;
      void (ClientBase::*const fired)();
      // Keeps the service that issued the id, so the cancel goes to the right one even if another
      // was chosen meanwhile.
      Qel::SharedPtr<OneShot> service;
      std::uint32_t id = 0;
   };

   // Applies to every client, for logons and requests alike, from the next arming on; waits
   // already running keep their time.
   void ClientBase::set_logon_timeout(std::uint32_t milliseconds)
   { logon_timers().timeout = milliseconds; }

   void ClientBase::set_logon_timer(Qel::SharedPtr<OneShot> timer)
   { logon_timers().chosen = timer; }

   ClientBase::exc_invalid_state::exc_invalid_state()
   { Qel::trace("exc_invalid_state constructor"); }

   ClientBase::ClientBase():
      access_level(5000),
      session(0),
      last_transaction(0),
      state(state_standby)
   { }

   // Derived parts are gone by now, so the call names this class's own finish.
   ClientBase::~ClientBase()
   { ClientBase::finish(); }

   void ClientBase::set_logon_name(Qel::StrUni const &name)
   {
      owner.check("Ivra::ClientBase::set_logon_name");
      if(state != state_standby)
         throw exc_invalid_state();
      logon_name = name;
   }

   void ClientBase::set_logon_password(Qel::StrUni const &password)
   {
      owner.check("Ivra::ClientBase::set_logon_password");
      if(state != state_standby)
         throw exc_invalid_state();
      logon_password = password;
   }

   void ClientBase::set_application_name(Qel::StrUni const &name)
   {
      owner.check("Ivra::ClientBase::set_application_name");
      if(state != state_standby)
         throw exc_invalid_state();
      application_name = name;
   }

   void ClientBase::start(Qel::SharedPtr<Qel::Messaging::Router> router_)
   {
      owner.check("Ivra::ClientBase::start");
      if(state != state_standby)
         throw exc_invalid_state();
      // This start wants a router that carries no session yet; joining one in use goes through the
      // other overload.
      if(router_.get_rep() == nullptr || router_->session_count() != 0)
         throw std::invalid_argument("Invalid router");
      router = router_;
      last_transaction = 0;
      // Set before the session opens, so that anything the router reports from within that call is
      // taken as part of a logon.
      state = state_delegate_attach;
      session = router->open_session(this);
      if(session == 0)
      {
         // a router without a live connection can carry no session
         state = state_standby;
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         throw std::invalid_argument("Invalid router");
      }
      // Armed once, before the first message: this single wait covers the interface reply, any
      // challenge and the logon reply together.
      arm_logon_timer();
      try
      {
         auto query = new_message(types::interface_query);
         send_message(query);
      }
      catch(...)
      {
         // the caller hears of this failure; the timer must not tell it again
         logon_answered();
         throw;
      }
   }

   void ClientBase::start(ClientBase *other_client, bool re_logon)
   {
      owner.check("Ivra::ClientBase::start");
      if(state != state_standby)
         throw exc_invalid_state();
      // The instance test must come first: the other conditions read through the pointer, and ||
      // stops before them if it fails.
      if(!Qel::InstanceValidator::is_valid_instance<ClientBase>(other_client) ||
         other_client->state != state_delegate_ready || other_client->router.get_rep() == nullptr)
         throw std::invalid_argument("Invalid other_client parameter");
      // a client whose session is gone has no logon left to share
      if(other_client->session == 0)
         throw std::invalid_argument("Invalid router");
      access_level = other_client->access_level;
      router = other_client->router;
      // With the version taken over, send_logon can choose its form without asking the server for
      // its interface again.
      interface_version = other_client->interface_version;
      server_name = other_client->server_name;
      application_name = other_client->application_name;
      last_transaction = 0;
      session = router->open_session(this);
      if(session == 0)
      {
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         throw std::invalid_argument("Invalid other_client parameter");
      }
      // Goes out on the other client's session, which is logged on already, and names the new
      // session as the one to share that logon.
      Qel::Messaging::Message clone(other_client->session, types::clone_session);
      clone.add_uint4(session, true);
      router->send(clone);

      // the password is compared exactly: a change of case is another password
      bool const same_logon = logon_name == other_client->logon_name &&
         logon_password.get().compare(other_client->logon_password.get(), true) == 0;
      // Three cases. Without re_logon the other's name and password are taken over; with it and
      // equal credentials there is nothing to send; both are ready at once, and on_started runs
      // before start returns. With it and different credentials the new session logs on by itself.
      if(!re_logon || same_logon)
      {
         if(!re_logon)
         {
            logon_name = other_client->logon_name;
            logon_password = other_client->logon_password;
         }
         state = state_delegate_ready;
         on_started();
      }
      else
      {
         state = state_delegate_attach;
         arm_logon_timer();
         try
         {
            send_logon();
         }
         catch(...)
         {
            logon_answered();
            throw;
         }
      }
   }

   void ClientBase::finish()
   {
      logon_answered();
      answer_heard();
      // a refused logon leaves the client standing by with its router
      if(state == state_standby)
      {
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         return;
      }
      if(router.get_rep() != nullptr && session != 0)
         router->close_session(session);
      session = 0;
      state = state_standby;
      router = Qel::SharedPtr<Qel::Messaging::Router>();
   }

   // The loss of a ready client's session ends up here, whether the router closed it or a request
   // went unanswered. Losses during a logon go to on_failure directly.
   void ClientBase::on_session_failure()
   { on_failure(client_failure_session_failed); }

   // Without a router the message is dropped silently; the caller gets no sign of it.
   void ClientBase::send_message(Qel::Messaging::Message &message)
   {
      owner.check("Ivra::ClientBase::send_message");
      if(router.get_rep() != nullptr)
         router->send(message);
   }

   void ClientBase::send_logon()
   {
      if(interface_version < challenge_logon_version)
      {
         auto logon = new_message(types::plain_logon);
         logon.add_uint4(next_transaction(), true);
         logon.add_wstr(logon_name);
         logon.add_wstr(logon_password.get());
         logon.add_wstr(application_name);
         send_message(logon);
      }
      else
      {
         auto logon = new_message(types::challenge_logon);
         logon.add_uint4(next_transaction(), true);
         logon.add_wstr(logon_name);
         logon.add_wstr(application_name);
         send_message(logon);
      }
   }

   void ClientBase::on_session_closed(
      Qel::Messaging::Router *, std::uint32_t session_no, std::uint32_t, Qel::StrAsc const &)
   {
      // In standby a close is nothing to report. Once ready, only this client's own session
      // counts, since a router can carry those of several clients.
      if(state == state_delegate_attach)
      {
         logon_answered();
         on_failure(client_failure_session_failed);
         state = state_standby;
      }
      else if(state == state_delegate_ready && session_no == session)
      {
         answer_heard();
         on_session_failure();
         session = 0;
      }
   }

   void ClientBase::on_message(Qel::Messaging::Router *, Qel::Messaging::Message &message)
   {
      switch(message.get_message_type())
      {
      case types::interface_reply:
         // Taken only while attaching, so a reply that comes after the time-out cannot start a
         // logon again.
         if(state == state_delegate_attach)
            on_interface_reply(message);
         break;
      case types::challenge:
         on_challenge(message);
         break;
      case types::plain_logon_reply:
      case types::challenge_logon_reply:
         if(state == state_delegate_attach)
            on_logon_reply(message);
         break;
      case types::rejected:
         on_rejection(message);
         break;
      case types::access_level:
         message.rewind();
         message.try_read_uint4(access_level);
         break;
      default:
         break;
      }
   }

   void ClientBase::on_interface_reply(Qel::Messaging::Message &message)
   {
      Qel::StrUni version;
      message.try_read_wstr(server_name);
      message.try_read_wstr(version);
      try
      {
         interface_version = version.c_str();
      }
      catch(std::invalid_argument &)
      {
         // a malformed version keeps the parts read before the fault
      }
      send_logon();
   }

   void ClientBase::on_challenge(Qel::Messaging::Message &message)
   {
      std::uint32_t transaction = 0;
      unsigned char challenge[4];
      Qel::StrBin padding;
      // A message missing any of the three parts counts as a refused logon. The padding is read to
      // prove it is there; its content is not used.
      if(!message.try_read_uint4(transaction) || !message.try_read_bytes(challenge, sizeof(challenge)) ||
         !message.try_read_bin(padding))
      {
         refuse_logon();
         return;
      }
      unsigned char random[4];
      random_bytes(random);
      Qel::MD5_CTX context;
      Qel::MD5Init(&context);
      // The order is part of the protocol: random bytes, challenge, then password. The server must
      // hash the same sequence to get the same digest.
      Qel::MD5Update(&context, random, sizeof(random));
      Qel::MD5Update(&context, challenge, sizeof(challenge));
      // each UTF-16 unit of the password, most significant byte first
      for(std::uint32_t i = 0; i < logon_password.length(); ++i)
      {
         auto const unit = static_cast<std::uint16_t>(logon_password.get()[i]);
         // The unit 0x20AC is hashed as 0x20, 0xAC on any machine, whatever its own byte order.
         unsigned char const bytes[2] = {static_cast<unsigned char>(unit >> 8), static_cast<unsigned char>(unit & 0xFF)};
         Qel::MD5Update(&context, bytes, sizeof(bytes));
      }
      unsigned char digest[16];
      Qel::MD5Final(&context, digest);
      // the context's buffer holds the password's last bytes
      ::explicit_bzero(&context, sizeof(context));

      // the reply answers the challenge's own transaction
      auto reply = new_message(types::challenge_reply);
      reply.add_uint4(transaction, true);
      reply.add_wstr(logon_name);
      // The server needs these bytes to repeat the digest. They go without a length, being always
      // four, while the digest follows its length of 16.
      reply.add_bytes(random, sizeof(random), false);
      reply.add_uint4(sizeof(digest), true);
      reply.add_bytes(digest, sizeof(digest), false);
      send_message(reply);
   }

   void ClientBase::on_logon_reply(Qel::Messaging::Message &message)
   {
      std::uint32_t transaction = 0;
      bool accepted = false;
      // a reply too short to say yes is a refusal
      if(message.try_read_uint4(transaction) && message.try_read_bool(accepted) && accepted)
      {
         logon_answered();
         // Ready is set before the owner is told, so that on_started can already start another
         // client from this one.
         state = state_delegate_ready;
         on_started();
      }
      else
         refuse_logon();
   }

   void ClientBase::refuse_logon()
   {
      logon_answered();
      // Standby comes before the close, so a close reported back during that call is not told as a
      // second failure. It also lets the owner set another name or password from within
      // on_failure.
      state = state_standby;
      if(router.get_rep() != nullptr && session != 0)
         router->close_session(session);
      session = 0;
      on_failure(client_failure_invalid_logon);
   }

   void ClientBase::arm_logon_timer()
   {
      // Made at first need: a client that only shares a logon has none. The member pointer decides
      // which handler the firing reaches.
      if(!logon_timer)
         logon_timer = std::make_unique<LogonTimer>(*this, &ClientBase::on_logon_timeout);
      logon_timer->arm();
   }

   void ClientBase::logon_answered()
   {
      if(logon_timer)
         logon_timer->disarm();
   }

   // For requests that must be answered in time. All of a client's requests share one timer, so a
   // second request sent while the first is waiting restarts the wait for both. It is armed before
   // sending, so an answer that comes during the send finds it running.
   void ClientBase::send_request(Qel::Messaging::Message &message)
   {
      if(!answer_timer)
         answer_timer = std::make_unique<LogonTimer>(*this, &ClientBase::on_answer_timeout);
      answer_timer->arm();
      send_message(message);
   }

   void ClientBase::answer_heard()
   {
      if(answer_timer)
         answer_timer->disarm();
   }

   void ClientBase::on_answer_timeout()
   {
      // A client that has left the ready state has no request worth reporting.
      if(state != state_delegate_ready)
         return;
      Qel::trace("request unanswered after %u ms", unsigned(logon_timers().timeout));
      on_request_unanswered();
   }

   // Treats a silent server as a lost session. The state stays ready but the session becomes 0,
   // which is what start looks at before another client may share this logon.
   void ClientBase::on_request_unanswered()
   {
      answer_heard();
      if(router.get_rep() != nullptr && session != 0)
         router->close_session(session);
      session = 0;
      on_session_failure();
   }

   void ClientBase::on_logon_timeout()
   {
      // Once the logon has been decided either way, a late firing changes nothing.
      if(state != state_delegate_attach)
         return;
      Qel::trace("logon unanswered after %u ms", unsigned(logon_timers().timeout));
      state = state_standby;
      if(router.get_rep() != nullptr && session != 0)
         router->close_session(session);
      session = 0;
      on_failure(client_failure_session_failed);
   }

   void ClientBase::on_rejection(Qel::Messaging::Message &message)
   {
      std::uint32_t code = 0;
      message.try_read_uint4(code);
      // a rejection while logging on is the server's answer to the logon
      if(state == state_delegate_attach)
         logon_answered();
      // Two codes have a failure of their own; any other is reported as unknown.
      if(code == codes::unsupported)
         on_failure(client_failure_unsupported);
      else if(code == codes::security_blocked)
         on_failure(client_failure_security_blocked);
      else
         on_failure(client_failure_unknown);
   }

   void ClientBase::format_failure(std::ostream &out, std::uint32_t failure)
   {
      // Starting from the unknown text covers each value without a case below,
      // client_failure_unknown among them.
      std::uint32_t id = strid_unknown_failure;
      switch(failure)
      {
      case client_failure_invalid_logon:
         id = strid_invalid_logon;
         break;
      case client_failure_session_failed:
         id = strid_session_failed;
         break;
      case client_failure_unsupported:
         id = strid_unsupported;
         break;
      case client_failure_security_blocked:
         id = strid_security_blocked;
         break;
      }
      out << client_base_strings.get_string(id);
   }
}
