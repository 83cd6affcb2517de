// The logon family: the interface query, the plain logon, the challenge
// logon and the session that shares another's logon.
#include "tools/tdwlsim/handlers/Handlers.h"

#include "core/MD5.h"
#include "platform/Random.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <optional>

namespace tdwlsim::handlers
{
   namespace
   {
      namespace type = protocol::type;

      // MD5 over the client's random bytes, the 4 challenge bytes and the password, in that order;
      // a client must hash the same sequence to match. The password goes in as UTF-16 units
      // without length or terminator.
      Bytes challenge_digest(Bytes const &client_random, std::uint8_t const (&challenge)[4], Qel::StrUni const &password)
      {
         Qel::MD5_CTX context;
         Qel::MD5Init(&context);
         Qel::MD5Update(&context, client_random.data(), static_cast<std::int32_t>(client_random.size()));
         Qel::MD5Update(&context, challenge, 4);
         for(std::uint32_t i = 0; i < password.length(); ++i)
         {
            // Each unit is split high byte first by hand, so the digest does not depend on the
            // byte order of the machine: the letter A is hashed as 00 41.
            std::uint8_t const unit[2] = {
               static_cast<std::uint8_t>((password[i] >> 8) & 0xFF), static_cast<std::uint8_t>(password[i] & 0xFF)};
            Qel::MD5Update(&context, unit, 2);
         }
         Bytes digest(16);
         Qel::MD5Final(&context, digest.data());
         return digest;
      }

      // The account of that name, unless the scenario refuses every logon.
      std::optional<Account> logon_account(Exchange &exchange, Qel::StrUni const &name)
      {
         // The account is copied so that callers can use it after with_scenario returns. An empty
         // result means either an unknown name or refused logons, and callers answer both alike.
         std::optional<Account> rtn;
         exchange.with_scenario([&](Scenario &scenario) {
            if(scenario.refuse_logons)
               return;
            if(auto const *account = scenario.find_account(name))
               rtn = *account;
         });
         return rtn;
      }

      // False makes on_plain_logon and on_challenge_ask return without a reply, as opposed to
      // refuse_logons, which gets a negative answer. on_challenge_answer does not ask this.
      bool answers_logons(Exchange &exchange)
      {
         bool rtn = true;
         exchange.with_scenario([&](Scenario &scenario) { rtn = !scenario.unanswered_logons; });
         return rtn;
      }

      // Logs the session on; the access level, when the account has one,
      // goes out before the logon's own answer.
      void accept(Exchange &exchange, SessionState session, Account const &account)
      {
         session.logged_on = true;
         session.logon_name = account.name;
         session.access_level = account.access_level;
         // The state is stored before anything is sent, so the session is already logged on when
         // the client hears of it.
         exchange.set_session(session);
         if(account.access_level)
            exchange.reply(type::session_access, ByteWriter().u4(*account.access_level).take());
      }

      void on_interface_query(Exchange &exchange)
      {
         Bytes body;
         exchange.with_scenario([&](Scenario &scenario) {
            body = ByteWriter().wstr(scenario.server_name).wstr(scenario.interface_version).take();
         });
         exchange.reply(type::interface_info, body);
      }

      void on_plain_logon(Exchange &exchange)
      {
         if(!answers_logons(exchange))
            return;
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const name = body.wstr();
         auto const password = body.wstr();
         auto const application = body.wstr();
         bool accepted = false;
         // All four fields must be readable, though the application text is not used further. A
         // short body, an unknown name, refused logons and a wrong password all end in the same
         // result 0.
         if(transaction && name && password && application)
         {
            auto const account = logon_account(exchange, *name);
            if(account && account->password.compare(*password, true) == 0)
            {
               accept(exchange, exchange.get_session(), *account);
               accepted = true;
            }
         }
         exchange.reply(type::logon_plain_result, ByteWriter().u4(transaction.value_or(0)).u1(accepted ? 1 : 0).take());
      }

