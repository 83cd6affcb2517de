/*
 * Exercises the TLS private key and certificate components by turning PEM text and DER bytes into
 * stored content and back. Tests build components from a small XML description, feed them files
 * from the data folder or hand-built blocks, and compare content, formatted text and written
 * bytes. On the wire, content travels in blocks with a two-byte length in front. Several tests
 * clear the changed flag before a step, so that the later check shows what that step did to it.
 */
#include "Support.h"

#include "settings/components/settingcomp/TlsCertificate.h"
#include "settings/components/settingcomp/TlsKey.h"

#include "core/LocalStringLoader.h"
#include "testsupport/Exceptions.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace support;
using Qel::Prydon::SettingComp::TlsCertificate;
using Qel::Prydon::SettingComp::TlsKey;
using testsupport::what_of;

namespace
{
   std::string data(char const *name)
   { return testsupport::read_file(std::string("data/") + name); }

   // Replaces the first match only. A text without a match fails the test at once but comes back
   // unchanged, so the remaining checks still run.
   std::string replaced(std::string text, std::string const &from, std::string const &to)
   {
      auto const pos = text.find(from);
      EXPECT_NE(std::string::npos, pos) << from;
      if(pos != std::string::npos)
         text.replace(pos, from.size(), to);
      return text;
   }

   // The length is passed along because DER holds zero bytes, at which a plain C string would end.
   std::string bytes_text(Qel::StrBin const &bytes)
   { return std::string(reinterpret_cast<char const *>(bytes.contents()), bytes.length()); }

   // A component of another type makes the cast throw std::bad_cast. The reference does not keep
   // the component alive, so comp must outlast it.
   TlsKey &key(Qel::SharedPtr<CompBase> const &comp)
   { return dynamic_cast<TlsKey &>(*comp); }

   TlsCertificate &certs(Qel::SharedPtr<CompBase> const &comp)
   { return dynamic_cast<TlsCertificate &>(*comp); }

   // Builds the wire form of one block: the length in two bytes, high byte first, then the bytes.
   // The input must not exceed 65535 bytes, the most the prefix can state.
   std::vector<std::uint8_t> block_of(std::string const &bytes)
   {
      // Sized once: an insert that grows the vector draws a false bounds warning from gcc 12 at -O2.
      std::vector<std::uint8_t> rtn(2 + bytes.size());
      // A block of 300 bytes, 0x012C, starts with 1 and 44.
      rtn[0] = std::uint8_t(bytes.size() >> 8);
      rtn[1] = std::uint8_t(bytes.size() & 0xFF);
      std::copy(bytes.begin(), bytes.end(), rtn.begin() + 2);
      return rtn;
   }

   // Expects bare LF line ends. Text that already has CR LF would come out with two CRs before
   // each LF.
   std::string crlf(std::string const &text)
   {
      std::string rtn;
      for(char c: text)
      {
         if(c == '\n')
            rtn += '\r';
         rtn += c;
      }
      return rtn;
   }
}

// Both files hold the same key, so both must give the same DER bytes and the same output; the line
// ends of the input must not show in it.
TEST(TlsKey, PlainKeyInEitherLineEnd)
{
   std::string const der = data("key.der");
   for(char const *file: { "key.pem", "key_crlf.pem" })
   {
      auto comp = comp_of("<tls-private-key name=\"k\"/>");
      EXPECT_EQ(17u, comp->get_type());
      comp->set_changed(false);
      comp->input_str(data(file).c_str());
      EXPECT_EQ(der, bytes_text(key(comp).get_content())) << file;
      EXPECT_EQ("", text(key(comp).get_dek_info()));
      EXPECT_TRUE(comp->has_changed());
      // Begin line, 64-character Base64 lines and end line, each ended by CR LF.
      EXPECT_EQ(crlf(data("key.pem")), text(comp->format_str())) << file;
      // Narrowing each wide character by itself loses nothing here, as PEM text is plain ASCII.
      std::wstring const wide = format_wide(*comp, true);
      EXPECT_EQ(crlf(data("key.pem")), std::string(wide.begin(), wide.end()));
   }
}

