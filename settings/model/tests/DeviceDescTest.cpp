/*
 * Turns small XML texts into DeviceDesc objects and checks what the getters then report. The tests
 * move from a bare root element through root attributes, the os-config child and the setting
 * catalogues to the errors thrown for bad input. Most of the XML is handed over as a string
 * together with a library folder, which is joined to the file names found in it. Real files are
 * needed in two places: where an attribute counts only if its file exists, and where the
 * description itself is read from disk.
 */
#include "settings/model/DeviceDesc.h"

#include "settings/model/tests/ModelSupport.h"

#include "core/OsException.h"
#include "core/xml/ParsingError.h"

#include "testsupport/Exceptions.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace model_support;
using testsupport::what_of;

TEST(DeviceDesc, Defaults)
{
   // The root's name is not checked, so "anything" loads. device-type is the one root attribute
   // given here, and leaving it out is an error, as the failure table below shows.
   auto desc = device_desc("<anything device-type=\"3\"/>", "/lib");
   EXPECT_EQ(desc->get_device_type(), 3);
   EXPECT_EQ(text(desc->get_model_no()), "");
   // An absent name is still joined to the folder, giving "/lib/" and not an empty text, so
   // emptiness cannot be used to tell that there are no instructions. The icon and the default
   // summary do come back empty.
   EXPECT_EQ(text(desc->get_connect_instructions()), "/lib/");
   EXPECT_EQ(text(desc->get_connect_instructions_noip()), "/lib/");
   EXPECT_EQ(desc->get_config_baud_rate(), 9600u);
   EXPECT_FALSE(desc->get_force_baud_rate());
   EXPECT_EQ(desc->get_config_protocol(), 1u);
   EXPECT_EQ(desc->get_os_protocol(), 0u);
   EXPECT_EQ(desc->get_session_start_retries(), 375u);
   EXPECT_EQ(desc->get_session_start_timeout(), 40u);
   EXPECT_TRUE(desc->get_supports_defaults());
   EXPECT_EQ(desc->get_discovery_udp_port(), 6785);
   EXPECT_TRUE(desc->get_offline_defaults());
   EXPECT_TRUE(desc->get_supports_tunewright());
   EXPECT_FALSE(desc->get_has_srecord());
   EXPECT_FALSE(desc->get_srecord_should_confirm());
   EXPECT_EQ(text(desc->get_icon()), "");
   EXPECT_EQ(text(desc->get_default_summary()), "");
   EXPECT_TRUE(desc->catalogs_begin() == desc->catalogs_end());
}

