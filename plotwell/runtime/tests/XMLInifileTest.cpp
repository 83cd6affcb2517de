/*
 * Writes settings through backslash-separated paths into an XML file and reads them back, mostly
 * with a second object on the same path. Reads take a default that is returned when nothing usable
 * is found, while writes make missing elements in memory and saveFile puts them on disk. An object
 * is good for one save, so tests that look at the result open a new one. The remaining tests check
 * that a file survives when it cannot be parsed or a save fails.
 */
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TXMLInifile.h"

#include "testsupport/FileSizeLimit.h"
#include "testsupport/Files.h"
#include "testsupport/SaveFaults.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Plotwell;
using testsupport::read_file;
using testsupport::write_file;

namespace
{
   struct XMLInifile: ::testing::Test
   {
      testsupport::ScratchDir scratch;
      std::string path = (scratch / "settings.xml").string();

      // The format settings are global, so a decimal separator changed by one test would alter how
      // the next one reads numbers.
      ~XMLInifile() override { ResetFormatSettings(); }

      // Counts the entries of the folder, which reveals a temporary file left beside the settings
      // after a failed save.
      std::size_t files_in_scratch() const
      {
         return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(scratch.path()), std::filesystem::directory_iterator()));
      }
   };

   TEST_F(XMLInifile, ANewFileGetsARootNamedAfterItAndSavesIndented)
   {
      TXMLInifile settings(path, false);
      // The root takes the file name without its extension, so DBMap.xml gives DBMap, with its
      // case kept.
      EXPECT_STREQ(settings.getRootNode().name(), "settings");
      settings.writeString("database\\data_source", "a<b & \"c\"");
      settings.writeAttributeInteger("database", "count", 3);
      ASSERT_TRUE(settings.saveFile());
      std::string const saved = read_file(path);
      // In element text only < and & need escaping here; the double quotes stay as they are.
      EXPECT_NE(saved.find("<settings>\n  <database count=\"3\">\n    <data_source>a&lt;b &amp; \"c\"</data_source>"),
         std::string::npos)
         << saved;

      TXMLInifile again(path, false);
      // A trailing backslash adds no step: the path names the same element as without it.
      EXPECT_EQ(again.readString("database\\data_source\\", ""), "a<b & \"c\"");
      EXPECT_EQ(again.readAttributeInteger("database", "count", 0), 3);
      TXMLInifile other((scratch / "DBMap.xml").string(), false);
      EXPECT_STREQ(other.getRootNode().name(), "DBMap");
   }

   TEST_F(XMLInifile, PathsResolveFromTheCurrentNodeAndWritesMakeWhatIsMissing)
   {
      write_file(path, "<settings><a><c>1</c></a></settings>");
      TXMLInifile settings(path, false);
      // Reading a missing element returns the default and does not create it; the write below
      // does.
      EXPECT_EQ(settings.readInteger("a\\b", 5), 5);
      // The existing a is reused and only b is added, so a ends up with two children.
      settings.writeInteger("a\\b", 7);
      EXPECT_EQ(settings.readInteger("a\\b", 5), 7);
      TXMLNode const a = settings.findNode("a", false);
      ASSERT_TRUE(a);
      EXPECT_EQ(std::distance(a.children().begin(), a.children().end()), 2);   // c and the new b, one a

      TXMLNode const before = settings.getRootNode();
      // The first flag starts the path at the current node instead of the document element, the
      // second makes what is missing. On failure the current node stays as it was, which the next
      // check shows.
      EXPECT_FALSE(settings.setRootNode("database\\", true, false));
      EXPECT_EQ(settings.getRootNode(), before);
      EXPECT_TRUE(settings.setRootNode("a", true, false));
      EXPECT_EQ(settings.readInteger("c", 0), 1);
      EXPECT_TRUE(settings.setRootNode("x\\y", false, true));   // from the document element
      // Attributes written without a path go to the current node, here x\y.
      settings.writeAttributeString("here", "yes");
      EXPECT_TRUE(settings.setRootNodeToDocumentNode());
      EXPECT_EQ(settings.readAttributeString("x\\y", "here", ""), "yes");
      EXPECT_FALSE(settings.setRootNode(TXMLNode()));

      // Nothing is made deeper than 256 levels.
      ASSERT_TRUE(settings.setRootNodeToDocumentNode());
      // Counting the root as level one, 255 steps below it reach level 256, the deepest allowed.
      std::string path_255;
      for(int i = 0; i < 255; ++i)
         path_255 += "d\\";
      EXPECT_TRUE(settings.findNode(path_255, true));
      EXPECT_FALSE(settings.findNode(path_255 + "d\\e", true));
      // The refused call must not leave a part of its path behind, so the first step past the
      // limit is looked for as well.
      EXPECT_FALSE(settings.findNode(path_255 + "d", false));

      // Steps that cannot name an element find nothing and make nothing.
      for(char const *bad: {"a\\\\b", "\\a", "a b", "1a", "a\\<b>"})
      {
         EXPECT_FALSE(settings.findNode(bad, true)) << bad;
         settings.writeString(bad, "v");
      }
      // The paths a\\b and a\<b> start with a valid step into a, yet a has gained no child: a bad
      // step anywhere stops the whole path.
      EXPECT_EQ(std::distance(a.children().begin(), a.children().end()), 2);
   }

   TEST_F(XMLInifile, ValuesConvertAsTheFileHasAlwaysWrittenThem)
   {
      write_file(path,
         "<settings><f>FALSE</f><n>no</n><z>0</z><e/><h>$A</h><i>12x</i><s>1,5</s>"
         "<p>x<q>1</q></p><m a=\"\" b=\"f\" c=\"2.5e3\"/></settings>");
      TXMLInifile settings(path, false);
      // Each default is the opposite of the expected result, so a pass proves that the text was
      // read. FALSE, 0 and f count as false, while no counts as true.
      EXPECT_FALSE(settings.readBoolean("f", true));
      EXPECT_TRUE(settings.readBoolean("n", false));
      EXPECT_FALSE(settings.readBoolean("z", true));
      EXPECT_TRUE(settings.readBoolean("e", true));        // no text: the default
      // A leading $ marks a hexadecimal number, so $A is 10.
      EXPECT_EQ(settings.readInteger("h", 0), 10);
      // The whole text must be a number: 12x yields the default, not 12.
      EXPECT_EQ(settings.readInteger("i", -1), -1);
      EXPECT_EQ(settings.readString("p", "d"), "d");        // holds elements
      EXPECT_EQ(settings.readAttributeString("m", "missing", "d"), "d");
      // An empty attribute is a value of its own and reads as empty text, unlike an empty element,
      // which gives the default.
      EXPECT_EQ(settings.readAttributeString("m", "a", "d"), "");
      EXPECT_FALSE(settings.readAttributeBoolean("m", "b", true));
      EXPECT_FLOAT_EQ(settings.readAttributeSingle("m", "c", 0), 2500.0f);
      // With the decimal separator in force at this point, 1,5 is no number and gives the default.
      // Once the separator is a comma, the same text reads as 1.5.
      EXPECT_FLOAT_EQ(settings.readSingle("s", -1), -1);

      TFormatSettings comma = FormatSettings();
      comma.DecimalSeparator = ',';
      SetFormatSettings(comma);
      EXPECT_FLOAT_EQ(settings.readSingle("s", -1), 1.5f);
      settings.writeSingle("w", 0.1f);
      EXPECT_EQ(settings.readString("w", ""), "0,1");
      // Compared exactly: 0.1f is written as 0,1 and must read back as the same float.
      EXPECT_EQ(settings.readSingle("w", 0), 0.1f);
      settings.writeBoolean("b", true);
      EXPECT_EQ(settings.readString("b", ""), "1");

      // An element that holds elements keeps them and gets no text.
      settings.writeString("p", "replaced");
      EXPECT_EQ(settings.readInteger("p\\q", 0), 1);
      EXPECT_EQ(settings.readString("p", "d"), "d");
   }

   TEST_F(XMLInifile, SavingIsTheLastOperation)
   {
      TXMLInifile settings(path, false);
      settings.writeInteger("a", 1);
      ASSERT_TRUE(settings.saveFile());
      // After the save the object behaves as if it had no nodes: reads give the default, writes
      // are dropped and a second save fails. The file therefore keeps the 1 from the first save.
      EXPECT_EQ(settings.readInteger("a", 9), 9);
      settings.writeInteger("a", 2);
      EXPECT_FALSE(settings.saveFile());
      TXMLInifile again(path, false);
      EXPECT_EQ(again.readInteger("a", 9), 1);
   }

   TEST_F(XMLInifile, AMalformedFileReadsDefaultsAndIsKept)
   {
      std::string const broken = "<settings><a>1</a>";
      std::string deep;
      for(int i = 0; i < 257; ++i)
         deep.insert(deep.size() / 2, "<a></a>");
      // The sample with only a comment is refused as well, because it has no document element to
      // work from.
      for(std::string const &content: {broken, std::string("<!-- only a comment -->"), std::string("\xFF\xFE<"), deep})
      {
         write_file(path, content);
         TXMLInifile settings(path, false);
         EXPECT_FALSE(settings.openFile());
         EXPECT_EQ(settings.readInteger("a", 5), 5);
         settings.writeInteger("a", 2);
         // Refusing to save is what protects the user's file: writing the new value would replace
         // contents that could not be read.
         EXPECT_FALSE(settings.saveFile());
         EXPECT_EQ(read_file(path), content);
      }
      // An empty file holds nothing to keep.
      write_file(path, " \n");
      TXMLInifile empty(path, false);
      EXPECT_TRUE(empty.openFile());
      empty.writeInteger("a", 2);
      EXPECT_TRUE(empty.saveFile());
      EXPECT_EQ(TXMLInifile(path, false).readInteger("a", 0), 2);
   }

   TEST_F(XMLInifile, KeepsCommentsAndExpandsNoOutsideEntity)
   {
      write_file(scratch / "secret.txt", "secret");
      write_file(path,
         "<?xml version=\"1.0\"?>\n<!DOCTYPE settings [<!ENTITY x SYSTEM \"file://" + (scratch / "secret.txt").string()
            + "\">]>\n<!-- keep me --><settings><a>&x;</a></settings>");
      // The entity points to a file that does exist, so its text would appear in a or in the saved
      // file if outside entities were loaded.
      TXMLInifile settings(path, false);
      EXPECT_EQ(settings.readString("a", "").find("secret"), std::string::npos);
      settings.writeInteger("b", 1);
      ASSERT_TRUE(settings.saveFile());
      std::string const saved = read_file(path);
      EXPECT_NE(saved.find("<!-- keep me -->"), std::string::npos);
      EXPECT_EQ(saved.find("secret"), std::string::npos);
   }

   TEST_F(XMLInifile, ReadsEachEncodingAndSavesUtf8ThatSaysSo)
   {
      struct Case
      {
         char const *name;
         std::string bytes;
      };
      // FF FE is the byte order mark of little-endian UTF-16. The loop then writes each character
      // as its low byte followed by zero, which is right for this text because its code points are
      // all below 256; E9 becomes U+00E9.
      std::string utf16("\xFF\xFE", 2);
      for(char c: std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><settings><a>caf\xE9</a></settings>"))
         utf16 += c, utf16 += '\0';
      Case const cases[] = {
         {"code page 1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><settings><a>caf\xE9</a></settings>"},
         {"latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><settings><a>caf\xE9</a></settings>"},
         {"UTF-8", "<settings><a>caf\xC3\xA9</a></settings>"},
         {"UTF-16", utf16}};
      for(Case const &c: cases)
      {
         write_file(path, c.bytes);
         {
            // Lives in a block of its own so that it is gone before the saved file is read back.
            TXMLInifile settings(path, false);
            EXPECT_EQ(settings.readString("a", ""), "caf\xC3\xA9") << c.name;
            ASSERT_TRUE(settings.saveFile()) << c.name;
         }
         std::string const saved = read_file(path);
         EXPECT_NE(saved.find("caf\xC3\xA9"), std::string::npos) << c.name;
         // A file that names no encoding is taken as UTF-8, so both forms are right; keeping the
         // old name over UTF-8 bytes would garble the next read.
         EXPECT_TRUE(saved.find("encoding=\"") == std::string::npos || saved.find("encoding=\"UTF-8\"") != std::string::npos)
            << c.name << ": " << saved;
         EXPECT_EQ(TXMLInifile(path, false).readString("a", ""), "caf\xC3\xA9") << c.name;
      }
   }

   TEST_F(XMLInifile, ResetFileStartsAfresh)
   {
      write_file(path, "<settings><a>1</a></settings>");
      TXMLInifile settings(path, true);
      // The flag true drops the old contents and removes the file without waiting for a save.
      EXPECT_EQ(settings.readInteger("a", 0), 0);
      EXPECT_FALSE(std::filesystem::exists(path));
   }

   TEST_F(XMLInifile, ASaveFailingMidwayLeavesTheOldFileWhole)
   {
      std::string const old = "<settings><a>old</a></settings>";
      write_file(path, old);
      // The 500 characters cannot fit within 100 bytes, so writing breaks off partway. The
      // lambda's false comes back as 0.
      int const saved = testsupport::run_with_file_size_limit(100, [&] {
         TXMLInifile settings(path, false);
         settings.writeString("a", std::string(500, 'x'));
         return settings.saveFile();
      });
      EXPECT_EQ(saved, 0);
      EXPECT_EQ(read_file(path), old);
      // Only the old file remains, so the failed save has cleaned up after itself.
      EXPECT_EQ(files_in_scratch(), 1u);
   }

   TEST_F(XMLInifile, EveryFaultOfTheDiskKeepsTheOldFileAndIsToldOnce)
   {
      write_file(path, "<settings><a>old</a></settings>");
      std::vector<std::string> shown;
      // Collects the messages the user would see, so that the test can count them and no box
      // opens.
      SetPlainMessageBox([&](std::string const &text) { shown.push_back(text); });
      testsupport::expect_save_survives_faults(
         path,
         [&] {
            // Cleared on each run, since the count below is for one failed save.
            shown.clear();
            TXMLInifile settings(path, false);
            settings.writeString("a", std::string(500, 'x'));
            EXPECT_FALSE(settings.saveFile());
            EXPECT_EQ(shown.size(), 1u) << "said once";
            return shown.empty() ? std::string() : shown.front();
         },
         "settings.xml");
      // The handler refers to the local vector shown and must not outlive this test.
      SetPlainMessageBox(nullptr);
      ASSERT_FALSE(shown.empty());
      // The first and the last place where the path occurs are the same only if it does not occur
      // twice.
      EXPECT_EQ(shown[0].find(path), shown[0].rfind(path)) << "the file named once: " << shown[0];
   }

   TEST_F(XMLInifile, ANodeLessObjectReadsDefaultsAndWritesNothing)
   {
      TXMLInifile settings;
      EXPECT_FALSE(settings.getRootNode());
      // Setting an empty node on an object that has none must be harmless, and the write and read
      // after it still have no node to work on.
      settings.setRootNode(TXMLNode());
      settings.writeInteger("a", 1);
      EXPECT_EQ(settings.readInteger("a", 4), 4);
      EXPECT_FALSE(settings.findNode("", false));
      EXPECT_FALSE(settings.saveFile());   // no file name
   }
}
