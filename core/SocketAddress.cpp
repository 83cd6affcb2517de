/*
 * Keeps socket addresses as raw bytes and converts between them, host names and text. Lookups for
 * connecting go through resolve, which turns the getaddrinfo results into SocketAddress objects;
 * the constructor from a host and get_local_addresses build on it. Comparison goes by family and
 * host and leaves out the port, and resolve uses it to drop duplicates. A failed lookup throws
 * from resolve, while get_address and get_host_full_name leave an empty text.
 */
#include "core/SocketAddress.h"

#include "core/OsException.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <ostream>
#include <sys/socket.h>
#include <unistd.h>

namespace Qel
{
   namespace
   {
      // Must equal the size of the class's storage array: the constructor cuts lengths to it
      // before copying.
      constexpr std::uint32_t storage_size = 128;
      // In a sockaddr_in6 the address starts at byte 8, after family, port and flow information.
      // An IPv4 address lies before that, in bytes 4 to 7, so the comparisons handle it in a
      // branch of its own.
      constexpr std::uint32_t compared_from = 8;

      std::uint32_t ipv4_host_order(unsigned char const *storage)
      {
         sockaddr_in address;
         std::memcpy(&address, storage, sizeof(address));
         return ntohl(address.sin_addr.s_addr);
      }

      // The bytes after the port that identify the host, bounded by the storage.
      std::uint32_t compared_length(std::uint32_t length)
      { return std::min(length, storage_size - compared_from); }

      // Frees the getaddrinfo list on every way out, also when an exception is thrown while the
      // results are copied.
      struct AddrInfoGuard
      {
         addrinfo *list = nullptr;
         ~AddrInfoGuard()
         {
            if(list != nullptr)
               freeaddrinfo(list);
         }
      };
   }

   SocketAddress::SocketAddress():
      length(0)
   { std::memset(storage, 0, sizeof(storage)); }

   SocketAddress::SocketAddress(sockaddr const *address, std::uint32_t length_):
      length(std::min(length_, storage_size))
   {
      // The bytes past length must be zero, since the IPv6 comparison reads beyond it.
      std::memset(storage, 0, sizeof(storage));
      if(address != nullptr)
         std::memcpy(storage, address, length);
      else
         length = 0;
   }

   SocketAddress::SocketAddress(char const *host, std::uint16_t port):
      SocketAddress()
   {
      addresses_type addresses;
      resolve(addresses, host, port, false, false);
      if(!addresses.empty())
         *this = addresses.front();
   }

   std::uint16_t SocketAddress::get_family() const
   {
      std::uint16_t family;
      std::memcpy(&family, storage, sizeof(family));
      return family;
   }

   sockaddr const *SocketAddress::get_storage() const
   { return reinterpret_cast<sockaddr const *>(storage); }

   void SocketAddress::clear()
   { std::memset(storage, 0, sizeof(storage)); }

   // Built from single bytes, so the host's byte order plays no part: 0x1F, 0x90 gives 8080.
   std::uint16_t SocketAddress::get_port() const
   { return static_cast<std::uint16_t>((storage[2] << 8) | storage[3]); }

   void SocketAddress::set_port(std::uint16_t port)
   {
      auto const family = get_family();
      // In other families bytes 2 and 3 need not be a port.
      if(family != AF_INET && family != AF_INET6)
         return;
      storage[2] = static_cast<unsigned char>(port >> 8);
      storage[3] = static_cast<unsigned char>(port & 0xFF);
   }

   void SocketAddress::get_address(StrAsc &dest) const
   {
      dest.clear();
      if(length == 0)
         return;
      char host[NI_MAXHOST];
      // NI_NUMERICHOST formats the address without a name lookup.
      if(getnameinfo(get_storage(), length, host, sizeof(host), nullptr, 0, NI_NUMERICHOST) == 0)
         dest = host;
   }

   bool SocketAddress::operator==(SocketAddress const &other) const
   {
      if(get_family() != other.get_family())
         return false;
      if(get_family() == AF_INET)
         return ipv4_host_order(storage) == ipv4_host_order(other.storage);
      // An IPv6 length of 28 compares bytes 8 to 35: the 16 address bytes, the scope id and 8 zero
      // bytes after them. The same address in two zones is therefore unequal.
      return std::memcmp(storage + compared_from, other.storage + compared_from, compared_length(length)) == 0;
   }

   bool SocketAddress::operator<(SocketAddress const &other) const
   {
      auto const family = get_family();
      auto const other_family = other.get_family();
      if(family != other_family)
         return family == AF_INET6;
      if(family == AF_INET)
         return ipv4_host_order(storage) < ipv4_host_order(other.storage);
      // Network order puts the highest byte first, so memcmp sorts addresses as numbers.
      return std::memcmp(storage + compared_from, other.storage + compared_from, compared_length(length)) < 0;
   }

