/*
 * Implements the session layer between the framing base class and the transaction handlers. An
 * incoming message goes through route, which opens, ends or refuses sessions and picks a handler;
 * take then wraps that handler in a closure that hands it an Exchange bound to the connection and
 * request. Handlers, watchers and outside callers share one scenario and one map of sessions per
 * connection, guarded by the server's mutex, and answers leave through queue_message. Changes made
 * through update_scenario, timed ones included, are shown to the watchers; those a handler makes
 * in with_scenario are not.
 */
#include "tools/tdwlsim/Server.h"

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/handlers/Handlers.h"
#include "platform/Mutex.h"

#include <algorithm>

namespace tdwlsim
{
   void Exchange::with_scenario(std::function<void(Scenario &)> const &use)
   {
      platform::LockGuard guard(server.mutex());
      use(server.scenario);
   }

   // Hands out a copy, so a handler that alters it must store it with set_session for the change
   // to last.
   SessionState Exchange::get_session(std::uint32_t session) const
   {
      platform::LockGuard guard(server.mutex());
      auto const found = server.sessions.find(connection);
      if(found != server.sessions.end())
      {
         auto const state = found->second.find(session);
         if(state != found->second.end())
            return state->second;
      }
      return SessionState();
   }

   void Exchange::set_session(std::uint32_t session, SessionState const &state)
   {
      platform::LockGuard guard(server.mutex());
      auto const found = server.sessions.find(connection);
      // A connection that has closed has no entry, and the state is then dropped rather than
      // bringing the connection back. The session itself need not exist yet: it is created here.
      if(found != server.sessions.end())
      {
         found->second[session] = state;
         if(state.logged_on)
            server.mark_logged_on(connection);
         server.changed();
      }
   }

   bool Exchange::share_logon(std::uint32_t session)
   {
      // Held across the read and the write so that the logon cannot change between them.
      // get_session and set_session lock again on the same thread, so the mutex has to be
      // re-entrant.
      platform::LockGuard guard(server.mutex());
      SessionState const from = get_session();
      if(!from.logged_on)
         return false;
      // Only the three logon fields are carried over; challenge, follows, attachments and the
      // resource hold start empty, since they belong to the other session.
      SessionState shared;
      shared.logged_on = true;
      shared.logon_name = from.logon_name;
      shared.access_level = from.access_level;
      set_session(session, shared);
      return true;
   }

   void Exchange::close_session(std::uint32_t session, std::uint32_t reason)
   { server.close_session(session, reason, connection); }

   // Passes no rejected bytes, so with unknown_session the body is the code followed by a zero
   // count, and the request's session is forgotten as well.
   void Exchange::reject(std::uint32_t code)
   { server.reject(request.session, code, {}, connection); }

   void Exchange::drop_connection()
   { server.drop_connection(connection); }

   void Exchange::reply(std::uint32_t type, Bytes const &body)
   { send(request.session, type, body); }

   void Exchange::send(std::uint32_t session, std::uint32_t type, Bytes const &body)
   { server.queue_message(connection, session, type, body); }

   std::chrono::milliseconds Exchange::running_for() const
   { return server.running_for(); }

   // Takes no lock and walks the live maps, relying on update_scenario to hold the mutex while
   // watchers run. The visit must not add or remove sessions.
   void Broadcast::for_each_session(Visit const &visit) const
   {
      for(auto const &[connection, states]: server.sessions)
         for(auto const &[session, state]: states)
            visit(connection, session, state);
   }

   void Broadcast::send(std::uint32_t connection, std::uint32_t session, std::uint32_t type, Bytes const &body)
   { server.queue_message(connection, session, type, body); }

   Server::Server(Scenario scenario_):
      scenario(std::move(scenario_)),
      made(Clock::now())
   {
      handlers::add_all(*this);
      // Due times count from made, so a change with an after of 2.5 s comes 2.5 s after
      // construction however long add_all took. The change is captured by value because the
      // closure outlives the loop's reference.
      for(auto const &change: scenario.timed_changes)
         schedule(made + change.after, [this, change] { update_scenario([&](Scenario &s) { change.apply(s); }); });
   }

   // Stops here because the sessions, handlers and overrides of this class are already gone by the
   // time the base destructor runs.
   Server::~Server()
   { stop(); }

   void Server::on_closed(std::uint32_t connection)
   { sessions.erase(connection); }

   std::function<void()> Server::take(std::uint32_t connection, Message const &message)
   {
      Handler handler = route(connection, message);
      if(!handler)
         return {};
      // The handler is copied, so set_handler may replace it while this one runs. The message is
      // held by reference and must outlive the closure.
      return [this, handler, connection, &message] {
         Exchange exchange(*this, connection, message);
         handler(exchange);
      };
   }

