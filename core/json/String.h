#ifndef CORE_JSON_STRING_H
#define CORE_JSON_STRING_H

#include "core/StrUni.h"
#include "core/json/ValueBase.h"

namespace Qel
{
   namespace Json
   {
      // UTF-8 text: the reader decodes escapes into UTF-8 and the writer
      // expects it.
      class String: public ValueBase
      {
      public:
         String()
         { }
         explicit String(StrAsc const &value_):
            value(value_)
         { }

         StrAsc &get_value()
         { return value; }
         StrAsc const &get_value() const
         { return value; }

         ValueBase *clone() const override
         { return new String(value); }
         value_type get_type() const override
         { return value_string; }
         void format(std::ostream &out, bool indent = false, int level = 0) const override;
         char parse(std::istream &in, char first, int *row, int *column) override;
         // The same within a document whose source is already open.
         char parse_from(ReadHelpers::Source &source, char first);

      private:
         // Reads a string's text into value (emptied first); a failed read
         // leaves what was read so far.
         static char read_text(ReadHelpers::Source &source, char first, StrAsc &value);

         StrAsc value;
      };

      // Pure ASCII text with every UTF-16 unit above 0x7F as \uXXXX (lower
      // case hex), ready for format_string. With utf8 clear the text is
      // copied unchanged.
      StrAsc make_ascii_string(StrAsc const &text, bool utf8 = true);
      StrAsc make_ascii_string(StrUni const &text);

      // Writes ASCII text escaped for a JSON string (without the quotes). An
      // escape already in the text (a backslash and u) passes unchanged.
      std::ostream &format_string(std::ostream &out, StrAsc const &text);
   }
}

#endif
