/*
 * Moves sets of translated strings between XML and memory and puts them where a program can use
 * them. TLanguageFile supplies the shared properties and do-nothing defaults; TStringFile holds
 * entries and reads and writes them through the loader, while TStringProject holds several such
 * files and passes work on to them in turn. The loader is shared by reference, so its deploy
 * handler and DeployXML are set just before a call that uses them. Deploy and export first rebuild
 * the file name from product, version and language.
 */
#include "plotwell/runtime/TLanguageFile.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/LanguageTags.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TFileUtils.h"
#include "plotwell/runtime/TStringLoader.h"

#include <pugixml.hpp>

#include <exception>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace Plotwell
{
   namespace
   {
      // Names from a file become parts of a path; none may leave the
      // folder it is meant for.
      bool safe_path_part(std::string const &part)
      {
         return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos
            && part.find('\0') == std::string::npos;
      }

      // Cuts at the last dot only: "tool.exe" gives "tool", "a.b.exe" gives "a.b", and a name such
      // as ".tool" stays whole rather than becoming empty.
      std::string without_extension(std::string const &name)
      {
         std::size_t const dot = name.rfind('.');
         return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
      }
   }

   TLanguageFile::~TLanguageFile() = default;

   void TLanguageFile::setLanguageID(std::int32_t id)
   {
      FlanguageID = id;
      languageName = TLocaleList::DisplayName(id);
   }

   bool TLanguageFile::loadStrings(std::string const &)
   {
      return false;
   }

   bool TLanguageFile::writeStrings(std::string const &)
   {
      return false;
   }

   void TLanguageFile::getFlattenedStrings(TFlattenedStrings &)
   {
   }

   std::int32_t TLanguageFile::getStringCount()
   {
      return 0;
   }

   bool TLanguageFile::deploy()
   {
      return false;
   }

   bool TLanguageFile::exportStrings(std::string const &)
   {
      return false;
   }

   bool TLanguageFile::isDeployComplete()
   {
      return false;
   }

   // Only the brackets go; spaces stay. Product "Plot", version "3.1" and language name "German
   // (Austria)" give "Plot_3.1_German Austria.STR".
   void TLanguageFile::setFilenameFromProperties()
   {
      std::string language;
      for(char c: languageName)
         if(c != '(' && c != ')')
            language += c;
      filename = ProductName + "_" + ProductVersion + "_" + language + ".STR";
   }

   TStringFile::TStringFile(TStringLoader &loader_): TLanguageFile(loader_) {}

   TStringFile::~TStringFile() = default;

   // Called by the loader during a read. The element is kept as text, since the parsed document
   // may be gone by the time writeStrings needs it; a missing app attribute reads as empty and so
   // selects DepLanguageDir.
   void TStringFile::keepDeployElement(pugi::xml_node const &element)
   {
      std::ostringstream xml;
      element.print(xml, "", pugi::format_raw);
      DeployXML = xml.str();
      DeployApp = element.attribute("app").value();
      DeployMode = DeployApp.empty() ? TDeployMode::DepLanguageDir : TDeployMode::DepApplication;
   }

   bool TStringFile::readWithDeployHandler(std::function<bool()> const &read)
   {
      loader.OnDeployElement = [this](TStringLoader &, pugi::xml_node const &element) { keepDeployElement(element); };
      bool const rtn = read();
      // The handler captures this and the loader is shared, so leaving it set would let another
      // file's read write into this one.
      loader.OnDeployElement = nullptr;
      // The read is given FlanguageID itself to fill, so languageName has to be derived again from
      // it.
      setLanguageID(FlanguageID);
      return rtn;
   }

   bool TStringFile::loadStrings(std::string const &file)
   {
      filename = file;
      return readWithDeployHandler(
         [&] { return loader.readStrings(file, ProductName, TransStrings, FlanguageID, ProductVersion); });
   }

   bool TStringFile::loadStrings(pugi::xml_node const &element)
   {
      return readWithDeployHandler(
         [&] { return loader.readStrings(element, ProductName, TransStrings, FlanguageID, ProductVersion); });
   }

   bool TStringFile::writeStrings(std::string const &file)
   {
      loader.DeployXML = DeployXML;
      return loader.writeStrings(file, ProductName, TransStrings, FlanguageID, ProductVersion);
   }

   bool TStringFile::writeStrings(pugi::xml_node &element)
   {
      loader.DeployXML = DeployXML;
      return loader.writeStrings(element, ProductName, TransStrings, FlanguageID, ProductVersion);
   }

   // Appends to list without clearing it, which lets a project gather its files in one list. The
   // pointers lead into TransStrings, so they are good only while this file lives and its entries
   // are not reloaded.
   void TStringFile::getFlattenedStrings(TFlattenedStrings &list)
   {
      for(std::size_t g = 0; g < TransStrings.Count(); ++g)
      {
         TTransGroup &group = TransStrings[g];
         for(std::size_t i = 0; i < group.Count(); ++i)
            list.emplace_back(group.Name() + "." + group[i].ID, &group[i]);
      }
   }

   std::int32_t TStringFile::getStringCount()
   {
      return static_cast<std::int32_t>(TransStrings.EntryCount());
   }

   bool TStringFile::deploy()
   {
      setFilenameFromProperties();
      if(!safe_path_part(ProductName) || !safe_path_part(ProductVersion) || !safe_path_part(filename))
         return false;
      std::string const path = loader.LanguageDir() + ProductName + "/" + ProductVersion + "/" + filename;
      if(!writeStrings(path))
         return false;
      deployRunning = false;
      deployComplete = true;
      if(DeployMode != TDeployMode::DepApplication)
         return true;
      std::string const program = without_extension(DeployApp);
      try
      {
         // Only a program of our own folder: the name comes from the file.
         std::string const argument = "\"" + path + "\"";
         // The quoted path must split back into exactly that one argument; a path holding a quote
         // mark could otherwise reach the program as several.
         if(!safe_path_part(program) || TFileUtils::SplitParams(argument) != std::vector<std::string>{path})
            throw std::invalid_argument(program);
         DeployAppHandle = TFileUtils::ExecuteFile(program, argument, true);
         deployRunning = true;
         deployComplete = false;
      }
      catch(std::exception const &)
      {
         // A program that cannot start is reported but does not fail the deploy: the file is
         // already written, and the flags still say complete.
         ShowPlainMessage("Deploy error.  Failed to run " + program + " " + path);
      }
      return true;
   }

   bool TStringFile::exportStrings(std::string const &path)
   {
      setFilenameFromProperties();
      if(!safe_path_part(filename))
         return false;
      return writeStrings(path + "/" + filename);
   }

   bool TStringFile::isDeployComplete()
   {
      // STILL_ACTIVE is what Windows gives as the exit code of a running process. Once another
      // code is seen, deployRunning drops and later calls answer true without asking the handle.
      if(deployRunning && DeployAppHandle && DeployAppHandle->ExitCode() == STILL_ACTIVE)
         return false;
      deployRunning = false;
      deployComplete = true;
      return true;
   }

   TStringProject::~TStringProject() = default;

   void TStringProject::setLanguageID(std::int32_t id)
   {
      TLanguageFile::setLanguageID(id);
      for(auto &file: StringFiles)
         file.second->setLanguageID(id);
   }

   bool TStringProject::loadStrings(std::string const &file)
   {
      filename = file;
      std::error_code error;
      std::uintmax_t const size = fs::file_size(file, error);
      if(error || size > TStringLoader::MaxFileBytes)
         return false;
      pugi::xml_document document;
      pugi::xml_parse_result const loaded = document.load_file(file.c_str(), TStringLoader::XmlParseOptions());
      // pugixml keeps what it parsed before an error, so a damaged document can still yield a root
      // and some files; the result is then false although they stay loaded.
      pugi::xml_node const root = document.document_element();
      if(!root)
         return false;
      ProductName = root.attribute("product").value();
      ProductVersion = root.attribute("version").value();
      std::int32_t id = 0;
      // The qualified call skips TStringProject's override, which would force this id on the files
      // already held; each file takes its own id from its element.
      TLanguageFile::setLanguageID(TryStrToInt(root.attribute("languageid").value(), id) ? id : LANG_ENGLISH_US);
      for(pugi::xml_node const child: root.children("stringfile"))
      {
         auto stringFile = std::make_unique<TStringFile>(loader);
         stringFile->loadStrings(child);
         stringFile->setFilenameFromProperties();
         std::string name = stringFile->filename;
         StringFiles.emplace_back(std::move(name), std::move(stringFile));
      }
      return static_cast<bool>(loaded);
   }

   bool TStringProject::writeStrings(std::string const &file)
   {
      pugi::xml_document document;
      pugi::xml_node root = document.append_child("stringproject");
      root.append_attribute("product") = ProductName.c_str();
      root.append_attribute("version") = ProductVersion.c_str();
      root.append_attribute("languageid") = IntToStr(FlanguageID).c_str();
      root.append_attribute("CharSet") = IntToStr(TStringLoader::getCharacterSet(FlanguageID)).c_str();
      for(auto &entry: StringFiles)
      {
         entry.second->setLanguageID(FlanguageID);
         pugi::xml_node child = root.append_child("stringfile");
         if(!entry.second->writeStrings(child))
            return false;
      }
      std::error_code error;
      fs::path const folder = fs::path(file).parent_path();
      // A bare file name has no folder to make. The error is ignored because save_file fails
      // anyway if the folder is not there.
      if(!folder.empty())
         fs::create_directories(folder, error);
      return document.save_file(file.c_str(), "  ", pugi::format_indent);
   }

   void TStringProject::getFlattenedStrings(TFlattenedStrings &list)
   {
      for(auto &entry: StringFiles)
         entry.second->getFlattenedStrings(list);
   }

   std::int32_t TStringProject::getStringCount()
   {
      std::int32_t count = 0;
      for(auto &entry: StringFiles)
         count += entry.second->getStringCount();
      return count;
   }

   // Stops at the first file that fails; those before it stay written, and programs started for
   // them are left running.
   bool TStringProject::deploy()
   {
      for(auto &entry: StringFiles)
         if(!entry.second->deploy())
            return false;
      return true;
   }

   bool TStringProject::exportStrings(std::string const &path)
   {
      for(auto &entry: StringFiles)
         if(!entry.second->exportStrings(path))
            return false;
      return true;
   }

   bool TStringProject::isDeployComplete()
   {
      bool complete = true;
      // The call stands before && so that each file is asked, and updates its flags, even after
      // one has been found still running.
      for(auto &entry: StringFiles)
         complete = entry.second->isDeployComplete() && complete;
      return complete;
   }
}