   void SocketAddress::resolve(
      addresses_type &addresses, char const *host, std::uint16_t port, bool passive, bool numeric_host)
   {
      // Room enough for the longest port, "65535", and its terminator.
      char service[8];
      std::snprintf(service, sizeof(service), "%u", static_cast<unsigned>(port));
      bool const have_host = host != nullptr && *host != 0;

      addrinfo hints;
      std::memset(&hints, 0, sizeof(hints));
      hints.ai_family = AF_UNSPEC;
      // Naming one socket type keeps the resolver from listing an address once for each type.
      hints.ai_socktype = SOCK_STREAM;
      hints.ai_protocol = 0;
      // Without a host AI_PASSIVE is set whatever passive says, which yields the wildcard
      // addresses. With a host the resolver ignores that flag, so passive then just leaves out the
      // canonical name.
      if(have_host && !passive)
         hints.ai_flags = numeric_host ? AI_NUMERICHOST : AI_CANONNAME;
      else
         hints.ai_flags = AI_PASSIVE | (numeric_host ? AI_NUMERICHOST : 0);

      AddrInfoGuard results;
      int const rcd = getaddrinfo(have_host ? host : nullptr, service, &hints, &results.list);
      if(rcd != 0)
      {
         // EAI_SYSTEM leaves the reason in errno.
         char const *text = rcd == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(rcd);
         throw Win32::OsException(static_cast<std::uint32_t>(rcd), "address resolution failed", text);
      }

      addresses.clear();
      for(addrinfo const *info = results.list; info != nullptr; info = info->ai_next)
      {
         SocketAddress address(info->ai_addr, static_cast<std::uint32_t>(info->ai_addrlen));
         // Equality skips the port, which loses nothing here: the results share the one asked for.
         if(std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
      }
   }

   std::ostream &operator<<(std::ostream &out, SocketAddress const &address)
   {
      StrAsc host;
      address.get_address(host);
      // The brackets keep the colons of the host apart from the one before the port, as in
      // [::1]:80.
      if(address.get_family() == AF_INET6)
         out << '[' << host << ']';
      else
         out << host;
      return out << ':' << address.get_port();
   }

   std::uint32_t inet_addr_to_uint4(char const *text)
   {
      if(text == nullptr || *text == 0)
         return 0;
      in_addr_t const address = inet_addr(text);
      if(address == INADDR_NONE)
         return 0xFFFFFFFF;
      return ntohl(address);
   }

   void format_ipv4_address(StrAsc &dest, std::uint32_t address)
   {
      char text[16];
      std::snprintf(
         text, sizeof(text), "%u.%u.%u.%u", (address >> 24) & 0xFFu, (address >> 16) & 0xFFu,
         (address >> 8) & 0xFFu, address & 0xFFu);
      dest = text;
   }

   void get_host_name(StrAsc &dest)
   {
      char name[1024];
      if(gethostname(name, sizeof(name)) != 0)
         name[0] = 0;
      // gethostname may leave a name it had to cut without a terminator.
      name[sizeof(name) - 1] = 0;
      dest = name;
   }

   void get_host_full_name(StrAsc &dest)
   {
      dest.clear();
      StrAsc name;
      get_host_name(name);
      if(name.length() == 0)
         return;
      addrinfo hints;
      std::memset(&hints, 0, sizeof(hints));
      hints.ai_family = AF_UNSPEC;
      hints.ai_flags = AI_CANONNAME;
      AddrInfoGuard results;
      // The resolver puts the canonical name in the first entry of the list.
      if(getaddrinfo(name.c_str(), nullptr, &hints, &results.list) == 0 && results.list != nullptr &&
         results.list->ai_canonname != nullptr)
         dest = results.list->ai_canonname;
   }

   void get_local_addresses(std::list<StrAsc> &dest, bool ipv4_only)
   {
      StrAsc name;
      get_host_name(name);
      if(name.length() == 0)
         return;
      SocketAddress::addresses_type addresses;
      // The port is a filler that get_address leaves out of the text. A failed lookup throws from
      // here, before dest is touched.
      SocketAddress::resolve(addresses, name.c_str(), 1, false, false);
      for(auto const &address: addresses)
      {
         if(ipv4_only && address.get_family() != AF_INET)
            continue;
         StrAsc text;
         address.get_address(text);
         text.cut(text.find("%", 0, true));
         dest.push_back(text);
      }
   }
}
