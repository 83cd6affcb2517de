// Extraction of translatable texts from form files and from the resource
// strings of source files, into entries of the shape language files hold.
#include "plotwell/runtime/TStringLoader.h"

#include "plotwell/runtime/AsciiText.h"

#include <filesystem>
#include <fstream>

namespace Plotwell
{
   namespace
   {
      // The lines of a file, or false when it cannot be read.
      bool read_lines(std::string const &file, std::vector<std::string> &lines)
      {
         std::ifstream in(file, std::ios::binary);
         if(!in)
            return false;
         std::string line;
         while(std::getline(in, line))
            lines.push_back(line);
         // Reaching the end also sets the stream's fail bit, so only bad tells a real read error
         // apart.
         return !in.bad();
      }

      // Appends the control character of a "#" code at text[i] (13, 10 and
      // 39 mean something, other codes nothing); returns the index after it.
      std::size_t control_character(std::string_view text, std::size_t i, std::string &out)
      {
         std::size_t j = i + 1;
         std::int32_t code = 0;
         while(j < text.size() && IsAsciiDigit(text[j]))
         {
            // The cap keeps the number from overflowing: it stops growing at 9999999 at the
            // latest, while the remaining digits are still skipped.
            if(code < 1000000)
               code = code * 10 + (text[j] - '0');
            ++j;
         }
         if(code == 13)
            out += '\r';
         else if(code == 10)
            out += '\n';
         else if(code == 39)
            out += '\'';
         return j;
      }

      // Appends the quoted part that starts at text[i]; returns the index
      // after its closing quote.
      std::size_t quoted_part(std::string_view text, std::size_t i, std::string &out)
      {
         ++i;
         while(i < text.size())
         {
            if(text[i] != '\'')
               out += text[i++];
            else if(i + 1 < text.size() && text[i + 1] == '\'')
            {
               out += '\'';
               i += 2;
            }
            else
               return i + 1;
         }
         // Without a closing quote the rest of the line is the text, and the index is the line's
         // end.
         return i;
      }

      // A literal: quoted parts and control characters joined, anything
      // else skipped; a last lone character is not looked at.
      std::string parse_string(std::string_view text)
      {
         std::string out;
         std::size_t i = 0;
         // Each branch moves i forward, so the loop ends on malformed text too. 'A'#13#10'B' gives
         // A, a carriage return, a line feed and B.
         while(i + 1 < text.size())
         {
            if(text[i] == '\'')
               i = quoted_part(text, i, out);
            else if(text[i] == '#')
               i = control_character(text, i, out);
            else
               ++i;
         }
         return out;
      }

      // Whether c occurs outside the quoted parts of the line: a "+" or ")"
      // inside a text ("C++", "Mean (avg)") is no continuation mark.
      bool has_outside_quotes(std::string_view line, char c)
      {
         bool quoted = false;
         for(char x: line)
         {
            // A doubled quote flips the flag twice and so leaves it as it was.
            if(x == '\'')
               quoted = !quoted;
            else if(x == c && !quoted)
               return true;
         }
         return false;
      }

      // Only the first "=" splits the line, so one inside the text survives. An empty result is
      // what makes readDFMStrings look for the value on the lines that follow.
      std::string after_equals(std::string_view line)
      {
         std::size_t const equals = line.find('=');
         return equals == std::string_view::npos ? std::string() : parse_string(line.substr(equals + 1));
      }

      bool starts_with(std::string_view line, std::string_view prefix)
      {
         return line.substr(0, prefix.size()) == prefix;
      }

      // The property a form-file line sets, as language files name it;
      // empty for one that carries no text.
      std::string dfm_property(std::string_view line)
      {
         // The blank behind the name keeps "Text" from matching a longer property such as
         // "TextHint".
         for(char const *name: {"Caption", "Text", "Hint", "DateCaption", "TimeCaption"})
            if(starts_with(line, std::string(name) + " "))
               return name;
         // The three list properties share one name, which readDFMStrings also tests to choose how
         // it reads the value.
         for(char const *name: {"Lines.Strings ", "Items.Strings ", "Tabs.Strings "})
            if(starts_with(line, name))
               return "Strings.Text";
         return {};
      }
   }

