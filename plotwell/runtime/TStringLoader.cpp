/*
 * Finds translation files by product and version, merges those of one language and answers lookups
 * from the merged strings. Callers add products, then loadLanguages reads just the header of each
 * .STR file, then setLanguage picks a language, falling back when it has no readable file. setLang
 * parses the chosen files into a separate set, and replaceStrings puts it in place with its two
 * text indexes under the exclusive lock, while lookups hold the shared one. After a successful
 * switch the form walker, if set, translates the forms again. Create and Free share one counted
 * instance.
 */
#include "plotwell/runtime/TStringLoader.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/LanguageTags.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/Trace.h"
#include "platform/Mutex.h"

#include <pugixml.hpp>
#include <expat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace Plotwell
{
   namespace
   {
      platform::Mutex creation;
      TStringLoader *instance QEL_GUARDED_BY(creation) = nullptr;
      iFormWalker *walker = nullptr;

      // The header scan's state, handed to the parser's callbacks.
      struct HeaderScan
      {
         XML_Parser parser = nullptr;
         std::string product;
         std::string version;
         std::int32_t languageID = 0;
         // Set as soon as the attribute is met; numeric says whether its value was a number. A
         // languageid of "x" sets the first alone, and readHeader refuses the file.
         bool atLanguageID = false;
         bool numeric = false;
      };

      // Runs for start tags at every depth until one carries languageid. attributes holds name and
      // value pairs ended by a null, hence the step of two. product and version must be written
      // before languageid in the tag, because the return skips whatever follows it.
      void XMLCALL header_start(void *data, XML_Char const *, XML_Char const **attributes)
      {
         HeaderScan &scan = *static_cast<HeaderScan *>(data);
         for(std::size_t i = 0; attributes[i] != nullptr; i += 2)
         {
            std::string_view const name = attributes[i];
            if(name == "product")
               scan.product = attributes[i + 1];
            else if(name == "version")
               scan.version = attributes[i + 1];
            else if(name == "languageid")
            {
               scan.numeric = TryStrToInt(attributes[i + 1], scan.languageID);
               scan.atLanguageID = true;
               // XML_FALSE makes the stop final: XML_Parse returns an error status, which ends the
               // loop in readHeader.
               XML_StopParser(scan.parser, XML_FALSE);
               return;
            }
         }
      }

      // A language file declares no document type; one that does is
      // refused before anything of it is read.
      void XMLCALL header_doctype(void *data, XML_Char const *, XML_Char const *, XML_Char const *, int)
      {
         XML_StopParser(static_cast<HeaderScan *>(data)->parser, XML_FALSE);
      }

      // The text of an element: its text and CDATA children joined.
      std::string element_text(pugi::xml_node const &element)
      {
         std::string text;
         for(pugi::xml_node const child: element.children())
            if(child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
               text += child.value();
         return text;
      }

      std::int32_t attribute_number(pugi::xml_node const &element, char const *name, std::int32_t Default)
      {
         std::int32_t value = 0;
         return TryStrToInt(element.attribute(name).value(), value) ? value : Default;
      }

      bool small_enough(std::string const &file)
      {
         std::error_code error;
         std::uintmax_t const size = fs::file_size(file, error);
         return !error && size <= TStringLoader::MaxFileBytes;
      }

   }

   unsigned TStringLoader::XmlParseOptions() noexcept
   {
      // Texts stand as written: blanks-only texts, and the CR of a line
      // break, which the writer leaves as it is, so a text with a CR LF
      // reads back the same.
      return (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata;
   }

   TStringLoader::TStringLoader(): FLanguageDir(TQelAppInfo::getLanguageDirectory())
   {
   }

   TStringLoader::~TStringLoader() = default;

   TStringLoader *TStringLoader::Create()
   {
      // Covers the test, the creation and the count together, so two threads can't make two
      // instances. Each Create needs one Free.
      platform::LockGuard const guard(creation);
      if(instance == nullptr)
      {
         instance = new TStringLoader();
         SetStringLookup(instance);
      }
      ++instance->users;
      return instance;
   }

   void TStringLoader::Free()
   {
      platform::LockGuard const guard(creation);
      if(--users > 0)
         return;
      // Taken out of the lookup before the delete, so new lookups don't find a dying loader.
      // creation is not a member, so the guard can unlock it after delete this.
      SetStringLookup(nullptr);
      instance = nullptr;
      delete this;
   }

   TStringLoader *TStringLoader::Instance() noexcept
   {
      platform::LockGuard const guard(creation);
      return instance;
   }

   void TStringLoader::SetFormWalker(iFormWalker *walker_) noexcept
   {
      walker = walker_;
   }

   TStringLoader *TStringLoader::StartViewerLanguages(TQelAppInfo const &info)
   {
      // The order matters: the scan looks only in folders of products already added, and
      // setLanguage chooses only among scanned files. The caller owes a Free, and gets the loader
      // even when no language was found.
      TStringLoader *const loader = Create();
      loader->addProduct(info.ReadInfo(TQelAppInfo::ProductName), info.getFileVersionShort());
      for(char const *library: {"QelUtils", "QelDevTools", "QELVisualComponents"})
         loader->addProduct(library, "6.0");
      loader->loadLanguages();
      loader->setLanguage(TQelAppInfo::getLanguageID());
      return loader;
   }

   void TStringLoader::addProduct(std::string const &product, std::string const &version)
   {
      FProducts.push_back({product, version});
   }

   bool TStringLoader::loadLanguages()
   {
      FStringFiles.clear();
      FStringFileIndex.clear();
      for(TProduct const &product: FProducts)
      {
         // FLanguageDir must end with a separator: "lang/" with QelUtils and 6.0 gives
         // "lang/QelUtils/6.0/".
         std::string const folder = FLanguageDir + product.name + "/" + product.version + "/";
         std::vector<std::string> names;
         std::error_code error;
         // The error_code forms report a missing folder instead of throwing, so a product without
         // one just adds no names.
         for(fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
         {
            std::string const name = it->path().filename().string();
            std::error_code ignored;
            if(name.size() > 4 && SameText(std::string_view(name).substr(name.size() - 4), ".STR")
               && it->is_regular_file(ignored))
               names.push_back(name);
         }
         // Directory order is unspecified. Sorting fixes the order of FStringFiles, which decides
         // the order of merging and the first-available fallback.
         std::sort(names.begin(), names.end());
         for(std::string const &name: names)
            checkSupportedStringFile(folder + name, product);
      }
      return !FStringFiles.empty();
   }

   bool TStringLoader::checkSupportedStringFile(std::string const &path, TProduct const &product)
   {
      std::string name;
      std::string version;
      std::int32_t id = 0;
      // Lying in the right folder is not enough: the header must agree on product and version, and
      // the path must be new.
      if(!readHeader(path, name, id, version) || !SameText(name, product.name) || version != product.version
         || FStringFileIndex.count(path) != 0)
         return false;
      auto file = std::make_unique<TStringFile>(*this);
      file->filename = path;
      file->ProductName = name;
      file->ProductVersion = version;
      file->setLanguageID(id);
      // Taken before push_back, so the size is the new file's position: 0 for the first.
      FStringFileIndex.emplace(path, FStringFiles.size());
      FStringFiles.push_back(std::move(file));
      return true;
   }

   std::string TStringLoader::availableLangs() const
   {
      // The set sorts the names and drops repeats: files named German, French and German give
      // French and German, each ended by a line feed.
      std::set<std::string> names;
      for(auto const &file: FStringFiles)
         names.insert(file->languageName);
      std::string rtn;
      for(std::string const &name: names)
         rtn += name + "\n";
      return rtn;
   }

   bool TStringLoader::setLanguage(std::int32_t languageID)
   {
      return setLang(languageID) || setToDefaultLanguage();
   }

   bool TStringLoader::setLanguage(std::string const &languageName)
   {
      return setLang(languageName) || setToDefaultLanguage();
   }

   bool TStringLoader::setLang(std::int32_t languageID)
   {
      return setLang(TLocaleList::DisplayName(languageID));
   }

   bool TStringLoader::setLang(std::string const &languageName)
   {
      // Returns before anything is replaced, so the current strings stay.
      if(languageName.empty())
         return false;
      // Read aside and swapped in whole: lookups meanwhile see the old strings.
      TTransGroups fresh;
      bool read = false;
      for(auto const &file: FStringFiles)
      {
         if(file->languageName != languageName)
            continue;
         std::string product;
         std::string version;
         std::int32_t id = 0;
         TTransGroups strings;
         // A language can span several files, one per product for instance. One fully read file is
         // enough for success, and what a damaged file yielded before its error is merged too.
         if(readStrings(file->filename, product, strings, id, version))
            read = true;
         fresh.Absorb(std::move(strings));
      }
      replaceStrings(std::move(fresh), false);
      // Done after replaceStrings has let its lock go, since translating forms calls getString,
      // which takes the shared lock.
      if(read)
         fillApplicationForms();
      return read;
   }

   bool TStringLoader::setToDefaultLanguage()
   {
      std::int32_t const system = TLocaleList::SystemDefaultLangID();
      // Tries from closest to loosest: the system's language, one sharing its low byte, US
      // English, then the first file found.
      if(setLang(system))
      {
         trace("set to systemDefaultLangID " + IntToStr(system));
         return true;
      }
      // Copies: selecting translates forms, which may rescan.
      std::vector<std::pair<std::int32_t, std::string>> found;
      for(auto const &file: FStringFiles)
         found.emplace_back(file->FlanguageID, file->languageName);
      for(auto const &[id, name]: found)
      {
         // System 0x0807 and file 0x0407 both have low byte 0x07, so that file's language is
         // tried; files with another low byte are skipped without being parsed.
         if((id & 0xFF) != (system & 0xFF) || !setLang(name))
            continue;
         trace("systemDefaultLangID " + IntToStr(system));
         trace("systemDefaultLangID low byte " + IntToStr(system & 0xFF));
         trace("file languageID " + IntToStr(id));
         trace("file languageID low byte " + IntToStr(id & 0xFF));
         trace("file languageName " + name);
         trace("set to " + name);
         return true;
      }
      if(setLang(LANG_ENGLISH_US))
      {
         trace("set to ENGLISH_US");
         return true;
      }
      if(!found.empty() && setLang(found.front().second))
      {
         trace("set to First available: " + found.front().second);
         return true;
      }
      return false;
   }

   bool TStringLoader::loadAppStrings(std::string const &file)
   {
      std::string product;
      std::string version;
      std::int32_t id = 0;
      TTransGroups strings;
      bool const read = readStrings(file, product, strings, id, version);
      // Appends to the strings in place, and does so even when read is false, so what parsed
      // before an error is kept.
      replaceStrings(std::move(strings), true);
      return read;
   }

   void TStringLoader::replaceStrings(TTransGroups &&groups, bool append)
   {
      // Clearing, merging and re-indexing share one exclusive lock, so no lookup meets an index
      // that points at replaced entries.
      platform::LockGuard const exclusive(lock);
      if(!append)
         FAppStrings.Clear();
      FAppStrings.Absorb(std::move(groups));
      rebuildIndexes();
   }

   void TStringLoader::rebuildIndexes()
   {
      FAppStringsByEnglish.clear();
      FAppStringsByTranslation.clear();
      for(std::size_t g = 0; g < FAppStrings.Count(); ++g)
      {
         TTransGroup const &group = FAppStrings[g];
         for(std::size_t i = 0; i < group.Count(); ++i)
         {
            // The index stores pointers into FAppStrings, so it is good only until the strings
            // next change. try_emplace keeps the first entry: if two groups have the English text
            // Open, the earlier group's translation wins.
            FAppStringsByEnglish.try_emplace(group[i].EngText, &group[i]);
            FAppStringsByTranslation.try_emplace(group[i].TransText, &group[i]);
         }
      }
   }

   std::string TStringLoader::getString(std::string_view id, std::string_view group)
   {
      return getString(id, group, {});
   }

   std::string TStringLoader::getString(std::string_view id, std::string_view group, std::string_view Default)
   {
      platform::SharedLockGuard const shared(lock);
      TTransGroup const *found = FAppStrings.Find(group);
      TTransString const *entry = found != nullptr ? found->Find(id) : nullptr;
      // Default answers only for a missing entry; one found without a translation gives its
      // English.
      if(entry == nullptr)
         return std::string(Default);
      return !entry->TransText.empty() ? entry->TransText : entry->EngText;
   }

   std::string TStringLoader::getStrFromEnglish(std::string_view english)
   {
      platform::SharedLockGuard const shared(lock);
      auto const found = FAppStringsByEnglish.find(english);
      if(found == FAppStringsByEnglish.end() || found->second->TransText.empty())
         return std::string(english);
      return found->second->TransText;
   }

   std::string TStringLoader::getStrFromEnglish(std::string_view english, std::string_view group)
   {
      platform::SharedLockGuard const shared(lock);
      // Searches the one group directly, as the index covers all groups. The first match decides,
      // even if it has no translation and a later one does.
      if(TTransGroup const *found = FAppStrings.Find(group))
         for(std::size_t i = 0; i < found->Count(); ++i)
            if(SameText((*found)[i].EngText, english))
               return !(*found)[i].TransText.empty() ? (*found)[i].TransText : std::string(english);
      return std::string(english);
   }

   std::string TStringLoader::getEnglish(std::string_view translated)
   {
      platform::SharedLockGuard const shared(lock);
      auto const found = FAppStringsByTranslation.find(std::string(translated));
      return found != FAppStringsByTranslation.end() ? found->second->EngText : std::string(translated);
   }

   std::size_t TStringLoader::AppStringCount() const
   {
      platform::SharedLockGuard const shared(lock);
      return FAppStrings.EntryCount();
   }

   void TStringLoader::WithAppStrings(std::function<void(TTransGroups const &)> const &visit) const
   {
      platform::SharedLockGuard const shared(lock);
      // visit runs under the shared lock. It must not change the language or load strings, which
      // would wait forever for the exclusive lock, and must not keep references into the groups
      // afterwards.
      visit(FAppStrings);
   }

   void TStringLoader::fillApplicationForms()
   {
      if(walker != nullptr)
         walker->WalkApplication(*this);
   }

   void TStringLoader::fillForm(wxWindow *form, std::string_view formName)
   {
      if(walker != nullptr)
         walker->WalkForm(*this, form, std::string(formName));
   }

   void TStringLoader::fillFrame(wxWindow *frame, std::string_view frameName)
   {
      if(walker != nullptr)
         walker->WalkFrame(*this, frame, std::string(frameName));
   }

   void TStringLoader::fillComponent(iTranslatableComponent &component, std::string const &name, std::string const &context)
   {
      // context serves as the group of each lookup. The lambda borrows it by reference, so it may
      // be used only during this call.
      FillComponent(component, name, context, CharSet(),
         [this, &context](std::string const &key) { return getString(key, context); });
   }

   std::string TStringLoader::getLanguageName() const
   {
      return TLocaleList::DisplayName(languageID());
   }

   std::string TStringLoader::getLanguageExt() const
   {
      // Read once, so both halves come from the same id: 0x0407 splits into primary 7 and
      // sublanguage 1.
      std::int32_t const id = languageID();
      return LanguageTag(PRIMARYLANGID(id), SUBLANGID(id));
   }

   std::string TStringLoader::getMajorLanguageExt() const
   {
      return LanguageTag(PRIMARYLANGID(languageID()), 0);
   }

   std::uint8_t TStringLoader::getCharacterSet(std::int32_t languageID) noexcept
   {
      // Looks at the primary part alone: 0x0411 has 17 there and gives 128, 0x0409 has 9 and gives
      // 1.
      return PRIMARYLANGID(languageID) == 17 ? 128 : 1;
   }

   bool TStringLoader::readHeader(std::string const &file, std::string &product, std::int32_t &languageID, std::string &version)
   {
      std::ifstream in(file, std::ios::binary);
      if(!in)
         return false;
      HeaderScan scan;
      std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
      if(!parser)
         return false;
      scan.parser = parser.get();
      XML_SetUserData(parser.get(), &scan);
      XML_SetStartElementHandler(parser.get(), header_start);
      XML_SetStartDoctypeDeclHandler(parser.get(), header_doctype);
      XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
      char buffer[16384];
      std::size_t total = 0;
      while(!scan.atLanguageID && total < MaxHeaderBytes)
      {
         in.read(buffer, sizeof buffer);
         std::streamsize const got = in.gcount();
         // A short last block sets eof and fail but not bad, so only a real read error leaves
         // here.
         if(in.bad())
            return false;
         total += static_cast<std::size_t>(got);
         // A short block tells the parser the document ends; a file of exactly 16384 bytes needs a
         // second, empty read for that.
         bool const last = got < static_cast<std::streamsize>(sizeof buffer);
         if(XML_Parse(parser.get(), buffer, static_cast<int>(got), last) != XML_STATUS_OK || last)
            break;
      }
      // The flags decide, not the parse status, because the deliberate stop in header_start also
      // reports an error.
      if(!scan.atLanguageID || !scan.numeric)
         return false;
      product = scan.product;
      version = scan.version;
      languageID = scan.languageID;
      return true;
   }

   bool TStringLoader::readStrings(std::string const &file, std::string &product, TTransGroups &groups,
      std::int32_t &languageID, std::string &version)
   {
      // Cleared before the size check, so a refused file leaves nothing of the previous one in it.
      DeployXML.clear();
      if(!small_enough(file))
         return false;
      pugi::xml_document document;
      pugi::xml_parse_result const loaded = document.load_file(file.c_str(), XmlParseOptions());
      // What parsed before an error still counts.
      pugi::xml_node const root = document.document_element();
      if(root)
         readStrings(root, product, groups, languageID, version);
      // False after a parse error, even though groups may already hold the strings before it.
      return loaded && root;
   }

   bool TStringLoader::readStrings(pugi::xml_node const &root, std::string &product, TTransGroups &groups,
      std::int32_t &languageID, std::string &version)
   {
      product = root.attribute("product").value();
      version = root.attribute("version").value();
      languageID = attribute_number(root, "languageid", LANG_ENGLISH_US);
      // Overwritten by each file read, so after several files the last one's language and
      // character set stand.
      FLanguageID = languageID;
      // Keeps the low byte: 384 becomes 128.
      FCharSet = static_cast<std::uint8_t>(attribute_number(root, "CharSet", 1) & 0xFF);
      for(pugi::xml_node const child: root.children())
      {
         // parse_ws_pcdata turns the blanks between elements into text nodes, which are passed
         // over here.
         if(child.type() != pugi::node_element)
            continue;
         std::string_view const kind = child.name();
         if(kind == "deploy")
         {
            if(OnDeployElement)
               OnDeployElement(*this, child);
            continue;
         }
         if(kind != "group")
            continue;
         std::string const groupName = child.attribute("name").value();
         // Groups of the same name, in this file or already in groups, are filled together.
         TTransGroup &group = groups.FindOrAdd(groupName);
         for(pugi::xml_node const string: child.children())
         {
            if(string.type() != pugi::node_element || std::string_view(string.name()) != "string")
               continue;
            TTransString entry;
            entry.ID = string.attribute("name").value();
            entry.Group = groupName;
            entry.Product = product;
            for(pugi::xml_node const part: string.children())
            {
               if(part.type() != pugi::node_element)
                  continue;
               std::string_view const name = part.name();
               // A repeated part replaces the earlier one. conflict and verified count by presence
               // alone, whatever they contain.
               if(name == "english")
                  entry.EngText = element_text(part);
               else if(name == "translated")
                  entry.TransText = element_text(part);
               else if(name == "context")
                  entry.Context = element_text(part);
               else if(name == "conflict")
                  entry.conflict = true;
               else if(name == "verified")
                  entry.verified = true;
            }
            group.Add(std::move(entry));
         }
      }
      return true;
   }
}
