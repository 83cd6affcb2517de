#ifndef PLOTWELL_RUNTIME_TQELAPPINFO_H
#define PLOTWELL_RUNTIME_TQELAPPINFO_H

#include "plotwell/runtime/CommandLine.h"
#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/UriAddress.h"

#include "platform/RegistryStore.h"

#include <array>
#include <cstdint>
#include <string>

namespace Plotwell
{
   // What the viewer knows of itself and of the maker's installation: the
   // running program's version record (VersionRecord.h), the work and
   // settings directories of a product, the maker's values in the
   // registry store, command-line options, starting with the desktop
   // session, and the update check in the user's browser.
   //
   // Directories end with "/"; a "\" in a stored value reads as "/". The
   // default work directory of product P, version V is
   // $HOME/BrenmoorInst/P/V/. Class operations read the store and the
   // command line afresh each time. Main thread only.
   class TQelAppInfo: public TObject
   {
   public:
      enum TInfoIndex
      {
         CompanyName,
         FileDescription,
         FileVersion,
         InternalName,
         LegalCopyright,
         LegalTradeMarks,
         OriginalFilename,
         ProductName,
         ProductVersion,
         Comments
      };

      // Reads the running program's record.
      TQelAppInfo();

      // The running program's file has its record; any other executable
      // has none here (ELF files carry no version block): Valid false.
      void SetFileName(std::string const &file);

      bool Valid() const noexcept { return FValid; }
      // Index 0 to 9; text 2 is the four numbers joined by the user's
      // decimal separator. Empty for other indices and without a record.
      std::string ReadInfo(int index) const;
      std::int32_t MajorVer() const noexcept { return FMajorVer; }
      std::int32_t MinorVer() const noexcept { return FMinorVer; }
      std::int32_t ReleaseVer() const noexcept { return FReleaseVer; }
      std::int32_t BuildVer() const noexcept { return FBuildVer; }
      // Major "." minor, always with a point: "4.2"; "0.0" without a record.
      std::string getFileVersionShort() const;
      std::string FileVersionShort() const { return getFileVersionShort(); }

      // For this program's product name and product version.
      void checkForUpdates() const;

      static std::string getWorkDir(std::string const &productName, std::string const &version);
      static std::string getIniDir(std::string const &productName, std::string const &version);
      static std::string getRegistryWorkDir(std::string const &productName, std::string const &version);
      static std::string getMajorProductAppDir(std::string const &productName, std::string const &version);

      // The running program's file name without its folder.
      static std::string getAppName();
      static std::string getLanguageDirectory();
      static std::string getCommonDirectory();
      static std::string getCompilerDirectory();
      static std::string getTobleyCompilerDirectory();
      // 0 without the key, the value, or when it is no 32-bit integer.
      static std::int32_t getLanguageID();
      static bool setLanguageID(std::int32_t id);

      // The product's key of the maker under the local machine; version
      // takes no part. False without a key object or when it is missing.
      static bool OpenRegKey(std::string const &productName, std::string const &version, platform::RegKey *key);
      static std::string readRegStringValue(
         std::string const &productName, std::string const &version, std::string const &valueName);
      static std::string getRegistryExe(std::string const &key);
      static std::string getCommonAppExe(std::string const &appName);

      static std::string getMachineOwner();
      static std::string getMachineOrganization();

      // The desktop session's autostart entry autostart/AppName.desktop in
      // the user's config folder, its Exec the command line; RunIt false
      // removes it. False when the name cannot name such a file or it
      // cannot be written.
      static bool setRunOnStartup(std::string const &AppName, std::string const &CommandLn, bool RunIt);
      // The entry exists with a non-empty Exec.
      static bool getRunOnStartup(std::string const &AppName);

      // The toolkit loads no visual styles: the styles folder is only
      // checked (its absence is shown), the chosen name returned.
      static std::string getTheme();

      // Host, port, user and password from the options "Server", "User",
      // "UserName" (which wins) and "Password"; an empty host becomes
      // "localhost", port 0 becomes 6789. True when "Server" or a user
      // option was given.
      static bool getCommandLineServerInfo(
         std::string &Host, std::string &username, std::int32_t &port, std::string &password);

      // Opens the maker's update page in the browser: the site is the store
      // value "UpdateSite" of the maker's key; no site, or a browser that
      // cannot be started, shows "Unable to access web site.".
      static void checkForUpdates(std::string const &product, std::string const &version);

      static constexpr char const *MakerKey = "SOFTWARE\\Brenmoor Instruments";

   private:
      std::array<std::string, 10> FInfo;
      std::string FFileName;
      bool FValid = false;
      std::int32_t FMajorVer = 0;
      std::int32_t FBuildVer = 0;
      std::int32_t FReleaseVer = 0;
      std::int32_t FMinorVer = 0;
   };
}

#endif
