#ifndef PLOTWELL_RUNTIME_TSTRINGLOADER_H
#define PLOTWELL_RUNTIME_TSTRINGLOADER_H

#include "plotwell/runtime/FormTranslation.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TLanguageFile.h"
#include "plotwell/runtime/TTransString.h"
#include "platform/Mutex.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pugi
{
   class xml_node;
}

namespace Plotwell
{
   class TQelAppInfo;
   class TStringLoader;

   // The toolkit's side of form translation: walks its windows and hands
   // each component to TStringLoader::fillComponent. Installed by the
   // windowing library; without one forms keep their texts.
   class iFormWalker
   {
   public:
      // An empty name means the window's own name.
      virtual void WalkForm(TStringLoader &loader, wxWindow *form, std::string const &formName) = 0;
      virtual void WalkFrame(TStringLoader &loader, wxWindow *frame, std::string const &frameName) = 0;
      // Every form and frame of the application.
      virtual void WalkApplication(TStringLoader &loader) = 0;

   protected:
      ~iFormWalker() = default;
   };

   struct TProduct
   {
      std::string name;
      std::string version;
   };

   // The texts of the chosen language, from the language files of the
   // registered products: LanguageDir product "/" version "/" *.STR.
   //
   // One loader per process: Create hands out the one instance and counts
   // its users, Free counts one less and the last one frees it. While it
   // exists it answers the global getStr and fillForm.
   //
   // Threads: everything runs on the main thread except the lookups
   // (getString, getStrFromEnglish, getEnglish, getStr), which are safe on
   // any thread: they share a lock that replacing the strings holds
   // alone, never while forms are translated.
   class TStringLoader final: public iStringLookup
   {
   public:
      static TStringLoader *Create();
      void Free();
      // The loader, or null when there is none.
      static TStringLoader *Instance() noexcept;

      TStringLoader(TStringLoader const &) = delete;
      TStringLoader &operator=(TStringLoader const &) = delete;

      static void SetFormWalker(iFormWalker *walker) noexcept;

      // The viewer's start-up: one more user of the loader, with the
      // program's own product (its record's product name, version
      // "major.minor") and then "QelUtils", "QelDevTools" and
      // "QELVisualComponents" 6.0 registered and scanned, and the user's
      // stored language selected, else the default one. The caller frees it.
      static TStringLoader *StartViewerLanguages(TQelAppInfo const &info);

      void addProduct(std::string const &product, std::string const &version);
      std::vector<TProduct> const &Products() const noexcept { return FProducts; }
      // Lists the registered products' language files again; the strings
      // of the current language stay. True when it found one.
      bool loadLanguages();
      std::vector<std::unique_ptr<TStringFile>> const &StringFiles() const noexcept { return FStringFiles; }
      // The found languages' names, sorted, each once, one a line.
      std::string availableLangs() const;

      bool setLanguage(std::int32_t languageID);
      bool setLanguage(std::string const &languageName);
      bool setLang(std::int32_t languageID);
      bool setLang(std::string const &languageName);
      bool setToDefaultLanguage();
      // Adds a file's strings to the current ones.
      bool loadAppStrings(std::string const &file);

      std::string getString(std::string_view id, std::string_view group);
      std::string getString(std::string_view id, std::string_view group, std::string_view Default) override;
      std::string getStrFromEnglish(std::string_view english);
      std::string getStrFromEnglish(std::string_view english, std::string_view group);
      std::string getEnglish(std::string_view translated);
      // The current strings, seen under the lookups' lock.
      std::size_t AppStringCount() const;
      void WithAppStrings(std::function<void(TTransGroups const &)> const &visit) const;

      void fillApplicationForms();
      void fillForm(wxWindow *form, std::string_view formName) override;
      void fillFrame(wxWindow *frame, std::string_view frameName);
      void fillComponent(iTranslatableComponent &component, std::string const &name, std::string const &context);

      std::int32_t languageID() const noexcept { return FLanguageID.load(); }
      std::string languageName() const { return getLanguageName(); }
      std::string languageExt() const { return getLanguageExt(); }
      std::uint8_t CharSet() const noexcept { return FCharSet.load(); }
      std::string const &LanguageDir() const noexcept { return FLanguageDir; }

      std::string getLanguageName() const;
      std::string getLanguageExt() const;
      std::string getMajorLanguageExt() const;
      static std::uint8_t getCharacterSet(std::int32_t languageID) noexcept;

      // The root's "product", "version" and "languageid", reading no
      // further than that attribute. False for a file that is no language
      // file.
      bool readHeader(std::string const &file, std::string &product, std::int32_t &languageID, std::string &version);
      // Appends the file's entries to groups. False on any load or read
      // error; what came before the error stays appended.
      bool readStrings(std::string const &file, std::string &product, TTransGroups &groups, std::int32_t &languageID,
         std::string &version);
      bool readStrings(pugi::xml_node const &root, std::string &product, TTransGroups &groups, std::int32_t &languageID,
         std::string &version);
      static void clearTransStrings(TTransGroups &groups) noexcept { groups.Clear(); }
      static void clearGroupStrings(TTransGroup &group) noexcept { group.Clear(); }

      // Writing and extraction.
      bool writeStrings(std::string const &file, std::string const &product, TTransGroups const &groups,
         std::int32_t languageID, std::string const &version);
      bool writeStrings(pugi::xml_node &root, std::string const &product, TTransGroups const &groups,
         std::int32_t languageID, std::string const &version);
      // A project for ".PROJSTR" (any case), else a language file; null
      // when it does not load.
      std::unique_ptr<TLanguageFile> createLanguageFile(std::string const &file);
      static bool isProjectFile(std::string const &file);
      // Appends a deep copy of the root of the XML text; an empty node when
      // the text does not parse.
      static pugi::xml_node CreateChildElementFromXML(pugi::xml_node &node, std::string const &xml);
      bool readDFMStrings(std::string const &file, std::string &groupName, std::vector<TTransString> &entries);
      bool readPasStrings(std::string const &file, std::vector<TTransString> &entries);

      // The deploy element written into the next language file.
      std::string DeployXML;
      using TDeployElementEvent = std::function<void(TStringLoader &sender, pugi::xml_node const &element)>;
      TDeployElementEvent OnDeployElement;

      // How language files and string projects are parsed.
      static unsigned XmlParseOptions() noexcept;

      // The bounds of what a file may hold: bigger files do not load.
      static constexpr std::uintmax_t MaxFileBytes = 64u << 20;
      // The header must come within this many bytes.
      static constexpr std::size_t MaxHeaderBytes = 1u << 20;

   private:
      TStringLoader();
      ~TStringLoader();

      bool checkSupportedStringFile(std::string const &path, TProduct const &product);
      void rebuildIndexes() QEL_REQUIRES(lock);
      void replaceStrings(TTransGroups &&groups, bool append);

      std::vector<TProduct> FProducts;
      std::vector<std::unique_ptr<TStringFile>> FStringFiles;
      std::unordered_map<std::string, std::size_t> FStringFileIndex;
      std::string FLanguageDir;
      std::atomic<std::int32_t> FLanguageID{0};
      std::atomic<std::uint8_t> FCharSet{1};

      mutable platform::SharedMutex lock;
      TTransGroups FAppStrings QEL_GUARDED_BY(lock);
      TCaseBlindMap<TTransString const *> FAppStringsByEnglish QEL_GUARDED_BY(lock);
      std::unordered_map<std::string, TTransString const *> FAppStringsByTranslation QEL_GUARDED_BY(lock);

      int users = 0;
   };
}

#endif
