#include "core/CsvRec.h"

#include "core/ByteScan.h"
#include "core/StreamBufferRun.h"

#include <algorithm>
#include <cstdint>
#include <stdio.h>

namespace Qel
{
   namespace
   {
      // Spare fields kept past a record that had more than the next one.
      constexpr std::size_t spares_kept = 64;
   }

   CsvRec::CsvRec():
      used(0),
      escape_pending(false),
      in_quotes(false),
      separator_seen(false),
      field_quoted(false)
   { }

   CsvRec::CsvRec(CsvRec const &other):
      fields(other.fields),
      used(fields.size()),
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
         used = fields.size();
         quoted_positions.clear();
         escape_pending = in_quotes = separator_seen = field_quoted = false;
      }
      return *this;
   }

   CsvRec::~CsvRec()
   { }

   void CsvRec::read(std::istream &in)
   {
      start_record();
      std::istream::sentry guard(in, true);
      if(guard)
      {
         std::streambuf &buf = *in.rdbuf();
         try
         {
            bool done = false;
            while(!done)
            {
               char const *run = StreamBufferRun::begin(buf);
               char const *run_end = StreamBufferRun::end(buf);
               if(run != run_end)
               {
                  StreamBufferRun::take(buf, take(run, static_cast<std::size_t>(run_end - run), done));
                  continue;
               }
               // refills the buffer, or reads an unbuffered one
               auto const got = buf.sbumpc();
               if(std::istream::traits_type::eq_int_type(got, std::istream::traits_type::eof()))
               {
                  in.setstate(std::ios::eofbit | std::ios::failbit);
                  break;
               }
               char const c = std::istream::traits_type::to_char_type(got);
               take(&c, 1, done);
            }
         }
         catch(...)
         {
            // as get() reports a buffer that throws
            in.setstate(std::ios::badbit);
         }
      }
      finish_record();
   }

   void CsvRec::read(FILE *in)
   {
      start_record();
      // The bytes the FILE holds are scanned where they lie (glibc), as
      // getc_unlocked would take them one at a time; under one lock for the
      // record, and stopping right after the line feed.
      struct FileLock
      {
         FILE *file;
         explicit FileLock(FILE *file_): file(file_) { flockfile(file); }
         ~FileLock() { funlockfile(file); }
      } lock(in);
      bool done = false;
      try
      {
         while(!done)
         {
#ifdef __GLIBC__
            if(in->_IO_read_ptr < in->_IO_read_end)
            {
               std::size_t const took =
                  take(in->_IO_read_ptr, static_cast<std::size_t>(in->_IO_read_end - in->_IO_read_ptr), done);
               in->_IO_read_ptr += took;
               continue;
            }
#endif
            // refills the buffer, or reads an unbuffered file
            int const got = getc_unlocked(in);
            if(got == EOF)
               break;
            char const c = static_cast<char>(got);
            take(&c, 1, done);
         }
      }
      catch(...)
      {
         // the fields read so far, none of the last record's
         finish_record();
         throw;
      }
      finish_record();
   }

   inline void CsvRec::next_field()
   {
      if(used < fields.size())
         fields[used].clear();
      else if(!spare.empty())
      {
         fields.push_back(std::move(spare.back()));
         spare.pop_back();
      }
      else
         fields.emplace_back();
      ++used;
   }

   void CsvRec::start_record()
   {
      field_quoted = false;
      escape_pending = false;
      in_quotes = false;
      separator_seen = false;
      quoted_positions.clear();
      used = 0;
      next_field();
   }

   void CsvRec::close_field()
   {
      if(field_quoted)
         quoted_positions.push_back(static_cast<std::uint32_t>(used - 1));
      field_quoted = false;
   }

   void CsvRec::finish_record()
   {
      close_field();
      while(fields.size() > used)
      {
         if(spare.size() < spares_kept)
         {
            fields.back().clear();
            spare.push_back(std::move(fields.back()));
         }
         fields.pop_back();
      }
   }

   std::size_t CsvRec::take(char const *run, std::size_t count, bool &done)
   {
      char const *p = run;
      char const *const end = run + count;
      StrAsc *field = &fields[used - 1];
      while(p < end)
      {
         if(escape_pending)
         {
            field->append_char(*p++);
            escape_pending = false;
            continue;
         }
         // the bytes that join the field as they are, in one piece
         char const *text = p;
         // a comma is text inside quotes
         p = in_quotes ? ByteScan::find_first<'\n', '\r', '\\', '"'>(p, end) :
                         ByteScan::find_first<'\n', '\r', '\\', '"', ','>(p, end);
         while(p > text)
         {
            std::size_t const step = std::min<std::size_t>(static_cast<std::size_t>(p - text), INT32_MAX);
            field->append(text, static_cast<std::uint32_t>(step));
            text += step;
         }
         if(p == end)
            break;
         switch(*p++)
         {
         case '\n':
            done = true;
            return static_cast<std::size_t>(p - run);

         case '\\':
            escape_pending = true;
            break;

         case '"':
            in_quotes = !in_quotes;
            if(in_quotes)
               field_quoted = true;
            break;

         case ',':
            close_field();
            next_field();
            field = &fields[used - 1];
            separator_seen = true;
            break;

         default:
            // a carriage return is dropped
            break;
         }
      }
      return static_cast<std::size_t>(p - run);
   }
}
