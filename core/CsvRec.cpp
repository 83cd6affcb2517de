#include "core/CsvRec.h"

namespace Qel
{
   CsvRec::CsvRec():
      escape_pending(false),
      in_quotes(false),
      separator_seen(false),
      field_quoted(false)
   { }

   CsvRec::CsvRec(CsvRec const &other):
      fields(other.fields),
      escape_pending(false),
      in_quotes(false),
      separator_seen(false),
      field_quoted(false)
   { }

   CsvRec &CsvRec::operator=(CsvRec const &other)
   {
      if(this != &other)
      {
         fields = other.fields;
         quoted_positions.clear();
         field.clear();
         escape_pending = in_quotes = separator_seen = field_quoted = false;
      }
      return *this;
   }

   CsvRec::~CsvRec()
   { }

   void CsvRec::read(std::istream &in)
   {
      start_record();
      while(true)
      {
         int const c = in.get();
         if(in.fail() || in.bad())
            break;
         if(add_char(static_cast<char>(c)))
            break;
      }
      finish_field();
   }

   void CsvRec::read(FILE *in)
   {
      start_record();
      char c;
      while(std::fread(&c, 1, 1, in) == 1)
      {
         if(add_char(c))
            break;
      }
      finish_field();
   }

   void CsvRec::start_record()
   {
      field_quoted = false;
      escape_pending = false;
      in_quotes = false;
      separator_seen = false;
      field.clear();
      quoted_positions.clear();
      fields.clear();
   }

   void CsvRec::finish_field()
   {
      if(field_quoted)
         quoted_positions.push_back(static_cast<std::uint32_t>(fields.size()));
      field_quoted = false;
      fields.push_back(field);
      field.clear();
   }

   bool CsvRec::add_char(char c)
   {
      if(escape_pending)
      {
         field.append_char(c);
         escape_pending = false;
         return false;
      }
      switch(c)
      {
      case '\n':
         return true;

      case '\r':
         break;

      case '\\':
         escape_pending = true;
         break;

      case '"':
         in_quotes = !in_quotes;
         if(in_quotes)
            field_quoted = true;
         break;

      case ',':
         if(in_quotes)
            field.append_char(c);
         else
         {
            finish_field();
            separator_seen = true;
         }
         break;

      default:
         field.append_char(c);
         break;
      }
      return false;
   }
}
