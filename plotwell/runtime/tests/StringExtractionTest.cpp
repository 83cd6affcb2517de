/*
 * Checks how a loader pulls translatable texts out of sources: form descriptions go through
 * readDFMStrings, resourcestring sections through readPasStrings. Both take a path, so the fixture
 * writes every input as a real file below a scoped home folder. Results come back as TTransString
 * entries in a vector passed by reference, while the return value tells whether the file could be
 * read. The entries are compared with the expected ones position by position, so source order is
 * part of what is checked.
 */
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/TStringLoader.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Plotwell;
namespace fs = std::filesystem;

namespace
{
   struct StringExtraction: ::testing::Test
   {
      // Declared ahead of loader, so it is set up before Create runs and is still in place when
      // the destructor body frees the loader.
      testsupport::ScopedConfigHome home;
      TStringLoader *loader = TStringLoader::Create();
      ~StringExtraction() override { loader->Free(); }

      std::string write(std::string const &name, std::string const &content)
      {
         fs::path const path = home.path() / name;
         testsupport::write_file(path, content);
         return path.string();
      }
   };

   struct Expected
   {
      std::string id;
      std::string english;
   };

   // Compares by index, so a reordered result fails as well as a wrong text. The fatal size check
   // leaves this function before the loop can run past the shorter vector.
   void expect_entries(std::vector<TTransString> const &entries, std::vector<Expected> const &expected, std::string const &group)
   {
      ASSERT_EQ(entries.size(), expected.size());
      for(std::size_t i = 0; i < expected.size(); ++i)
      {
         EXPECT_EQ(entries[i].ID, expected[i].id);
         EXPECT_EQ(entries[i].EngText, expected[i].english) << expected[i].id;
         EXPECT_EQ(entries[i].Group, group) << expected[i].id;
      }
   }
}

TEST_F(StringExtraction, FormFileGivesAnEntryPerTranslatableProperty)
{
   // The literals cover the quoting rules: a doubled quote is one quote, #13#10 is a line break,
   // #39 an apostrophe, and a plus sign joins pieces across lines. The tab from the closing #9 of
   // Hint is missing from the expected text.
   std::string const form = R"(object MainForm: TMainForm
  Left = 10
  Caption = 'Data ''viewer'''
  Hint = 'First'#13#10'second'#39's'#9
  object FileMenu: TMenuItem
    Caption = '&File'
    object Separator: TMenuItem
      Caption = '-'
    end
    object Blank: TMenuItem
      Caption = ''
    end
  end
  inherited Panel1: TPanel
    Caption =
      'A long caption that goes ' +
      'over two lines'
    object Choice: TComboBox
      Text = 'Mean (avg)'
      Items.Strings = (
        'Mean (avg)'
        'Sum of ' +
        'C++ values'
        'Last')
    end
  end
  object Grid: TListView
    Columns = <
      item
        Caption = 'Name'
        Width = 80
      end
      item
        Title.Caption = 'not a column caption'
      end
      item
        Caption = 'Value'
      end>
    Text = 'after'
  end
  object Tabs: TTabControl
    Tabs.Strings = (
      'One'
      'Two')
  end
  object Picker: TQelDateTimePicker
    DateCaption = 'Date'
    TimeCaption = 'Time'
  end
  object Bar: TStatusBar
    Panels = <
      item
        Text = 'Ready'
      end>
  end
end
)";
   std::string group;
   std::vector<TTransString> entries;
   ASSERT_TRUE(loader->readDFMStrings(write("Main.dfm", form), group, entries));
   // The group is the name of the outermost object, not that of the file, which is Main.dfm;
   // nested components get it too.
   EXPECT_EQ(group, "MainForm");
   // Captions that are empty or just a dash give no entry. String lists and column captions become
   // one entry each with lines joined by a newline; the item holding only Title.Caption adds
   // nothing to Name and Value. A Text inside a panel item has no component name of its own and
   // comes out as ignoreitem.Text.
   expect_entries(entries,
      {
         {"MainForm.Caption", "Data 'viewer'"},
         {"MainForm.Hint", "First\r\nsecond's"},
         {"FileMenu.Caption", "&File"},
         {"Panel1.Caption", "A long caption that goes over two lines"},
         {"Choice.Text", "Mean (avg)"},
         {"Choice.Strings.Text", "Mean (avg)\nSum of C++ values\nLast"},
         {"Grid.Columns.Captions", "Name\nValue"},
         {"Grid.Text", "after"},
         {"Tabs.Strings.Text", "One\nTwo"},
         {"Picker.DateCaption", "Date"},
         {"Picker.TimeCaption", "Time"},
         {"ignoreitem.Text", "Ready"},
      },
      "MainForm");
}

TEST_F(StringExtraction, ResourceStringsGiveEntriesWithTheirNotes)
{
   // Only the resourcestring section counts: the constant X before it and S_After behind
   // implementation must both stay out.
   std::string const source = R"(unit QelNotes;

interface

const X = 'not a resource';

resourcestring
  // the dialog's texts
  S_Hello = 'Hello';   // greeting
  S_Long = 'First part, ' +   // over
    'second part, ' +
    'third part';   // three lines

  S_Codes = 'Line'#13#10'It''s';
  S_Comment = 'a // b'; // not the text
implementation
  S_After = 'not read';
)";
   std::vector<TTransString> entries;
   ASSERT_TRUE(loader->readPasStrings(write("QelNotes.pas", source), entries));
   expect_entries(entries,
      {
         {"S_Hello", "Hello"},
         {"S_Long", "First part, second part, third part"},
         {"S_Codes", "Line\r\nIt's"},
         {"S_Comment", "a // b"},
      },
      "QelNotes");
   // A trailing comment becomes the Context of its string. The comment on a line of its own is not
   // added to S_Hello, and comments on several lines of one string are joined by a newline.
   // Slashes inside quotes remain text.
   EXPECT_EQ(entries[0].Context, "greeting");
   EXPECT_EQ(entries[1].Context, "over\nthree lines");
   EXPECT_EQ(entries[3].Context, "not the text");
}

TEST_F(StringExtraction, AMissingFileGivesFalse)
{
   std::string group;
   std::vector<TTransString> entries;
   std::string const missing = (home.path() / "missing.dfm").string();
   EXPECT_FALSE(loader->readDFMStrings(missing, group, entries));
   EXPECT_FALSE(loader->readPasStrings(missing, entries));
   EXPECT_TRUE(entries.empty());

   // A readable file without resource strings is a success with no entries, so an empty vector
   // alone does not mean failure.
   EXPECT_TRUE(loader->readPasStrings(write("none.pas", "unit none;\n"), entries));
   EXPECT_TRUE(entries.empty());
}
