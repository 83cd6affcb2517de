#ifndef PLOTWELL_APP_IDOCUMENTWINDOWFACTORY_H
#define PLOTWELL_APP_IDOCUMENTWINDOWFACTORY_H

#include "plotwell/app/iViewForm.h"

#include <string>

namespace Plotwell
{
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

   protected:
      ~iDocumentWindowFactory() = default;
   };
}

#endif
