/*
 * Runs values through RegistryManager and through the free registry functions and compares the
 * two, so that the key a manager picks shows in what a read by literal path returns. The reads
 * take a variable that carries the default in and the result out; when nothing usable is found it
 * keeps what it held, which is why the tests set it again between steps. State builds up within a
 * test body, so the order of the writes decides which key a later read finds.
 */
#include "core/RegistryManager.h"

#include "core/MsgExcept.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

using namespace Qel;
using namespace Qel::Win32;

using testsupport::read_file;
using testsupport::ScopedConfigHome;

namespace
{
   char const product_key[] = "SOFTWARE\\Brenmoor Instruments\\ZarvelGraph";
   // This is the product key plus the version as a manager stores it: managers built with "2.06"
   // below use the "2.6" key.
   char const version_key[] = "SOFTWARE\\Brenmoor Instruments\\ZarvelGraph\\2.6";

   class RegistryManagerTest: public ::testing::Test
   {
   protected:
      // gtest builds a new fixture for each test, so this is set up before the body runs and lasts
      // until after it ends.
      ScopedConfigHome const config;
   };
}

TEST_F(RegistryManagerTest, VersionKeepsItsFirstTwoNumbers)
{
   struct Case { char const *given, *kept; };
   // The parts are taken as numbers, not as text: "2.06" gives 2 and 6, hence "2.6", while the 20
   // of "v10.020 beta" keeps its last zero. Text before and after the numbers is dropped, and so
   // is a third number.
   for(Case const c: {Case{"2.06", "2.6"}, Case{"1.9.3", "1.9"}, Case{"4.2", "4.2"}, Case{"v10.020 beta", "10.20"}})
   {
      RegistryManager const manager("ZarvelGraph", c.given);
      EXPECT_STREQ(manager.get_version().c_str(), c.kept) << c.given;
      EXPECT_STREQ(manager.get_server().c_str(), "localhost");
   }
   // None of these holds two numbers: one has a single number, the others have none.
   for(char const *bad: {"2", "", "beta"})
   {
      // The message is checked as well as the throw, so the exception is caught by hand;
      // ADD_FAILURE lets the loop go on to the next text.
      try
      {
         RegistryManager const manager("ZarvelGraph", bad);
         ADD_FAILURE() << "no exception for \"" << bad << "\"";
      }
      catch(std::exception const &error)
      {
         EXPECT_STREQ(error.what(), "Invalid version number specified") << bad;
      }
   }
   // Two numbers are present here, but the empty part between the dots is still refused.
   EXPECT_THROW(RegistryManager("ZarvelGraph", "1..2"), std::invalid_argument);
}

TEST_F(RegistryManagerTest, ReadsTheFirstExistingCandidateKey)
{
   RegistryManager manager("ZarvelGraph", "2.06");
   StrAsc text("untouched");
   // Neither candidate key exists yet, so the default comes back.
   EXPECT_STREQ(manager.read_string(text, "Name", HKEY_LOCAL_MACHINE), "untouched");

   ASSERT_TRUE(write_registry_string("unversioned", "Name", product_key, HKEY_LOCAL_MACHINE));
   EXPECT_STREQ(manager.read_string(text, "Name", HKEY_LOCAL_MACHINE), "unversioned");

   // Once the versioned key exists it is the one read, even without the value.
   ASSERT_TRUE(write_registry_string("versioned", "Other", version_key, HKEY_LOCAL_MACHINE));
   // Text may still hold "unversioned" from the read above; a fresh default shows that the product
   // key was not consulted.
   text = "default";
   EXPECT_STREQ(manager.read_string(text, "Name", HKEY_LOCAL_MACHINE), "default");
   manager.write_string("written", "Name", HKEY_LOCAL_MACHINE);
   EXPECT_STREQ(manager.read_string(text, "Name", HKEY_LOCAL_MACHINE), "written");
   StrAsc direct;
   // The manager's write went to the versioned key, as a read by literal path confirms.
   EXPECT_STREQ(read_registry_string(direct, "Name", version_key, HKEY_LOCAL_MACHINE), "written");

   // The hives are apart.
   text = "cu";
   EXPECT_STREQ(manager.read_string(text, "Name", HKEY_CURRENT_USER), "cu");
}

