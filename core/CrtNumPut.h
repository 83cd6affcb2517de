#ifndef CORE_CRTNUMPUT_H
#define CORE_CRTNUMPUT_H

#include <ios>
#include <locale>

namespace Qel
{
   // Writes floating point numbers as the Windows C runtime does: exponents get
   // at least three digits (1e+010), which files shared with the other programs
   // of the suite rely on. Every other number is left to the standard facet.
   template <class CharT>
   class CrtNumPut: public std::num_put<CharT>
   {
   public:
      typedef typename std::num_put<CharT>::iter_type iter_type;

      explicit CrtNumPut(std::size_t refs = 0):
         std::num_put<CharT>(refs)
      { }

   protected:
      iter_type do_put(iter_type out, std::ios_base &str, CharT fill, double value) const override;
      iter_type do_put(iter_type out, std::ios_base &str, CharT fill, long double value) const override;
      using std::num_put<CharT>::do_put;
   };

   extern template class CrtNumPut<char>;
   extern template class CrtNumPut<wchar_t>;

   // The classic "C" locale with CrtNumPut for both character types.
   std::locale const &crt_classic_locale();
}

#endif
