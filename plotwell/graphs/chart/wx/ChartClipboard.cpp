/*
 * Puts a chart, as a 24-bit bitmap, or a text on the desktop's clipboard, holding the clipboard
 * open just for the handover.
 */
#include "plotwell/graphs/chart/wx/ChartClipboard.h"

#include "plotwell/graphs/chart/wx/ChartPicture.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace Plotwell::Chart
{
   bool CopyChartToClipboard(Chart &chart, int width, int height)
   {
      PictureOptions options;
      options.Width = width;
      options.Height = height;
      wxBitmap const bitmap = ChartBitmap(chart, options);
      EnsureImageHandlers();
      wxClipboardLocker locker;
      if(!locker)
         return false;
      // The clipboard takes ownership of the data object, so nothing here deletes it; the same
      // goes for the text below.
      return wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
   }

   void WxTextClipboard::SetText(std::string const &text)
   {
      wxClipboardLocker locker;
      if(!locker)
         return;
      wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text.data(), text.size())));
   }
}
