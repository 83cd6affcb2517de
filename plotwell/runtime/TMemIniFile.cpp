/*
 * Parses ini text into ordered sections of lines, answers look-ups from them and writes them back.
 * The constructor checks the whole text with parse_problem before SetText stores it; both, and
 * WriteString's trial of a new entry, go through parse_line, so what is accepted for writing is
 * what a later reading gives. Look-ups go through FindSection and FindLine, where the first match
 * wins. UpdateFile sends Encode's bytes to disk, unless FReadError shows that the file could not
 * be read at the start.
 */
#include "plotwell/runtime/TMemIniFile.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/IntegerText.h"
#include "plotwell/runtime/ReplaceFile.h"
#include "plotwell/runtime/TextEncoding.h"
#include "plotwell/runtime/Trace.h"

namespace Plotwell
{
   namespace
   {
      enum class LineKind
      {
         skipped,
         section,
         key,
         kept
      };

      // Both views point into the line given to parse_line, so they are good only as long as that
      // text is.
      struct ParsedLine
      {
         LineKind kind = LineKind::skipped;
         std::string_view name;
         std::string_view value;
      };

      // The order of the tests decides the doubtful cases: "[a=b]" is a section, though it has a
      // "=", while "[a]=1" does not end in a bracket and becomes the key "[a]" with value "1".
      // "=5" is a key with an empty name.
      ParsedLine parse_line(std::string_view raw)
      {
         ParsedLine line;
         std::string_view const text = Trim(raw);
         if(text.empty() || text.front() == ';')
            return line;
         if(text.size() >= 2 && text.front() == '[' && text.back() == ']')
         {
            line.kind = LineKind::section;
            line.name = Trim(text.substr(1, text.size() - 2));
            return line;
         }
         std::size_t const equals = text.find('=');
         if(equals == std::string_view::npos)
         {
            line.kind = LineKind::kept;
            line.value = text;
            return line;
         }
         line.kind = LineKind::key;
         line.name = Trim(text.substr(0, equals));
         line.value = Trim(text.substr(equals + 1));
         return line;
      }

      // The line at the start of rest, taken off it with its end (CR, LF or
      // CR LF).
      std::string_view next_line(std::string_view &rest)
      {
         // With "a\r\nb" end is 1 and three bytes go, leaving "b"; a lone CR or LF takes one, so
         // "\n\n" gives two empty lines. Without a line end, substr up to npos takes the whole
         // rest.
         std::size_t const end = rest.find_first_of("\r\n");
         std::string_view const line = rest.substr(0, end);
         if(end == std::string_view::npos)
            rest = {};
         else
            rest.remove_prefix(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
         return line;
      }

      // Why the text is no ini file, else empty: a file of other data is
      // not taken for one, to be written over with the little read of it.
      std::string parse_problem(std::string_view text)
      {
         bool section_seen = false;
         bool other_seen = false;
         std::size_t number = 0;
         while(!text.empty())
         {
            ++number;
            std::string_view const raw = next_line(text);
            // Measured before trimming and without the line end, so spaces at the ends of a line
            // count too.
            if(raw.size() > TMemIniFile::MaxLineBytes)
               return "line " + std::to_string(number) + " is longer than the "
                  + std::to_string(TMemIniFile::MaxLineBytes) + " bytes a line may hold";
            if(raw.find('\0') != std::string_view::npos)
               return "line " + std::to_string(number) + " holds a NUL character";
            LineKind const kind = parse_line(raw).kind;
            section_seen = section_seen || kind == LineKind::section;
            other_seen = other_seen || kind == LineKind::key || kind == LineKind::kept;
         }
         // An empty text, or one of comments alone, passes, so such a file can still be written
         // to.
         if(other_seen && !section_seen)
            return "it holds no [section] line";
         return std::string();
      }

      // A line break, or a NUL that the reading refuses the whole file for.
      bool has_line_break(std::string_view text)
      {
         // The length 3 is given because a view made from the literal alone would stop at its NUL.
         return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
      }

      bool is_utf8(std::string_view text)
      {
         std::size_t replaced = 0;
         ValidUtf8(text, replaced);
         return replaced == 0;
      }
   }

