#ifndef PLOTWELL_APP_IVIEWFORM_H
#define PLOTWELL_APP_IVIEWFORM_H

#include "plotwell/runtime/iSubject.h"

#include <pugixml.hpp>

#include <string>

namespace Plotwell
{
   class iViewFile;

   // Every document window: the table window and the text and hex views.
   // The controller observes each one it opens; a window announces 70 as it
   // closes (a table window with its file as data, a view with itself as
   // iViewForm). GUI thread only.
   class iViewForm: public virtual iSubject
   {
   public:
      // The full name of what it shows.
      virtual std::string GetFilename() = 0;
      // The desktop record of the window: a child of the node.
      virtual void WriteToXMLFile(pugi::xml_node node) = 0;
      virtual void LoadFromXMLFile(pugi::xml_node node) = 0;
      // The data file a table window shows; none for the text and hex views.
      virtual iViewFile *GetViewFile() = 0;
      // Closes the window as the user would.
      virtual void Close() = 0;

   protected:
      ~iViewForm() = default;
   };
}

#endif
