/*
 * Supplies the two things the proxy tests share: a builder for message bodies and a fixture with a
 * connected proxy. Body's methods append to bytes and return the object, so fields are chained in
 * wire order. ProxyFixture connects but opens no session; a test does that itself.
 */
#ifndef PLOTWELL_RUNTIME_SERVERCLIENT_TESTS_PROXYTESTSUPPORT_H
#define PLOTWELL_RUNTIME_SERVERCLIENT_TESTS_PROXYTESTSUPPORT_H

#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/serverclient/TQelTdwlProxy.h"

#include "testsupport/plotwell/FakeQelConnection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace serverclient_tests
{
   // Message bodies written out by hand, field by field, to hold the
   // proxy's own stream against.
   struct Body
   {
      std::vector<std::uint8_t> bytes;

      // Most significant byte first: 7 becomes 00 00 00 07.
      Body &u4(std::uint32_t v)
      {
         for(int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
         return *this;
      }
      // Least significant byte first: 2 becomes 02 00 00 00.
      Body &le4(std::uint32_t v)
      {
         for(int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
         return *this;
      }
      Body &u2(std::uint16_t v)
      {
         bytes.push_back(static_cast<std::uint8_t>(v >> 8));
         bytes.push_back(static_cast<std::uint8_t>(v));
         return *this;
      }
      // High half first. The cast to unsigned comes before the shift, so no sign bits are dragged
      // in.
      Body &i8(std::int64_t v)
      {
         u4(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
         return u4(static_cast<std::uint32_t>(v));
      }
      // True is written as FF, not 01.
      Body &b(bool v)
      {
         bytes.push_back(v ? 0xFF : 0);
         return *this;
      }
      Body &raw(std::initializer_list<std::uint8_t> v)
      {
         bytes.insert(bytes.end(), v);
         return *this;
      }
      Body &utf8(std::string_view s)
      {
         u4(static_cast<std::uint32_t>(s.size()));
         bytes.insert(bytes.end(), s.begin(), s.end());
         return *this;
      }
      // The prefix counts UTF-16 units, not bytes: u"srv" gives 3 and then six bytes.
      Body &utf16(std::u16string_view s)
      {
         u4(static_cast<std::uint32_t>(s.size()));
         for(char16_t c: s)
            u2(c);
         return *this;
      }
   };

   // A proxy and a router over a connection in memory that is up; the test
   // plays the server through connection and reads what went out in link.
   struct ProxyFixture: ::testing::Test
   {
      // Members are built in this order, and each one needs those above it: the connection takes
      // the link, the router takes the connection.
      testsupport::plotwell::FakeQelLink link;
      testsupport::plotwell::FakeQelConnection *connection = new testsupport::plotwell::FakeQelConnection(link);
      std::unique_ptr<Plotwell::TQelMsgRouter> router = std::make_unique<Plotwell::TQelMsgRouter>(connection);
      Plotwell::TQelTdwlProxy proxy;

      ProxyFixture() { connection->Connect(); }
   };
}

#endif
