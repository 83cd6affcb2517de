/*
 * Checks address resolution, text output, comparison and port handling of SocketAddress, and the
 * helpers for IPv4 numbers and host names. Resolution goes through the system resolver, so tests
 * that depend on the host's setup accept more than one outcome. Comparison tests build their
 * addresses directly from socket structures instead. Lists and strings are often filled
 * beforehand, to show whether a call appends, replaces or leaves them alone.
 */
#include "core/SocketAddress.h"

#include "core/OsException.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sstream>

using Qel::SocketAddress;
using Qel::StrAsc;

namespace
{
   // Builds an address without the resolver. The port is given in host order and stored in network
   // order. The text must be a valid dotted address, as a failed parse is not reported.
   SocketAddress ipv4(char const *text, std::uint16_t port)
   {
      sockaddr_in address;
      std::memset(&address, 0, sizeof(address));
      address.sin_family = AF_INET;
      address.sin_port = htons(port);
      inet_pton(AF_INET, text, &address.sin_addr);
      return SocketAddress(reinterpret_cast<sockaddr const *>(&address), sizeof(address));
   }

   // The IPv6 counterpart; the length passed on is that of the larger sockaddr_in6.
   SocketAddress ipv6(char const *text, std::uint16_t port)
   {
      sockaddr_in6 address;
      std::memset(&address, 0, sizeof(address));
      address.sin6_family = AF_INET6;
      address.sin6_port = htons(port);
      inet_pton(AF_INET6, text, &address.sin6_addr);
      return SocketAddress(reinterpret_cast<sockaddr const *>(&address), sizeof(address));
   }

   std::string text_of(SocketAddress const &address)
   {
      std::ostringstream out;
      out << address;
      return out.str();
   }
}

TEST(SocketAddress, NumericResolutionGivesOneAddressAndItsText)
{
   SocketAddress::addresses_type addresses;
   // The last two arguments ask for a passive address and for numeric hosts only. A numeric host
   // needs no lookup and gives a single entry here, not one for each socket type.
   SocketAddress::resolve(addresses, "127.0.0.1", 6789, false, true);
   ASSERT_EQ(addresses.size(), 1u);
   EXPECT_EQ(addresses.front().get_family(), AF_INET);
   EXPECT_EQ(text_of(addresses.front()), "127.0.0.1:6789");
   // IPv6 text is put in brackets, so that the colon before the port cannot be taken for part of
   // the address.
   EXPECT_EQ(text_of(ipv6("::1", 6789)), "[::1]:6789");
   EXPECT_EQ(text_of(ipv4("192.168.1.10", 6789)), "192.168.1.10:6789");
}

TEST(SocketAddress, ResolutionDropsRepeatedAddresses)
{
   // "localhost" is listed for every socket type and often twice in /etc/hosts.
   SocketAddress::addresses_type addresses;
   SocketAddress::resolve(addresses, "localhost", 80, false, false);
   ASSERT_FALSE(addresses.empty());
   // Compares each pair once; a list of one entry passes without any comparison.
   for(auto i = addresses.begin(); i != addresses.end(); ++i)
      for(auto j = std::next(i); j != addresses.end(); ++j)
         EXPECT_FALSE(*i == *j) << text_of(*i);
}