TEST_F(RegistryManagerTest, ServerPartOfTheKeyPaths)
{
   // These writes also create the keys: one with a version and no server, one with a server and no
   // version.
   write_registry_string("a", "v", version_key, HKEY_CURRENT_USER);
   write_registry_string("b", "v", std::string(product_key).append("\\host1").c_str(), HKEY_CURRENT_USER);
   struct Case { char const *server; long result; char const *path; };
   // An empty name and "localhost" in any case add no server part. "host1" exists only below the
   // product key, so the versioned candidate misses and the unversioned one is opened. "host2" is
   // under neither, and the result is not_found rather than a key without the server.
   Case const cases[] = {
      {"localhost", 0, version_key},
      {"LocalHost", 0, version_key},
      {"", 0, version_key},
      {"host1", 0, "SOFTWARE\\Brenmoor Instruments\\ZarvelGraph\\host1"},
      {"host2", platform::reg_result::not_found, ""},
   };
   for(auto const &c: cases)
   {
      // A new handle for each case keeps the path of an earlier one from passing as the result.
      KeyHandle key;
      EXPECT_EQ(RegistryManager::open_key(HKEY_CURRENT_USER, key, registry_base_key, "ZarvelGraph", "2.6", c.server), c.result) << c.server;
      if(c.result == 0)
      {
         EXPECT_EQ(key.path, c.path) << c.server;
      }
   }
   // With no version only the product key is tried.
   KeyHandle key;
   // No value was written to the product key itself; it exists as the parent of the keys made
   // above.
   EXPECT_EQ(RegistryManager::open_key(HKEY_CURRENT_USER, key, registry_base_key, "ZarvelGraph", "", ""), 0);
   EXPECT_EQ(key.path, product_key);

   RegistryManager manager("ZarvelGraph", "2.06");
   manager.set_server("host1");
   StrAsc text;
   EXPECT_STREQ(manager.read_string(text, "v", HKEY_CURRENT_USER), "b");
   // Reading and writing choose differently here: the read above fell back to the unversioned
   // host1 key, while this write creates host1 below the versioned key.
   manager.write_string("c", "w", HKEY_CURRENT_USER);
   EXPECT_STREQ(read_registry_string(text, "w", std::string(version_key).append("\\host1").c_str(), HKEY_CURRENT_USER), "c");
   // An empty server name leaves a trailing separator on the write key,
   // which names the versioned key itself.
   manager.set_server("");
   manager.write_string("d", "w", HKEY_CURRENT_USER);
   EXPECT_STREQ(read_registry_string(text, "w", version_key, HKEY_CURRENT_USER), "d");
}

TEST_F(RegistryManagerTest, WorkDirectory)
{
   std::string const home = config.path() / "home";
   RegistryManager manager("ZarvelGraph", "2.06");
   StrAsc out;
   // With no stored value and an empty text the directory is built under the home, with the
   // version in its short form, 2.6.
   EXPECT_EQ(std::string(manager.get_work_dir(out)), home + "/BrenmoorInst/ZarvelGraph/2.6/");
   out = "/e/x";
   EXPECT_STREQ(manager.get_work_dir(out), "/e/x/");   // the caller's text counts as found

   struct Case { char const *value, *dir; };
   // A separator is added only where the value lacks one, and a relative value stays relative.
   for(Case const c: {Case{"/data", "/data/"}, Case{"/data/", "/data/"}, Case{"rel", "rel/"}})
   {
      write_registry_string(c.value, "WorkDir", product_key, HKEY_LOCAL_MACHINE);
      // A stored value wins over the caller's text, which therefore must not appear in the result.
      out = "/ignored";
      EXPECT_STREQ(manager.get_work_dir(out), c.dir) << c.value;
      EXPECT_STREQ(Qel::get_work_dir(out, "ZarvelGraph", "2.06"), c.dir) << c.value;
   }
   // The value lives in the local-machine hive only.
   write_registry_string("/cu", "WorkDir", "SOFTWARE\\Brenmoor Instruments\\Tidewell", HKEY_CURRENT_USER);
   // Text left here would count as a found directory and hide the default that is checked next.
   out.clear();
   EXPECT_EQ(std::string(Qel::get_work_dir(out, "Tidewell", "4.2")), home + "/BrenmoorInst/Tidewell/4.2/");
   EXPECT_THROW(Qel::get_work_dir(out, "Tidewell", "4"), MsgExcept);
}