   // Walks the lines with a stack of the open objects. The innermost name makes the ID and the
   // outermost the group: a Caption of 'Go' on OkButton inside MainForm becomes OkButton.Caption
   // in group MainForm. Entries are appended to what the caller passes in, and groupName is set
   // when an outermost object opens.
   bool TStringLoader::readDFMStrings(std::string const &file, std::string &groupName, std::vector<TTransString> &entries)
   {
      std::vector<std::string> lines;
      if(!read_lines(file, lines))
         return false;
      for(std::string &line: lines)
         line = std::string(Trim(line));
      std::vector<std::string> names;
      auto add = [&](std::string const &property, std::string const &value) {
         // An empty text or a lone "-", the caption of a menu separator, needs no translation; a
         // text outside any object has no name to build an ID from.
         if(value.empty() || value == "-" || names.empty())
            return;
         TTransString entry;
         entry.ID = names.back() + "." + property;
         entry.EngText = value;
         entry.Group = names.front();
         entries.push_back(std::move(entry));
      };
      std::size_t i = 0;
      while(i < lines.size())
      {
         // The index moves on at once, so the branches below find the following line at lines[i].
         // The views stay valid because lines is not changed after the trimming.
         std::string_view const line = lines[i++];
         if(StartsText("object", line) || StartsText("inherited", line))
         {
            std::size_t const blank = line.find(' ');
            std::string name;
            if(blank != std::string_view::npos)
            {
               std::size_t const colon = line.find(':', blank + 1);
               // For "object OkButton: TButton" the blank is at 6 and the colon at 15, so 8
               // characters from 7 on are the name. Without a colon the rest of the line is taken.
               name = std::string(Trim(line.substr(blank + 1, colon == std::string_view::npos ? colon : colon - blank - 1)));
            }
            if(names.empty())
               groupName = name;
            names.push_back(name);
            continue;
         }
         if(SameText(line, "item"))
         {
            // A collection item has its own "end", so it needs a place on the stack; otherwise
            // that "end" would remove the object around it. Texts inside get IDs that begin with
            // this name.
            names.push_back("ignoreitem");
            continue;
         }
         if(SameText(line, "end") || SameText(line, "end>"))
         {
            // "end>" closes the last item together with its collection. The collection was never
            // pushed, so one pop is right for both spellings.
            if(!names.empty())
               names.pop_back();
            continue;
         }
         // The captions of all columns form one entry, one per line: 'Name' and 'Size' give
         // "Name", a line feed and "Size". This loop consumes the items itself, so they never
         // reach the stack.
         if(starts_with(line, "Columns = <"))
         {
            // A list without items leaves the next line unread for the main loop.
            if(i >= lines.size() || !SameText(lines[i], "item"))
               continue;
            ++i;
            std::string captions;
            bool first = true;
            while(i < lines.size() && !starts_with(lines[i], "end>"))
            {
               if(starts_with(lines[i], "Caption"))
               {
                  // The flag, rather than a test for empty captions, decides on the line feed, so
                  // an empty first caption still keeps its line.
                  captions += (first ? "" : "\n") + after_equals(lines[i]);
                  first = false;
               }
               ++i;
            }
            if(i < lines.size())
               ++i;
            add("Columns.Captions", captions);
            continue;
         }
         std::string const property = dfm_property(line);
         if(property.empty())
            continue;
         std::string value = after_equals(line);
         // The opening "(" of a list is skipped by parse_string, so the value is still empty here
         // and the strings are read from the following lines.
         if(value.empty() && property == "Strings.Text")
         {
            while(i < lines.size())
            {
               std::string_view const next = lines[i++];
               // A line without text can still close the list with a lone ")"; any other is passed
               // over.
               if(next.find('\'') == std::string_view::npos && next.find('#') == std::string_view::npos)
               {
                  if(has_outside_quotes(next, ')'))
                     break;
                  continue;
               }
               value += parse_string(next);
               if(has_outside_quotes(next, ')'))
                  break;
               // A "+" joins the next line to the same string, while its absence ends a string of
               // the list. The lines 'One', 'Two' + and ' more') give "One", a line feed and "Two
               // more"; the ")" stops the loop before another line feed is added.
               if(!has_outside_quotes(next, '+'))
                  value += '\n';
            }
         }
         else if(value.empty())
         {
            // A long single text is split over lines joined by "+"; the first line without one
            // outside its quotes is the last.
            while(i < lines.size())
            {
               std::string_view const next = lines[i++];
               value += parse_string(next);
               if(!has_outside_quotes(next, '+'))
                  break;
            }
         }
         add(property, value);
      }
      return true;
   }

