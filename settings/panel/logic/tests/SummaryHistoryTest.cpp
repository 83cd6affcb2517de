/*
 * Covers three parts of browsing summaries: moving back and forward through those shown, listing
 * the summary files of a folder, and making a page for one file of such a list. The history tests
 * add entries and follow the position, the two enabled flags and the current file name after every
 * kind of move. The page test feeds the result of list_summary_files to summary_page by index, so
 * it depends on the order of the listing.
 */
#include "settings/panel/logic/SummaryHistory.h"

#include "testsupport/SummaryFiles.h"

#include "core/html/Document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace testsupport::summary_files;
using SummaryHistoryHelpers::find_entry;
using SummaryHistoryHelpers::list_summary_files;
using SummaryHistoryHelpers::summary_page;

namespace
{
   // A scratch folder whose files are created out of name order, so that a sorted listing can be
   // told from one in order of creation. Its notes.txt is there to be left out.
   struct Folder
   {
      Folder()
      {
         for(char const *name: { "c.xml", "a.xml", "b.xml", "d.xml", "notes.txt" })
            testsupport::write_file(dir / name, "x");
      }

      SummaryHistory::entry_type entry(char const *name) const
      { return SummaryHistory::entry_type((dir / name).string().c_str()); }

      testsupport::ScratchDir dir;
   };

   std::vector<std::string> names_of(SummaryHistory::entries_type const &entries)
   {
      std::vector<std::string> rtn;
      for(auto const &entry: entries)
         rtn.push_back(entry.get_name().c_str());
      return rtn;
   }

   // Makes an optional entry comparable as text; "none" means that there was nowhere to go.
   std::string name_of(std::optional<SummaryHistory::entry_type> const &entry)
   { return entry ? entry->get_name().c_str() : "none"; }
}

TEST(SummaryHistory, BackAndForwardThroughWhatWasShown)
{
   Folder folder;
   SummaryHistory history;
   // An empty history answers with an empty name and empty optionals instead of failing.
   EXPECT_EQ(history.get_summary_file_name().length(), 0u);
   EXPECT_EQ(name_of(history.back()), "none");
   EXPECT_EQ(name_of(history.forward()), "none");

   history.add(folder.entry("a.xml"));
   EXPECT_FALSE(history.get_back_enabled());
   EXPECT_FALSE(history.get_forward_enabled());
   history.add(folder.entry("b.xml"));
   history.add(folder.entry("c.xml"));
   EXPECT_TRUE(history.get_back_enabled());
   EXPECT_FALSE(history.get_forward_enabled());
   // The position -1 stands for the newest entry and is no index. One step back among three
   // entries gives index 1, that of b.xml.
   EXPECT_EQ(history.get_position(), -1);
   EXPECT_EQ(history.get_summary_file_name(), folder.entry("c.xml").get_complete_name());

   EXPECT_EQ(name_of(history.back()), "b.xml");
   EXPECT_EQ(history.get_position(), 1);
   EXPECT_TRUE(history.get_back_enabled());
   EXPECT_TRUE(history.get_forward_enabled());
   EXPECT_EQ(history.get_summary_file_name(), folder.entry("b.xml").get_complete_name());

   EXPECT_EQ(name_of(history.back()), "a.xml");
   EXPECT_FALSE(history.get_back_enabled());
   EXPECT_TRUE(history.get_forward_enabled());

   EXPECT_EQ(name_of(history.forward()), "b.xml");
   EXPECT_TRUE(history.get_back_enabled());
   EXPECT_TRUE(history.get_forward_enabled());

   // a new summary while B is current drops C
   history.add(folder.entry("d.xml"));
   EXPECT_EQ(names_of(history.get_entries()), (std::vector<std::string>{ "a.xml", "b.xml", "d.xml" }));
   // The new entry is the newest, so the position returns to -1 and forward has nowhere to go,
   // although b.xml at index 1 was current just before.
   EXPECT_EQ(history.get_position(), -1);
   EXPECT_TRUE(history.get_back_enabled());
   EXPECT_FALSE(history.get_forward_enabled());
   EXPECT_EQ(name_of(history.forward()), "none");
   EXPECT_EQ(history.get_summary_file_name(), folder.entry("d.xml").get_complete_name());

   // repeats are kept
   history.add(folder.entry("d.xml"));
   EXPECT_EQ(names_of(history.get_entries()), (std::vector<std::string>{ "a.xml", "b.xml", "d.xml", "d.xml" }));
}

