/*
 * Gathers facts about the running program and its installation from the built-in version record,
 * the registry store, the command line and the user's folders. The constructor finds the
 * executable and hands it to SetFileName, which fills the fields that the instance getters read;
 * the static functions share no state with them. Text values come through read_text, which turns a
 * failed lookup into an empty string, so callers pick a fallback by testing for empty. Folder
 * values then pass through the slash helpers.
 */
#include "plotwell/runtime/TQelAppInfo.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/OpenWithDesktop.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/ReplaceFile.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TMemIniFile.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/VersionRecord.h"

#include "platform/UserDirs.h"

#include <filesystem>
#include <system_error>

namespace Plotwell
{
   namespace
   {
      using platform::Hive;
      namespace fs = std::filesystem;

      constexpr std::int32_t default_server_port = 6789;

      // Joins with a single backslash, so the product name must come without a leading one.
      std::string product_key(std::string const &productName)
      {
         return std::string(TQelAppInfo::MakerKey) + "\\" + productName;
      }

      // A text value of the store; empty when the key or the value is
      // missing or holds no text.
      std::string read_text(Hive hive, std::string_view path, std::string_view name)
      {
         platform::RegKey key;
         platform::RegValue value;
         if(platform::reg_open_key(hive, path, key) != platform::reg_result::success
            || platform::reg_query_value(key, name, value) != platform::reg_result::success
            || value.type != platform::RegType::string)
            return std::string();
         // Stored text may end in zero characters; they are stripped so that tests for empty and
         // path joins see the plain text. A value of nothing but zeros becomes empty.
         std::string text = std::move(value.data);
         while(!text.empty() && text.back() == '\0')
            text.pop_back();
         return text;
      }

      std::string with_slashes(std::string text)
      {
         for(char &c: text)
            if(c == '\\')
               c = '/';
         return text;
      }

      // An empty text becomes "/"; getMajorProductAppDir therefore tests for empty first, so that
      // a missing value stays empty.
      std::string with_trailing_slash(std::string text)
      {
         if(text.empty() || text.back() != '/')
            text += '/';
         return text;
      }

      // Creates missing parents too, and a directory that already exists is no error.
      void make_directories(std::string const &path)
      {
         std::error_code ignored;   // the caller meets the failure when it uses the folder
         fs::create_directories(path, ignored);
      }

      // Letters, digits and - . _ ~ pass unchanged; any other byte becomes "%" and two hex digits,
      // so a space gives %20 and an "&" in a product name cannot start a new query field.
      std::string percent_encoded(std::string_view text)
      {
         static constexpr char hex[] = "0123456789ABCDEF";
         std::string out;
         for(char c: text)
         {
            if(IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~')
               out += c;
            else
            {
               // Made unsigned first, because a negative char would give a negative index into
               // hex. Byte 0xE9 gives indices 14 and 9, hence %E9.
               unsigned char const b = static_cast<unsigned char>(c);
               out += '%';
               out += hex[b >> 4];
               out += hex[b & 15];
            }
         }
         return out;
      }

      // The name may only name a file inside the autostart folder.
      bool autostart_name_usable(std::string const &name)
      {
         // The length 4 keeps the zero character in the set; a plain literal would end before it.
         // A zero inside the name would cut the path short in system calls.
         return !name.empty() && name != "." && name != ".."
            && name.find_first_of(std::string("/\r\n\0", 4)) == std::string::npos;
      }

      // Does no checking of its own: both callers pass the name through autostart_name_usable
      // first.
      std::string autostart_path(std::string const &name)
      {
         return platform::config_directory() + "/autostart/" + name + ".desktop";
      }

      // A desktop entry's string values escape these.
      std::string desktop_escaped(std::string_view text)
      {
         // The backslash is escaped too, so a literal backslash followed by n stays distinct from
         // an escaped line break. An unescaped line break would end the value and begin a new line
         // of the entry.
         std::string out;
         for(char c: text)
         {
            switch(c)
            {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
            }
         }
         return out;
      }

      // The order of the places is their priority: the first non-empty text wins, and a missing or
      // empty value falls through to the next.
      std::string first_of(std::initializer_list<std::pair<char const *, char const *>> places)
      {
         for(auto const &[key, value]: places)
         {
            std::string text = read_text(Hive::local_machine, key, value);
            if(!text.empty())
               return text;
         }
         return std::string();
      }
   }

