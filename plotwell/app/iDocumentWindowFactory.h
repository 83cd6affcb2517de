#ifndef PLOTWELL_APP_IDOCUMENTWINDOWFACTORY_H
#define PLOTWELL_APP_IDOCUMENTWINDOWFACTORY_H

#include "plotwell/app/iViewForm.h"
#include "plotwell/datafiles/ViewFileSupport.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   // What a table window loads: the reader's arguments (OpenFile).
   struct TTableLoad
   {
      std::string Filename;
      std::string FSLFilename;
      std::int32_t ArrayID = 0;
      // ftUnknown: detected again.
      TViewFileType FileType = ftUnknown;
      char Delimiter = ',';
      std::uint32_t HeaderLines = 1;
      std::string TimeString;
      std::int32_t HeaderLine = 1;
   };

   // The grid of a table window, as the controller sets it up after the
   // load. GUI thread only.
   class iTableForm
   {
   public:
      virtual bool HasGrid() = 0;
      // The three header rows of the file types that have them.
      virtual void SetGridShowHeader(bool value) = 0;
      // The columns that stay in place while the others scroll sideways.
      virtual void SetGridFixedCols(std::int32_t count) = 0;

   protected:
      ~iTableForm() = default;
   };

   // Where the controller's document windows come from: the window layer
   // makes them as children of the main window, tests give fakes. Each
   // call makes the window with the caption and loads the file into it; an
   // error of loading passes to the caller and leaves no window. The window
   // belongs to the window layer. GUI thread only.
   class iDocumentWindowFactory
   {
   public:
      // A text view (LoadFile).
      virtual iViewForm *OpenTextView(std::string const &Caption, std::string const &Filename) = 0;
      // A hex view (ViewFileAsHex).
      virtual iViewForm *OpenHexView(std::string const &Caption, std::string const &Filename) = 0;
      // A table window (LoadFile), also an iTableForm; none when it closed
      // itself because no file opened (a missing file, an unknown type, said
      // by the controller).
      virtual iViewForm *OpenTableWindow(std::string const &Caption, TTableLoad const &Load) = 0;

   protected:
      ~iDocumentWindowFactory() = default;
   };
}

#endif
