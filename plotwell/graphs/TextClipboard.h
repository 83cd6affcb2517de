#ifndef PLOTWELL_GRAPHS_TEXTCLIPBOARD_H
#define PLOTWELL_GRAPHS_TEXTCLIPBOARD_H

#include <string>

namespace Plotwell
{
   // Where the graphs put text for the clipboard: the program installs the
   // toolkit's clipboard, tests a recording one.
   class iTextClipboard
   {
   public:
      virtual ~iTextClipboard() = default;
      // Replaces the clipboard's text.
      virtual void SetText(std::string const &text) = 0;
   };

   // Installs the process-wide clipboard (none by default: text put there
   // goes nowhere) and returns the one before. Keep it alive while it is
   // installed. GUI thread only.
   iTextClipboard *SetTextClipboard(iTextClipboard *clipboard) noexcept;
   iTextClipboard *TextClipboard() noexcept;
}

#endif