   TQelAppInfo::TQelAppInfo()
   {
      std::error_code ignored;
      // If the link cannot be read the path is empty, and SetFileName then leaves the object
      // without a record.
      SetFileName(fs::read_symlink("/proc/self/exe", ignored).string());
   }

   void TQelAppInfo::SetFileName(std::string const &file)
   {
      // All fields are reset before the lookup, so a second call for a file without a record keeps
      // nothing from the first.
      FFileName = file;
      FInfo = {};
      FValid = false;
      FMajorVer = FMinorVer = FReleaseVer = FBuildVer = 0;
      std::error_code error;
      // Compares the files themselves and not their path texts, so a symbolic link or relative
      // path to the running program also counts. An error gives false, the same as another file.
      bool const own = !file.empty() && fs::equivalent(file, "/proc/self/exe", error);
      std::optional<TVersionRecord> const record = own ? ProgramVersionRecord() : std::nullopt;
      if(!record)
         return;
      FValid = true;
      FInfo = record->Texts;
      FMajorVer = record->Major;
      FMinorVer = record->Minor;
      FReleaseVer = record->Release;
      FBuildVer = record->Build;
      std::string const separator(1, FormatSettings().DecimalSeparator);
      // Replaces the record's own text for this index. Numbers 4, 2, 0 and 17 with a decimal comma
      // give "4,2,0,17"; a later change of the format settings does not alter it until SetFileName
      // runs again.
      FInfo[FileVersion] = IntToStr(FMajorVer) + separator + IntToStr(FMinorVer) + separator + IntToStr(FReleaseVer)
         + separator + IntToStr(FBuildVer);
   }

   std::string TQelAppInfo::ReadInfo(int index) const
   {
      // Both bounds are tested before the cast, so -1 gives an empty text and not an access far
      // outside the array.
      return index >= 0 && index < static_cast<int>(FInfo.size()) ? FInfo[static_cast<std::size_t>(index)]
                                                                   : std::string();
   }

   std::string TQelAppInfo::getFileVersionShort() const
   {
      return IntToStr(FMajorVer) + "." + IntToStr(FMinorVer);
   }

   void TQelAppInfo::checkForUpdates() const
   {
      // Without a record both texts are empty, and the address is then built with empty product
      // and version fields.
      checkForUpdates(FInfo[ProductName], FInfo[ProductVersion]);
   }

   std::string TQelAppInfo::getRegistryWorkDir(std::string const &productName, std::string const &)
   {
      // The version takes no part: one stored value serves every version of a product.
      return read_text(Hive::local_machine, product_key(productName), "WorkDir");
   }

   // Tries the "workdir" option, then the store, then the default under the home folder. An option
   // or stored value is used as it stands; only the default adds product and version. The folder
   // is created before its path is returned.
   std::string TQelAppInfo::getWorkDir(std::string const &productName, std::string const &version)
   {
      std::string directory = getCommandLineOptionValue("workdir");
      if(directory.empty())
         directory = with_slashes(getRegistryWorkDir(productName, version));
      if(directory.empty())
         directory = platform::home_directory() + "/BrenmoorInst/" + productName + "/" + version;
      directory = with_trailing_slash(std::move(directory));
      make_directories(directory);
      return directory;
   }

   std::string TQelAppInfo::getIniDir(std::string const &productName, std::string const &version)
   {
      // getWorkDir ends its result with a slash, so the subfolder can be appended directly. A
      // "workdir" option moves this folder as well.
      std::string const directory = getWorkDir(productName, version) + "sys/inifiles/";
      make_directories(directory);
      return directory;
   }

   std::string TQelAppInfo::getMajorProductAppDir(std::string const &productName, std::string const &)
   {
      std::string const directory = with_slashes(read_text(Hive::local_machine, product_key(productName), "AppDir"));
      return directory.empty() ? directory : with_trailing_slash(directory);
   }

   std::string TQelAppInfo::getAppName()
   {
      std::error_code ignored;
      // Read through the link, so a program started by a symbolic link reports the name of the
      // real file. A failed read gives an empty name.
      return fs::read_symlink("/proc/self/exe", ignored).filename().string();
   }

   std::string TQelAppInfo::getLanguageDirectory()
   {
      return with_trailing_slash(with_slashes(read_text(Hive::local_machine, MakerKey, "Languages")));
   }

   std::string TQelAppInfo::getCommonDirectory()
   {
      return with_trailing_slash(with_slashes(read_text(Hive::local_machine, MakerKey, "CommonDir")));
   }