TEST(TlsKey, EncryptedKeyKeepsItsHeader)
{
   for(char const *file: { "key_aes.pem", "key_aes_crlf.pem" })
   {
      auto comp = comp_of("<tls-private-key name=\"k\"/>");
      std::string const pem = data(file);
      input(*comp, pem, false);
      std::string const dek = text(key(comp).get_dek_info());
      // Position 0 means the header value starts with the cipher name, with no blank left over
      // from the header line.
      EXPECT_EQ(0u, dek.find("AES-256-CBC,")) << file;
      // Matters for the CR LF file, where a CR left at the end of the header line would become
      // part of the value.
      EXPECT_EQ(std::string::npos, dek.find('\r'));
      // The Base64 of this key fills its last line, so a blank line comes
      // before the end line.
      std::string expected = replaced(crlf(data("key_aes.pem")), "\r\n-----END", "\r\n\r\n-----END");
      std::string const formatted = text(comp->format_str());
      EXPECT_EQ(expected, formatted) << file;
      // A second round through the text changes nothing.
      comp->input_str(formatted.c_str());
      EXPECT_EQ(formatted, text(comp->format_str()));
   }
}

// Loads a good encrypted key first, then feeds in broken texts. Each must fail with its own
// message and leave that key and the cleared changed flag as they were.
TEST(TlsKey, Errors)
{
   std::string const plain = data("key.pem");
   std::string const aes = data("key_aes.pem");
   struct Case
   {
      std::string pem;
      char const *what;
   } const cases[] = {
      { replaced(plain, "-----END RSA PRIVATE KEY-----", ""), "the PEM file has missing footer" },
      { replaced(aes, "DEK-Info: ", "DEK-Inf0: "), "the PEM file is missing the encryption specification" },
      { data("key_des3.pem"), "the encryption specified is not supported by this device" },
      { data("chain.pem"), "an RSA private key PEM file not specified" },
      { "MIIBOgIBAAJBAK", "an RSA private key PEM file not specified" },
   };
   auto comp = comp_of("<tls-private-key name=\"k\"/>");
   comp->input_str(aes.c_str());
   std::string const before = text(comp->format_str());
   comp->set_changed(false);
   for(auto const &c: cases)
      EXPECT_EQ(c.what, what_of([&] { comp->input_str(c.pem.c_str()); }));
   EXPECT_EQ(before, text(comp->format_str()));
   EXPECT_FALSE(comp->has_changed());
   // Empty text clears the key.
   comp->input_str("");
   EXPECT_EQ("", text(comp->format_str()));
   EXPECT_TRUE(comp->has_changed());
   // 70000 characters are more than the 65535 a two-byte length can state. The message is just the
   // component's name from the description.
   EXPECT_EQ("k", what_of([&] { comp->input_str(std::string(70000, ' ').c_str()); }));
   EXPECT_THROW(comp->get_int4(), Qel::Prydon::SettingComp::InvalidComponentConversion);
}

// The requires-der attribute chooses what travels in the block: raw DER with it, PEM text without
// it. The content held is the same DER in both cases.
TEST(TlsKey, WireForms)
{
   std::string const der = data("key.der");
   auto as_text = comp_of("<tls-private-key name=\"k\"/>");
   auto as_der = comp_of("<tls-private-key name=\"k\" requires-der=\"1\"/>");
   // DER bytes from the device stay bytes and format as PEM text.
   as_der->set_changed(false);
   read_from(*as_der, block_of(der));
   EXPECT_EQ(der, bytes_text(key(as_der).get_content()));
   EXPECT_FALSE(as_der->has_changed());
   EXPECT_EQ(crlf(data("key.pem")), text(as_der->format_str()));
   EXPECT_EQ(block_of(der), written(*as_der));
   // PEM text from the device is parsed.
   read_from(*as_text, block_of(data("key.pem")));
   EXPECT_EQ(der, bytes_text(key(as_text).get_content()));
   EXPECT_TRUE(as_text->has_changed());
   // The block read had bare LF line ends, but the one written has CR LF, so its length prefix
   // differs too.
   EXPECT_EQ(block_of(crlf(data("key.pem"))), written(*as_text));
   auto empty = comp_of("<tls-private-key/>");
   EXPECT_EQ((std::vector<std::uint8_t>{ 0, 0 }), written(*empty));
   // The prefix announces 5 bytes and only 2 follow, so the read must throw.
   EXPECT_THROW(read_from(*empty, { 0, 5, 1, 2 }), Stream::ReadException);
}

