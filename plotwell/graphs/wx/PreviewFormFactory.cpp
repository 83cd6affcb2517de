/*
 * Keeps the installed function in a function-local static, so it exists, empty, before the first
 * install or request; a later install replaces the earlier one.
 */
#include "plotwell/graphs/wx/PreviewFormFactory.h"

namespace Plotwell
{
   namespace
   {
      TPreviewFormFactory &Factory()
      {
         static TPreviewFormFactory factory;
         return factory;
      }
   }

   void SetPreviewFormFactory(TPreviewFormFactory factory)
   {
      Factory() = std::move(factory);
   }

   std::unique_ptr<iPreviewForm> CreatePreviewForm(wxWindow *owner)
   {
      if(Factory())
         return Factory()(owner);
      return nullptr;
   }
}
