#ifndef PLOTWELL_RUNTIME_TMEMINIFILE_H
#define PLOTWELL_RUNTIME_TMEMINIFILE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // An ini file held whole in memory: reads and writes change only the
   // memory, UpdateFile writes it back.
   //
   // Reading, line by line (a line ends at CR, LF or CR LF): each line is
   // trimmed; empty lines and lines starting with ";" are dropped; "[name]"
   // starts a section (the name trimmed); inside a section a line with "="
   // is a key (trimmed, before the first "=") and its value (the trimmed
   // rest), a line without "=" is kept as it is; lines before the first
   // section are dropped. Sections and keys match ignoring the case of ASCII
   // letters, and the names given to the members are trimmed too; of two
   // sections or keys of one name the first is the one read.
   // The encoding follows the byte-order mark (UTF-8, UTF-16 either way);
   // without one the file is code page 1252.
   //
   // Writing: UTF-8 with a byte-order mark, CR LF line ends. A key already
   // there keeps its place; new keys and sections are appended.
   //
   // Main thread only, or one thread at a time.
   class TMemIniFile
   {
   public:
      // An empty file of no name; UpdateFile does nothing.
      TMemIniFile() = default;

      // Reads the file; a missing one is empty. A file that exists but
      // cannot be read or is no ini file (larger than MaxFileBytes, a line
      // longer than MaxLineBytes, a NUL character, text without a section)
      // is empty too and is never written over (ReadError says why), so a
      // passing fault or a file of other data cannot cost its contents.
      explicit TMemIniFile(std::string FileName);

      static constexpr std::size_t MaxFileBytes = 16u << 20;
      static constexpr std::size_t MaxLineBytes = 65536;

      std::string const &FileName() const noexcept { return FFileName; }
      std::string const &ReadError() const noexcept { return FReadError; }

      // Characters of the file that could not be decoded (each read as U+FFFD).
      std::size_t ReplacedCharacters() const noexcept { return FReplaced; }

      std::string ReadString(std::string_view Section, std::string_view Ident, std::string_view Default) const;
      std::int32_t ReadInteger(std::string_view Section, std::string_view Ident, std::int32_t Default) const;
      // True for any integer but 0.
      bool ReadBool(std::string_view Section, std::string_view Ident, bool Default) const;

      // Stored trimmed, as a later read would see it. A write that could not
      // be read back as written (a line break anywhere, "=" in the key, a
      // key that would read as a comment or a section, text that is not
      // UTF-8) changes nothing and gives false.
      bool WriteString(std::string_view Section, std::string_view Ident, std::string_view Value);
      bool WriteInteger(std::string_view Section, std::string_view Ident, std::int32_t Value);
      bool WriteBool(std::string_view Section, std::string_view Ident, bool Value);

      bool SectionExists(std::string_view Section) const;
      bool ValueExists(std::string_view Section, std::string_view Ident) const;

      std::vector<std::string> ReadSections() const;
      // The keys of the section, in file order.
      std::vector<std::string> ReadSection(std::string_view Section) const;
      // Its lines as the file holds them: "key=value", and kept lines as they are.
      std::vector<std::string> ReadSectionValues(std::string_view Section) const;

      // Every section of that name goes, so no older copy comes to light.
      void EraseSection(std::string_view Section);
      void DeleteKey(std::string_view Section, std::string_view Ident);
      void Clear();

      // Writes the memory to the file (see ReplaceFileContents); false, and
      // traced, when it cannot, or when the file was unreadable at start.
      bool UpdateFile();

      // Replaces the memory by what the bytes say (as a file's contents).
      void SetText(std::string_view bytes);
      // The lines as UpdateFile writes them, without the byte-order mark.
      std::string GetText() const;
      // The bytes UpdateFile writes.
      std::string Encode() const;

      bool operator==(TMemIniFile const &other) const;

   private:
      struct TLine
      {
         bool HasName = false;
         std::string Name;    // the key; empty for a kept line
         std::string Value;   // the value, or the kept line
         bool operator==(TLine const &) const = default;
      };
      struct TSection
      {
         std::string Name;
         std::vector<TLine> Lines;
         bool operator==(TSection const &) const = default;
      };

      TSection const *FindSection(std::string_view Section) const;
      TSection *FindSection(std::string_view Section)
      { return const_cast<TSection *>(static_cast<TMemIniFile const *>(this)->FindSection(Section)); }
      TLine const *FindLine(std::string_view Section, std::string_view Ident) const;

      std::string FFileName;
      std::string FReadError;
      std::size_t FReplaced = 0;
      std::vector<TSection> FSections;
   };
}

#endif
