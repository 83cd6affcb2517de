/*
 * Keeps settings in a pugixml tree and converts between its text and booleans, integers, singles
 * and strings. openFile parses the file and sets RootNode; findNode walks a path from there, and
 * the typed reads and writes pass the node it gives to readText, writeText, readAttribute or
 * writeAttribute. A null node may travel through all of this: reads turn it into the default and
 * writes ignore it. FLoadFailed, set by openFile, makes saveFile refuse to write. saveFile gives
 * up the tree, so nodes handed out earlier must not be used after it.
 */
#include "plotwell/runtime/TXMLInifile.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/IntegerText.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/ReplaceFile.h"
#include "plotwell/runtime/TextEncoding.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/Trace.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

namespace Plotwell
{
   namespace
   {
      // Comments, processing instructions and the declaration are kept, so
      // a save loses nothing a person wrote into the file.
      constexpr unsigned load_options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi
         | pugi::parse_declaration;

      // Any text not listed is true, even the empty one; readAttributeBoolean therefore tests for
      // empty text before it calls this.
      bool text_to_boolean(std::string_view text)
      {
         return !(text == "0" || SameText(text, "false") || SameText(text, "f"));
      }

      bool text_to_single(std::string_view text, float &value)
      {
         // Parsed as a double first, so that a number too large for a single is seen before the
         // cast: 1e39 exceeds the largest single, about 3.4e38, and is refused, which gives the
         // caller's default. The isfinite test exempts infinities from that limit.
         double wide = 0;
         if(!TryStrToFloat(text, wide, FormatSettings().DecimalSeparator))
            return false;
         if(std::isfinite(wide) && std::fabs(wide) > std::numeric_limits<float>::max())
            return false;
         value = static_cast<float>(wide);
         return true;
      }

      // The shortest text that reads back as the same single.
      std::string single_to_text(float value)
      {
         if(std::isnan(value))
            return "NAN";
         if(std::isinf(value))
            return value < 0 ? "-INF" : "INF";
         char buffer[64];
         auto const result = std::to_chars(buffer, buffer + sizeof buffer, value);
         std::string text(buffer, result.ptr);
         // to_chars writes a point whatever the locale, so it is exchanged here: 0.5 becomes "0,5"
         // when the separator is a comma. text_to_single takes the separator from the same
         // settings.
         char const separator = FormatSettings().DecimalSeparator;
         for(char &c: text)
            if(c == '.')
               c = separator;
         return text;
      }

      // Drops the directory and the last extension only: "conf/plot.xml" gives "plot", "a.b.xml"
      // gives "a.b".
      std::string stem_of(std::string const &filename)
      {
         return std::filesystem::path(filename).stem().string();
      }

      // Text, CDATA and comments do not count, so an element with a value and a comment is still a
      // value.
      bool holds_elements(TXMLNode node)
      {
         for(TXMLNode child: node.children())
            if(child.type() == pugi::node_element)
               return true;
         return false;
      }

      // Settings nest a few levels; deeper documents are no settings file,
      // and their indented form would grow with the square of the depth.
      constexpr int max_depth = 256;

      // Walks the tree in document order with a loop instead of recursion, so a deeply nested file
      // cannot exhaust the call stack here. Every node counts as a level, text included: <a>1</a>
      // has depth 2.
      bool within_depth(pugi::xml_document const &document)
      {
         TXMLNode node = document.first_child();
         int depth = 1;
         while(node)
         {
            if(depth > max_depth)
               return false;
            if(node.first_child())
            {
               node = node.first_child();
               ++depth;
               continue;
            }
            // Climbs until a node has a following sibling. In <a><b/></a> the walk is at b with
            // depth 2, climbs to a with depth 1, then to the document with depth 0, which ends it.
            while(!node.next_sibling())
            {
               node = node.parent();
               if(--depth == 0)
                  return true;
            }
            node = node.next_sibling();
         }
         return true;
      }

      // Counts like within_depth: the document element has depth 1, its children 2. A null node
      // gives 0.
      int depth_of(TXMLNode node)
      {
         int depth = 0;
         for(; node && node.type() != pugi::node_document; node = node.parent())
            ++depth;
         return depth;
      }

      // The result is null when there is no declaration or it names no encoding; callers test it
      // before use.
      pugi::xml_attribute declared_encoding(pugi::xml_document const &document)
      {
         for(TXMLNode node: document.children())
            if(node.type() == pugi::node_declaration)
               return node.attribute("encoding");
         return pugi::xml_attribute();
      }