TEST_F(RegistryManagerTest, TypedValues)
{
   RegistryManager manager("ZarvelGraph", "2.06");
   bool flag = true;
   EXPECT_TRUE(manager.read_bool(flag, "Missing", HKEY_LOCAL_MACHINE));
   manager.write_bool(false, "Flag", HKEY_LOCAL_MACHINE);
   // The flag went in as true, so false can only come from the store.
   EXPECT_FALSE(manager.read_bool(flag, "Flag", HKEY_LOCAL_MACHINE));

   std::int32_t signed_value = 7;
   EXPECT_EQ(manager.read_dword(signed_value, "Number", HKEY_LOCAL_MACHINE), 7);
   manager.write_dword(std::int32_t(-5), "Number", HKEY_LOCAL_MACHINE);
   EXPECT_EQ(manager.read_dword(signed_value, "Number", HKEY_LOCAL_MACHINE), -5);
   std::uint32_t unsigned_value = 0;
   // The same four bytes read without a sign: 2^32 - 5 is 0xfffffffb.
   EXPECT_EQ(manager.read_dword(unsigned_value, "Number", HKEY_LOCAL_MACHINE), 0xfffffffbu);

   // Any value of at most 4 bytes reads as a number, zero-extended; a
   // longer one is left alone.
   write_registry_bytes(StrBin("\x34\x12", 2), "Short", version_key, HKEY_LOCAL_MACHINE);
   write_registry_bytes(StrBin("\x01\x02\x03\x04\x05", 5), "Long", version_key, HKEY_LOCAL_MACHINE);
   write_registry_string("AB", "Text", version_key, HKEY_LOCAL_MACHINE);
   unsigned_value = 99;
   // The lowest byte comes first, so 34 12 reads as 0x1234; the upper bytes become zero and keep
   // nothing of the 99.
   EXPECT_EQ(manager.read_dword(unsigned_value, "Short", HKEY_LOCAL_MACHINE), 0x1234u);
   unsigned_value = 99;
   EXPECT_EQ(manager.read_dword(unsigned_value, "Long", HKEY_LOCAL_MACHINE), 99u);
   // The value's type does not matter: "AB" is the bytes 41 42, which read as 0x4241.
   EXPECT_EQ(manager.read_dword(unsigned_value, "Text", HKEY_LOCAL_MACHINE), 0x4241u);

   // An empty text is stored as a value of no bytes.
   manager.write_string("", "Empty", HKEY_LOCAL_MACHINE);
   platform::RegKey key;
   platform::RegValue value;
   ASSERT_EQ(platform::reg_open_key(HKEY_LOCAL_MACHINE, version_key, key), 0);
   ASSERT_EQ(platform::reg_query_value(key, "Empty", value), 0);
   EXPECT_EQ(value.type, platform::RegType::string);
   EXPECT_EQ(value.data, "");
   // A stored empty text replaces the default, unlike a missing value, which would leave the "x".
   StrAsc text("x");
   EXPECT_STREQ(manager.read_string(text, "Empty", HKEY_LOCAL_MACHINE), "");
}

