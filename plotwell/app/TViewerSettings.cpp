/*
 * Holds the program's settings, recent files and database connection in memory and keeps them in
 * an ini file. The constructor loads them; later changes go to the members, are copied into FIni
 * by the writing methods and reach the disk when Flush replaces the file. The connection password
 * is clear in memory and protected only in the copy that is stored, so reading and writing convert
 * it in opposite directions. A file that could not be read is never written over, because Flush
 * refuses it.
 */
#include "plotwell/app/TViewerSettings.h"

#include "plotwell/app/DatabaseLogins.h"
#include "plotwell/app/SettingWrites.h"
#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/ReplaceFile.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/Trace.h"

#include "platform/DataProtection.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace Plotwell
{
   namespace
   {
      char const *const RecentSection = "RecentFiles";
      char const *const RecentModesSection = "RecentFileOpenModes";
      char const *const ConnectionSection = "DBConnection";
      char const *const SettingsSection = "Settings";
      std::size_t const MaxRecentFiles = 6;

      // Every occurrence, left to right, the result not searched again.
      std::string RemoveAllText(std::string_view Text, std::string_view What)
      {
         std::string rtn;
         std::size_t i = 0;
         while(i < Text.size())
         {
            // An empty What must be ruled out, since a match of no length would never move i
            // forward. Removing "ab" from "aabb" leaves "ab", as the joined result is not looked
            // at again.
            if(!What.empty() && i + What.size() <= Text.size() && SameText(Text.substr(i, What.size()), What))
               i += What.size();
            else
               rtn += Text[i++];
         }
         return rtn;
      }

      // The text up to and including its first ";".
      std::string_view TablePrefix(std::string_view Name)
      {
         std::size_t const semicolon = Name.find(';');
         // A name without ";" gives an empty prefix, not the whole name. "Orders;Data Source=x"
         // gives "Orders;".
         return semicolon == std::string_view::npos ? std::string_view() : Name.substr(0, semicolon + 1);
      }

      // The entry of the same table on the same data source.
      std::vector<TRecentEntry>::iterator FindTableEntry(std::vector<TRecentEntry> &Entries, std::string_view Name)
      {
         std::string const source = GetDelimitedValue("Data Source", Name, ';');
         std::string_view const prefix = TablePrefix(Name);
         for(auto it = Entries.begin(); it != Entries.end(); ++it)
         {
            // Both parts must match, so the same table name on another data source is a different
            // entry.
            if(SameText(GetDelimitedValue("Data Source", it->Line, ';'), source)
               && SameText(TablePrefix(it->Line), prefix))
               return it;
         }
         return Entries.end();
      }

      // What protect_data makes: hexadecimal of a 12-byte nonce, the cipher
      // text and a 16-byte tag.
      bool LooksProtected(std::string_view Value)
      {
         // 56 is the shortest possible form: 12 + 16 bytes around an empty cipher text, at two
         // digits a byte. A five-byte password takes (12 + 5 + 16) * 2 = 66 digits.
         if(Value.size() < 56 || Value.size() % 2 != 0)
            return false;
         for(char c: Value)
         {
            if(!IsAsciiDigit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F'))
               return false;
         }
         return true;
      }
   }

   std::string TViewerSettings::DefaultFileName()
   {
      // The name is appended as it stands, so the directory has to end with its separator.
      return TQelAppInfo::getIniDir(ProductName, ProductVersion) + "plotwell.ini";
   }

   TViewerSettings::TViewerSettings(std::string FileName, TNotify Notify):
      FIni(std::move(FileName)),
      FNotify(std::move(Notify))
   {
      if(!FIni.ReadError().empty())
      {
         trace("Plotwell settings: " + FIni.FileName() + " cannot be read: " + FIni.ReadError());
         // the reason names the file
         ShowPlainMessage("The settings file cannot be read (" + FIni.ReadError()
            + "); Plotwell uses its defaults and leaves it as it is.");
      }
      // Runs after a failed read as well, so the members are filled in either way.
      LoadIniInfo();
   }

   void TViewerSettings::LoadIniInfo()
   {
      std::vector<std::string> lines;
      // The lines come back as "n0=..." with their key in front; MakeRecentEntriesBare takes it
      // off.
      ReadSectionValues(RecentSection, lines);
      FRecent.clear();
      // A mode belongs to its line by position: the first line goes with "t0", the second with
      // "t1". A missing mode reads as 0.
      for(std::size_t i = 0; i < lines.size(); ++i)
         FRecent.push_back({std::move(lines[i]), FIni.ReadInteger(RecentModesSection, "t" + std::to_string(i), 0)});

      ReadConnection();

      // A fresh set of options supplies the fallbacks, so on a reload a missing key goes back to
      // its default instead of keeping the current value.
      TViewerOptions const defaults;
      FOptions.ShowHeader = FIni.ReadBool(SettingsSection, "ShowHeader", defaults.ShowHeader);
      FOptions.LockTimeStamp = FIni.ReadBool(SettingsSection, "LockTimeStamp", defaults.LockTimeStamp);
      FOptions.MDIChildrenMaximized = FIni.ReadBool(SettingsSection, "MDIChildrenMaximized", defaults.MDIChildrenMaximized);
      FOptions.DefaultNumberOfRecords = FIni.ReadInteger(SettingsSection, "DefaultNumberOfRecords", defaults.DefaultNumberOfRecords);
      FOptions.GraphGradientEnabled = FIni.ReadBool(SettingsSection, "GraphGradientEnabled", defaults.GraphGradientEnabled);

      FOptions.Font.Name = FIni.ReadString(SettingsSection, "FontName", defaults.Font.Name);
      FOptions.Font.Size = FIni.ReadInteger(SettingsSection, "FontSize", defaults.Font.Size);
      FOptions.Font.Bold = FIni.ReadBool(SettingsSection, "FontBold", defaults.Font.Bold);
      FOptions.Font.Italic = FIni.ReadBool(SettingsSection, "FontItalic", defaults.Font.Italic);
      FOptions.Font.Color = FIni.ReadInteger(SettingsSection, "FontColor", defaults.Font.Color);

      FOptions.RowShading = FIni.ReadBool(SettingsSection, "RowShading", defaults.RowShading);
      FOptions.BackgroundColor = FIni.ReadInteger(SettingsSection, "BackgroundColor", defaults.BackgroundColor);
      FOptions.SaveDesktop = FIni.ReadBool("Desktop", "SaveDesktop", defaults.SaveDesktop);
      std::int32_t const answer = FIni.ReadInteger(SettingsSection, "DatabaseAnswerSeconds", defaults.DatabaseAnswerSeconds);
      // Only 1 to 86400 seconds, at most a day, is accepted. A stored 0 or 90000 is replaced by
      // the default, and the trace tells which value is used.
      FOptions.DatabaseAnswerSeconds = answer >= 1 && answer <= 86400 ? answer : defaults.DatabaseAnswerSeconds;
      if(answer != FOptions.DatabaseAnswerSeconds)
         trace("Plotwell settings: DatabaseAnswerSeconds=" + std::to_string(answer) + " is not 1 to 86400; "
               + std::to_string(FOptions.DatabaseAnswerSeconds) + " is used");
      // True until settings have been written once, since WriteIniInfo stores false.
      FFirstTime = FIni.ReadBool(SettingsSection, "FirstTime", true);

      // Emptied even when the desktop is not saved, so a reload leaves no files of an earlier one.
      FDesktop.clear();
      if(FOptions.SaveDesktop)
      {
         // The keys of this section are themselves the file names; their values are not read. The
         // modes are matched to them by position.
         std::vector<std::string> const names = FIni.ReadSection("OpenFiles");
         for(std::size_t j = 0; j < names.size(); ++j)
         {
            TDesktopFile file;
            file.Name = names[j];
            file.Mode = FIni.ReadInteger("RecentOpenFilesOpenModes", "t" + std::to_string(j), 0);
            FDesktop.push_back(std::move(file));
         }
      }
   }

   // Turns the stored connection string into the one used in memory. A password that can be
   // unprotected becomes clear, one that looks protected but cannot be opened is dropped and
   // remembering is switched off, and any other is taken as already clear.
   void TViewerSettings::ReadConnection()
   {
      FConnectionString = FIni.ReadString(ConnectionSection, "ConnectionString", "");
      FRememberConnection = FIni.ReadBool(ConnectionSection, "RememberConnection", false);
      std::vector<std::string> items = SplitDelimitedItems(FConnectionString, ';');
      bool changed = false;
      for(auto item = items.begin(); item != items.end();)
      {
         // For "Password=abc" this is 8, so the stored part starts at 9 and is "abc".
         std::size_t const equals = item->find('=');
         std::string const stored = DelimitedItemHasName(*item, "Password") ? item->substr(equals + 1) : std::string();
         // Covers both items that are not a password and an empty password; neither needs
         // converting.
         if(stored.empty())
         {
            ++item;
            continue;
         }
         // Tried before looking at the form of the value, because LooksProtected only tells why a
         // failed attempt failed.
         if(std::optional<std::string> const clear = platform::unprotect_data(stored))
         {
            *item = item->substr(0, equals + 1) + *clear;
            changed = true;
            ++item;
         }
         else if(LooksProtected(stored))
         {
            // Another user's, or protected under a key that is gone: no
            // password, and the login dialog asks again.
            trace("Plotwell settings: the remembered password cannot be unprotected; remembering is off");
            // erase returns the item after the removed one, so the iterator must not be advanced
            // again here.
            item = items.erase(item);
            changed = true;
            FRememberConnection = false;
         }
         else
            ++item;   // an older file's clear password, stored protected at the next write
      }
      // Joined again only after a change; otherwise the string stays exactly as it was read.
      if(changed)
         FConnectionString = JoinDelimitedItems(items, ';');
   }

   // Gives the connection string with its password protected and leaves FConnectionString clear
   // for use in this run. If protecting fails, remembering is switched off and the login is taken
   // out of the string in memory too, so no clear password is returned for storing.
   std::string TViewerSettings::ConnectionStringToStore()
   {
      std::vector<std::string> items = SplitDelimitedItems(FConnectionString, ';');
      bool changed = false;
      try
      {
         for(std::string &item: items)
         {
            std::size_t const equals = item.find('=');
            // An empty password is left alone, which matches ReadConnection passing over empty
            // ones.
            if(DelimitedItemHasName(item, "Password") && equals + 1 < item.size())
            {
               item = item.substr(0, equals + 1) + platform::protect_data(item.substr(equals + 1));
               changed = true;
            }
         }
      }
      catch(std::exception const &error)
      {
         trace(std::string("Plotwell settings: the password cannot be protected (") + error.what()
            + "); it is not remembered");
         FRememberConnection = false;
         FConnectionString = WithoutLogin(FConnectionString);
         return FConnectionString;
      }
      // Without a password to protect, the string is returned unchanged, not split and joined.
      return changed ? JoinDelimitedItems(items, ';') : FConnectionString;
   }

   void TViewerSettings::WriteIniInfo() noexcept
   {
      try
      {
         RewriteRecentSections();

         // The login is also dropped from memory here, so it is gone for the rest of the run and
         // not just from the file.
         if(!FRememberConnection)
            FConnectionString = WithoutLogin(FConnectionString);
         // Has to come before RememberConnection is written, because a failure to protect the
         // password sets that flag to false.
         std::string const stored = ConnectionStringToStore();
         WriteSettingString(FIni, ConnectionSection, "ConnectionString", stored);
         WriteSettingBool(FIni, ConnectionSection, "RememberConnection", FRememberConnection);

         WriteSettingBool(FIni, SettingsSection, "ShowHeader", FOptions.ShowHeader);
         WriteSettingBool(FIni, SettingsSection, "LockTimestamp", FOptions.LockTimeStamp);
         WriteSettingBool(FIni, SettingsSection, "MDIChildrenMaximized", FOptions.MDIChildrenMaximized);
         WriteSettingInteger(FIni, SettingsSection, "DefaultNumberOfRecords", FOptions.DefaultNumberOfRecords);
         WriteSettingBool(FIni, SettingsSection, "GraphGradientEnabled", FOptions.GraphGradientEnabled);
         WriteSettingBool(FIni, SettingsSection, "FirstTime", false);
         WriteSettingString(FIni, SettingsSection, "FontName", FOptions.Font.Name);
         WriteSettingInteger(FIni, SettingsSection, "FontSize", FOptions.Font.Size);
         WriteSettingBool(FIni, SettingsSection, "FontBold", FOptions.Font.Bold);
         WriteSettingBool(FIni, SettingsSection, "FontItalic", FOptions.Font.Italic);
         WriteSettingInteger(FIni, SettingsSection, "FontColor", FOptions.Font.Color);
         WriteSettingInteger(FIni, SettingsSection, "BackgroundColor", FOptions.BackgroundColor);
         WriteSettingBool(FIni, SettingsSection, "RowShading", FOptions.RowShading);
         WriteSettingInteger(FIni, SettingsSection, "DatabaseAnswerSeconds", FOptions.DatabaseAnswerSeconds);

         // The settings above have so far changed FIni only; this call puts them on the disk.
         Flush();
      }
      catch(std::exception const &error)
      {
         // A standard exception must not leave this noexcept method. Values set before it stay in
         // FIni, while the final Flush is skipped.
         trace(std::string("Plotwell settings: writing stopped: ") + error.what());
      }
   }

   // Merges the section into Strings without clearing it first. A key already there has its line
   // replaced, or removed if the value is empty, and a new key with a value is added at the end.
   void TViewerSettings::ReadSectionValues(std::string_view Section, std::vector<std::string> &Strings) const
   {
      for(std::string const &key: FIni.ReadSection(Section))
      {
         // Takes out the key where the value repeats it, so a stored "n0=a.txt" under n0 gives the
         // line "n0=a.txt" and not "n0=n0=a.txt".
         std::string const value = RemoveAllText(FIni.ReadString(Section, key, ""), key + "=");
         auto const line = std::find_if(Strings.begin(), Strings.end(),
            [&](std::string const &s) { return DelimitedItemHasName(s, key); });
         if(value.empty())
         {
            if(line != Strings.end())
               Strings.erase(line);
         }
         else if(line != Strings.end())
            *line = key + "=" + value;
         else
            Strings.push_back(key + "=" + value);
      }
   }

   // Numbers the lines n0, n1 and so on, and leaves higher keys of an older, longer list in place.
   // A caller whose list may have shrunk must erase the section first.
   void TViewerSettings::WriteIniSection(std::string_view Section, std::vector<std::string> const &Strings)
   {
      for(std::size_t i = 0; i < Strings.size(); ++i)
         WriteSettingString(FIni, Section, "n" + std::to_string(i), Strings[i]);
      Flush();
   }

   void TViewerSettings::RewriteRecentSections()
   {
      std::vector<std::string> lines;
      lines.reserve(FRecent.size());
      for(TRecentEntry const &entry: FRecent)
         lines.push_back(entry.Line);
      // Erased first, or going from six entries to four would leave the old n4 and n5 behind.
      FIni.EraseSection(RecentSection);
      WriteIniSection(RecentSection, lines);
      FIni.EraseSection(RecentModesSection);
      // WriteIniSection has already flushed by now, so these modes reach the disk with the next
      // Flush, not with the lines.
      for(std::size_t i = 0; i < FRecent.size(); ++i)
         WriteSettingInteger(FIni, RecentModesSection, "t" + std::to_string(i), FRecent[i].Mode);
   }

   // Writes the whole of FIni out and tells whether that worked. Without a file name, or after a
   // failed read, nothing is written, which keeps an unreadable file as it is.
   bool TViewerSettings::Flush()
   {
      if(FIni.FileName().empty() || !FIni.ReadError().empty())
         return false;
      std::string error;
      if(ReplaceFileContents(FIni.FileName(), FIni.Encode(), error))
         return true;
      trace("Plotwell settings: " + error);
      // Each failed replacement is traced, but the user is told only the first time, so repeated
      // saves do not bring up the message again.
      if(!FToldFlushFailure)
      {
         FToldFlushFailure = true;
         // the reason names the file
         ShowPlainMessage("The settings could not be saved: " + error + ".");
      }
      return false;
   }

   void TViewerSettings::AddRecentFilename(std::string_view Filename, TViewMode ViewMode)
   {
      std::string name(Filename);
      if(ViewMode == vmDBGrid)
      {
         // The login goes before both the search and the storing, so the recent list receives no
         // user name or password from here. An entry for the same table is removed, and the table
         // moves to the newest place at the end.
         name = WithoutLogin(std::move(name));
         auto const same = FindTableEntry(FRecent, name);
         if(same != FRecent.end())
            FRecent.erase(same);
      }
      FRecent.push_back({std::move(name), ViewMode});
      // A file of an older run may hold more; the list keeps the newest.
      while(FRecent.size() > MaxRecentFiles)
         FRecent.erase(FRecent.begin());
      RewriteRecentSections();
      Flush();
      if(FNotify)
         FNotify(vcRecentFilesChanged, 1);
   }

   void TViewerSettings::RemoveRecentFilename(std::string_view Filename, TViewMode ViewMode)
   {
      // Stays at the end for vmCSV, which has no case that searches, so nothing is removed and no
      // one is notified.
      std::vector<TRecentEntry>::iterator found = FRecent.end();
      switch(ViewMode)
      {
         case vmDBGrid:
            // The login is stripped as AddRecentFilename does it, so the name is compared in the
            // form it was stored in.
            found = FindTableEntry(FRecent, WithoutLogin(std::string(Filename)));
            break;
         case vmGrid:
         case vmText:
         case vmHex:
            // The whole line is compared with the name, so this finds an entry only once its "n0="
            // prefix has been taken off.
            found = std::find_if(FRecent.begin(), FRecent.end(),
               [&](TRecentEntry const &entry) { return SameText(entry.Line, Filename); });
            break;
         case vmCSV:
            break;
      }
      if(found == FRecent.end())
         return;
      FRecent.erase(found);
      // Told after the erase, so a listener that reads the list finds the entry gone.
      if(FNotify)
         FNotify(vcRecentFilesChanged, 2);
   }

   void TViewerSettings::SetRememberConnection(bool Value, std::string_view SelectedDataSource)
   {
      // Setting the same value again neither rewrites the sections nor notifies.
      if(Value == FRememberConnection)
         return;
      FRememberConnection = Value;
      if(!Value)
      {
         // Switching remembering off strips the login from the entries of the selected data source
         // only; entries of other sources stay as they are.
         for(TRecentEntry &entry: FRecent)
         {
            if(SameText(GetDelimitedValue("Data Source", entry.Line, ';'), SelectedDataSource))
               entry.Line = WithoutLogin(std::move(entry.Line));
         }
      }
      RewriteRecentSections();
      if(FNotify)
         FNotify(vcRecentFilesChanged, 1);
   }

   // Cuts each line after its first "=", so "n0=a.txt" becomes "a.txt". A line without one is kept
   // whole, since npos + 1 wraps to 0. It must run just once on loaded entries: a second pass
   // would cut "Orders;Data Source=x" down to "x".
   void MakeRecentEntriesBare(std::vector<TRecentEntry> &Entries)
   {
      for(TRecentEntry &entry: Entries)
         entry.Line = entry.Line.substr(entry.Line.find('=') + 1);
   }
}
