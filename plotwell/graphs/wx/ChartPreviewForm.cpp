/*
 * Collects pages of recorded chart pictures and shows them in a wxWidgets print preview. BeginDoc
 * opens a page of the current size, PaintGraphicEx places pictures on the last page, and ShowModal
 * hands copies of the pages to two printouts and waits until the preview window closes. Where a
 * picture lands in its frame is worked out only when a page is drawn. A replaceable factory
 * decides which preview form callers receive.
 */
#include "plotwell/graphs/wx/ChartPreviewForm.h"

#include "plotwell/graphs/wx/WindRose.h"

#include <wx/evtloop.h>
#include <wx/print.h>

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      // The units of a page on the screen: hundredths of an inch at 96 dots.
      constexpr int ScreenDotsPerInch = 96;

      // Kept inside a function so that it is constructed on first use, whatever the order of
      // static initialisation. It starts empty, which selects the built-in form.
      TPreviewFormFactory &Factory()
      {
         static TPreviewFormFactory factory;
         return factory;
      }

      // Prints the pages drawn on the preview, each page's units fitted to
      // the paper.
      class TPagesPrintout: public wxPrintout
      {
      public:
         explicit TPagesPrintout(std::vector<TChartPreviewForm::TPage> const &pages_):
            wxPrintout("Plotwell Print Preview"), pages(pages_)
         {
         }

         // Page numbers start at 1, as wxWidgets counts them, so the vector index is one less.
         bool HasPage(int page) override { return page >= 1 && page <= static_cast<int>(pages.size()); }

         void GetPageInfo(int *min_page, int *max_page, int *from, int *to) override
         {
            *min_page = *from = pages.empty() ? 0 : 1;
            *max_page = *to = static_cast<int>(pages.size());
         }

         bool OnPrintPage(int number) override
         {
            wxDC *const dc = GetDC();
            // Returning false makes wxWidgets cancel the job.
            if(dc == nullptr || !HasPage(number))
               return false;
            TChartPreviewForm::TPage const &page = pages[static_cast<std::size_t>(number - 1)];
            // Must precede the drawing: it scales the device context so that coordinates in page
            // units fill the paper.
            FitThisSizeToPaper(wxSize(page.Width, page.Height));
            for(TChartPreviewForm::TPlaced const &item: page.Items)
               if(item.Picture)
                  PlayRecordedPicture(*dc, *item.Picture, item.Place());
            return true;
         }

      private:
         std::vector<TChartPreviewForm::TPage> pages;
      };
   }

   Chart::RectI TChartPreviewForm::TPlaced::Place() const
   {
      Chart::RectI place = Rect;
      // An empty picture or frame gets the bare frame back, which also avoids dividing by a zero
      // size below.
      if(!Picture || Picture->Width() <= 0 || Picture->Height() <= 0 || Rect.Width() <= 0 || Rect.Height() <= 0)
         return place;
      double pw = Picture->Width(), ph = Picture->Height();
      double scale_x = Rect.Width() / pw, scale_y = Rect.Height() / ph;
      if(Proportional)
      {
         // The proportions the picture was drawn in, within its frame.
         double const aspect = static_cast<double>(Picture->DrawingWidth()) / Picture->DrawingHeight();
         // Trims the side that is too long for the drawn proportions. A 200 x 200 picture drawn at
         // 200 x 100 has aspect 2, so its height becomes 100; in a 400 x 300 frame the scale is
         // min(2, 3) = 2 and the result 400 x 200. Centring then moves it down by 50.
         if(pw / ph > aspect)
            pw = ph * aspect;
         else
            ph = pw / aspect;
         scale_x = scale_y = std::min(Rect.Width() / pw, Rect.Height() / ph);
      }
      if(ShrinkOnly)
      {
         // Each axis is capped by itself, so without Proportional a picture may shrink in one
         // direction only.
         scale_x = std::min(scale_x, 1.0);
         scale_y = std::min(scale_y, 1.0);
      }
      int const width = static_cast<int>(std::lround(pw * scale_x));
      int const height = static_cast<int>(std::lround(ph * scale_y));
      int left = Rect.Left, top = Rect.Top;
      if(Centre)
      {
         left += (Rect.Width() - width) / 2;
         top += (Rect.Height() - height) / 2;
      }
      return {left, top, left + width, top + height};
   }

   TChartPreviewForm::TChartPreviewForm(wxWindow *owner): FOwner(owner) {}

   TChartPreviewForm::~TChartPreviewForm()
   {
      if(FFrame != nullptr)
         FFrame->Destroy();
   }

   TPreviewOrientation TChartPreviewForm::GetOrientation()
   {
      return FPrintData.GetOrientation() == wxLANDSCAPE ? poLandscape : poPortrait;
   }

   void TChartPreviewForm::SetPageSize(int width, int height)
   {
      // At least 1 in each direction. Pages already begun keep their size, since BeginDoc copies
      // it.
      FPageWidth = std::max(width, 1);
      FPageHeight = std::max(height, 1);
   }

   void TChartPreviewForm::BeginDoc()
   {
      TPage page;
      page.Width = FPageWidth;
      page.Height = FPageHeight;
      FPages.push_back(std::move(page));
   }

   int TChartPreviewForm::ConvertX(int value)
   {
      // Multiplies before dividing to keep precision in whole numbers: 250 becomes 24000 / 100 =
      // 240. Fractions are cut off.
      return FUnits == mmHiInch ? value * ScreenDotsPerInch / 100 : value;
   }

   int TChartPreviewForm::ConvertY(int value)
   {
      return FUnits == mmHiInch ? value * ScreenDotsPerInch / 100 : value;
   }

   void TChartPreviewForm::PaintGraphicEx(Chart::RectI rect, std::shared_ptr<TRecordedPicture const> graphic,
      bool proportional, bool shrink_only, bool centre)
   {
      // Painting without a page opens one, so back() always has something to return.
      if(FPages.empty())
         BeginDoc();
      FPages.back().Items.push_back({rect, std::move(graphic), proportional, shrink_only, centre});
   }

   void TChartPreviewForm::ChangeOrientation(TPreviewOrientation orientation)
   {
      FPrintData.SetOrientation(orientation == poLandscape ? wxLANDSCAPE : wxPORTRAIT);
      if(OnOrientationChange)
         OnOrientationChange(orientation);
   }

   int TChartPreviewForm::ShowModal()
   {
      wxPrintData data(FPrintData);
      // One printout draws the preview, the other prints. The preview owns both, so deleting it on
      // failure frees them too.
      auto *preview = new wxPrintPreview(new TPagesPrintout(FPages), new TPagesPrintout(FPages), &data);
      if(!preview->IsOk())
      {
         delete preview;
         return wxID_CANCEL;
      }
      FFrame = new wxPreviewFrame(preview, FOwner, "Plotwell Print Preview");
      FFrame->InitializeWithModality(wxPreviewFrame_AppModal);
      wxSize const best = FFrame->GetBestSize();
      FFrame->SetSize(FFrame->FromDIP(wxSize(std::max(best.GetWidth(), 800), std::max(best.GetHeight(), 700))));
      FFrame->Centre();
      // Held until the user closes it: the window goes once it is closed.
      wxGUIEventLoop loop;
      FFrame->Bind(wxEVT_DESTROY, [this, &loop](wxWindowDestroyEvent &event) {
         event.Skip();
         // Destroy events of child windows travel up to the frame as well; only the frame's own
         // may end the loop. Clearing FFrame keeps the destructor from destroying the window a
         // second time.
         if(event.GetWindow() != FFrame)
            return;
         FFrame = nullptr;
         loop.Exit();
      });
      FFrame->Show();
      loop.Run();
      // Means that the preview was shown and closed, not that anything was printed.
      return wxID_OK;
   }

   void SetPreviewFormFactory(TPreviewFormFactory factory)
   {
      // An empty factory brings the built-in form back.
      Factory() = std::move(factory);
   }

   std::unique_ptr<iPreviewForm> CreatePreviewForm(wxWindow *owner)
   {
      if(Factory())
         return Factory()(owner);
      return std::make_unique<TChartPreviewForm>(owner);
   }
}