TEST(SocketAddress, FailedResolutionThrowsAndLeavesTheList)
{
   // Filled beforehand so that a failed call which clears or extends the list would show.
   SocketAddress::addresses_type addresses{ipv4("10.0.0.1", 1)};
   try
   {
      // With numeric hosts only, a name fails with EAI_NONAME without asking a name server.
      SocketAddress::resolve(addresses, "not an address", 80, false, true);
      FAIL() << "no exception";
   }
   catch(Qel::Win32::OsException &e)
   {
      EXPECT_EQ(e.get_error_code(), static_cast<std::uint32_t>(EAI_NONAME));
      // Only the beginning is fixed; the system's own error text must follow somewhere, which the
      // next check looks for.
      EXPECT_EQ(std::string(e.what()).rfind("address resolution failed\",\"", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(gai_strerror(EAI_NONAME)), std::string::npos) << e.what();
   }
   ASSERT_EQ(addresses.size(), 1u);
   EXPECT_EQ(text_of(addresses.front()), "10.0.0.1:1");
}

TEST(SocketAddress, PassiveWithoutHostGivesWildcards)
{
   SocketAddress::addresses_type addresses;
   SocketAddress::resolve(addresses, nullptr, 5000, true, false);
   ASSERT_FALSE(addresses.empty());
   for(auto const &address: addresses)
   {
      StrAsc host;
      address.get_address(host);
      // Which families come back depends on the host, so the wildcard of either one will do.
      EXPECT_TRUE(host == "0.0.0.0" || host == "::") << host;
      EXPECT_EQ(address.get_port(), 5000);
   }
}

TEST(SocketAddress, EqualityAndOrderIgnorePorts)
{
   // The same host with ports 1 and 2: equal, and neither is less than the other, so == and <
   // agree.
   auto const a = ipv4("10.0.0.1", 1);
   auto const b = ipv4("10.0.0.1", 2);
   EXPECT_TRUE(a == b);
   EXPECT_FALSE(a < b);
   EXPECT_FALSE(b < a);

   // host order: 10.0.0.1 before 192.168.0.1, though byte order agrees; and
   // 1.0.0.2 before 2.0.0.1, which byte-reversed comparison would get wrong
   EXPECT_TRUE(ipv4("10.0.0.1", 0) < ipv4("192.168.0.1", 0));
   EXPECT_TRUE(ipv4("1.0.0.2", 0) < ipv4("2.0.0.1", 0));
   EXPECT_FALSE(ipv4("2.0.0.1", 0) < ipv4("1.0.0.2", 0));

   auto const six = ipv6("::1", 1);
   EXPECT_TRUE(six < a);
   EXPECT_FALSE(a < six);
   EXPECT_FALSE(six == a);
   EXPECT_TRUE(six == ipv6("::1", 99));
   EXPECT_FALSE(six == ipv6("::2", 1));
   EXPECT_TRUE(ipv6("::1", 0) < ipv6("::2", 0));
}

TEST(SocketAddress, PortsAndEmptyAddresses)
{
   // Taken by value, since elements of an initializer list are const and set_port changes the
   // address. Both families are covered because they have separate structures.
   for(auto address: {ipv4("1.2.3.4", 0), ipv6("fe80::1", 0)})
   {
      address.set_port(6789);
      EXPECT_EQ(address.get_port(), 6789);
   }
   SocketAddress empty;
   // An empty address has no family and so no place for a port: the call is ignored and the port
   // reads as 0.
   empty.set_port(6789);
   EXPECT_EQ(empty.get_port(), 0);
   EXPECT_EQ(empty.get_length(), 0u);
   // The old text "x" must go, even though there is no address to write.
   StrAsc text("x");
   empty.get_address(text);
   EXPECT_EQ(text.length(), 0u);

   auto cleared = ipv4("1.2.3.4", 5);
   // Clearing resets the family but keeps the length, unlike a default-constructed address, whose
   // length is 0.
   cleared.clear();
   EXPECT_EQ(cleared.get_family(), 0);
   EXPECT_EQ(cleared.get_length(), sizeof(sockaddr_in));
}

TEST(SocketAddress, HostConstructorTakesTheFirstAddress)
{
   SocketAddress const address("127.0.0.1", 80);
   EXPECT_EQ(text_of(address), "127.0.0.1:80");
}

TEST(Ipv4Text, ToAndFromNumbers)
{
   EXPECT_EQ(Qel::inet_addr_to_uint4(nullptr), 0u);
   EXPECT_EQ(Qel::inet_addr_to_uint4(""), 0u);
   // The first octet goes into the highest byte, whatever the machine's own byte order.
   std::uint32_t const value = (192u << 24) + (168u << 16) + (1u << 8) + 2u;
   EXPECT_EQ(Qel::inet_addr_to_uint4("192.168.1.2"), value);
   // Malformed text gives all bits set, while null and empty text give 0.
   EXPECT_EQ(Qel::inet_addr_to_uint4("192.168.1.x"), 0xFFFFFFFFu);
   StrAsc text;
   Qel::format_ipv4_address(text, value);
   EXPECT_EQ(text, "192.168.1.2");
   // The result replaces the earlier text and is not appended to it.
   Qel::format_ipv4_address(text, 0x0A000001);
   EXPECT_EQ(text, "10.0.0.1");
}

TEST(HostNames, LocalNameAndAddresses)
{
   StrAsc name;
   Qel::get_host_name(name);
   EXPECT_GT(name.length(), 0u);

   // The entry shows that found addresses are added to the list, and that a failure does not clear
   // it.
   std::list<StrAsc> addresses{StrAsc("kept")};
   try
   {
      Qel::get_local_addresses(addresses, false);
   }
   catch(Qel::Win32::OsException &)
   {
      // a host whose own name does not resolve; the list must stay
   }
   ASSERT_FALSE(addresses.empty());
   EXPECT_EQ(addresses.front(), "kept");
   // A search without a match returns the length, so no address may carry a zone suffix such as
   // "%eth0".
   for(auto const &address: addresses)
      EXPECT_EQ(address.find("%", 0, true), address.length()) << address;
}
