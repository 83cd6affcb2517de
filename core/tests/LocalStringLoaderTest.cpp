/*
 * Tests the in-memory side of the string tables: lookup by id, translations with their fallback to
 * English, and the registry that loaders enter on construction and leave on destruction. One
 * loader at file scope stands for sections that register before main; other tests build
 * short-lived loaders and check that the registry returns to its former size. The last test checks
 * the library's own section through the same interface. Registry and language id are shared by the
 * whole process, so tests measure sizes relative to a start value and put the language back to 0.
 */
#include "core/LocalStringLoader.h"

#include "core/UtilsStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Qel::LocalStringLoader;

namespace
{
   // Id 7 appears twice and the ids are out of order, for the tests of duplicates and of iteration
   // order. The row with id 0 marks the end.
   LocalStringLoader::default_type const static_rows[] = {
      {7, "Seven", "a note", 0},
      {3, "Three", nullptr, 1},
      {7, "Seven again", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   // Registered during static initialisation, as every module's section is.
   LocalStringLoader static_section("zz-test-product", "3.01", "Static Section", static_rows);

   LocalStringLoader::default_type const small_rows[] = {
      {1, "One", nullptr, 0},
      {4, "Unable to create %1% directory", "%1% is the directory path", 0},
      {0, nullptr, nullptr, 0}};

   // Names compare without regard to case as StrAsc, so the tests convert to std::string wherever
   // the exact spelling matters.
   std::string text(Qel::StrAsc const &s) { return std::string(s.c_str(), s.length()); }

   // Catches by hand instead of using EXPECT_THROW because the message is checked as well as the
   // type. ADD_FAILURE does not throw, so it cannot be mistaken for the expected exception.
   void expect_invalid_key(LocalStringLoader const &loader, std::uint32_t id)
   {
      try
      {
         loader.get_string(id);
         ADD_FAILURE() << "id " << id << " was found";
      }
      catch(std::invalid_argument const &e)
      {
         EXPECT_STREQ(e.what(), "Invalid key value") << "id " << id;
      }
   }

   // Selects by product without regard to case but returns the spelling as stored, in registry
   // order. The version at the end tells apart sections whose names differ only in case.
   std::vector<std::string> names_of_product(std::string const &product)
   {
      std::vector<std::string> rtn;
      for(LocalStringLoader const *l : LocalStringLoader::registered())
      {
         if(l->get_product() == Qel::StrAsc(product.c_str()))
            rtn.push_back(text(l->get_product()) + "/" + text(l->get_section()) + "/" + text(l->get_version()));
      }
      return rtn;
   }
}

TEST(LocalStringLoader, StaticSectionIsRegisteredAndFoundById)
{
   auto const &all = LocalStringLoader::registered();
   EXPECT_NE(std::find(all.begin(), all.end(), &static_section), all.end());
   EXPECT_EQ(text(static_section.get_string(3)), "Three");
   EXPECT_EQ(text(static_section.get_product()), "zz-test-product");
   EXPECT_EQ(text(static_section.get_version()), "3.01");
   EXPECT_EQ(text(static_section.get_section()), "Static Section");
   EXPECT_EQ(static_section.get_language(), 0u);
}

TEST(LocalStringLoader, UnknownIdThrowsInvalidKeyValue)
{
   // The ids lie around the stored 3 and 7: below, between and above them, plus the largest value.
   // Id 0 shows that the end marker is not stored as an entry.
   for(std::uint32_t id : {0u, 1u, 4u, 8u, 0xFFFFFFFFu})
      expect_invalid_key(static_section, id);
}

TEST(LocalStringLoader, FirstRowOfAnIdWinsAndEntriesRunInIdOrder)
{
   EXPECT_EQ(text(static_section.get_string(7)), "Seven");
   std::vector<std::uint32_t> ids;
   for(auto const &e : static_section)
      ids.push_back(e.first);
   EXPECT_EQ(ids, (std::vector<std::uint32_t>{3, 7}));

   auto const three = static_section.begin()->second;
   EXPECT_EQ(text(three.context), "");        // a null context is empty
   EXPECT_EQ(three.no_suffix, 1);
   // The note comes from the first row with id 7; the later duplicate has a null context and must
   // not overwrite it.
   EXPECT_EQ(text(std::next(static_section.begin())->second.context), "a note");
}

TEST(LocalStringLoader, TranslationsAndReset)
{
   LocalStringLoader loader("zz-translations", "1.0", "S", small_rows);
   EXPECT_EQ(text(loader.get_string(4)), "Unable to create %1% directory");

   loader.set_translated(4, "Impossible de créer le dossier %1%");
   loader.set_language(1036);
   EXPECT_EQ(text(loader.get_string(4)), "Impossible de créer le dossier %1%");
   EXPECT_EQ(text(loader.get_string(1)), "One");

   // An empty translation counts as none, so the lookup goes back to English.
   loader.set_translated(4, "");
   EXPECT_EQ(text(loader.get_string(4)), "Unable to create %1% directory");

   loader.set_translated(1, "Un");
   loader.set_translated(99, "nobody");   // unknown ids are ignored
   expect_invalid_key(loader, 99);
   loader.reset();
   EXPECT_EQ(text(loader.get_string(1)), "One");
   EXPECT_EQ(loader.get_language(), 0u);
   for(auto const &e : loader)
      EXPECT_EQ(e.second.translated.length(), 0u);
}

TEST(LocalStringLoader, RegistryKeepsProductThenSectionOrderIgnoringCase)
{
   std::size_t const before = LocalStringLoader::registered().size();
   {
      // The registry holds the address of each loader, so the loaders are kept behind pointers; a
      // growing vector then moves only the pointers.
      std::vector<std::unique_ptr<LocalStringLoader>> made;
      // Made out of order; equal names keep the order they came in.
      char const *const sections[][2] = {
         {"zz-Order", "common"}, {"zz-order", "beta"}, {"zz-ORDER", "Common"},
         {"zz-order", "Alpha"}, {"zz-Order", "COMMON"}};
      // The version records the order of creation. The three spellings of "common" compare equal,
      // so their versions 1, 3 and 5 show that a newcomer goes behind its equals.
      int version = 0;
      for(auto const &row : sections)
      {
         std::string const v = std::to_string(++version);
         made.push_back(std::make_unique<LocalStringLoader>(row[0], v.c_str(), row[1], small_rows));
      }
      EXPECT_EQ(names_of_product("zz-order"),
                (std::vector<std::string>{"zz-order/Alpha/4", "zz-order/beta/2", "zz-Order/common/1",
                                          "zz-ORDER/Common/3", "zz-Order/COMMON/5"}));
      EXPECT_EQ(LocalStringLoader::registered().size(), before + 5);

      // The whole list is sorted, not only this product.
      auto const &all = LocalStringLoader::registered();
      for(std::size_t i = 1; i < all.size(); ++i)
      {
         // Uses the comparison that ignores case, the same one the registry is sorted by;
         // comparing std::string copies would report false disorder.
         bool const out_of_order = all[i]->get_product() < all[i - 1]->get_product() ||
            (all[i]->get_product() == all[i - 1]->get_product() && all[i]->get_section() < all[i - 1]->get_section());
         EXPECT_FALSE(out_of_order) << i;
      }

      // Neighbours with the same name still answer from their own tables.
      made[0]->set_translated(1, "first");
      EXPECT_EQ(text(made[0]->get_string(1)), "first");
      EXPECT_EQ(text(made[2]->get_string(1)), "One");

      // Destroying a loader takes it out of the registry. Its neighbours have equal names, so
      // removal has to go by object and not by name.
      made.erase(made.begin() + 2);
      EXPECT_EQ(names_of_product("zz-order").size(), 4u);
   }
   EXPECT_EQ(LocalStringLoader::registered().size(), before);
   EXPECT_TRUE(names_of_product("zz-order").empty());
}

TEST(LocalStringLoader, CurrentLanguageId)
{
   // Relies on other tests in the process having set the id back to 0, as this one does at its
   // end.
   EXPECT_EQ(LocalStringLoader::get_language_id(), 0u);
   LocalStringLoader::set_language_id(2057);
   EXPECT_EQ(LocalStringLoader::get_language_id(), 2057u);
   LocalStringLoader::set_language_id(0);
}

TEST(UtilsStrings, SectionHoldsTheLibraryTexts)
{
   LocalStringLoader &s = Qel::UtilsStrings::section();
   EXPECT_EQ(text(s.get_product()), "ivratools");
   EXPECT_EQ(text(s.get_version()), "1.9");
   EXPECT_EQ(text(s.get_section()), "Qel::UtilsStrings");
   auto const &all = LocalStringLoader::registered();
   EXPECT_NE(std::find(all.begin(), all.end(), &s), all.end());

   EXPECT_EQ(text(Qel::UtilsStrings::get(Qel::UtilsStrings::strid_cant_create_dir)), "Unable to create %1% directory");
   EXPECT_EQ(text(s.begin()->second.english), "File read error");
   auto const four = std::find_if(s.begin(), s.end(), [](auto const &e) { return e.first == 4; });
   // Must be an ASSERT: the next line dereferences the iterator, which would be invalid at the end
   // of the section.
   ASSERT_NE(four, s.end());
   EXPECT_EQ(text(four->second.context), "%1% is the directory path");
   EXPECT_EQ(text(Qel::UtilsStrings::get(Qel::UtilsStrings::strid_formats_differ)),
             "the existing format, %1%, is not the same as the expected format, %2%");
   EXPECT_EQ(text(Qel::UtilsStrings::get(Qel::UtilsStrings::strid_file_too_large)), "the file is larger than %1% bytes");
   // Pins the number of texts, so adding or removing one means changing this line. Ids 3 and 32
   // are not in use and must throw like any unknown id.
   EXPECT_EQ(std::distance(s.begin(), s.end()), 28);
   expect_invalid_key(s, 3);
   expect_invalid_key(s, 32);
}
