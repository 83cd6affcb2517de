/*
 * Instantiates the buffer templates that the header declares extern.
 */
#include "core/DynBuff.h"

namespace Qel
{
   template class DynBuff<char>;
   template class DynBuff<unsigned char>;
   template class DynBuff<wchar_t>;
   template class TermStr<char>;
   template class TermStr<wchar_t>;
}