   TMemIniFile::TMemIniFile(std::string FileName): FFileName(std::move(FileName))
   {
      std::string bytes, error;
      bool missing = false;
      if(ReadWholeFile(FFileName, bytes, missing, error, MaxFileBytes))
      {
         std::size_t replaced = 0;
         std::string const problem = parse_problem(DecodeMarkedText(bytes, replaced));
         if(problem.empty())
            SetText(bytes);
         else
            error = "cannot parse " + FFileName + ": " + problem;
      }
      // A missing file leaves FReadError empty, so that UpdateFile may create it; another failure
      // is kept there and prevents the write.
      if(!error.empty() && !missing)
      {
         FReadError = error;
         trace("TMemIniFile: " + error);
      }
   }

   // Makes no check for a problem and leaves FReadError alone, so new text does not lift the block
   // on UpdateFile after a failed read.
   void TMemIniFile::SetText(std::string_view bytes)
   {
      FSections.clear();
      FReplaced = 0;
      std::string const text = DecodeMarkedText(bytes, FReplaced);
      if(FReplaced != 0)
         trace("TMemIniFile: " + IntToStr(static_cast<std::int64_t>(FReplaced)) + " characters of " + FFileName
            + " could not be decoded");
      std::string_view rest = text;
      while(!rest.empty())
      {
         ParsedLine const line = parse_line(next_line(rest));
         switch(line.kind)
         {
         case LineKind::skipped:
            break;
         case LineKind::section:
            FSections.push_back(TSection{std::string(line.name), {}});
            break;
         case LineKind::key:
         case LineKind::kept:
            // A line before the first section has no place to go and is dropped. The views point
            // into text, which ends with this call, so the line stores copies.
            if(!FSections.empty())
               FSections.back().Lines.push_back(
                  TLine{line.kind == LineKind::key, std::string(line.name), std::string(line.value)});
            break;
         }
      }
   }

   TMemIniFile::TSection const *TMemIniFile::FindSection(std::string_view Section) const
   {
      Section = Trim(Section);
      for(TSection const &section: FSections)
         if(SameText(section.Name, Section))
            return &section;
      return nullptr;
   }

   TMemIniFile::TLine const *TMemIniFile::FindLine(std::string_view Section, std::string_view Ident) const
   {
      TSection const *section = FindSection(Section);
      if(section == nullptr)
         return nullptr;
      Ident = Trim(Ident);
      // Kept lines have an empty Name, so without HasName an empty Ident would match them.
      for(TLine const &line: section->Lines)
         if(line.HasName && SameText(line.Name, Ident))
            return &line;
      return nullptr;
   }

   std::string TMemIniFile::ReadString(std::string_view Section, std::string_view Ident, std::string_view Default) const
   {
      TLine const *line = FindLine(Section, Ident);
      return line != nullptr ? line->Value : std::string(Default);
   }

   std::int32_t TMemIniFile::ReadInteger(std::string_view Section, std::string_view Ident, std::int32_t Default) const
   {
      TLine const *line = FindLine(Section, Ident);
      return line != nullptr ? StrToIntDef(line->Value, Default) : Default;
   }

   bool TMemIniFile::ReadBool(std::string_view Section, std::string_view Ident, bool Default) const
   {
      // A value such as "true" is no integer and so gives Default, whichever that is.
      return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
   }

   // Builds the two lines as GetText would and parses them again. Key "a=b" with value "1" makes
   // "a=b=1", which reads back as key "a", so it is refused; key "[k" with value "v]" makes
   // "[k=v]", a section, and is refused too. An "=" in the value does no harm, since the first one
   // divides.
   bool TMemIniFile::WriteString(std::string_view Section, std::string_view Ident, std::string_view Value)
   {
      // The lines as they would be written must read back as this section and key.
      bool readable = !has_line_break(Section) && !has_line_break(Ident) && !has_line_break(Value)
         && is_utf8(Section) && is_utf8(Ident) && is_utf8(Value);
      if(readable)
      {
         std::string const section_line = "[" + std::string(Trim(Section)) + "]";
         ParsedLine const as_section = parse_line(section_line);
         std::string const key_line = std::string(Trim(Ident)) + "=" + std::string(Trim(Value));
         ParsedLine const as_key = parse_line(key_line);
         // The length limit counts here because one longer line would make the next start refuse
         // the whole file.
         readable = as_section.kind == LineKind::section && as_section.name == Trim(Section)
            && as_key.kind == LineKind::key && as_key.name == Trim(Ident) && as_key.value == Trim(Value)
            && section_line.size() <= MaxLineBytes && key_line.size() <= MaxLineBytes;
      }
      if(!readable)
      {
         trace("TMemIniFile: refused to write [" + std::string(Section) + "] " + std::string(Ident)
            + ": it would not read back as written");
         return false;
      }
      std::string const name(Trim(Ident));
      std::string const value(Trim(Value));
      TSection *section = FindSection(Section);
      if(section == nullptr)
      {
         FSections.push_back(TSection{std::string(Trim(Section)), {}});
         section = &FSections.back();
      }
      // Only the first match changes, the one FindLine reads. It also takes the new spelling:
      // writing "WIDTH" over "Width" renames the key where it stands.
      for(TLine &line: section->Lines)
         if(line.HasName && SameText(line.Name, name))
         {
            line.Name = name;
            line.Value = value;
            return true;
         }
      section->Lines.push_back(TLine{true, name, value});
      return true;
   }

