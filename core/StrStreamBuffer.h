#ifndef CORE_STRSTREAMBUFFER_H
#define CORE_STRSTREAMBUFFER_H

#include <cstdint>
#include <ostream>
#include <streambuf>

namespace Qel
{
   // Hands a stream's block to append in pieces that the library's 32-bit
   // lengths can hold.
   template <class CharT, class Append>
   void append_in_pieces(CharT const *s, std::streamsize n, Append &&append)
   {
      std::streamsize const most = INT32_MAX;
      for(std::streamsize done = 0; done < n; )
      {
         std::streamsize const step = n - done < most ? n - done : most;
         append(s + done, std::uint32_t(step));
         done += step;
      }
   }

   // An output buffer without a put area that appends every character to a
   // library string at once.
   template <class CharT, class StrT>
   class StrStreamBuffer: public std::basic_streambuf<CharT>
   {
   public:
      using int_type = typename std::basic_streambuf<CharT>::int_type;
      using traits_type = typename std::basic_streambuf<CharT>::traits_type;

      explicit StrStreamBuffer(StrT const &initial): text(initial) {}
      ~StrStreamBuffer() override = default;

      StrT text;

   protected:
      int_type overflow(int_type c) override
      {
         if(traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
         text.append_char(traits_type::to_char_type(c));
         return c;
      }

      std::streamsize xsputn(CharT const *s, std::streamsize n) override
      {
         append_in_pieces(s, n, [this](CharT const *piece, std::uint32_t count) { text.append(piece, count); });
         return n;
      }
   };

   // An output stream that collects into a string: a library string through
   // StrStreamBuffer, or another buffer with the text in its member text.
   // Later writes append after whatever str() was given.
   template <class CharT, class StrT, class Buffer = StrStreamBuffer<CharT, StrT>>
   class BasicOStrStream: public std::basic_ostream<CharT>
   {
   public:
      explicit BasicOStrStream(StrT const &initial = StrT()):
         std::basic_ostream<CharT>(nullptr),
         buffer(initial)
      { this->rdbuf(&buffer); }

      StrT const &str() const
      { return buffer.text; }
      StrT const &str(StrT const &text)
      {
         buffer.text = text;
         return buffer.text;
      }

   private:
      Buffer buffer;
   };
}

#endif
