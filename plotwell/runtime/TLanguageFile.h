#ifndef PLOTWELL_RUNTIME_TLANGUAGEFILE_H
#define PLOTWELL_RUNTIME_TLANGUAGEFILE_H

#include "plotwell/runtime/TTransString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pugi
{
   class xml_node;
}

namespace Plotwell
{
   class TProcessHandle;
   class TStringLoader;

   // The entries of one or more files flattened: group "." id, and the entry.
   using TFlattenedStrings = std::vector<std::pair<std::string, TTransString *>>;

   // A language file or a project of several, as the translation tool
   // handles them. Main thread only, like the loader they go through.
   class TLanguageFile
   {
   public:
      explicit TLanguageFile(TStringLoader &loader_): loader(loader_) {}
      virtual ~TLanguageFile();
      TLanguageFile(TLanguageFile const &) = delete;
      TLanguageFile &operator=(TLanguageFile const &) = delete;

      std::int32_t FlanguageID = 0;
      std::string filename;
      std::string ProductName;
      std::string ProductVersion;
      std::string languageName;

      // Stores the id and names the language after it.
      virtual void setLanguageID(std::int32_t id);
      virtual bool loadStrings(std::string const &file);
      virtual bool writeStrings(std::string const &file);
      virtual void getFlattenedStrings(TFlattenedStrings &list);
      virtual std::int32_t getStringCount();
      virtual bool deploy();
      virtual bool exportStrings(std::string const &path);
      virtual bool isDeployComplete();

      // filename = product "_" version "_" language name without its
      // brackets ".STR".
      void setFilenameFromProperties();

   protected:
      TStringLoader &loader;
   };

   enum class TDeployMode
   {
      DepLanguageDir,
      DepApplication
   };

   // One language file with its entries.
   class TStringFile: public TLanguageFile
   {
   public:
      explicit TStringFile(TStringLoader &loader_);
      ~TStringFile() override;

      bool deployComplete = true;
      TDeployMode DeployMode = TDeployMode::DepLanguageDir;
      std::string DeployXML;
      std::string DeployApp;
      std::unique_ptr<TProcessHandle> DeployAppHandle;
      TTransGroups TransStrings;

      bool loadStrings(std::string const &file) override;
      bool loadStrings(pugi::xml_node const &element);
      bool writeStrings(std::string const &file) override;
      bool writeStrings(pugi::xml_node &element);
      void getFlattenedStrings(TFlattenedStrings &list) override;
      std::int32_t getStringCount() override;
      // Writes the file into the language folder of its product and version;
      // with a program named by its deploy element, starts that program on
      // the written file. The result is that of the write.
      bool deploy() override;
      bool exportStrings(std::string const &path) override;
      // True unless a started deploy program still runs.
      bool isDeployComplete() override;

   private:
      void keepDeployElement(pugi::xml_node const &element);
      // Runs read with the loader's deploy handler set to this file's own.
      bool readWithDeployHandler(std::function<bool()> const &read);
      bool deployRunning = false;
   };

   // Several language files in one document.
   class TStringProject: public TLanguageFile
   {
   public:
      explicit TStringProject(TStringLoader &loader_): TLanguageFile(loader_) {}
      ~TStringProject() override;

      // By file name, in the project's order.
      std::vector<std::pair<std::string, std::unique_ptr<TStringFile>>> StringFiles;

      void setLanguageID(std::int32_t id) override;
      bool loadStrings(std::string const &file) override;
      // Nothing is saved unless every file could be written.
      bool writeStrings(std::string const &file) override;
      void getFlattenedStrings(TFlattenedStrings &list) override;
      std::int32_t getStringCount() override;
      bool deploy() override;
      bool exportStrings(std::string const &path) override;
      bool isDeployComplete() override;
   };
}

#endif
