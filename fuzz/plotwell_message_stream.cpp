// Message bodies from a peer: every typed read over arbitrary bytes,
// appendHex over arbitrary text, and a router handing arbitrary messages to
// a session and a proxy. Reads must stay within the body and size nothing
// beyond it.
#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/TQelProxy.h"
#include "plotwell/runtime/TQelSession.h"
#include "plotwell/runtime/TQelStream.h"

#include "testsupport/plotwell/FakeQelConnection.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{
   using Plotwell::TQelStream;

   void check(bool condition)
   {
      if(!condition)
         std::abort();
   }

   // One typed read chosen by op; the body never grows by reading.
   void read_one(TQelStream &s, std::uint8_t op)
   {
      std::size_t const before = s.Remaining();
      switch(op % 24)
      {
      case 0: s.readByte(); break;
      case 1: s.readAscii(); break;
      case 2: s.readBool(); break;
      case 3: s.readUint2(); break;
      case 4: s.readInt2(); break;
      case 5: s.readUnicode(); break;
      case 6: s.readInt4(true); break;
      case 7: s.readInt4(false); break;
      case 8: s.readUInt4(true); break;
      case 9: s.readUInt4(false); break;
      case 10: s.readUInt31(); break;
      case 11: s.readInt8(); break;
      case 12: s.readIeee4(); break;
      case 13: s.readIeee8(); break;
      case 14: s.readIeee2(); break;
      case 15:
      {
         char buffer[16];
         std::int32_t const got = s.readByteArray(buffer, static_cast<std::int32_t>(op % 17));
         check(got >= 0 && got <= static_cast<std::int32_t>(op % 17));
         break;
      }
      case 16: check(s.readAsciiString().size() <= before); break;
      case 17: check(s.readAsciiString(static_cast<std::int32_t>(op) * 1000003).size() <= before); break;
      case 18: check(s.readUnicodeString().size() * 2 <= before + 1); break;
      case 19: check(s.readUnicodeString(static_cast<std::int32_t>(op) * 1000003).size() * 2 <= before + 1); break;
      case 20: check(s.readUint31Array().size() * 4 <= before + 3); break;
      case 21: s.rewind(); break;
      case 22: check(s.cmpEnd() >= -1 && s.cmpEnd() <= 1); break;
      default: s.Seek(s.Position() + op % 5); break;
      }
      check(s.Size() == s.Bytes().size());
   }

   struct Proxy: Plotwell::TQelProxy
   {
      void MessageRejectedNotification(std::int32_t, std::string const &, Plotwell::TQelMsg *msg) override
      {
         check(msg->readAsciiString().size() <= msg->Size());
      }
      void QuerySvrResp(std::u16string const &name, std::u16string const &version) override
      {
         check(name.size() + version.size() < 1u << 16);
      }
   };

   // Frames of: type (2 bytes, signed), session (low 2 bits of a byte;
   // its bit 7 closes the connection after the frame), body length (1
   // byte), body.
   void route(std::uint8_t const *data, std::size_t size)
   {
      testsupport::plotwell::FakeQelLink link;
      auto *const connection = new testsupport::plotwell::FakeQelConnection(link);
      Plotwell::TQelMsgRouter router(connection);
      Plotwell::TQelSession session;
      Proxy proxy;
      session.OnMessageNotHandledNotification = [](Plotwell::TQelMsg *msg) { check(msg->readUnicodeString().size() <= msg->Size()); };
      session.OnMessageRejectedNotification = [](Plotwell::TQelMsg *msg, std::int32_t, std::string const &) { msg->readUint31Array(); };
      session.OnClosedSessionNotification = [](std::int32_t, std::string const &) {};
      session.AddMessage(1510, [](Plotwell::TQelMsg *msg) { msg->readAsciiString(); });
      connection->Connect();
      std::size_t at = 0;
      while(at + 4 <= size)
      {
         if(!session.isConnected())
            session.openSession(&router);
         if(!proxy.isConnected())
            proxy.openSession(&router);
         auto const type = static_cast<std::int16_t>(data[at] << 8 | data[at + 1]);
         std::uint8_t const route_byte = data[at + 2];
         std::size_t const length = std::min<std::size_t>(data[at + 3], size - at - 4);
         // Sessions 0 to 3 of the numbers given so far.
         std::uint32_t const session_number =
            (route_byte & 3) == 0 ? 0 : std::max(session.SessionNumber(), proxy.SessionNumber()) - (route_byte & 3) + 1;
         std::vector<std::uint8_t> const body(data + at + 4, data + at + 4 + length);
         connection->Deliver(type, session_number, body);
         if(route_byte & 0x80)
         {
            connection->Close(3, "closed");
            connection->Connect();
         }
         at += 4 + length;
      }
      session.closeSession();
      proxy.closeSession();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size == 0)
      return 0;
   // The first byte counts the op bytes behind it; the rest is the body.
   std::size_t const ops = std::min<std::size_t>(data[0], size - 1);
   std::uint8_t const *body = data + 1 + ops;
   std::size_t const body_size = size - 1 - ops;

   TQelStream s;
   s.Write(body, body_size);
   s.rewind();
   for(std::size_t i = 0; i < ops; ++i)
      read_one(s, data[1 + i]);
   for(std::uint8_t op = 0; op < 24; ++op)
   {
      s.rewind();
      while(s.cmpEnd() < 0)
         read_one(s, op == 21 || op == 22 ? 0 : op);
   }
   check(s.Size() == body_size);

   // Any text: at most one byte per two characters, and what toStr shows
   // reads back as the same bytes.
   std::string_view const text(reinterpret_cast<char const *>(data), size);
   TQelStream hex;
   hex.appendHex(text);
   check(hex.Size() <= size / 2 + 1);
   TQelStream again;
   again.appendHex(hex.toStr());
   check(again.Bytes() == hex.Bytes());

   route(data, size);
   return 0;
}