// An encrypted key is used because its text shows both the bytes and the encryption header; losing
// either in the copy would change the output.
TEST(TlsKey, CopyTakesBytesAndHeader)
{
   auto desc = desc_of("<tls-private-key/>");
   auto a = comp_of(desc);
   auto b = comp_of(desc);
   a->input_str(data("key_aes.pem").c_str());
   b->set_changed(false);
   b->copy(*a);
   EXPECT_EQ(text(a->format_str()), text(b->format_str()));
   EXPECT_FALSE(b->has_changed());
}

TEST(TlsCertificate, ChainRoundTrip)
{
   auto comp = comp_of("<tls-certificate name=\"c\"/>");
   EXPECT_EQ(18u, comp->get_type());
   comp->input_str(data("chain.pem").c_str());
   auto const &list = certs(comp).get_certificates();
   ASSERT_EQ(2u, list.size());
   // The order of the file is kept: the leaf first, then its issuer.
   EXPECT_EQ(data("leaf.der"), bytes_text(list.front()));
   EXPECT_EQ(data("ca.der"), bytes_text(list.back()));
   // Lines of 64 characters split by CR LF, the markers by LF.
   std::string const formatted = text(comp->format_str());
   std::string const chain = data("chain.pem");
   std::string expected;
   for(std::size_t i = 0; i < chain.size(); ++i)
   {
      // An LF counts as inside Base64 when neither the line it ends nor the line after it starts
      // with a dash. The search back from i - 1 finds where the ended line starts. For the very
      // first line it finds nothing, so the LF after the first begin marker stays as it is.
      bool const in_base64 = chain[i] == '\n' && i + 1 < chain.size() && chain[i + 1] != '-' &&
         i > 0 && chain.rfind('\n', i - 1) != std::string::npos && chain[chain.rfind('\n', i - 1) + 1] != '-';
      expected += in_base64 ? "\r\n" : std::string(1, chain[i]);
   }
   EXPECT_EQ(expected, formatted);
   EXPECT_EQ(chain, [&] { std::wstring w = format_wide(*comp, false); return std::string(w.begin(), w.end()); }());
   comp->input_str(formatted.c_str());
   // Input replaces the list; appending would give 4 here.
   EXPECT_EQ(2u, certs(comp).get_certificates().size());
}

// The first case is cut before the last end marker, so its first certificate is complete and the
// second is not. The complete one must not be stored either.
TEST(TlsCertificate, Errors)
{
   auto comp = comp_of("<tls-certificate name=\"c\"/>");
   comp->input_str(data("chain.pem").c_str());
   comp->set_changed(false);
   struct Case
   {
      std::string pem;
      char const *what;
   } const cases[] = {
      { data("chain.pem").substr(0, data("chain.pem").rfind("-----END")), "a certificate was begun but not finished" },
      { data("key.pem"), "wrong type of PEM file" },
      { "MIIBOgIBAAJBAK\n", "certificates must be PEM encoded" },
   };
   for(auto const &c: cases)
      EXPECT_EQ(c.what, what_of([&] { input(*comp, c.pem, false); }));
   // A failed input leaves the list as it was.
   EXPECT_EQ(2u, certs(comp).get_certificates().size());
   EXPECT_FALSE(comp->has_changed());
   comp->input_str("");
   EXPECT_TRUE(certs(comp).get_certificates().empty());
   EXPECT_EQ("", text(comp->format_str()));
}

