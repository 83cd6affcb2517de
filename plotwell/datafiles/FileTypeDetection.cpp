/*
 * Decides the type of a data file by running a chain of content tests over one TFileParser. The
 * tests share the parser's position: some rewind first, others go on from where the test before
 * them stopped, so their order in GetFileType is part of the result. The first test that accepts
 * sets the type, and a quoted format name near the start then overrides it. The parser is limited
 * before the first test, which bounds even the scan for repeated ids.
 */
#include "plotwell/datafiles/FileTypeDetection.h"

#include "plotwell/datafiles/ArrayIds.h"
#include "plotwell/datafiles/TFileParser.h"
#include "plotwell/runtime/AsciiText.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10;

      bool at_end(TFileParser &parser)
      {
         return parser.Position() >= parser.FileSize();
      }

      // Accepts a file that opens with "<?" and then the word xml, in any case, before a blank or
      // "=".
      bool is_xml(TFileParser &parser)
      {
         parser.ResetFileLocation();
         parser.GetNextCharacter(false, true);
         if(!parser.Match('<', true))
            return false;
         parser.GetNextCharacter(false, true);
         if(!parser.Match('?', true))
            return false;
         return SameText(parser.GetUTF8StringUntilMatch(" =", false), "xml");
      }

      // A byte taken as a Latin-1 character, classified without the locale.
      bool printable(std::uint8_t c)
      {
         // The accented letters begin at 0xC0; 0xD7 and 0xF7 are the multiplication and division
         // signs, so they are left out.
         bool const latin_letter = (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xB5 || c == 0xBA;
         return IsAsciiLetter(static_cast<char>(c)) || latin_letter || c == 9 || c == LF || c == CR
            || (c >= ' ' && c <= '~');
      }

      // Needs two 0xFC bytes among up to 64, and at least one byte that is not printable. 0xFC
      // itself counts as a Latin-1 letter, so text with that letter in it is not taken for final
      // storage. Reading goes on from where is_xml stopped.
      bool is_final_storage(TFileParser &parser)
      {
         int markers = 0;
         bool all_printable = true;
         for(int i = 0; i < 64 && !at_end(parser); ++i)
         {
            std::uint8_t const c = parser.GetNextCharacter(false, true);
            if(c == 0xFC)
               ++markers;
            if(!printable(c))
               all_printable = false;
         }
         return markers >= 2 && !all_printable;
      }

      // Looks for three items in a row, each "0", a digit, anything up to a blank, and then a run
      // of separators, as in "01+0115 02+0189 03+0020 ". A file that ends before an item's blank
      // fails.
      bool is_printable_array(TFileParser &parser)
      {
         parser.ResetFileLocation();
         for(int item = 0; item < 3; ++item)
         {
            parser.ReadByte();
            std::uint8_t const first = parser.CurrentCharacter();
            parser.ReadByte();
            if(first != '0' || !TFileParser::IsDigit(parser.CurrentCharacter()))
               return false;
            do
            {
               if(at_end(parser))
                  return false;
               parser.ReadByte();
            } while(parser.CurrentCharacter() != ' ');
            do
               parser.ReadByte();
            while(!at_end(parser)
               && (parser.CurrentCharacter() == ' ' || parser.CurrentCharacter() == CR
                  || parser.CurrentCharacter() == LF || parser.CurrentCharacter() == 0x14));
            // The loop above has already read the first character of the next item; one step back
            // lets the next round read it again.
            parser.JumpBackwardBy(1);
         }
         return true;
      }

      // The comma-delimited array test (and, with quotes allowed, the CSV one)
      // on the line after the current one.
      bool is_delimited(TFileParser &parser, bool quotes_allowed)
      {
         // Each call moves on a line from the current position, so a first line that may be cut or
         // a heading is passed over. When that reaches the end, as in a file of one line, the test
         // starts again from the beginning.
         parser.NextLine();
         if(at_end(parser))
            parser.ResetFileLocation();
         std::string_view const allowed = quotes_allowed ? "\n +,-.0123456789:E\"" : "\n +,-.0123456789:E";
         std::string text;
         for(int i = 0; i < 31; ++i)
         {
            if(at_end(parser))
               break;
            std::uint8_t const c = parser.GetNextCharacter(false, true);
            if(c == 0 && at_end(parser))
               break;
            if(allowed.find(static_cast<char>(c)) == std::string_view::npos)
            {
               // A character outside the set is forgiven when it is the last of the file, and the
               // sample ends before it.
               if(!at_end(parser))
                  return false;
               break;
            }
            text += static_cast<char>(c);
         }
         std::vector<std::string_view> items;
         std::string_view rest(text);
         for(;;)
         {
            std::size_t const comma = rest.find(',');
            items.push_back(rest.substr(0, comma));
            if(comma == std::string_view::npos)
               break;
            rest.remove_prefix(comma + 1);
         }
         // The first item stands where an array id would, so it may have no decimal point:
         // "101,2.5,3.1" goes on, "1.5,2,3" does not.
         if(items.front().find('.') != std::string_view::npos)
            return false;
         items.erase(items.begin());
         // Two more items are needed after the first, so a line of two columns is not enough.
         if(items.size() < 2)
            return false;
         for(std::string_view item: items)
         {
            double value = 0;
            // Items of one or two characters are not parsed, because the 31-character sample may
            // cut a number down to a bare sign.
            if(item.size() > 2 && !TryStrToFloat(item, value))
               return false;
         }
         return true;
      }

      // Whether some line's leading id (within the parser's limit) comes
      // again, as the records of an array do; a first column that never
      // repeats, such as a record count, is a column of a CSV. A sample of a
      // single id says nothing against arrays; lines of no id are no array's.
      // Leaves the position as it was.
      bool ids_repeat(TFileParser &parser)
      {
         std::uint64_t const back = parser.Position();
         std::unordered_set<std::int32_t> seen;
         std::string head;
         bool repeat = false;
         auto const line_ends = [&] {
            std::int32_t id = 0;
            // insert reports false for an id already in the set. Ids 101, 102, 101 repeat on the
            // third line, while 1, 2, 3 never do.
            if(LineArrayId(head, id) && !seen.insert(id).second)
               repeat = true;
            head.clear();
         };
         for(std::uint64_t at = 0; !repeat;)
         {
            std::string_view const bytes = parser.BytesAt(at);
            if(bytes.empty())
               break;
            for(std::size_t i = 0; i < bytes.size() && !repeat; ++i)
            {
               char const c = bytes[i];
               if(c == CR || c == LF)
                  line_ends();
               else if(head.size() < 8)
                  head += c;
            }
            at += bytes.size();
         }
         // The last line may have no line end and is judged here.
         if(!repeat)
            line_ends();
         parser.SeekTo(back);
         // Lines that begin with no id at all (a date, a name) are no array's.
         return repeat || seen.size() == 1;
      }

      // A first quoted token within the first 31 characters naming a table format.
      TViewFileType table_format(TFileParser &parser)
      {
         parser.ResetFileLocation();
         bool found = false;
         for(int i = 0; i < 31 && !at_end(parser); ++i)
            if(parser.GetNextCharacter(false, true) == '"')
            {
               found = true;
               break;
            }
         if(!found)
            return ftUnknown;
         std::string token;
         while(!at_end(parser))
         {
            parser.ReadByte();
            if(parser.CurrentCharacter() == '"')
               break;
            // The longest token kept is 16 characters; one more and it cannot be a format name, so
            // the search stops instead of running on to a far closing quote.
            if(token.size() < 16)
               token += static_cast<char>(parser.CurrentCharacter());
            else
               return ftUnknown;
         }
         static struct
         {
            char const *name;
            TViewFileType type;
         } const names[] = {{"TOACI1", ftTOACI1}, {"TOA5", ftTOA5}, {"TOB1", ftTOB1}, {"TOB2", ftTOB2}, {"TOB3", ftTOB3}};
         for(auto const &entry: names)
            if(SameText(token, entry.name))
               return entry.type;
         return ftUnknown;
      }
   }

   TViewFileType GetFileType(std::string const &FileName)
   {
      if(!FileExists(FileName))
         return ftUnknown;
      TFileParser parser(FileName);
      parser.LimitTo(HeaderReadLimit);
      TViewFileType type = ftUnknown;
      if(is_xml(parser))
         type = ftQELXML;
      else if(is_final_storage(parser))
         type = ftFSF;
      else if(is_printable_array(parser))
         type = ftPRA;
      else if(is_delimited(parser, false) && ids_repeat(parser))
         type = ftClassic;
      else if(is_delimited(parser, true))
         type = ftCSV;
      // This runs even when a test above accepted the file, as the rows of a table file can look
      // like delimited data.
      TViewFileType const table = table_format(parser);
      return table != ftUnknown ? table : type;
   }
}