TEST(SummaryHistory, BackWithOneEntryGoesNowhere)
{
   Folder folder;
   SummaryHistory history;
   history.add(folder.entry("a.xml"));
   // A step that cannot be made returns nothing and leaves the position and the current name as
   // they were.
   EXPECT_EQ(name_of(history.back()), "none");
   EXPECT_EQ(history.get_position(), -1);
   EXPECT_EQ(history.get_summary_file_name(), folder.entry("a.xml").get_complete_name());
}

TEST(SummaryHistory, ListsTheSummaryFilesOfAFolderByName)
{
   Folder folder;
   // The listing goes by the name alone: this directory is listed because it ends in .xml.
   std::filesystem::create_directory(folder.dir / "e.xml");
   auto const files = list_summary_files(folder.dir.str().c_str());
   EXPECT_EQ(names_of(files), (std::vector<std::string>{ "a.xml", "b.xml", "c.xml", "d.xml", "e.xml" }));
   EXPECT_EQ(files.front().get_complete_name(), (folder.dir / "a.xml").string().c_str());
   // A missing folder and a path that is a plain file both give an empty list, not an exception.
   EXPECT_TRUE(list_summary_files((folder.dir / "missing").string().c_str()).empty());
   EXPECT_TRUE(list_summary_files((folder.dir / "notes.txt").string().c_str()).empty());

   // found without regard to letter case
   Qel::StrAsc upper = files[2].get_complete_name();
   // Takes off the five characters of "c.xml" and puts them back in capitals, which leaves the
   // folder part unchanged.
   upper.cut(upper.length() - 5);
   upper += "C.XML";
   // The result is an index into the list, or -1 for no match. The whole path counts: a c.xml in
   // another folder is not found.
   EXPECT_EQ(find_entry(files, upper), 2);
   EXPECT_EQ(find_entry(files, "/elsewhere/c.xml"), -1);
}

TEST(SummaryHistory, PagesOfSummariesAndOfFilesThatAreNone)
{
   Files files;
   std::string const good = files.write("good.xml", summary_xml(setting_xml(2, "5")));
   files.write("bad.xml", "<other/>");
   auto const listed = list_summary_files(files.dir.str().c_str());
   // Sorted by name, bad.xml is at 0 and good.xml at 1. The indexes used below rest on this, so
   // the test stops here if the count is wrong.
   ASSERT_EQ(listed.size(), 2u);

   auto const page = summary_page(files.library, listed, 1);
   EXPECT_TRUE(page.read);
   std::string const text = page_of(*page.document);
   EXPECT_NE(text.find("<title></title>"), std::string::npos) << text;
   EXPECT_NE(text.find("Generated from: " + good + "<br>"), std::string::npos) << text;
   EXPECT_NE(text.find("Configuration of Wren"), std::string::npos) << text;

   // A file that cannot be read still yields a document, with the error message as its text; the
   // read flag is what tells the two kinds of page apart.
   auto const failed = summary_page(files.library, listed, 0);
   EXPECT_FALSE(failed.read);
   EXPECT_EQ(body_of(*failed.document), "<h1>File Read Failure</h1><pre>\nInvalid tag type\n</pre>");
   EXPECT_NE(page_of(*failed.document).find("<title>File Read Failure</title>"), std::string::npos);

   // Index 2 is one past the end of two entries. This too comes back as a failure page carrying
   // the exception's message, so the caller need not catch anything.
   auto const outside = summary_page(files.library, listed, 2);
   EXPECT_FALSE(outside.read);
   EXPECT_EQ(body_of(*outside.document), "<h1>File Read Failure</h1><pre>\ninvalid deque<T> subscript\n</pre>");
}
