/*
 * Checks the wiping by looking at raw memory: each test notes where the characters lie, replaces,
 * clears or destroys the text, and then reads the same memory again. That works only while the
 * memory outlives the operation, so the buffer must stay the same one or belong to the test.
 */
#include "core/SecureString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>

namespace
{
   // Whether the buffer holds nothing but zero characters.
   template <class T>
   bool all_zero(T const *buffer, std::uint32_t count)
   {
      return std::all_of(buffer, buffer + count, [](T c) { return c == T(0); });
   }
}

// A secret replaced by a shorter one, or cleared, leaves none of its
// characters in the buffer it lay in.
TEST(SecureString, ReplacingOrClearingWipesTheOldCharacters)
{
   // The text is too long for the inline room, so it lies in a separate buffer.
   Qel::SecureString secret(Qel::StrUni(L"a long secret password, far past the inline room"));
   wchar_t const *const buffer = secret.get().c_str();
   std::uint32_t const capacity = secret.get().capacity();

   secret = Qel::StrUni(L"ab");
   // This has to stop the test on failure, since the reads through the old pointer below need that
   // buffer to be still in use.
   ASSERT_EQ(secret.get().c_str(), buffer) << "the same buffer, so that nothing was left in a freed one";
   EXPECT_EQ(secret.get(), Qel::StrUni(L"ab"));
   // The new text fills the first two characters; everything after them up to the capacity must be
   // zero.
   EXPECT_TRUE(all_zero(buffer + 2, capacity - 2)) << "the old tail is wiped";

   Qel::SecureString const copy(secret);
   EXPECT_EQ(copy.get(), Qel::StrUni(L"ab"));
   EXPECT_EQ(static_cast<Qel::StrUni const &>(copy), Qel::StrUni(L"ab"));

   secret.clear();
   EXPECT_EQ(secret.length(), 0u);
   EXPECT_TRUE(all_zero(buffer, capacity));
}

// The object's own bytes hold no character of the secret once it has gone.
TEST(SecureString, DestructionWipesTheSecret)
{
   // The storage belongs to the test, so its bytes can still be read after the destructor has run.
   alignas(Qel::SecureString) unsigned char room[sizeof(Qel::SecureString)];
   auto *const secret = new(room) Qel::SecureString(Qel::StrUni(L"Pw#7"));
   ASSERT_EQ(secret->get(), Qel::StrUni(L"Pw#7"));
   ASSERT_GE(secret->get().c_str(), reinterpret_cast<wchar_t const *>(room)) << "the short text lies in the object";
   secret->~SecureString();
   wchar_t const pattern[] = L"Pw#7";
   bool found = false;
   // Each byte offset is tried, aligned or not. The pattern's terminator is left out of the
   // comparison, so the four characters are found whatever follows them.
   for(std::size_t at = 0; at + sizeof(pattern) - sizeof(wchar_t) <= sizeof(room); ++at)
      found = found || std::memcmp(room + at, pattern, sizeof(pattern) - sizeof(wchar_t)) == 0;
   EXPECT_FALSE(found);
}

TEST(SecureString, TheHelpersWipeEveryKindOfText)
{
   Qel::StrAsc narrow("narrow secret");
   char const *const narrow_buffer = narrow.c_str();
   // Taken before the wipe, so that the check covers the whole buffer and not just the length left
   // afterwards.
   std::uint32_t const narrow_capacity = narrow.capacity();
   Qel::SecureString::wipe(narrow);
   EXPECT_EQ(narrow.length(), 0u);
   EXPECT_TRUE(all_zero(narrow_buffer, narrow_capacity));

   std::string bytes(40, 'x');
   char const *const bytes_buffer = bytes.data();
   std::size_t const bytes_capacity = bytes.capacity();
   Qel::SecureString::wipe(bytes);
   EXPECT_TRUE(bytes.empty());
   EXPECT_TRUE(all_zero(bytes_buffer, static_cast<std::uint32_t>(bytes_capacity)));
}
