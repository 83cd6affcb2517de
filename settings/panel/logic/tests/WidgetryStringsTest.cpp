/*
 * Checks the table of interface texts, which is grouped into contexts and looked up by context and
 * identifier. While a WidgetryStrings object exists, every context has a registered loader that
 * can hold translations; without one the static lookup still answers in English. The tests
 * therefore depend on the lifetime of the local objects, and none may be left over from elsewhere
 * when a test expects a null loader.
 */
#include "settings/panel/logic/WidgetryStrings.h"

#include "core/LocalStringLoader.h"

#include "testsupport/ScratchDir.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

TEST(WidgetryStrings, FifteenContextsInOrderWithTheirRows)
{
   WidgetryStrings const strings;
   // Row counts and names both follow the order of the context enumeration, so a context added in
   // the middle shifts both arrays.
   std::uint32_t const rows[] = {39, 4, 2, 3, 3, 16, 5, 47, 2, 3, 10, 10, 38, 5, 2};
   char const *const names[] = {"common", "About", "Configuration Browser", "Device Comm Errors", "HTML Message",
      "Login Dialogue", "Status Bar", "Tunewright", "Config Summary", "Grid Component factory",
      "LocalCommsFacilitator", "DlgConfigCompare", "DlgLoggerPasswdEditor", "DlgPrydonDiscover", "TerminalBase"};
   std::uint32_t found = 0;
   for(std::uint32_t i = 0; i < WidgetryStrings::context_count; ++i)
   {
      auto const context = static_cast<WidgetryStrings::context_type>(i);
      Qel::LocalStringLoader const *const loader = WidgetryStrings::loader(context);
      ASSERT_NE(loader, nullptr) << i;
      EXPECT_EQ(loader->get_section(), names[i]);
      EXPECT_EQ(loader->get_product(), "widgetry");
      EXPECT_EQ(loader->get_version(), "2.10");
      EXPECT_EQ(static_cast<std::uint32_t>(std::distance(loader->begin(), loader->end())), rows[i]) << names[i];
   }
   // The list of registered loaders is not limited to this product, so it is filtered by name
   // before counting.
   for(Qel::LocalStringLoader *loader: Qel::LocalStringLoader::registered())
      if(loader->get_product() == "widgetry")
         ++found;
   EXPECT_EQ(found, 15u) << "one loader per context";
   EXPECT_EQ(WidgetryStrings::get_string(WidgetryStrings::tunewright, 47),
      "Password value does not match its confirmation value");
   // Identifiers are not row numbers: this context has three rows, and 8 is among its identifiers
   // while 1 is not.
   EXPECT_EQ(WidgetryStrings::get_string(WidgetryStrings::grid_component_factory, 8), "Error Writing to a setting");
   EXPECT_THROW(WidgetryStrings::get_string(WidgetryStrings::grid_component_factory, 1), std::invalid_argument);
}

TEST(WidgetryStrings, SameTextsAreLookedUpApart)
{
   WidgetryStrings const strings;
   // loader() hands out a pointer to const, and setting a translation needs a writable one.
   Qel::LocalStringLoader *common = const_cast<Qel::LocalStringLoader *>(WidgetryStrings::loader(WidgetryStrings::common));
   EXPECT_EQ(WidgetryStrings::get_string(WidgetryStrings::common, 27), "&Help");
   EXPECT_EQ(WidgetryStrings::get_string(WidgetryStrings::common, 29), "&Help");
   // Identifiers 27 and 29 have the same English text. Translating 29 must leave 27 alone, which
   // would fail if texts were looked up by their English wording.
   common->set_translated(29, "&Hilfe");
   EXPECT_EQ(WidgetryStrings::get_string(WidgetryStrings::common, 27), "&Help");
   EXPECT_EQ(WidgetryStrings::get_string(WidgetryStrings::common, 29), "&Hilfe");
   common->reset();
}

TEST(WidgetryStrings, EnglishWithoutTheObjectAndOneSetWithTwo)
{
   // No object exists yet, so there is no loader, and the text below comes from the built-in
   // English. An unknown identifier throws here just as it does with loaders.
   EXPECT_EQ(WidgetryStrings::loader(WidgetryStrings::common), nullptr);
   EXPECT_EQ(WidgetryStrings::get_string(WidgetryStrings::status_bar, 5), "Logging in");
   EXPECT_THROW(WidgetryStrings::get_string(WidgetryStrings::status_bar, 6), std::invalid_argument);
   {
      // The second object must share the loaders of the first: 15 are expected, not 30.
      WidgetryStrings const first;
      WidgetryStrings const second;
      std::uint32_t found = 0;
      for(Qel::LocalStringLoader *loader: Qel::LocalStringLoader::registered())
         found += loader->get_product() == "widgetry" ? 1 : 0;
      EXPECT_EQ(found, 15u);
   }
   // Once both objects are gone the loaders are gone too.
   EXPECT_EQ(WidgetryStrings::loader(WidgetryStrings::common), nullptr);
}

TEST(WidgetryStrings, WriteStringsHoldsEveryContext)
{
   WidgetryStrings const strings;
   testsupport::ScratchDir scratch;
   // The file lands below the given folder, in a path built from the product and version that the
   // loaders report.
   Qel::LocalStringLoader::write_default_strings(scratch.path().string().c_str(), false);
   std::string const written = testsupport::read_file(scratch.path() / "widgetry/2.10/widgetry_2.10_english.str");
   for(std::uint32_t i = 0; i < WidgetryStrings::context_count; ++i)
   {
      char const *const name = WidgetryStrings::context_name(static_cast<WidgetryStrings::context_type>(i));
      EXPECT_NE(written.find(name), std::string::npos) << name;
   }
   EXPECT_NE(written.find("Copy to Clip Board"), std::string::npos);
}