TEST_F(RegistryManagerTest, StringsAndBytesReadAtMost260Bytes)
{
   std::string const fits(260, 's');
   // One byte over the limit. Only reading is limited: the writes of 261 bytes below succeed.
   std::string const too_long(261, 's');
   ASSERT_TRUE(write_registry_string(fits.c_str(), "Fits", product_key, HKEY_CURRENT_USER));
   ASSERT_TRUE(write_registry_string(too_long.c_str(), "TooLong", product_key, HKEY_CURRENT_USER));
   ASSERT_TRUE(write_registry_bytes(StrBin("a\0b", 3), "Zero", product_key, HKEY_CURRENT_USER));
   StrAsc text("kept");
   EXPECT_EQ(std::string(read_registry_string(text, "Fits", product_key, HKEY_CURRENT_USER)), fits);
   text = "kept";
   EXPECT_STREQ(read_registry_string(text, "TooLong", product_key, HKEY_CURRENT_USER), "kept");
   // Read as a string, the value ends at its zero byte; the byte read below returns all three.
   EXPECT_STREQ(read_registry_string(text, "Zero", product_key, HKEY_CURRENT_USER), "a");

   StrBin bytes("old", 3);
   EXPECT_TRUE(read_registry_bytes(bytes, "Zero", product_key, HKEY_CURRENT_USER));
   EXPECT_EQ(std::string(reinterpret_cast<char const *>(bytes.contents()), bytes.length()), std::string("a\0b", 3));
   StrBin const big(too_long.data(), 261);
   ASSERT_TRUE(write_registry_bytes(big, "Big", product_key, HKEY_CURRENT_USER));
   EXPECT_FALSE(read_registry_bytes(bytes, "Big", product_key, HKEY_CURRENT_USER));
   // The refused read leaves the three bytes of the earlier one in place.
   EXPECT_EQ(bytes.length(), 3u);
}

TEST_F(RegistryManagerTest, ValuesUnderTheMakersKey)
{
   std::uint32_t value = 17;
   EXPECT_FALSE(read_registry_dword(value, "Count", HKEY_CURRENT_USER));
   EXPECT_EQ(value, 17u);
   EXPECT_TRUE(write_registry_dword(0x01020304, "Count", HKEY_CURRENT_USER));
   EXPECT_TRUE(read_registry_dword(value, "Count", HKEY_CURRENT_USER));
   EXPECT_EQ(value, 0x01020304u);
   // Written with the base key spelled out and read back without a path, which shows that the
   // short overloads use that key.
   write_registry_string("de", "Language", registry_base_key, HKEY_CURRENT_USER);
   StrAsc text;
   EXPECT_STREQ(read_registry_string(text, "Language", HKEY_CURRENT_USER), "de");
   // A path that starts with a separator is refused.
   EXPECT_FALSE(write_registry_string("x", "Bad", "\\leading", HKEY_CURRENT_USER));
}

TEST_F(RegistryManagerTest, CorruptStoreFailsQuietlyAndIsKept)
{
   RegistryManager manager("ZarvelGraph", "2.06");
   // This write creates the store file that is damaged below.
   manager.write_string("/data", "WorkDir", HKEY_LOCAL_MACHINE);
   std::string const path = platform::registry_store_path(platform::Hive::local_machine);
   std::string const corrupt = read_file(path) + "garbage line\n";
   // The temporary stream closes at the end of the statement, so the damaged text is on disk
   // before the next call reads it.
   std::ofstream(path, std::ios::binary | std::ios::trunc) << corrupt;

   StrAsc out;
   // One bad line makes the whole store unreadable: the valid "/data" before it is not used and
   // the default directory comes back.
   EXPECT_EQ(std::string(manager.get_work_dir(out)), (config.path() / "home/BrenmoorInst/ZarvelGraph/2.6/").string());
   std::uint32_t value = 3;
   EXPECT_FALSE(read_registry_dword(value, "Count", HKEY_LOCAL_MACHINE));
   EXPECT_EQ(value, 3u);
   EXPECT_FALSE(write_registry_dword(1, "Count", HKEY_LOCAL_MACHINE));
   EXPECT_FALSE(write_registry_string("x", "v", product_key, HKEY_LOCAL_MACHINE));
   // The manager's write must not throw either; an exception here would fail the test.
   manager.write_dword(std::uint32_t(1), "Count", HKEY_LOCAL_MACHINE);
   // None of the failed writes may replace the file, or the entries still in it would be lost.
   EXPECT_EQ(read_file(path), corrupt);
   EXPECT_EQ(platform::registry_store_status(platform::Hive::local_machine).state,
      platform::RegistryStoreStatus::State::unreadable);
}