TEST(DeviceDesc, RootAttributes)
{
   // Each getter returns a string so that numbers, booleans and texts fit one table, with true
   // printed as "1". The rows fix how lenient parsing is: "19200abc" is read as 19200, "abc" as 0
   // and an empty value as the default 9600. They also fix the fallbacks: category takes model-no,
   // the noip instructions take the plain ones, and the password title is dropped unless
   // network-config is on.
   struct { std::string attributes; std::function<std::string(DeviceDesc &)> get; std::string expected; } const cases[] = {
      { "force-baud-rate=\"TRUE\"", [](DeviceDesc &d) { return std::to_string(d.get_force_baud_rate()); }, "1" },
      { "force-baud-rate=\"yes\"", [](DeviceDesc &d) { return std::to_string(d.get_force_baud_rate()); }, "0" },
      { "config-protocol=\"ZARVEL\"", [](DeviceDesc &d) { return std::to_string(d.get_config_protocol()); }, "2" },
      { "config-protocol=\"FerrantXX\"", [](DeviceDesc &d) { return std::to_string(d.get_config_protocol()); }, "3" },
      { "config-protocol=\"other\"", [](DeviceDesc &d) { return std::to_string(d.get_config_protocol()); }, "1" },
      { "config-baud-rate=\"19200abc\"", [](DeviceDesc &d) { return std::to_string(d.get_config_baud_rate()); }, "19200" },
      { "config-baud-rate=\"abc\"", [](DeviceDesc &d) { return std::to_string(d.get_config_baud_rate()); }, "0" },
      { "config-baud-rate=\"\"", [](DeviceDesc &d) { return std::to_string(d.get_config_baud_rate()); }, "9600" },
      { "model-no=\"CR9\"", [](DeviceDesc &d) { return text(d.get_category()); }, "CR9" },
      { "model-no=\"CR9\" category=\"Loggers\"", [](DeviceDesc &d) { return text(d.get_category()); }, "Loggers" },
      { "connect-instructions=\"c.html\"",
        [](DeviceDesc &d) { return text(d.get_connect_instructions()) + " " + text(d.get_connect_instructions_noip()); },
        "/lib/c.html /lib/c.html" },
      { "connect-instructions=\"doc\\c.html\" connect-instructions-noip=\"n.html\"",
        [](DeviceDesc &d) { return text(d.get_connect_instructions()) + " " + text(d.get_connect_instructions_noip()); },
        "/lib/doc/c.html /lib/n.html" },
      { "icon=\"missing.png\"", [](DeviceDesc &d) { return text(d.get_icon()); }, "" },
      { "default-summary=\"missing.xml\"", [](DeviceDesc &d) { return text(d.get_default_summary()); }, "" },
      { "network-config-password-title=\"T\"",
        [](DeviceDesc &d) { return text(d.get_network_config_password_title()); }, "" },
      { "network-config=\"1\" network-config-password-title=\"T\"",
        [](DeviceDesc &d) { return std::to_string(d.get_network_config()) + text(d.get_network_config_password_title()); },
        "1T" },
      { "offline-defaults=\"false\" supports-tunewright=\"0\" supports-encryption=\"true\"",
        [](DeviceDesc &d) {
           // The three digits follow the order of the attributes. "001" means "false" and "0" both
           // switched off a setting that is on by default, and "true" switched encryption on.
           return std::to_string(d.get_offline_defaults()) + std::to_string(d.get_supports_tunewright()) +
              std::to_string(d.get_supports_encryption());
        }, "001" },
      { "refresh-interval=\"250\" discovery-udp-port=\"99\" exclude=\"1\"",
        [](DeviceDesc &d) {
           // The spaces keep neighbouring numbers apart, so that 250 and 99 cannot pass for 2509
           // and 9.
           return std::to_string(d.get_refresh_interval()) + " " + std::to_string(d.get_discovery_udp_port()) + " " +
              std::to_string(d.get_exclude());
        }, "250 99 1" },
   };
   for(auto const &c: cases)
   {
      auto desc = device_desc(device_xml(c.attributes), "/lib");
      EXPECT_EQ(c.get(*desc), c.expected) << c.attributes;
   }
}

TEST(DeviceDesc, PresentFilesAreKept)
{
   // The files have to exist on disk, because a name whose file is missing is reported as empty,
   // as the "missing.png" row above expects.
   testsupport::ScratchDir dir;
   testsupport::write_file(dir / "icon.png", "png");
   testsupport::write_file(dir / "defaults.xml", "<device-config/>");
   auto desc = device_desc(device_xml("icon=\"icon.png\" default-summary=\"defaults.xml\""), dir.str());
   EXPECT_EQ(text(desc->get_icon()), dir.str() + "/icon.png");
   EXPECT_EQ(text(desc->get_default_summary()), dir.str() + "/defaults.xml");
}

TEST(DeviceDesc, OsConfig)
{
   // The srecord flag comes from the child element and not from the protocol's name: "srecord+usb"
   // gives protocol 7 with the flag off. A bare srecord element asks for confirmation, and
   // should-confirm="0" turns that off. An unknown protocol gives 0, the same as having no
   // os-config. Each row carries baud-rate because os-config fails without it.
   struct { std::string children; std::uint32_t protocol; bool srecord; bool confirm; } const cases[] = {
      { "<os-config protocol=\"srecord+usb\" baud-rate=\"1\"/>", 7, false, false },
      { "<os-config protocol=\"QelTerm\" baud-rate=\"1\"><srecord/></os-config>", 1, true, true },
      { "<os-config protocol=\"prydon\" baud-rate=\"1\"><srecord should-confirm=\"0\"/></os-config>", 5, true, false },
      { "<os-config protocol=\"six\" baud-rate=\"1\"/>", 0, false, false },
   };
   for(auto const &c: cases)
   {
      auto desc = device_desc(device_xml("", c.children));
      EXPECT_EQ(desc->get_os_protocol(), c.protocol) << c.children;
      EXPECT_EQ(desc->get_has_srecord(), c.srecord) << c.children;
      EXPECT_EQ(desc->get_srecord_should_confirm(), c.confirm) << c.children;
   }

   // With two srecord elements the first one counts, so M1 and its addresses 256 and 512 are
   // expected and M2 is passed over.
   auto desc = device_desc(device_xml("",
      "<os-config protocol=\"qelos\" baud-rate=\"115200\" instructions-url=\"os.html\" file-name-image=\"os.obj\" "
      "allow-network=\"true\"><os-admonition>Careful</os-admonition>"
      "<srecord model-no=\"M1\" model-address=\"256\" os-sig-address=\"512\"/><srecord model-no=\"M2\"/></os-config>"));
   EXPECT_EQ(desc->get_os_baud_rate(), 115200u);
   EXPECT_EQ(text(desc->get_os_instructions_url()), "/lib/os.html");
   // The image name stays as written, while the instructions just above are joined to the library
   // folder.
   EXPECT_EQ(text(desc->get_os_file_name_image()), "os.obj");
   EXPECT_EQ(text(desc->get_os_admonition()), "Careful");
   EXPECT_TRUE(desc->get_os_allow_network());
   EXPECT_EQ(text(desc->get_srecord_model_no()), "M1");
   EXPECT_EQ(desc->get_srecord_model_address(), 256u);
   EXPECT_EQ(desc->get_srecord_os_sig_address(), 512u);
}

