/*
 * Trims ASCII white space from strings and takes single words from a stream. read_word works
 * directly on the stream's buffer, so it has to set the stream's state bits itself.
 */
#include "settings/components/settingcomp/Conversions.h"

#include "core/Ascii.h"

namespace Qel::Prydon::SettingComp::Conversions
{
   void trim_right(StrAsc &text)
   {
      std::uint32_t len = text.length();
      while(len > 0 && Ascii::is_space(text[len - 1]))
         --len;
      text.cut(len);
   }

   void trim(StrAsc &text)
   {
      trim_right(text);
      std::uint32_t start = 0;
      while(start < text.length() && Ascii::is_space(text[start]))
         ++start;
      text.cut(0, start);
   }

   bool read_word(std::istream &in, StrAsc &word)
   {
      word.cut(0);
      std::istream::sentry ok(in, true);
      if(!ok)
         return false;
      auto *buf = in.rdbuf();
      int c = buf->sgetc();
      while(c != EOF && Ascii::is_space(c))
         c = buf->snextc();
      while(c != EOF && !Ascii::is_space(c))
      {
         word += static_cast<char>(c);
         c = buf->snextc();
      }
      // A word ended by the end of the stream still counts: eofbit is set but the call returns
      // true. failbit is added below only when no word was found.
      if(c != EOF)
         buf->sbumpc();
      else
         in.setstate(std::ios_base::eofbit);
      if(word.length() == 0)
      {
         in.setstate(std::ios_base::failbit);
         return false;
      }
      return true;
   }
}