      // First half of the challenge logon. It leaves the challenge, the pending flag and the name
      // in the session state, where on_challenge_answer looks for them.
      void on_challenge_ask(Exchange &exchange)
      {
         if(!answers_logons(exchange))
            return;
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const name = body.wstr();
         auto const application = body.wstr();
         if(!transaction || !name || !application)
         {
            exchange.reply(type::logon_challenge_result, ByteWriter().u4(transaction.value_or(0)).u1(0).take());
            return;
         }
         SessionState session = exchange.get_session();
         platform::fill_random(session.challenge, sizeof(session.challenge));
         session.challenge_pending = true;
         session.logon_name = *name;
         // Stored before the challenge is sent, so the client's answer finds it. Asking again
         // overwrites an earlier challenge, and a digest made for that one no longer matches.
         exchange.set_session(session);
         // These 8 random bytes are sent with their length but not kept, and they take no part in
         // the digest.
         std::uint8_t padding[8];
         platform::fill_random(padding, sizeof(padding));
         exchange.reply(
            type::logon_challenge,
            ByteWriter().u4(*transaction).raw(session.challenge, 4).u4(sizeof(padding)).raw(padding, sizeof(padding)).take());
      }

      // Second half of the challenge logon: recomputes the digest from the stored challenge and
      // the account's password and compares it with the client's. The name must be the one given
      // when the challenge was asked for.
      void on_challenge_answer(Exchange &exchange)
      {
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const name = body.wstr();
         auto const client_random = body.raw(4);
         auto const digest_length = body.u4();
         std::optional<Bytes> digest;
         // With a length other than 16 the digest stays empty and the logon is refused below,
         // without reading further.
         if(digest_length && *digest_length == 16)
            digest = body.raw(16);
         SessionState session = exchange.get_session();
         bool accepted = false;
         // Either transaction number is taken: the one of the challenge or the next one.
         if(session.challenge_pending && transaction && name && client_random && digest && *name == session.logon_name)
         {
            auto const account = logon_account(exchange, *name);
            if(account && challenge_digest(*client_random, session.challenge, account->password) == *digest)
            {
               // Cleared before accept stores this copy of the session, so a challenge is good for
               // one successful answer.
               session.challenge_pending = false;
               accept(exchange, session, *account);
               accepted = true;
            }
         }
         if(!accepted)
         {
            // A failed answer uses up the challenge too; the client has to ask for a new one
            // before it can try again.
            session.challenge_pending = false;
            exchange.set_session(session);
         }
         exchange.reply(
            type::logon_challenge_result, ByteWriter().u4(transaction.value_or(0)).u1(accepted ? 1 : 0).take());
      }

      void on_share_session(Exchange &exchange)
      {
         ByteReader body(exchange.get_request().body);
         auto const shared = body.u4();
         // A missing number, session 0 or the requesting session itself is ignored without an
         // answer.
         if(!shared || *shared == 0 || *shared == exchange.get_request().session)
            return;
         if(!exchange.share_logon(*shared))
         {
            // The end is told on the session that was to be shared, not on the one that asked.
            exchange.send(*shared, type::session_ended, ByteWriter().u4(protocol::end_reason::object_missing).take());
            return;
         }
         // Read from the new session after share_logon has run; without a level nothing is sent.
         if(auto const level = exchange.get_session(*shared).access_level)
            exchange.send(*shared, type::session_access, ByteWriter().u4(*level).take());
      }
   }

   void add_logon(Server &server)
   {
      // A session sends these requests while it is not logged on yet, so they are registered to be
      // taken on any session.
      auto const any = Server::Admits::any_session;
      server.set_handler(type::query_interface, on_interface_query, any);
      server.set_handler(type::logon_plain, on_plain_logon, any);
      server.set_handler(type::logon_challenge_ask, on_challenge_ask, any);
      server.set_handler(type::logon_challenge_answer, on_challenge_answer, any);
      server.set_handler(type::share_session, on_share_session, any);
   }
}