   bool TMemIniFile::WriteInteger(std::string_view Section, std::string_view Ident, std::int32_t Value)
   {
      return WriteString(Section, Ident, IntToStr(Value));
   }

   bool TMemIniFile::WriteBool(std::string_view Section, std::string_view Ident, bool Value)
   {
      return WriteString(Section, Ident, Value ? "1" : "0");
   }

   bool TMemIniFile::SectionExists(std::string_view Section) const
   {
      return FindSection(Section) != nullptr;
   }

   bool TMemIniFile::ValueExists(std::string_view Section, std::string_view Ident) const
   {
      return FindLine(Section, Ident) != nullptr;
   }

   std::vector<std::string> TMemIniFile::ReadSections() const
   {
      std::vector<std::string> names;
      for(TSection const &section: FSections)
         names.push_back(section.Name);
      return names;
   }

   std::vector<std::string> TMemIniFile::ReadSection(std::string_view Section) const
   {
      std::vector<std::string> keys;
      if(TSection const *section = FindSection(Section))
         for(TLine const &line: section->Lines)
            if(line.HasName)
               keys.push_back(line.Name);
      return keys;
   }

   std::vector<std::string> TMemIniFile::ReadSectionValues(std::string_view Section) const
   {
      std::vector<std::string> lines;
      if(TSection const *section = FindSection(Section))
         for(TLine const &line: section->Lines)
            lines.push_back(line.HasName ? line.Name + "=" + line.Value : line.Value);
      return lines;
   }

   void TMemIniFile::EraseSection(std::string_view Section)
   {
      Section = Trim(Section);
      std::erase_if(FSections, [&](TSection const &section) { return SameText(section.Name, Section); });
   }

   void TMemIniFile::DeleteKey(std::string_view Section, std::string_view Ident)
   {
      TSection *section = FindSection(Section);
      if(section == nullptr)
         return;
      Ident = Trim(Ident);
      for(auto line = section->Lines.begin(); line != section->Lines.end(); ++line)
         if(line->HasName && SameText(line->Name, Ident))
         {
            section->Lines.erase(line);
            return;
         }
   }

   // The file name and any read error stay; UpdateFile then writes a file of the byte-order mark
   // alone, if no read error blocks it.
   void TMemIniFile::Clear()
   {
      FSections.clear();
   }

   std::string TMemIniFile::GetText() const
   {
      // A section without lines still gets its header. Comments and blank lines were dropped on
      // reading, so they do not come back.
      std::string text;
      for(TSection const &section: FSections)
      {
         text += "[" + section.Name + "]\r\n";
         for(TLine const &line: section.Lines)
         {
            if(line.HasName)
               text += line.Name + "=";
            text += line.Value;
            text += "\r\n";
         }
      }
      return text;
   }

   std::string TMemIniFile::Encode() const
   {
      // Without the mark the next reading would take the bytes as code page 1252 and garble text
      // that is not ASCII.
      return std::string(Utf8ByteOrderMark) + GetText();
   }

   bool TMemIniFile::UpdateFile()
   {
      if(FFileName.empty())
         return false;
      // After a failed read the memory holds none of the file, so writing it would replace the
      // contents with next to nothing.
      if(!FReadError.empty())
      {
         trace("TMemIniFile: not writing over " + FFileName + ", which could not be read");
         return false;
      }
      std::string error;
      if(!ReplaceFileContents(FFileName, Encode(), error))
      {
         trace("TMemIniFile: " + error);
         return false;
      }
      return true;
   }

   bool TMemIniFile::operator==(TMemIniFile const &other) const
   {
      // Order and spelling count, unlike in look-ups: "Width" and "WIDTH" differ here. File names,
      // read errors and replaced counts do not matter.
      return FSections == other.FSections;
   }
}