   // Reads the declarations behind the first "resourcestring" line, up to the first line that does
   // not look like one. The file name without its extension becomes the group. A file without such
   // a section gives true and adds nothing.
   bool TStringLoader::readPasStrings(std::string const &file, std::vector<TTransString> &entries)
   {
      std::vector<std::string> lines;
      if(!read_lines(file, lines))
         return false;
      std::string const group = std::filesystem::path(file).stem().string();
      std::size_t i = 0;
      while(i < lines.size() && !SameText(Trim(lines[i]), "resourcestring"))
         ++i;
      if(i < lines.size())
         ++i;
      while(i < lines.size())
      {
         std::string_view line = Trim(lines[i]);
         if(line.empty() || starts_with(line, "//"))
         {
            ++i;
            continue;
         }
         std::size_t const quote = line.find('\'');
         // A line without a quote, such as the keyword of the next section, ends the reading.
         if(quote == std::string_view::npos)
            break;
         std::string id;
         for(char c: line.substr(0, quote))
            if(c != '=')
               id += c;
         id = std::string(Trim(id));
         // A declaration needs a name and a "=" before its first quote: "SOpen = 'Open';" gives
         // the ID SOpen. Anything else ends the section.
         if(id.empty() || line.substr(0, quote).find('=') == std::string_view::npos)
            break;
         TTransString entry;
         entry.ID = id;
         entry.Group = group;
         bool ended = false;
         std::size_t at = quote;
         // One declaration may run over several lines: 'One ' + followed by 'two'; gives "One
         // two". Scanning begins at the first quote and at the start of each later line.
         while(true)
         {
            while(at < line.size())
            {
               if(line[at] == '\'')
                  at = quoted_part(line, at, entry.EngText);
               else if(line[at] == '#')
                  at = control_character(line, at, entry.EngText);
               else if(line[at] == ';' || line.substr(at, 2) == "//")
               {
                  // Only ";" ends the declaration; a "//" ends just the line. Either mark inside a
                  // text is never seen here, as quoted_part has already passed over it.
                  ended = line[at] == ';';
                  std::size_t const comment = line.find("//", at);
                  if(comment != std::string_view::npos)
                  {
                     std::string_view const note = Trim(line.substr(comment + 2));
                     // Notes are kept for the translator's context, one per line: "'Open'; //
                     // menu" adds "menu".
                     if(!note.empty())
                        entry.Context += (entry.Context.empty() ? "" : "\n") + std::string(note);
                  }
                  break;
               }
               else
                  ++at;
            }
            // Moves on before the test, so the outer loop resumes behind the declaration. One cut
            // off by the end of the file is still added.
            ++i;
            if(ended || i >= lines.size())
               break;
            line = Trim(lines[i]);
            at = 0;
         }
         entries.push_back(std::move(entry));
      }
      return true;
   }
}
