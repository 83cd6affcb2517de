/*
 * Turns settings into text or wire bytes and feeds bytes back to them, so a test can compare whole
 * forms at once. text_of and wire_of let the setting fill a fresh stream or packet, and read_from
 * wraps bytes in a packet and returns the verdict of read. Expected wire forms are joined with
 * operator+ from the pieces that u2, u4 and text build.
 */
#ifndef MESSAGING_TESTS_SETTINGHELPERS_H
#define MESSAGING_TESTS_SETTINGHELPERS_H

#include "messaging/Packet.h"
#include "messaging/Setting.h"

#include "core/OStrAscStream.h"

#include <algorithm>
#include <string>
#include <vector>

namespace settingtest
{
   using Bytes = std::vector<unsigned char>;

   inline std::string text_of(Ivra::Setting const &setting)
   {
      Qel::OStrAscStream out;
      setting.format(out);
      return out.str().c_str();
   }

   inline Bytes wire_of(Ivra::Setting const &setting)
   {
      Packet packet;
      setting.write(packet);
      return Bytes(packet.get_storage(), packet.get_storage() + packet.length());
   }

   inline Packet packet_of(Bytes const &bytes)
   {
      return Packet(bytes.data(), std::uint32_t(bytes.size()), 0, true);
   }

   inline bool read_from(Ivra::Setting &setting, Bytes const &bytes)
   {
      Packet packet(packet_of(bytes));
      return setting.read(packet);
   }

   // Big-endian pieces for building wire forms.
   inline Bytes u2(std::uint16_t v)
   { return {std::uint8_t(v >> 8), std::uint8_t(v)}; }
   inline Bytes u4(std::uint32_t v)
   { return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)}; }
   inline Bytes text(std::string const &s)
   {
      // Sized once: an insert that grows the vector draws a false bounds warning from gcc 12 at -O2.
      Bytes rtn(4 + s.size());
      Bytes const size = u4(std::uint32_t(s.size()));
      std::copy(size.begin(), size.end(), rtn.begin());
      std::copy(s.begin(), s.end(), rtn.begin() + 4);
      return rtn;
   }
   // The left side is a copy, so named operands stay as they were. Bytes is an alias of a std
   // type, so argument lookup won't find this operator: callers need the namespace's names in
   // scope.
   inline Bytes operator+(Bytes a, Bytes const &b)
   {
      a.insert(a.end(), b.begin(), b.end());
      return a;
   }
}

#endif
