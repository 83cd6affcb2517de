#ifndef PLOTWELL_RUNTIME_TXMLINIFILE_H
#define PLOTWELL_RUNTIME_TXMLINIFILE_H

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Plotwell
{
   using TXMLNode = pugi::xml_node;

   // Settings in an XML file, addressed the way an ini file addresses them:
   // a path of element names separated by "\" below a movable current node
   // (RootNode) names an element, whose text is a value; attributes of an
   // element are values too. Names compare exactly. Reads never fail (they
   // give the default); writes create the missing elements.
   //
   // Values: booleans written "1" and "0", read false for "0", "false" and
   // "f" in any case and true for any other text; integers as decimal text
   // (read also "$", "0x" and "x" hexadecimal); singles with the decimal
   // separator of FormatSettings(); strings as they are.
   //
   // A file that exists but does not load (not well-formed, unreadable,
   // nested deeper than 256 levels, deeper than settings ever go) is
   // kept: openFile gives false and saveFile writes nothing, so defaults are
   // read and nothing is lost. A missing or empty file gets a document
   // element named after the file ("settings" for settings.xml).
   // No DTD is loaded and no outside entity is expanded.
   //
   // saveFile is the last operation: afterwards the document is closed,
   // reads give their defaults and writes do nothing. Freeing without
   // saving discards the changes. Main thread only; one object per file.
   class TXMLInifile
   {
   public:
      // An empty, active document of no file name and no current node.
      TXMLInifile();
      // When resetFile, the file is deleted first; then it is opened.
      TXMLInifile(std::string filename, bool resetFile);
      ~TXMLInifile();
      TXMLInifile(TXMLInifile const &) = delete;
      TXMLInifile &operator=(TXMLInifile const &) = delete;

      std::string const &getFilename() const noexcept { return FFilename; }
      void setFilename(std::string name);
      bool openFile();
      // Through a temporary file beside the old one and a rename: a save
      // that fails midway leaves the old file whole.
      bool saveFile();
      void resetFile() {}

      TXMLNode getRootNode() const noexcept { return RootNode; }
      bool setRootNode(std::string_view path, bool basedOnCurrentRoot, bool createIfNotExist);
      bool setRootNode(TXMLNode node);
      bool setRootNodeToDocumentNode();

      // None when a step is missing (and not to be made, or would lie
      // deeper than 256 levels), has an empty or invalid XML name, or there
      // is no current node.
      TXMLNode findNode(std::string_view path, bool createIfNotExist);
      TXMLNode createNode(std::string_view path) { return findNode(path, true); }

      bool readBoolean(std::string_view path, bool Default);
      bool readBoolean(TXMLNode node, bool Default);
      std::int32_t readInteger(std::string_view path, std::int32_t Default);
      std::int32_t readInteger(TXMLNode node, std::int32_t Default);
      float readSingle(std::string_view path, float Default);
      float readSingle(TXMLNode node, float Default);
      std::string readString(std::string_view path, std::string_view Default);
      std::string readString(TXMLNode node, std::string_view Default);

      // An element that holds child elements keeps them and gets no text.
      void writeBoolean(std::string_view path, bool value);
      void writeBoolean(TXMLNode node, bool value);
      void writeInteger(std::string_view path, std::int32_t value);
      void writeInteger(TXMLNode node, std::int32_t value);
      void writeSingle(std::string_view path, float value);
      void writeSingle(TXMLNode node, float value);
      void writeString(std::string_view path, std::string_view value);
      void writeString(TXMLNode node, std::string_view value);

      bool readAttributeBoolean(std::string_view path, std::string_view attributeName, bool Default);
      bool readAttributeBoolean(TXMLNode node, std::string_view attributeName, bool Default);
      bool readAttributeBoolean(std::string_view attributeName, bool Default);
      std::int32_t readAttributeInteger(std::string_view path, std::string_view attributeName, std::int32_t Default);
      std::int32_t readAttributeInteger(TXMLNode node, std::string_view attributeName, std::int32_t Default);
      std::int32_t readAttributeInteger(std::string_view attributeName, std::int32_t Default);
      float readAttributeSingle(std::string_view path, std::string_view attributeName, float Default);
      float readAttributeSingle(TXMLNode node, std::string_view attributeName, float Default);
      float readAttributeSingle(std::string_view attributeName, float Default);
      std::string readAttributeString(std::string_view path, std::string_view attributeName, std::string_view Default);
      std::string readAttributeString(TXMLNode node, std::string_view attributeName, std::string_view Default);
      std::string readAttributeString(std::string_view attributeName, std::string_view Default);

      void writeAttributeBoolean(std::string_view path, std::string_view attributeName, bool value);
      void writeAttributeBoolean(TXMLNode node, std::string_view attributeName, bool value);
      void writeAttributeBoolean(std::string_view attributeName, bool value);
      void writeAttributeInteger(std::string_view path, std::string_view attributeName, std::int32_t value);
      void writeAttributeInteger(TXMLNode node, std::string_view attributeName, std::int32_t value);
      void writeAttributeInteger(std::string_view attributeName, std::int32_t value);
      void writeAttributeSingle(std::string_view path, std::string_view attributeName, float value);
      void writeAttributeSingle(TXMLNode node, std::string_view attributeName, float value);
      void writeAttributeSingle(std::string_view attributeName, float value);
      void writeAttributeString(std::string_view path, std::string_view attributeName, std::string_view value);
      void writeAttributeString(TXMLNode node, std::string_view attributeName, std::string_view value);
      void writeAttributeString(std::string_view attributeName, std::string_view value);

      // Whether a text may name an element or an attribute.
      static bool IsXmlName(std::string_view name) noexcept;

   private:
      bool readText(TXMLNode node, std::string &text) const;
      bool readAttribute(TXMLNode node, std::string_view attributeName, std::string &text) const;
      void writeText(TXMLNode node, std::string_view text);
      void writeAttribute(TXMLNode node, std::string_view attributeName, std::string_view text);
      void ensureDocumentElement();

      std::string FFilename;
      std::unique_ptr<pugi::xml_document> XMLDocument;   // none once saved
      TXMLNode RootNode;
      bool FLoadFailed = false;
   };
}

#endif