      // Byte for byte: no mark, and no zero byte as UTF-16 or 32 has.
      bool declares_cp1252(pugi::xml_document const &document, std::string_view bytes)
      {
         // The declared name alone does not settle it: a file may say windows-1252 and yet be
         // stored as UTF-16, whose "<" without a mark still has a zero byte within the first four.
         // Such bytes must not go through the one-byte table.
         pugi::xml_attribute const encoding = declared_encoding(document);
         std::size_t mark = 0;
         return encoding && (SameText(encoding.value(), "windows-1252") || SameText(encoding.value(), "cp1252"))
            && DetectByteOrderMark(bytes, mark) == TTextEncoding::Ansi && bytes.substr(0, 4).find('\0') == std::string_view::npos;
      }

      bool only_blanks(std::string_view bytes)
      {
         return Trim(bytes).empty();
      }
   }

   // RootNode stays null, so paths find nothing until a file name is set or openFile makes a
   // document element.
   TXMLInifile::TXMLInifile(): XMLDocument(std::make_unique<pugi::xml_document>())
   {
   }

   TXMLInifile::TXMLInifile(std::string filename, bool resetFile): XMLDocument(std::make_unique<pugi::xml_document>())
   {
      if(resetFile)
      {
         std::error_code ignored;
         // Must come before setFilename, which opens the file at once. A failed removal is
         // ignored, and the old file is then opened as usual.
         std::filesystem::remove(filename, ignored);
      }
      setFilename(std::move(filename));
   }

   TXMLInifile::~TXMLInifile() = default;