   std::string TQelAppInfo::getCompilerDirectory()
   {
      return with_slashes(read_text(Hive::local_machine, MakerKey, "Compilers"));
   }

   std::string TQelAppInfo::getTobleyCompilerDirectory()
   {
      return with_slashes(read_text(Hive::local_machine, MakerKey, "TobleyCompilers"));
   }

   std::int32_t TQelAppInfo::getLanguageID()
   {
      platform::RegKey key;
      platform::RegValue value;
      if(platform::reg_open_key(Hive::current_user, MakerKey, key) != platform::reg_result::success
         || platform::reg_query_value(key, "Language", value) != platform::reg_result::success
         || value.type != platform::RegType::dword || value.data.size() != 4)
         return 0;
      // The lowest byte is stored first, so the loop begins at index 3 and shifts downwards: bytes
      // 01 02 00 00 give 0x0201, which is 513. The size test above guarantees the four bytes.
      std::uint32_t bits = 0;
      for(int i = 3; i >= 0; --i)
         bits = bits << 8 | static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
      return static_cast<std::int32_t>(bits);
   }

   bool TQelAppInfo::setLanguageID(std::int32_t id)
   {
      platform::RegKey key;
      if(platform::reg_create_key(Hive::current_user, MakerKey, key) != platform::reg_result::success)
         return false;
      // Shifting the unsigned form keeps negative ids intact bit for bit. The byte order must
      // match getLanguageID: 513 is written as 01 02 00 00.
      std::uint32_t const bits = static_cast<std::uint32_t>(id);
      std::string data(4, '\0');
      for(std::size_t i = 0; i < 4; ++i)
         data[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
      return platform::reg_set_value(key, "Language", platform::RegType::dword, data) == platform::reg_result::success;
   }

   bool TQelAppInfo::OpenRegKey(std::string const &productName, std::string const &, platform::RegKey *key)
   {
      // The null test comes first, so the pointer is dereferenced only when there is a key object
      // to fill.
      return key != nullptr
         && platform::reg_open_key(Hive::local_machine, product_key(productName), *key) == platform::reg_result::success;
   }

   std::string TQelAppInfo::readRegStringValue(
      std::string const &productName, std::string const &, std::string const &valueName)
   {
      return read_text(Hive::local_machine, product_key(productName), valueName);
   }

   std::string TQelAppInfo::getRegistryExe(std::string const &key)
   {
      // The store takes key paths without a leading separator.
      std::string_view path = key;
      // getCommonAppExe passes its path with one such separator. Only the view moves forward; the
      // caller's string is unchanged.
      while(!path.empty() && path.front() == '\\')
         path.remove_prefix(1);
      platform::RegKey opened;
      // The opened key is used only as a test that it exists: without it a missing key would give
      // "/" from with_trailing_slash and not an empty text.
      if(platform::reg_open_key(Hive::local_machine, path, opened) != platform::reg_result::success)
         return std::string();
      return with_trailing_slash(with_slashes(read_text(Hive::local_machine, path, "AppDir")))
         + read_text(Hive::local_machine, path, "Executable");
   }

   std::string TQelAppInfo::getCommonAppExe(std::string const &appName)
   {
      return getRegistryExe("\\Software\\Brenmoor Instruments\\" + appName);
   }

   std::string TQelAppInfo::getMachineOwner()
   {
      return first_of({{"SOFTWARE\\MICROSOFT\\MS SETUP (ACME)\\USER INFO", "DefName"},
         {"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION", "RegisteredOwner"},
         {"SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION", "RegisteredOwner"}});
   }

   std::string TQelAppInfo::getMachineOrganization()
   {
      return first_of({{"SOFTWARE\\MICROSOFT\\MS SETUP (ACME)\\USER INFO", "DefCompany"},
         {"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION", "RegisteredOrganization"},
         {"SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION", "RegisteredOrganization"}});
   }

   bool TQelAppInfo::setRunOnStartup(std::string const &AppName, std::string const &CommandLn, bool RunIt)
   {
      // The name becomes part of a file path, so it is tested before either branch; removal is
      // refused for an unusable name too.
      if(!autostart_name_usable(AppName))
      {
         trace("setRunOnStartup: \"" + AppName + "\" cannot name an autostart entry");
         return false;
      }
      std::string const path = autostart_path(AppName);
      if(!RunIt)
      {
         std::error_code error;
         // Removing a file that does not exist is no error, so switching off twice returns true
         // both times.
         fs::remove(path, error);
         return !error;
      }
      std::error_code error;
      // The error is not read here: without the folder the write below fails and supplies the
      // reason for the trace.
      fs::create_directories(fs::path(path).parent_path(), error);
      // Escaping keeps each value on its own line. Exec is the key getRunOnStartup looks for, so
      // the two must agree.
      std::string const entry = "[Desktop Entry]\nType=Application\nName=" + desktop_escaped(AppName)
         + "\nExec=" + desktop_escaped(CommandLn) + "\nX-GNOME-Autostart-enabled=true\n";
      std::string reason;
      if(!ReplaceFileContents(path, entry, reason))
      {
         trace("setRunOnStartup: " + reason);
         return false;
      }
      return true;
   }

   bool TQelAppInfo::getRunOnStartup(std::string const &AppName)
   {
      if(!autostart_name_usable(AppName))
         return false;
      TMemIniFile const entry(autostart_path(AppName));
      // With the empty default, a missing Exec and an empty one give the same answer.
      return !entry.ReadString("Desktop Entry", "Exec", "").empty();
   }

   std::string TQelAppInfo::getTheme()
   {
      std::string const styles = with_slashes(read_text(Hive::local_machine, MakerKey, "StylesReg"));
      std::error_code error;
      // An error from is_directory counts as a missing folder and leads to the same message.
      if(styles.empty() || !fs::is_directory(styles, error))
      {
         ShowPlainMessage(getStr("STR_NoRegistry", "SetTheme",
            "There is no registry setting giving the path to the styles folder or the styles folder does not exist."));
         return std::string();
      }
      // The styles folder is a setting of the machine, the theme name one of the user; with no
      // name stored the result is "Windows".
      std::string const name = read_text(Hive::current_user, MakerKey, "ThemeName");
      return name.empty() ? "Windows" : name;
   }

   bool TQelAppInfo::getCommandLineServerInfo(
      std::string &Host, std::string &username, std::int32_t &port, std::string &password)
   {
      bool result = false;
      // Host and port arrive holding the caller's defaults, while user name and password are
      // output only, so old contents are dropped.
      username.clear();
      password.clear();
      if(Host.empty())
         Host = "localhost";
      if(port == 0)
         port = default_server_port;
      std::string const server = getCommandLineOptionValue("Server");
      if(!server.empty())
      {
         TUriAddress const address = ParseUriAddressText(server);
         // An address without a host keeps the host settled above. The port is not kept that way:
         // a parsed port of 0 gives the default 6789 even if the caller passed another.
         if(!address.Host.empty())
            Host = address.Host;
         port = address.Port != 0 ? address.Port : default_server_port;
         // Traced once port is settled, so the text names the port really used.
         if(!address.PortInRange)
            trace("Server option \"" + server + "\": " + address.PortText + " is no port number; port "
               + IntToStr(port) + " is used");
         result = true;
      }
      // The loop does not stop at the first hit, so a later "UserName" overwrites what "User"
      // gave.
      for(char const *option: {"User", "UserName"})
      {
         std::string const user = getCommandLineOptionValue(option);
         if(!user.empty())
         {
            username = user;
            result = true;
         }
      }
      // Leaves result alone: a password without a server or user option still returns false.
      password = getCommandLineOptionValue("Password");
      return result;
   }

   void TQelAppInfo::checkForUpdates(std::string const &product, std::string const &version)
   {
      std::string site = read_text(Hive::local_machine, MakerKey, "UpdateSite");
      // Only a web site: the value must not hand the desktop a file or a program.
      bool const web = (StartsText("https://", site) && site.size() > 8) || (StartsText("http://", site) && site.size() > 7);
      // Trailing slashes go because the appended path brings its own. web was settled before the
      // trimming and is not tested again.
      while(web && !site.empty() && site.back() == '/')
         site.pop_back();
      // The short circuit keeps OpenWithDesktop from being called at all when the value is no web
      // address.
      if(!web || !OpenWithDesktop(site + "/downloads?command=updates&product=" + percent_encoded(product)
                     + "&version=" + percent_encoded(version)))
      {
         // Only a value that is present but of another kind is traced; a missing site leads to the
         // message alone.
         if(!site.empty() && !web)
            trace("checkForUpdates: UpdateSite \"" + site + "\" is no web address");
         ShowPlainMessage(getStr("STR_UnableToAccessWebSite", "QelAppInfo", "Unable to access web site."));
      }
   }
}
