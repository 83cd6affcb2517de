#ifndef CORE_SOCKETADDRESS_H
#define CORE_SOCKETADDRESS_H

#include "core/StrAsc.h"

#include <cstdint>
#include <iosfwd>
#include <list>

struct sockaddr;

namespace Qel
{
   // One resolved IPv4 or IPv6 socket address, kept in a 128-byte storage
   // (family in the first two bytes, port in network order in the next two).
   class SocketAddress
   {
   public:
      using addresses_type = std::list<SocketAddress>;

      SocketAddress();
      // The length must not exceed the storage; a longer one is cut to it.
      SocketAddress(sockaddr const *address, std::uint32_t length);
      // The first address the host resolves to (not passive, names allowed);
      // empty when there is none. Resolution errors propagate.
      SocketAddress(char const *host, std::uint16_t port);

      std::uint16_t get_family() const;
      sockaddr const *get_storage() const;
      std::uint32_t get_length() const
      { return length; }

      // Zeroes the storage; the length stays.
      void clear();

      // Host byte order.
      std::uint16_t get_port() const;
      // Only for IPv4 and IPv6 addresses.
      void set_port(std::uint16_t port);

      // The numeric host; empty when there is no address or it cannot be formatted.
      void get_address(StrAsc &dest) const;

      // Equal hosts, ports and flow information not compared.
      bool operator==(SocketAddress const &other) const;
      // IPv6 first, IPv4 by host-order number; ports not compared.
      bool operator<(SocketAddress const &other) const;

      // Replaces the list with the TCP addresses of the host and port, without
      // duplicates, in the resolver's order. A null or empty host resolves
      // the local (passive: wildcard) addresses. Throws OsException "address
      // resolution failed" with the resolver's code; the list is then unchanged.
      static void resolve(
         addresses_type &addresses, char const *host, std::uint16_t port, bool passive, bool numeric_host);

   private:
      alignas(8) unsigned char storage[128];
      std::uint32_t length;
   };

   // "host:port", an IPv6 host in square brackets.
   std::ostream &operator<<(std::ostream &out, SocketAddress const &address);

   // 0 for a null or empty text, 0xFFFFFFFF for one that is not an IPv4
   // address, else the address in host byte order.
   std::uint32_t inet_addr_to_uint4(char const *text);

   // a.b.c.d with a the top byte.
   void format_ipv4_address(StrAsc &dest, std::uint32_t address);

   void get_host_name(StrAsc &dest);
   // The canonical name of the local host; empty when it cannot be found.
   void get_host_full_name(StrAsc &dest);
   // Appends the numeric text of each address of the local host name (an IPv6
   // zone dropped); the list is not cleared first.
   void get_local_addresses(std::list<StrAsc> &dest, bool ipv4_only);
}

#endif