TEST(DeviceDesc, CataloguesInDocumentOrder)
{
   // Element names match whatever their case, and the unrelated element between the catalogues is
   // skipped. Two catalogues share version 1, but only the first holds a setting, which lets the
   // lookup below tell them apart.
   auto desc = device_desc(device_xml("",
      "<Setting-Catalog major-version=\"1\"><setting name=\"a\" id=\"1\"/></Setting-Catalog>"
      "<other/>"
      "<setting-catalog major-version=\"1\"/>"
      "<setting-catalog major-version=\"0\"/>"));
   std::vector<int> versions;
   for(auto it = desc->catalogs_begin(); it != desc->catalogs_end(); ++it)
      versions.push_back((*it)->get_major_version());
   // The order is that of the document, unsorted and with the duplicate version kept.
   EXPECT_EQ(versions, (std::vector<int>{ 1, 1, 0 }));
   // This has to be an ASSERT, since the next line dereferences the iterator. A lookup returns the
   // first match, hence size 1, and returns the end iterator when no catalogue has the version.
   ASSERT_TRUE(desc->find_catalog(1) == desc->catalogs_begin());
   EXPECT_EQ((*desc->find_catalog(1))->size(), 1u);
   EXPECT_TRUE(desc->find_catalog(2) == desc->catalogs_end());
}

TEST(DeviceDesc, Failures)
{
   // Strictness depends on the attribute. "yes" throws for supports-defaults but merely reads as
   // false for force-baud-rate, and "soon" throws for refresh-interval where a bad
   // config-baud-rate becomes 0.
   struct { std::string xml; std::string expected; } const cases[] = {
      { device_xml("supports-defaults=\"yes\""), "Unable to interpret attribute as boolean" },
      { device_xml("network-config=\"on\""), "Unable to interpret attribute as boolean" },
      { device_xml("", "<os-config protocol=\"qelos\"/>"), "Failed to get attribute \"baud-rate\" from element \"os-config\"" },
      { device_xml("refresh-interval=\"soon\""),
        "Failed to get attribute \"refresh-interval\" from element \"device-description\"" },
      { "<device-description/>", "Failed to get attribute \"device-type\" from element \"device-description\"" },
      { device_xml("", "<setting-catalog/>"), "Failed to get attribute \"major-version\" from element \"setting-catalog\"" },
   };
   for(auto const &c: cases)
      EXPECT_EQ(what_of([&] { device_desc(c.xml); }), c.expected) << c.xml;
   // An unclosed root is a parser error with a type of its own, apart from the attribute errors
   // above.
   EXPECT_THROW(device_desc("<device-description device-type=\"1\">"), Qel::Xml::ParsingError);
}

TEST(DeviceDesc, FileConstructor)
{
   testsupport::ScratchDir dir;
   testsupport::write_file(dir / "a.dd", device_xml("model-no=\"A\""));
   DeviceDesc desc((dir / "a.dd").c_str(), dir.str().c_str());
   EXPECT_EQ(text(desc.get_model_no()), "A");
   EXPECT_EQ(text(desc.get_library_folder()), dir.str());

   // rfind with position 0 tests for a prefix, so whatever follows the fixed opening of the
   // message is left open.
   std::string const error = what_of([&] { DeviceDesc missing((dir / "b.dd").c_str(), dir.str().c_str()); });
   EXPECT_EQ(error.rfind("Unable to read a device description file", 0), 0u) << error;
   EXPECT_THROW(DeviceDesc((dir / "b.dd").c_str(), dir.str().c_str()), Qel::Win32::OsException);
}
