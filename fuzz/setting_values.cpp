// Reads arbitrary bytes as the wire form, and parses them as the text form,
// of every setting the two factories make. A value read must write bytes
// that read back to a value writing the same bytes again.
#include "messaging/Packet.h"
#include "messaging/Setting.h"
#include "messaging/device/DeviceSettingFactory.h"
#include "messaging/tdwl/TdwlSettingFactory.h"

#include "core/OStrAscStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using Bytes = std::vector<unsigned char>;

   // The packet is local, so its bytes are copied into a vector that outlives it and can be
   // compared with ==.
   Bytes wire_of(Ivra::Setting const &setting)
   {
      Packet packet;
      setting.write(packet);
      return Bytes(packet.get_storage(), packet.get_storage() + packet.length());
   }

   // Handles one identifier in both forms. The text half works on a setting of its own and runs
   // even when the bytes did not read as a value.
   void check(Ivra::SettingFactory &factory, std::uint32_t identifier, std::uint8_t const *data, std::uint32_t len,
              std::string const &text)
   {
      auto const setting = factory.make_setting(identifier);
      // An identifier without a setting is skipped, not treated as a failure.
      if(!setting)
         return;
      Packet packet(data, len, 0, false);
      if(setting->read(packet))
      {
         // The comparison starts from the bytes written, not from the input, because the first
         // read may leave input bytes over.
         Bytes const b1 = wire_of(*setting);
         auto const again = factory.make_setting(identifier);
         Packet packet1(b1.data(), std::uint32_t(b1.size()), 0, false);
         // The order matters: the second read must succeed and use up its whole packet before its
         // bytes are worth comparing.
         if(!again->read(packet1) || packet1.remaining() != 0 || wire_of(*again) != b1)
            __builtin_trap();
      }
      Qel::OStrAscStream out;
      setting->format(out);
      auto const parsed = factory.make_setting(identifier);
      parsed->parse(text.c_str());
      parsed->format(out);
      // Masking comes after the first format, so both the parsed and the masked value are
      // formatted, and the masked one is written.
      parsed->mask_value();
      parsed->format(out);
      wire_of(*parsed);
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 4096)
      return 0;
   auto const len = static_cast<std::uint32_t>(size);
   std::string const text(reinterpret_cast<char const *>(data), size);
   Ivra::Tdwl::TdwlSettingFactory server;
   Ivra::Device::DeviceSettingFactory device;
   // The bound is inclusive and one past the maximum, so an identifier just outside the range is
   // asked for as well.
   for(std::uint32_t id = 0; id <= Ivra::Tdwl::TdwlSettingFactory::max_identifier + 1; ++id)
      check(server, id, data, len, text);
   for(std::uint32_t id = 0; id <= Ivra::Device::DeviceSettingFactory::max_identifier + 1; ++id)
      check(device, id, data, len, text);
   return 0;
}