// A DER list is a run of blocks, one per certificate, closed by a zero length. Without
// requires-der a single block carries the whole PEM chain, followed by the same zero length.
TEST(TlsCertificate, WireForms)
{
   std::string const leaf = data("leaf.der");
   std::string const ca = data("ca.der");
   auto der = comp_of("<tls-certificate requires-der=\"true\"/>");
   auto two = block_of(leaf);
   auto second = block_of(ca);
   two.insert(two.end(), second.begin(), second.end());
   auto terminated = two;
   terminated.push_back(0);
   terminated.push_back(0);
   der->set_changed(false);
   read_from(*der, terminated);
   EXPECT_EQ(2u, certs(der).get_certificates().size());
   EXPECT_FALSE(der->has_changed());
   EXPECT_EQ(terminated, written(*der));
   // Blocks that end the message without a zero length.
   read_from(*der, two);
   EXPECT_EQ(2u, certs(der).get_certificates().size());
   auto one_short = block_of(leaf);
   // One stray byte is too short for a length prefix, so reading stops quietly after the leaf. A
   // block cut off inside its content throws instead, as checked at the end of this test.
   one_short.push_back(7);
   read_from(*der, one_short);
   EXPECT_EQ(1u, certs(der).get_certificates().size());

   // One block of PEM text gives its certificates.
   auto pem = comp_of("<tls-certificate/>");
   auto pem_block = block_of(data("chain.pem"));
   pem_block.push_back(0);
   pem_block.push_back(0);
   read_from(*pem, pem_block);
   EXPECT_EQ(2u, certs(pem).get_certificates().size());
   auto expected = block_of(text(pem->format_str()));
   expected.push_back(0);
   expected.push_back(0);
   EXPECT_EQ(expected, written(*pem));
   auto empty = comp_of("<tls-certificate/>");
   // The PEM form writes its one block even when empty, so two zero bytes for that block are
   // followed by two for the end of the list.
   EXPECT_EQ((std::vector<std::uint8_t>{ 0, 0, 0, 0 }), written(*empty));

   // An empty certificate is not sent as a block, which would end the list.
   der->input_str("-----BEGIN CERTIFICATE----------END CERTIFICATE-----\n");
   EXPECT_EQ(1u, certs(der).get_certificates().size());
   EXPECT_EQ((std::vector<std::uint8_t>{ 0, 0 }), written(*der));
   EXPECT_THROW(read_from(*der, { 0, 9, 1 }), Stream::ReadException);
   // The failed read keeps the one empty certificate stored before it.
   EXPECT_EQ(1u, certs(der).get_certificates().size());
}

TEST(TlsTexts, StringTablesAreRegistered)
{
   struct Case
   {
      char const *section;
      std::uint32_t id;
      char const *english;
   } const cases[] = {
      { "Qel::Prydon::SettingComp::TlsKey", 1, "the PEM file has missing footer" },
      { "Qel::Prydon::SettingComp::TlsKey", 4, "an RSA private key PEM file not specified" },
      { "Qel::Prydon::SettingComp::TlsCertificate", 3, "certificates must be PEM encoded" },
   };
   for(auto const &c: cases)
   {
      Qel::LocalStringLoader const *found = nullptr;
      for(auto const *section: Qel::LocalStringLoader::registered())
         if(text(section->get_section()) == c.section)
            found = section;
      // Must be an ASSERT: the checks below use the pointer, and a null one would crash the test
      // program.
      ASSERT_NE(nullptr, found) << c.section;
      EXPECT_EQ("ivratools", text(found->get_product()));
      EXPECT_EQ("1.9", text(found->get_version()));
      EXPECT_EQ(c.english, text(found->get_string(c.id)));
   }
}
