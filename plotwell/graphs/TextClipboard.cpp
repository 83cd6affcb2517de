/*
 * Keeps one process-wide pointer to the installed clipboard; exchanging it returns the previous
 * one for later restoring.
 */
#include "plotwell/graphs/TextClipboard.h"

#include <utility>

namespace Plotwell
{
   namespace
   {
      iTextClipboard *current = nullptr;
   }

   iTextClipboard *SetTextClipboard(iTextClipboard *clipboard) noexcept
   {
      return std::exchange(current, clipboard);
   }

   iTextClipboard *TextClipboard() noexcept
   {
      return current;
   }
}
