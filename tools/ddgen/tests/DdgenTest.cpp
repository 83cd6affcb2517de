/*
 * Holds the generator against the library parser, which has to accept what the generator writes.
 * Generated descriptions are loaded through LibraryManager, either from a scratch folder or
 * straight from memory, and compared with the Shape they were made from. Settings built from them
 * are formatted, read back and formatted again. The broken texts are put beside a generated file
 * and have to make the loading throw.
 */
#include "tools/ddgen/Generator.h"

#include "settings/model/LibraryManager.h"
#include "settings/model/Setting.h"

#include "core/OStrAscStream.h"

#include "testsupport/Exceptions.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <set>

using Qel::Prydon::LibraryManager;
using Qel::Prydon::Setting;

namespace
{
   // Copies by length, so a zero byte inside the text would not cut it short.
   std::string text(Qel::StrAsc const &s)
   { return std::string(s.c_str(), s.length()); }

   // The false given to format matches the false given to input_text in the round trip below.
   std::string plain(Setting const &setting)
   {
      Qel::OStrAscStream out;
      setting.format(out, false);
      return text(out.str());
   }
}

TEST(Ddgen, GeneratedLibraryHasItsShape)
{
   testsupport::ScratchDir dir;
   Ddgen::Shape shape;
   shape.files = 3;
   shape.catalogs = 2;
   shape.settings = 12;
   shape.comps = 4;
   shape.first_device_type = 20;
   shape.every_keyword = true;
   shape.includes = true;
   shape.repeat_count = 3;
   shape.prefixes = true;
   shape.os_config = true;
   EXPECT_EQ(Ddgen::write_library(dir.str(), shape), 3u);

   LibraryManager library(dir.str().c_str());
   std::uint32_t files = 0;
   // Gathered over all files and catalogs, since one setting has only four components; the last
   // check wants as many different types as there are keywords.
   std::set<std::uint32_t> types;
   for(auto const &desc: library)
   {
      ++files;
      // Device types count up from 20 and model numbers from 1, so type 20 is "Model 1" and type
      // 22 is "Model 3".
      EXPECT_EQ(text(desc->get_model_no()), "Model " + std::to_string(desc->get_device_type() - 19));
      EXPECT_TRUE(desc->get_has_srecord());
      std::uint32_t catalogs = 0;
      for(auto catalog = desc->catalogs_begin(); catalog != desc->catalogs_end(); ++catalog, ++catalogs)
      {
         // Kept in the order of iteration, because the order is part of the check. Of the 12
         // settings, 4, 8 and 12 come from the include.
         std::vector<std::uint32_t> ids;
         for(auto const &setting: **catalog)
         {
            ids.push_back(setting->get_identifier());
            EXPECT_EQ(setting->comps_size(), 4u);
            for(auto comp = setting->comps_begin(); comp != setting->comps_end(); ++comp)
               types.insert((*comp)->get_type());
         }
         // the include's settings stand where the include stood: after 1 to 3
         EXPECT_EQ(ids, (std::vector<std::uint32_t>{ 1, 2, 3, 4, 8, 12, 5, 6, 7, 9, 10, 11 }));
         EXPECT_EQ((*(*catalog)->find_setting_id(3))->get_repeat_count(), 3u);
      }
      EXPECT_EQ(catalogs, 2u);
   }
   EXPECT_EQ(files, 3u);
   EXPECT_EQ(types.size(), Ddgen::component_keywords().size());
}

TEST(Ddgen, SettingsFormatAndReadBack)
{
   for(bool prefixes: { false, true })
   {
      Ddgen::Shape shape;
      shape.settings = 9;
      shape.comps = 3;
      shape.repeat_count = 2;
      shape.prefixes = prefixes;
      std::string const xml = Ddgen::description_text(shape, 0);
      LibraryManager library(xml.data(), xml.size(), "/lib");
      for(auto const &desc: **(*library.begin())->catalogs_begin())
      {
         Setting setting(desc);
         setting.add_level();
         // Every component gets a different value, so one that is swapped or lost on the way
         // changes the text.
         std::uint32_t value = 0;
         for(auto comp = setting.comps_begin(); comp != setting.comps_end(); ++comp)
            (*comp)->set_uint4(++value);
         std::string const written = plain(setting);
         Setting back(desc);
         back.input_text(written.c_str(), false);
         // Compares the two texts, then the component counts, which would also show a difference
         // that the text does not.
         EXPECT_EQ(plain(back), written) << text(desc->get_name()) << " prefixes " << prefixes;
         EXPECT_EQ(back.comps_size(), setting.comps_size());
      }
   }
}

TEST(Ddgen, EveryKeywordMakesAndFormatsItsSettings)
{
   Ddgen::Shape shape;
   shape.settings = 30;
   shape.every_keyword = true;
   shape.repeat_count = 2;
   std::string const xml = Ddgen::description_text(shape, 0);
   LibraryManager library(xml.data(), xml.size(), "/lib");
   std::uint32_t settings = 0;
   for(auto const &desc: **(*library.begin())->catalogs_begin())
   {
      Setting setting(desc);
      setting.add_level();
      setting.add_level();
      // After two levels, a setting that repeats holds 3 * 2 = 6 components, while one that does
      // not stays at 3.
      EXPECT_EQ(setting.comps_size(), 3u * (desc->get_repeat_count() > 1 ? 2 : 1));
      // The display text is compared with nothing; formatting only has to get through without
      // throwing.
      Qel::OStrAscStream display;
      setting.format(display, true);
      plain(setting);
      ++settings;
   }
   // Keeps the test from passing on an empty or shortened catalog.
   EXPECT_EQ(settings, 30u);
}

TEST(Ddgen, BrokenFilesFailTheLibrary)
{
   std::set<std::string> errors;
   for(auto const &kind: Ddgen::broken_kinds())
   {
      testsupport::ScratchDir dir;
      // A generated file without damage, so the failure has to come from b.dd.
      testsupport::write_file(dir / "a.dd", Ddgen::description_text(Ddgen::Shape(), 0));
      testsupport::write_file(dir / "b.dd", Ddgen::broken_text(kind.second));
      std::string const error = testsupport::what_of([&] { LibraryManager library(dir.str().c_str()); });
      EXPECT_NE(error, "(nothing thrown)") << kind.first;
      errors.insert(error);
   }
   // Each kind has to fail with its own message: two kinds with the same text would make the set
   // smaller.
   EXPECT_EQ(errors.size(), Ddgen::broken_kinds().size());
}
