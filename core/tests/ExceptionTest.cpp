/*
 * Covers the exception classes that turn an error code into message text, the socket setup object
 * and the reentrant critical section. OsException keeps the system's errno, while WinsockException
 * stores the matching Windows code where there is one. Both can read errno themselves when no code
 * is passed, so the tests set errno right before constructing them.
 */
#include "core/OsException.h"
#include "core/Win32CriticalSection.h"
#include "core/WinsockException.h"
#include "platform/Mutex.h"
#include "platform/ThreadSafety.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using Qel::Win32::OsException;
using Qel::Win32::WinsockException;

TEST(MsgExcept, CarriesItsText)
{
   Qel::MsgExcept const e("something failed");
   EXPECT_STREQ(e.what(), "something failed");
   EXPECT_STREQ(e.get_message(), "something failed");
   Qel::MsgExcept const copy(e);
   EXPECT_STREQ(copy.what(), "something failed");
   EXPECT_STREQ(Qel::MsgExcept("").what(), "");
   // A null message is accepted and reads as empty text.
   EXPECT_STREQ(Qel::MsgExcept(nullptr).what(), "");
   EXPECT_STREQ(Qel::MsgExcept(Qel::StrAsc("from StrAsc")).what(), "from StrAsc");
}

TEST(OsException, AppendsCodeAndSystemText)
{
   // The text carries its own inner quotes, so placing it between quotes yields three
   // comma-separated fields: message, code and system text.
   std::string const expected = std::string("write failed\",\"13\",\"") + std::strerror(EACCES);
   OsException const e(EACCES, "write failed");
   EXPECT_EQ(std::string(e.what()), expected);
   EXPECT_EQ(e.get_error_code(), 13u);
   OsException const copy(e);
   EXPECT_EQ(std::string(copy.what()), expected);
   EXPECT_EQ(copy.get_error_code(), 13u);

   // Code 0 means there is no error to describe, so no code or system text is appended.
   errno = 0;
   OsException const zero("only the message");
   EXPECT_STREQ(zero.what(), "only the message");
   EXPECT_EQ(zero.get_error_code(), 0u);

   // Taking the code from errno also resets errno to 0, so a second exception built this way would
   // not see the same error.
   errno = ENOENT;
   OsException const from_errno("open");
   EXPECT_EQ(from_errno.get_error_code(), unsigned(ENOENT));
   EXPECT_EQ(std::string(from_errno.what()), std::string("open\",\"2\",\"") + std::strerror(ENOENT));
   EXPECT_EQ(errno, 0);

   // A code passed explicitly leaves errno as it was.
   errno = EPERM;
   OsException const explicit_code(EINVAL, "x");
   EXPECT_EQ(errno, EPERM);
}

TEST(WinsockException, MapsErrnoToWindowsCodes)
{
   struct Case { int code; std::uint32_t stored; std::string text; };
   // ECONNREFUSED and 10061 give the same result, so callers may pass either numbering. The stored
   // code is the Windows one where a mapping exists, which is why it must not be compared with
   // errno constants.
   Case const cases[] = {
      { ECONNREFUSED, 10061, "connect\",\"10061\",\"connection refused" },
      { 10061, 10061, "connect\",\"10061\",\"connection refused" },
      { ETIMEDOUT, 10060, "connect\",\"10060\",\"connection timed out" },
      { EWOULDBLOCK, 10035, "connect\",\"10035\",\"resource is temporarily unavailable" },
      { ECONNRESET, 10054, "connect\",\"10054\",\"connection reset by peer" },
      { ENOMEM, 8, "connect\",\"8\",\"insufficient memory available" },
      // a Windows code outside the table: nothing after the separator
      { EBADF, 10009, "connect\",\"10009\",\"" },
      { 10099, 10099, "connect\",\"10099\",\"" },
      // an errno without a Windows code keeps its value and strerror's text
      { EPERM, 1, std::string("connect\",\"1\",\"") + std::strerror(EPERM) },
   };
   for(auto const &c: cases)
   {
      WinsockException const e("connect", c.code);
      EXPECT_EQ(e.get_error_code(), c.stored) << c.code;
      EXPECT_EQ(std::string(e.what()), c.text);
   }

   errno = EHOSTUNREACH;
   WinsockException const from_errno("send");
   EXPECT_STREQ(from_errno.what(), "send\",\"10065\",\"no route to host");
   errno = 0;
   EXPECT_STREQ(WinsockException("quiet").what(), "quiet");

   EXPECT_EQ(WinsockException::windows_code_of_gai(EAI_NONAME), 11001u);
   EXPECT_STREQ(WinsockException::describe(11001), "no such host is known");
   // Null tells the caller that the table has no text for this code.
   EXPECT_EQ(WinsockException::describe(1), nullptr);
}

TEST(WinsockInitialisor, WritesToAClosedSocketFailWithoutASignal)
{
   // Has to exist before the write: by default, writing to a socket whose peer is closed raises
   // SIGPIPE, which ends the process.
   Qel::Win32::WinsockInitialisor const sockets;
   int fds[2];
   ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
   close(fds[1]);
   errno = 0;
   EXPECT_EQ(write(fds[0], "x", 1), -1);
   EXPECT_EQ(errno, EPIPE);
   // The broken pipe maps to 10058. errno is read here before the remaining descriptor is closed,
   // as close may change it.
   EXPECT_EQ(WinsockException("send", errno).get_error_code(), 10058u);
   close(fds[0]);
}

namespace
{
   // The section is reentrant, which the thread-safety analysis cannot express.
   void lock_twice(Qel::Win32::Win32CriticalSection &section) QEL_NO_THREAD_SAFETY_ANALYSIS
   {
      section.lock();
      section.lock();
   }

   // Releases both levels taken by lock_twice; a single unlock would leave the section held.
   void unlock_twice(Qel::Win32::Win32CriticalSection &section) QEL_NO_THREAD_SAFETY_ANALYSIS
   {
      section.unlock();
      section.unlock();
   }
}

TEST(Win32CriticalSection, IsReentrantAndExcludesOtherThreads)
{
   Qel::Win32::Win32CriticalSection section;
   lock_twice(section);
   // Starts as true, so a false value shows that the other thread ran try_lock and was refused.
   bool other_got_it = true;
   // The attempt needs a second thread, since the owner would simply enter again. Joining before
   // the check makes the result visible here without a race.
   std::thread other([&] { other_got_it = section.try_lock(); });
   other.join();
   EXPECT_FALSE(other_got_it);
   unlock_twice(section);
   // The guard waits for the section, so a level left locked would hang this test instead of
   // failing an expectation.
   std::thread later([&] {
      platform::LockGuard<Qel::Win32::Win32CriticalSection> guard(section);
      other_got_it = true;
   });
   later.join();
   EXPECT_TRUE(other_got_it);
}
