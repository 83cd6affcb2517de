// The simulated server's logon family through its per-type hook: requests of
// any content handed to the handlers of an unconnected connection, as if
// they had arrived. A step may answer the last challenge rightly, so the
// accepted logon and the sessions cloned from it are reached too. Every
// answer must be a sound frame.
#include "core/MD5.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"
#include "tools/tdwlsim/Wire.h"

#include "fuzz/ByteSource.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace
{
   namespace type = tdwlsim::protocol::type;
   using tdwlsim::Bytes;
   using tdwlsim::ByteWriter;

   // The low two bits of a step's third byte pick the name and the next two the password: 6 gives
   // "ops" with "pw", the account that scenario() adds.
   char const *const names[] = {"admin", "ADMIN", "ops", "nobody"};
   char const *const passwords[] = {"secret", "pw", "wrong", ""};

   // Hashes four random bytes, four challenge bytes and then the password as two-byte units, high
   // byte first, without the terminating zero: "pw" goes in as 00 70 00 77. Both arrays must hold
   // at least four bytes.
   Bytes digest(Bytes const &random, Bytes const &challenge, char const *password)
   {
      Qel::MD5_CTX context;
      Qel::MD5Init(&context);
      Qel::MD5Update(&context, random.data(), 4);
      Qel::MD5Update(&context, challenge.data(), 4);
      for(char const *c = password; *c != 0; ++c)
      {
         std::uint8_t const unit[2] = {0, static_cast<std::uint8_t>(*c)};
         Qel::MD5Update(&context, unit, 2);
      }
      Bytes rtn(16);
      Qel::MD5Final(&context, rtn.data());
      return rtn;
   }

   tdwlsim::Scenario scenario()
   {
      tdwlsim::Scenario rtn;
      rtn.accounts.push_back(tdwlsim::Account{Qel::StrUni(L"ops"), Qel::StrUni(L"pw"), 1500u});
      return rtn;
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 4096)
      return 0;
   fuzzing::ByteSource in{data, size};
   tdwlsim::Server server(scenario());
   tdwlsim::Server::Limits limits;
   limits.record_limit = 16;
   server.set_limits(limits);
   if(in.byte() & 1)
      server.update_scenario([](tdwlsim::Scenario &s) { s.refuse_logons = true; });
   auto const connection = server.add_unconnected();
   // Lives outside the loop, so a challenge received in one step can be answered in a later one; a
   // newer challenge replaces it.
   std::optional<Bytes> challenge;
   // One parser reads the output of all steps, so bytes left over from one answer would carry into
   // the next.
   tdwlsim::FrameParser parser;
   std::vector<tdwlsim::FrameParser::Frame> frames;

   while(in.more())
   {
      std::uint8_t const step = in.byte();
      // Four session numbers only, so that separate steps often meet on the same one.
      std::uint32_t const session = in.byte() % 4;
      std::uint8_t const who = in.byte();
      char const *name = names[who % 4];
      char const *password = passwords[(who >> 2) % 4];
      tdwlsim::Message request{session, 0, {}};
      // Values 5 to 7 share the default case, so three in eight step values send a free-form body.
      switch(step % 8)
      {
      case 0:
         request.type = type::query_interface;
         break;
      case 1:
         request.type = type::logon_plain;
         request.body = ByteWriter().u4(who).wstr(name).wstr(password).wstr("fuzz").take();
         break;
      case 2:
         request.type = type::logon_challenge_ask;
         request.body = ByteWriter().u4(who).wstr(name).wstr("fuzz").take();
         break;
      case 3:
      {
         Bytes const random{who, 1, 2, 3};
         request.type = type::logon_challenge_answer;
         // The digest is right only if a challenge has arrived and the password fits the account.
         // Before any challenge, 16 filler bytes keep the body the same length.
         request.body = ByteWriter().u4(who).wstr(name).raw(random).u4(16)
                           .raw(challenge ? digest(random, *challenge, password) : Bytes(16, who)).take();
         break;
      }
      case 4:
         request.type = type::share_session;
         // The range is wider than that of the request's own session, so numbers 4 and 5 can be
         // named here too.
         request.body = ByteWriter().u4(in.byte() % 6).take();
         break;
      default:
      {
         // any of the family, or any type, with a body of the input's own
         static std::uint32_t const types[] = {
            type::logon_plain, type::logon_challenge_ask, type::logon_challenge_answer, type::share_session,
            type::end_session, type::session_ended, type::refused, 600};
         request.type = types[who % 8];
         request.body = in.bytes();
         break;
      }
      }
      server.inject(connection, request);

      Bytes const output = server.take_output(connection);
      // Output is taken and parsed after every request, so a malformed frame aborts at the step
      // that caused it.
      if(!parser.feed(output.data(), output.size(), frames))
         std::abort();
      for(auto const &frame: frames)
      {
         // The challenge is bytes 4 to 7 of the body, so a shorter body is passed over before it
         // is sliced.
         if(frame.message.type == type::logon_challenge && frame.message.body.size() >= 8)
            challenge = Bytes(frame.message.body.begin() + 4, frame.message.body.begin() + 8);
      }
      // Clearing the list keeps an old challenge from being picked up again after the next step.
      frames.clear();
   }
   // Bytes still buffered at the end would mean that the server's last frame was cut short.
   if(parser.buffered() != 0)
      std::abort();
   return 0;
}