   Server::Handler Server::route(std::uint32_t connection, Message const &message)
   {
      namespace type = protocol::type;
      if(message.session == 0)
         return {}; // heartbeats
      // Creates the connection's entry on its first message outside session 0; set_session depends
      // on that entry being there.
      auto &states = sessions[connection];
      switch(message.type)
      {
      case type::end_session:
      case type::session_ended:
         states.erase(message.session);
         changed();
         return {};
      // A refusal is never answered, which keeps the two sides from refusing each other's refusals
      // without end.
      case type::refused:
         return {};
      default:
         break;
      }
      // sessions open on first use
      // once a session has logged on, nothing on its connection is answered
      if(scenario.quiet_after_logon
         && std::any_of(states.begin(), states.end(), [](auto const &entry) { return entry.second.logged_on; }))
         return {};
      auto const &session = states[message.session];
      auto const found = handlers.find(message.type);
      // Without a logon, a type that needs one and a type nobody registered both end as
      // unknown_session; unsupported is told only to a logged-on session.
      if(found != handlers.end() && (session.logged_on || found->second.admits == Admits::any_session))
         return found->second.handler;
      if(!session.logged_on)
      {
         Bytes const whole = make_frame(message.session, message.type, message.body);
         // Skips the four-byte length prefix, so the refusal quotes session, type and body. A
         // three-byte body makes a 15-byte frame, of which 11 bytes are quoted.
         Bytes const rejected(whole.begin() + 4, whole.end());
         queue_message(
            connection, message.session, type::refused,
            ByteWriter().u4(protocol::refusal::unknown_session).u4(static_cast<std::uint32_t>(rejected.size())).raw(rejected).take());
      }
      else
         queue_message(connection, message.session, type::refused, ByteWriter().u4(protocol::refusal::unsupported).take());
      return {};
   }

   std::vector<std::uint32_t> Server::open_sessions(std::uint32_t connection) const
   {
      platform::LockGuard guard(mutex());
      std::vector<std::uint32_t> result;
      auto const found = sessions.find(live_connection(connection));
      if(found != sessions.end())
         for(auto const &entry: found->second)
            result.push_back(entry.first);
      return result;
   }

   // Empty when the connection or the session is unknown, unlike Exchange::get_session, which
   // gives a fresh state in that case.
   std::optional<SessionState> Server::session_state(std::uint32_t session, std::uint32_t connection) const
   {
      platform::LockGuard guard(mutex());
      auto const found = sessions.find(live_connection(connection));
      if(found == sessions.end())
         return std::nullopt;
      auto const state = found->second.find(session);
      if(state == found->second.end())
         return std::nullopt;
      return state->second;
   }

   bool Server::is_logged_on(std::uint32_t session, std::uint32_t connection) const
   {
      auto const state = session_state(session, connection);
      return state && state->logged_on;
   }

   void Server::update_scenario(std::function<void(Scenario &)> const &update)
   {
      platform::LockGuard guard(mutex());
      // The copy is taken before the update because watchers work out what changed by comparing
      // the two. The lock spans both, so no other change slips in between.
      Scenario const before = scenario;
      update(scenario);
      Broadcast broadcast(*this);
      for(auto const &watcher: watchers)
         watcher(before, scenario, broadcast);
      changed();
   }

   std::chrono::milliseconds Server::running_for() const
   { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - made); }

   void Server::schedule_change(TimedChange const &change)
   {
      // Counts from the call, not from made: an after of 2 s asked for 10 s into the run falls due
      // at 12 s.
      schedule(Clock::now() + change.after, [this, change] { update_scenario([&](Scenario &s) { change.apply(s); }); });
   }

   Scenario Server::get_scenario() const
   {
      platform::LockGuard guard(mutex());
      return scenario;
   }

   void Server::set_handler(std::uint32_t type, Handler handler, Admits admits)
   {
      platform::LockGuard guard(mutex());
      handlers[type] = Registered{std::move(handler), admits};
   }

   void Server::add_watcher(Watcher watcher)
   {
      platform::LockGuard guard(mutex());
      watchers.push_back(std::move(watcher));
   }

   void Server::close_session(std::uint32_t session, std::uint32_t reason, std::uint32_t connection)
   {
      platform::LockGuard guard(mutex());
      auto const id = live_connection(connection);
      if(id == 0)
         return;
      // The state goes first, and session_ended is sent even if the session was not open.
      sessions[id].erase(session);
      queue_message(id, session, protocol::type::session_ended, ByteWriter().u4(reason).take());
      changed();
   }

   void Server::reject(std::uint32_t session, std::uint32_t code, Bytes const &rejected, std::uint32_t connection)
   {
      ByteWriter body;
      body.u4(code);
      if(code == protocol::refusal::unknown_session)
         body.u4(static_cast<std::uint32_t>(rejected.size())).raw(rejected);
      platform::LockGuard guard(mutex());
      auto const id = live_connection(connection);
      if(id == 0)
         return;
      // Only this code ends the session here; after any other refusal it stays open with its
      // logon.
      if(code == protocol::refusal::unknown_session)
         sessions[id].erase(session);
      queue_message(id, session, protocol::type::refused, body.take());
   }
}
