/*
 * Converts IPv4 and IPv6 address settings between message bytes, text and the stored value. The
 * IPv4 component keeps a 32-bit number with the first dotted part in the top byte; the IPv6 one
 * keeps a socket address and a network size. With the as-string option the address travels in
 * messages as text, which read hands to the same input method that parses typed text. Otherwise
 * fixed-width binary is used, followed for IPv6 by a size byte when the description includes it.
 */
#include "settings/components/settingcomp/CompIpAddr.h"
#include "settings/components/settingcomp/CompIpAddr6.h"

#include "settings/components/settingcomp/AttributeReads.h"

#include "settings/components/Message.h"

#include "core/Ascii.h"
#include "core/IBuffStream.h"
#include "core/OStrAscStream.h"
#include "core/xml/Element.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace Qel::Prydon::SettingComp
{
   namespace
   {
      void format_dotted(std::ostream &out, std::uint32_t address)
      {
         // 0xC0A80001 is written as 192.168.0.1.
         out << (address >> 24) << '.' << ((address >> 16) & 0xFF) << '.' << ((address >> 8) & 0xFF) << '.'
             << (address & 0xFF);
      }

      // The address in eight groups of lower-case hexadecimal, the longest
      // run of two or more zero groups (the first of equal ones) as "::".
      // No dotted IPv4 tail: input would stop at its first dot.
      StrAsc format_ipv6(unsigned char const (&bytes)[16])
      {
         std::uint32_t groups[8];
         for(int i = 0; i < 8; ++i)
            groups[i] = (std::uint32_t(bytes[2 * i]) << 8) | bytes[2 * i + 1];
         int best_start = -1;
         int best_len = 0;
         for(int i = 0; i < 8;)
         {
            if(groups[i] != 0)
            {
               ++i;
               continue;
            }
            int j = i;
            while(j < 8 && groups[j] == 0)
               ++j;
            // Strictly longer keeps the first of equal runs. For the groups 2001 db8 0 0 1 0 0 1
            // the runs at 2 and 5 both have length 2, so the result is 2001:db8::1:0:0:1.
            if(j - i > best_len && j - i >= 2)
            {
               best_start = i;
               best_len = j - i;
            }
            i = j;
         }
         StrAsc rtn;
         for(int i = 0; i < 8; ++i)
         {
            if(i == best_start)
            {
               rtn += "::";
               // Steps to the last group of the run; the loop's own increment moves past it.
               i += best_len - 1;
               continue;
            }
            if(rtn.length() > 0 && rtn.last() != ':')
               rtn += ':';
            bool leading = true;
            for(int shift = 12; shift >= 0; shift -= 4)
            {
               std::uint32_t const digit = (groups[i] >> shift) & 0xF;
               // Skips leading zeros but keeps the last digit, so 0x00a0 gives a0 and a zero group
               // gives 0.
               if(digit == 0 && leading && shift > 0)
                  continue;
               leading = false;
               rtn += Ascii::lower_hex_digits[digit];
            }
         }
         return rtn;
      }

      // A zero-terminated text parsed as typed (which marks it changed).
      void input_text(CompBase &comp, Message &m)
      {
         StrAsc text;
         m.read_str(text);
         IBuffStream in(text.c_str(), text.length());
         comp.input(in, true);
      }

      // Null unless the address is long enough and its family is IPv6, which makes the cast
      // usable. Callers treat null as no address: write sends sixteen zero bytes, so the field
      // keeps its length, and text starts from an empty string.
      sockaddr_in6 const *ipv6_of(SocketAddress const &address)
      {
         if(address.get_length() >= sizeof(sockaddr_in6) && address.get_family() == AF_INET6)
            return reinterpret_cast<sockaddr_in6 const *>(address.get_storage());
         return nullptr;
      }
   }

   void CompIpAddrDesc::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      static AttributeNames const names(common_names(), { "as-string" });
      AttributeReads const attrs(elem, names);
      read_common(elem, attrs, folder);
      as_string = attrs.boolean(common_attr_count, false);
   }

   SharedPtr<CompBase> CompIpAddrDesc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new CompIpAddr(self)); }

   void CompIpAddr6Desc::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      // The order here fixes the indexes below: as-string comes right after the common names and
      // include-net-size one later.
      static AttributeNames const names(common_names(), { "as-string", "include-net-size" });
      AttributeReads const attrs(elem, names);
      read_common(elem, attrs, folder);
      as_string = attrs.boolean(common_attr_count, false);
      include_net_size = attrs.boolean(common_attr_count + 1, false);
   }

   SharedPtr<CompBase> CompIpAddr6Desc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new CompIpAddr6(self)); }

   CompIpAddr::CompIpAddr(SharedPtr<DescBase> const &desc_):
      CompBase(desc_),
      address(0),
      typed_desc(desc_)
   { }

   bool CompIpAddr::dotted(bool for_display) const
   { return for_display || typed_desc->get_as_string(); }

   void CompIpAddr::read(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      if(typed_desc->get_as_string())
         input_text(*this, m);
      else
         address = m.read_uint4(true);
   }

   void CompIpAddr::write(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      if(typed_desc->get_as_string())
      {
         OStrAscStream text;
         format_dotted(text, address);
         m.add_str(text.str().c_str());
      }
      else
         m.add_uint4(address, true);
   }

   void CompIpAddr::format_wide(std::wostream &out, bool for_display) const
   {
      OStrAscStream text;
      format(text, for_display);
      out << text.str();
   }

   void CompIpAddr::format(std::ostream &out, bool for_display) const
   {
      if(dotted(for_display))
         format_dotted(out, address);
      else
         out << address;
   }

   void CompIpAddr::input(std::istream &in, bool for_display)
   {
      if(!dotted(for_display))
      {
         std::uint32_t v = 0;
         in >> v;
         if(in.fail() || in.bad())
            throw std::invalid_argument(get_name().c_str());
         address = v;
         changed = true;
         return;
      }
      // Only text with nothing in it means "no address"; a partial address
      // is refused rather than taken as 0.0.0.0.
      in >> std::ws;
      if(in.eof() || in.bad())
      {
         address = 0;
         return;
      }
      // The separators are read as plain characters and checked afterwards, so 1,2,3,4 is refused.
      // A text such as 1.2.3 already fails in the stream at the missing third separator.
      std::uint32_t numbers[4] = {};
      char separators[3] = {};
      in >> numbers[0] >> separators[0] >> numbers[1] >> separators[1] >> numbers[2] >> separators[2] >> numbers[3];
      if(in.fail() || in.bad())
         throw std::invalid_argument(get_name().c_str());
      // Must come before the shifts, where 256 in the second place would spill into the first.
      for(std::uint32_t n: numbers)
         if(n > 255)
            throw std::invalid_argument(get_name().c_str());
      for(char c: separators)
         if(c != '.')
            throw std::invalid_argument(get_name().c_str());
      address = (numbers[0] << 24) | (numbers[1] << 16) | (numbers[2] << 8) | numbers[3];
      changed = true;
   }

   void CompIpAddr::set_uint4(std::uint32_t v)
   {
      address = v;
      changed = true;
   }

   void CompIpAddr::copy(CompBase const &other)
   {
      auto const *source = &copy_source<CompIpAddr>(other);
      address = source->address;
   }

   CompIpAddr6::CompIpAddr6(SharedPtr<DescBase> const &desc_):
      CompBase(desc_),
      net_size(64),
      typed_desc(desc_)
   { }

   void CompIpAddr6::read(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      if(typed_desc->get_as_string())
      {
         input_text(*this, m);
         return;
      }
      sockaddr_in6 ip6;
      // Clears the port, flow and scope fields, which the message does not carry. The family has
      // to be set for ipv6_of to recognise the address later.
      std::memset(&ip6, 0, sizeof ip6);
      ip6.sin6_family = AF_INET6;
      m.read_bytes(&ip6.sin6_addr, sizeof ip6.sin6_addr, false);
      // Without a size byte in the message the current size stays.
      std::uint32_t size = net_size;
      if(typed_desc->get_include_net_size())
         size = m.read_byte();
      // Stored only after all reads, so a read that throws leaves both old values in place.
      address = SocketAddress(reinterpret_cast<sockaddr const *>(&ip6), sizeof ip6);
      net_size = size;
   }

   void CompIpAddr6::write(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      if(typed_desc->get_as_string())
      {
         m.add_str(text().c_str());
         return;
      }
      unsigned char bytes[16] = {};
      if(sockaddr_in6 const *ip6 = ipv6_of(address))
         std::memcpy(bytes, &ip6->sin6_addr, sizeof bytes);
      m.add_bytes(bytes, sizeof bytes, false);
      // The cast loses nothing: input and set_address refuse sizes above 128, and read takes its
      // size from a byte.
      if(typed_desc->get_include_net_size())
         m.add_byte(static_cast<std::uint8_t>(net_size));
   }

   StrAsc CompIpAddr6::text() const
   {
      StrAsc rtn;
      // Without an IPv6 address the text is empty, or ::/64 when the size is included and still at
      // its default.
      if(sockaddr_in6 const *ip6 = ipv6_of(address))
      {
         unsigned char bytes[16];
         std::memcpy(bytes, &ip6->sin6_addr, sizeof bytes);
         rtn = format_ipv6(bytes);
      }
      if(typed_desc->get_include_net_size())
      {
         // "/64" alone is no address text an entry field takes; the unset
         // address reads back as the zero address anyway
         if(rtn.length() == 0)
            rtn = "::";
         OStrAscStream size;
         size << '/' << net_size;
         rtn += size.str();
      }
      return rtn;
   }

   void CompIpAddr6::format_wide(std::wostream &out, bool) const
   { out << text(); }

   void CompIpAddr6::format(std::ostream &out, bool) const
   { out << text(); }

   void CompIpAddr6::input(std::istream &in, bool)
   {
      in >> std::ws;
      StrAsc address_text;
      StrAsc size_text;
      // The buffer is read directly so that the character ending the address is only looked at,
      // not consumed: sgetc peeks, and snextc moves on and peeks again.
      auto *buf = in.rdbuf();
      int c = buf == nullptr ? EOF : buf->sgetc();
      while(c != EOF && (Ascii::is_hex_digit(c) || c == ':'))
      {
         address_text += static_cast<char>(c);
         c = buf->snextc();
      }
      bool size_too_large = false;
      if(c == '/')
      {
         // A slash is refused, and not left unread, when the description has no network size.
         if(!typed_desc->get_include_net_size())
            throw std::invalid_argument("invalid IPv6 address");
         c = buf->snextc();
         // At most four digits are kept, so the value computed below cannot pass 9999 or overflow;
         // a fifth digit only sets the flag.
         while(c != EOF && Ascii::is_digit(c))
         {
            // Only whether it exceeds 128 matters.
            if(size_text.length() < 4)
               size_text += static_cast<char>(c);
            else
               size_too_large = true;
            c = buf->snextc();
         }
      }
      // Reading through the buffer does not set the stream's state, so the end has to be reported
      // here for callers that test eof.
      if(c == EOF)
         in.setstate(std::ios_base::eofbit);
      // No address part, as in /48, means the zero address.
      if(address_text.length() == 0)
         address_text = "::0";
      SocketAddress::addresses_type resolved;
      SocketAddress::resolve(resolved, address_text.c_str(), 0, false, true);
      // A numeric text can resolve as IPv4 ("1" is 0.0.0.1), which would go
      // out as sixteen wrong bytes.
      SocketAddress const *found = nullptr;
      // found points into resolved, which has to live until the address is stored below.
      for(auto const &candidate: resolved)
      {
         if(ipv6_of(candidate) != nullptr)
         {
            found = &candidate;
            break;
         }
      }
      if(found == nullptr)
         throw std::invalid_argument("invalid IPv6 address");
      // A text without a size sets 64; the earlier size is not kept.
      std::uint32_t size = 64;
      if(typed_desc->get_include_net_size() && size_text.length() > 0)
      {
         std::uint32_t value = 0;
         for(std::uint32_t i = 0; i < size_text.length(); ++i)
            value = value * 10 + static_cast<std::uint32_t>(size_text[i] - '0');
         if(size_too_large || value > 128)
            throw std::invalid_argument("invalid network size specified");
         size = value;
      }
      // All checks are done by now, so a refused text has changed neither the address nor the
      // size.
      address = *found;
      net_size = size;
      changed = true;
   }

   void CompIpAddr6::set_address(SocketAddress const &address_, std::uint32_t net_size_)
   {
      // Tested first, so a refused size leaves the old address in place too.
      if(net_size_ > 128)
         throw std::invalid_argument("invalid network size specified");
      address = address_;
      net_size = net_size_;
   }

   void CompIpAddr6::copy(CompBase const &other)
   {
      auto const *source = &copy_source<CompIpAddr6>(other);
      address = source->address;
      net_size = source->net_size;
   }
}
