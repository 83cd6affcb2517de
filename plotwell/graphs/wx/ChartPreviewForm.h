#ifndef PLOTWELL_GRAPHS_WX_CHARTPREVIEWFORM_H
#define PLOTWELL_GRAPHS_WX_CHARTPREVIEWFORM_H

#include "plotwell/graphs/PreviewForm.h"

#include <wx/cmndata.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxPreviewFrame;
class wxWindow;

namespace Plotwell
{
   // The print preview of recorded pictures on the toolkit's printing
   // preview, until the shell has its own window: the pages drawn between
   // BeginDoc and EndDoc, shown in a preview frame that holds the other
   // windows while it is open. GUI thread only.
   class TChartPreviewForm: public iPreviewForm, private iPreviewPage
   {
   public:
      explicit TChartPreviewForm(wxWindow *owner);
      ~TChartPreviewForm() override;

      iPreviewPage &PPreview1() override { return *this; }
      void SetProgressTotalNumberOfPages(int pages) override { FTotalPages = pages; }
      bool IsShowing() override { return FFrame != nullptr; }
      int ShowModal() override;

      // Another orientation, as the user would choose it: the owner hears
      // of it and draws again.
      void ChangeOrientation(TPreviewOrientation orientation);
      wxPreviewFrame *Frame() const noexcept { return FFrame; }
      std::size_t PageCount() const noexcept { return FPages.size(); }

      // One picture on a page, in hundredths of an inch.
      struct TPlaced
      {
         Chart::RectI Rect;
         std::shared_ptr<TRecordedPicture const> Picture;
         bool Proportional = true, ShrinkOnly = false, Centre = false;
         // Where the picture goes within the rectangle; proportional keeps
         // the proportions it was drawn in.
         Chart::RectI Place() const;
      };
      struct TPage
      {
         int Width = 850, Height = 1100;
         std::vector<TPlaced> Items;
      };
      std::vector<TPage> const &Pages() const noexcept { return FPages; }

   private:
      // iPreviewPage
      TPreviewOrientation GetOrientation() override;
      void SetUnits(TPreviewUnits units) override { FUnits = units; }
      void SetCanvasFont(Chart::FontSpec const &font) override { FFont = font; }
      void SetPageSize(int width, int height) override;
      void BeginDoc() override;
      void EndDoc() override {}
      void Clear() override { FPages.clear(); }
      int ConvertX(int value) override;
      int ConvertY(int value) override;
      void PaintGraphicEx(Chart::RectI rect, std::shared_ptr<TRecordedPicture const> graphic, bool proportional,
         bool shrink_only, bool centre) override;

      wxWindow *FOwner;
      wxPrintData FPrintData;
      TPreviewUnits FUnits = mmHiInch;
      Chart::FontSpec FFont;
      int FPageWidth = 850, FPageHeight = 1100;
      int FTotalPages = 0;
      std::vector<TPage> FPages;
      wxPreviewFrame *FFrame = nullptr;
   };

   // How graph windows make the preview window: the shell installs its
   // own; without one, TChartPreviewForm.
   using TPreviewFormFactory = std::function<std::unique_ptr<iPreviewForm>(wxWindow *owner)>;
   void SetPreviewFormFactory(TPreviewFormFactory factory);
   std::unique_ptr<iPreviewForm> CreatePreviewForm(wxWindow *owner);
}

#endif