   // Bytes from 0x80 up are accepted without decoding, which lets UTF-8 letters through. "a-1"
   // passes; "1a", "-a" and "a b" do not.
   bool TXMLInifile::IsXmlName(std::string_view name) noexcept
   {
      if(name.empty())
         return false;
      auto const starts = [](char c) {
         return IsAsciiLetter(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
      };
      if(!starts(name.front()))
         return false;
      for(char c: name.substr(1))
         if(!starts(c) && !IsAsciiDigit(c) && c != '-' && c != '.')
            return false;
      return true;
   }

   void TXMLInifile::setFilename(std::string name)
   {
      FFilename = std::move(name);
      openFile();
   }

   bool TXMLInifile::openFile()
   {
      FLoadFailed = false;
      // saveFile leaves no document behind, so opening again after it needs a new one.
      if(!XMLDocument)
         XMLDocument = std::make_unique<pugi::xml_document>();
      std::string bytes, error;
      bool missing = false;
      if(FFilename.empty())
         missing = true;
      else if(!ReadWholeFile(FFilename, bytes, missing, error))
      {
         // A missing file is no failure: it may be created by saveFile. One that exists but cannot
         // be read sets FLoadFailed, which protects it from being overwritten.
         if(!missing)
         {
            FLoadFailed = true;
            trace("TXMLInifile: " + error + "; it is kept as it is");
         }
      }
      if(!missing && !FLoadFailed)
      {
         // An empty file holds nothing to keep: it becomes a new document.
         auto document = std::make_unique<pugi::xml_document>();
         // Parsing goes into a separate document that takes the place of the current one at the
         // end of this block.
         if(!only_blanks(bytes))
         {
            pugi::xml_parse_result const result =
               document->load_buffer(bytes.data(), bytes.size(), load_options, pugi::encoding_auto);
            if(!result)
            {
               FLoadFailed = true;
               trace("TXMLInifile: " + FFilename + " does not load (" + result.description() + " at byte "
                  + IntToStr(static_cast<std::int64_t>(result.offset)) + "); it is kept as it is");
               // After an error pugixml keeps what it had parsed so far; the reset drops it, so
               // that reads give defaults and not half of a file.
               document->reset();
            }
            else if(declares_cp1252(*document, bytes))
            {
               // The parser knows no code page 1252; its bytes are taken
               // through our table instead of as broken UTF-8.
               std::string const text = Cp1252ToUtf8(bytes);
               // The encoding is forced because the text is UTF-8 by now while its declaration
               // still names the old code page. load_buffer discards the tree of the first parse.
               if(!document->load_buffer(text.data(), text.size(), load_options, pugi::encoding_utf8))
               {
                  FLoadFailed = true;
                  document->reset();
               }
            }
            // Checked after either parse, and only on a tree that loaded.
            if(!FLoadFailed && !within_depth(*document))
            {
               FLoadFailed = true;
               trace("TXMLInifile: " + FFilename + " nests deeper than " + IntToStr(max_depth)
                  + " levels; it is kept as it is");
               document->reset();
            }
         }
         // Saved as UTF-8 whatever the file was, so the declaration must say so.
         if(pugi::xml_attribute encoding = declared_encoding(*document))
            encoding.set_value("UTF-8");
         XMLDocument = std::move(document);
      }
      // Also runs after a failed load: settings can then be read and written in memory as usual,
      // and only saving is refused.
      ensureDocumentElement();
      return !FLoadFailed;
   }

   void TXMLInifile::ensureDocumentElement()
   {
      // An existing document element is taken whatever its name; the file name matters only for a
      // new one.
      RootNode = XMLDocument->document_element();
      if(RootNode)
         return;
      std::string name = stem_of(FFilename);
      // A file name need not be an XML name: "2nd.xml" starts with a digit and gives the element
      // "settings".
      if(!IsXmlName(name))
         name = "settings";
      RootNode = XMLDocument->append_child(name.c_str());
   }

   bool TXMLInifile::saveFile()
   {
      if(!XMLDocument)
         return false;
      // Taking the document out first closes it on every later path, failed saves included. The
      // local pointer frees it on return, so RootNode is cleared at once rather than left pointing
      // into a freed tree. A second call finds no document and gives false.
      std::unique_ptr<pugi::xml_document> const document = std::move(XMLDocument);
      RootNode = TXMLNode();
      if(FFilename.empty())
         return false;
      if(FLoadFailed)
      {
         trace("TXMLInifile: not saving over " + FFilename + ", which did not load");
         return false;
      }
      // The whole text is built in memory before the file is touched.
      std::ostringstream text;
      document->save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
      std::string error;
      if(!ReplaceFileContents(FFilename, text.str(), error))
      {
         trace("TXMLInifile: " + error);
         // the reason names the file
         ShowPlainMessage("The settings could not be saved: " + error + ".");
         return false;
      }
      return true;
   }

   bool TXMLInifile::setRootNode(std::string_view path, bool basedOnCurrentRoot, bool createIfNotExist)
   {
      // findNode starts at RootNode, so that is moved to the document element for the search and
      // put back when the path is not found. An empty path selects the starting node itself.
      TXMLNode const remembered = RootNode;
      if(!basedOnCurrentRoot)
         RootNode = XMLDocument ? XMLDocument->document_element() : TXMLNode();
      TXMLNode const found = findNode(path, createIfNotExist);
      if(found)
      {
         RootNode = found;
         return true;
      }
      RootNode = remembered;
      return false;
   }

   // A null node is stored as well: the result is false, and paths find nothing until another node
   // is set.
   bool TXMLInifile::setRootNode(TXMLNode node)
   {
      RootNode = node;
      return static_cast<bool>(node);
   }

   bool TXMLInifile::setRootNodeToDocumentNode()
   {
      return setRootNode(XMLDocument ? XMLDocument->document_element() : TXMLNode());
   }

   // Each step takes the first child of that name. An empty path gives RootNode itself, and "a\"
   // the same as "a", but "\a" and "a\\b" contain an empty name and give a null node. Elements
   // created before a step fails stay in the tree.
   TXMLNode TXMLInifile::findNode(std::string_view path, bool createIfNotExist)
   {
      TXMLNode node = RootNode;
      if(!node)
         return node;
      // Measured once by climbing to the document, then counted up with each step taken.
      int depth = depth_of(node);
      while(!path.empty())
      {
         std::size_t const separator = path.find('\\');
         std::string const name(path.substr(0, separator));
         path = separator == std::string_view::npos ? std::string_view() : path.substr(separator + 1);
         if(!IsXmlName(name))
            return TXMLNode();
         TXMLNode next = node.child(name.c_str());
         if(!next)
         {
            // A new child would lie at depth + 1, so a node at level 256 gets none and the limit
            // that openFile checks is kept for elements made here.
            if(!createIfNotExist || depth >= max_depth)
               return TXMLNode();
            next = node.append_child(name.c_str());
         }
         node = next;
         ++depth;
      }
      return node;
   }

   // Gives the first text or CDATA piece only: <a>5<!--x-->6</a> reads as "5". False means that
   // there is no value, as in <a/>, and the typed reads then return their default.
   bool TXMLInifile::readText(TXMLNode node, std::string &text) const
   {
      if(!node || node.type() != pugi::node_element || holds_elements(node))
         return false;
      for(TXMLNode child: node.children())
         if(child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
         {
            text = child.value();
            return true;
         }
      return false;
   }

   // Unlike an element without text, an attribute that is present but empty succeeds and gives the
   // empty text.
   bool TXMLInifile::readAttribute(TXMLNode node, std::string_view attributeName, std::string &text) const
   {
      if(!node)
         return false;
      for(pugi::xml_attribute attribute: node.attributes())
         if(attributeName == attribute.name())
         {
            text = attribute.value();
            return true;
         }
      return false;
   }

   void TXMLInifile::writeText(TXMLNode node, std::string_view text)
   {
      if(!node || node.type() != pugi::node_element)
         return;
      // Refused because readText finds no value in an element with child elements, so the text
      // could not be read back.
      if(holds_elements(node))
      {
         trace("TXMLInifile: " + std::string(node.name()) + " holds elements and gets no text");
         return;
      }
      TXMLNode child = node.first_child();
      while(child)
      {
         // Fetched before the removal, which destroys the child and its link to the next one.
         // Comments stay, and the new text goes behind them.
         TXMLNode const next = child.next_sibling();
         if(child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            node.remove_child(child);
         child = next;
      }
      // Empty text adds no node, so the element afterwards reads as one without a value.
      if(!text.empty())
         node.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
   }

   void TXMLInifile::writeAttribute(TXMLNode node, std::string_view attributeName, std::string_view text)
   {
      // An invalid attribute name is dropped silently; stored, it would make the saved file
      // malformed.
      if(!node || !IsXmlName(attributeName))
         return;
      std::string const name(attributeName);
      pugi::xml_attribute attribute = node.attribute(name.c_str());
      if(!attribute)
         attribute = node.append_attribute(name.c_str());
      attribute.set_value(text.data(), text.size());
   }

   // Element values.

   bool TXMLInifile::readBoolean(TXMLNode node, bool Default)
   {
      std::string text;
      return readText(node, text) ? text_to_boolean(text) : Default;
   }
   bool TXMLInifile::readBoolean(std::string_view path, bool Default)
   {
      return readBoolean(findNode(path, false), Default);
   }

   std::int32_t TXMLInifile::readInteger(TXMLNode node, std::int32_t Default)
   {
      std::string text;
      // The default serves two cases: no value at all, and text that is no integer.
      return readText(node, text) ? StrToIntDef(text, Default) : Default;
   }
   std::int32_t TXMLInifile::readInteger(std::string_view path, std::int32_t Default)
   {
      return readInteger(findNode(path, false), Default);
   }

   float TXMLInifile::readSingle(TXMLNode node, float Default)
   {
      std::string text;
      float value = 0;
      // The conversion runs only when there is text, and value is used only when it succeeded.
      return readText(node, text) && text_to_single(text, value) ? value : Default;
   }
   float TXMLInifile::readSingle(std::string_view path, float Default)
   {
      return readSingle(findNode(path, false), Default);
   }

   std::string TXMLInifile::readString(TXMLNode node, std::string_view Default)
   {
      std::string text;
      return readText(node, text) ? text : std::string(Default);
   }
   std::string TXMLInifile::readString(std::string_view path, std::string_view Default)
   {
      return readString(findNode(path, false), Default);
   }

   void TXMLInifile::writeBoolean(TXMLNode node, bool value) { writeText(node, value ? "1" : "0"); }
   // The path forms create missing elements before they write. If findNode gives a null node,
   // writeText does nothing.
   void TXMLInifile::writeBoolean(std::string_view path, bool value) { writeBoolean(findNode(path, true), value); }
   void TXMLInifile::writeInteger(TXMLNode node, std::int32_t value) { writeText(node, IntToStr(value)); }
   void TXMLInifile::writeInteger(std::string_view path, std::int32_t value) { writeInteger(findNode(path, true), value); }
   void TXMLInifile::writeSingle(TXMLNode node, float value) { writeText(node, single_to_text(value)); }
   void TXMLInifile::writeSingle(std::string_view path, float value) { writeSingle(findNode(path, true), value); }
   void TXMLInifile::writeString(TXMLNode node, std::string_view value) { writeText(node, value); }
   void TXMLInifile::writeString(std::string_view path, std::string_view value) { writeString(findNode(path, true), value); }

   // Attributes.

   bool TXMLInifile::readAttributeBoolean(TXMLNode node, std::string_view attributeName, bool Default)
   {
      std::string text;
      // Without the test for empty text, flag="" would read as true instead of the default.
      return readAttribute(node, attributeName, text) && !text.empty() ? text_to_boolean(text) : Default;
   }
   bool TXMLInifile::readAttributeBoolean(std::string_view path, std::string_view attributeName, bool Default)
   {
      return readAttributeBoolean(findNode(path, false), attributeName, Default);
   }
   // Without a path the name refers to an attribute of RootNode. With both given, the path comes
   // first and the attribute name second.
   bool TXMLInifile::readAttributeBoolean(std::string_view attributeName, bool Default)
   {
      return readAttributeBoolean(RootNode, attributeName, Default);
   }

   std::int32_t TXMLInifile::readAttributeInteger(TXMLNode node, std::string_view attributeName, std::int32_t Default)
   {
      std::string text;
      return readAttribute(node, attributeName, text) ? StrToIntDef(text, Default) : Default;
   }
   std::int32_t TXMLInifile::readAttributeInteger(std::string_view path, std::string_view attributeName, std::int32_t Default)
   {
      return readAttributeInteger(findNode(path, false), attributeName, Default);
   }
   std::int32_t TXMLInifile::readAttributeInteger(std::string_view attributeName, std::int32_t Default)
   {
      return readAttributeInteger(RootNode, attributeName, Default);
   }

   float TXMLInifile::readAttributeSingle(TXMLNode node, std::string_view attributeName, float Default)
   {
      std::string text;
      float value = 0;
      return readAttribute(node, attributeName, text) && text_to_single(text, value) ? value : Default;
   }
   float TXMLInifile::readAttributeSingle(std::string_view path, std::string_view attributeName, float Default)
   {
      return readAttributeSingle(findNode(path, false), attributeName, Default);
   }
   float TXMLInifile::readAttributeSingle(std::string_view attributeName, float Default)
   {
      return readAttributeSingle(RootNode, attributeName, Default);
   }

   std::string TXMLInifile::readAttributeString(TXMLNode node, std::string_view attributeName, std::string_view Default)
   {
      std::string text;
      // An empty attribute gives the empty string here, not the default.
      return readAttribute(node, attributeName, text) ? text : std::string(Default);
   }
   std::string TXMLInifile::readAttributeString(std::string_view path, std::string_view attributeName, std::string_view Default)
   {
      return readAttributeString(findNode(path, false), attributeName, Default);
   }
   std::string TXMLInifile::readAttributeString(std::string_view attributeName, std::string_view Default)
   {
      return readAttributeString(RootNode, attributeName, Default);
   }

   void TXMLInifile::writeAttributeBoolean(TXMLNode node, std::string_view attributeName, bool value)
   {
      writeAttribute(node, attributeName, value ? "1" : "0");
   }
   void TXMLInifile::writeAttributeBoolean(std::string_view path, std::string_view attributeName, bool value)
   {
      // The path is created first, so its elements remain even when writeAttribute then refuses
      // the attribute name.
      writeAttributeBoolean(findNode(path, true), attributeName, value);
   }
   void TXMLInifile::writeAttributeBoolean(std::string_view attributeName, bool value)
   {
      writeAttributeBoolean(RootNode, attributeName, value);
   }

   void TXMLInifile::writeAttributeInteger(TXMLNode node, std::string_view attributeName, std::int32_t value)
   {
      writeAttribute(node, attributeName, IntToStr(value));
   }
   void TXMLInifile::writeAttributeInteger(std::string_view path, std::string_view attributeName, std::int32_t value)
   {
      writeAttributeInteger(findNode(path, true), attributeName, value);
   }
   void TXMLInifile::writeAttributeInteger(std::string_view attributeName, std::int32_t value)
   {
      writeAttributeInteger(RootNode, attributeName, value);
   }

   void TXMLInifile::writeAttributeSingle(TXMLNode node, std::string_view attributeName, float value)
   {
      // Uses the same text form as element values, so readAttributeSingle can take it back through
      // text_to_single.
      writeAttribute(node, attributeName, single_to_text(value));
   }
   void TXMLInifile::writeAttributeSingle(std::string_view path, std::string_view attributeName, float value)
   {
      writeAttributeSingle(findNode(path, true), attributeName, value);
   }
   void TXMLInifile::writeAttributeSingle(std::string_view attributeName, float value)
   {
      writeAttributeSingle(RootNode, attributeName, value);
   }

   void TXMLInifile::writeAttributeString(TXMLNode node, std::string_view attributeName, std::string_view value)
   {
      // The value goes in unescaped; pugixml escapes characters such as "<" and "&" when the
      // document is saved.
      writeAttribute(node, attributeName, value);
   }
   void TXMLInifile::writeAttributeString(std::string_view path, std::string_view attributeName, std::string_view value)
   {
      writeAttributeString(findNode(path, true), attributeName, value);
   }
   void TXMLInifile::writeAttributeString(std::string_view attributeName, std::string_view value)
   {
      // After saveFile RootNode is null, so this and the other forms without a path change
      // nothing.
      writeAttributeString(RootNode, attributeName, value);
   }
}
