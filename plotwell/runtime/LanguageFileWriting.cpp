// The loader's writing side: language files, deploy elements, and which
// kind of language file a name is.
#include "plotwell/runtime/TStringLoader.h"

#include "plotwell/runtime/AsciiText.h"

#include <pugixml.hpp>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Plotwell
{
   // Builds the whole document in memory first and saves it last, so a failure in the other
   // overload leaves an existing file untouched. Standard exceptions become false as well.
   bool TStringLoader::writeStrings(std::string const &file, std::string const &product, TTransGroups const &groups,
      std::int32_t languageID, std::string const &version)
   {
      try
      {
         // A bare file name has an empty parent path and needs no folder. Errors from creating one
         // are not examined here; the save then fails and returns false.
         std::error_code error;
         fs::path const folder = fs::path(file).parent_path();
         if(!folder.empty() && !fs::is_directory(folder, error))
            fs::create_directories(folder, error);
         pugi::xml_document document;
         pugi::xml_node root = document.append_child("stringfile");
         if(!writeStrings(root, product, groups, languageID, version))
            return false;
         return document.save_file(file.c_str(), "  ", pugi::format_indent);
      }
      catch(std::exception const &)
      {
         return false;
      }
   }

   // Fills root in document order: attributes, the deploy element, then the groups. On false, root
   // already carries its attributes, so the caller must discard it.
   bool TStringLoader::writeStrings(pugi::xml_node &root, std::string const &product, TTransGroups const &groups,
      std::int32_t languageID, std::string const &version)
   {
      root.append_attribute("product") = product.c_str();
      root.append_attribute("version") = version.c_str();
      root.append_attribute("languageid") = IntToStr(languageID).c_str();
      root.append_attribute("CharSet") = IntToStr(getCharacterSet(languageID)).c_str();
      // An empty DeployXML is simply left out, but one that does not parse stops the writing.
      if(!DeployXML.empty() && !CreateChildElementFromXML(root, DeployXML))
         return false;
      for(std::size_t g = 0; g < groups.Count(); ++g)
      {
         TTransGroup const &group = groups[g];
         if(group.Count() == 0)
            continue;
         pugi::xml_node element = root.append_child("group");
         element.append_attribute("name") = group.Name().c_str();
         for(std::size_t i = 0; i < group.Count(); ++i)
         {
            TTransString const &entry = group[i];
            pugi::xml_node string = element.append_child("string");
            string.append_attribute("name") = entry.ID.c_str();
            string.append_child("english").text() = entry.EngText.c_str();
            string.append_child("translated").text() = entry.TransText.c_str();
            string.append_child("context").text() = entry.Context.c_str();
            // The flags are written only when set, so a missing element stands for false.
            if(entry.conflict)
               string.append_child("conflict").text() = "true";
            if(entry.verified)
               string.append_child("verified").text() = "true";
         }
      }
      return true;
   }

   // Returns an empty node, which tests as false, when the text does not parse or has no element.
   // The copy is deep and belongs to node's document, so it outlives the local source.
   pugi::xml_node TStringLoader::CreateChildElementFromXML(pugi::xml_node &node, std::string const &xml)
   {
      pugi::xml_document source;
      if(!source.load_buffer(xml.data(), xml.size(), XmlParseOptions()) || !source.document_element())
         return pugi::xml_node();
      return node.append_copy(source.document_element());
   }

   // Judges by the name alone; the file need not exist. Only the last extension counts, so
   // "a.projstr.bak" is no project.
   bool TStringLoader::isProjectFile(std::string const &file)
   {
      std::string const extension = fs::path(file).extension().string();
      return SameText(extension, ".PROJSTR");
   }

   // The caller owns the result. A file that fails to load gives null, and the half-loaded object
   // is destroyed here.
   std::unique_ptr<TLanguageFile> TStringLoader::createLanguageFile(std::string const &file)
   {
      std::unique_ptr<TLanguageFile> rtn;
      if(isProjectFile(file))
         rtn = std::make_unique<TStringProject>(*this);
      else
         rtn = std::make_unique<TStringFile>(*this);
      if(!rtn->loadStrings(file))
         return nullptr;
      return rtn;
   }
}
