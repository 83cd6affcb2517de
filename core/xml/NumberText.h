#ifndef CORE_XML_NUMBERTEXT_H
#define CORE_XML_NUMBERTEXT_H

#include <cstddef>

namespace Qel
{
   namespace Xml
   {
      // Reads text as the element's number readers did through a wide stream
      // in the classic locale, without building a stream unless a case needs
      // it: white space (tab to carriage return, space) skipped, a sign,
      // decimal digits (for float and double a fraction and an exponent) and
      // whatever follows them ignored. False, value unchanged, for no number
      // or one outside the type's range; a "-" before an unsigned number
      // wraps it, and 8-bit numbers are read as 16-bit ones and cut to 8
      // bits. For the integer types of one to eight bytes, float and double.
      template <class T>
      bool read_number(wchar_t const *text, std::size_t length, T &value);
   }
}

#endif
