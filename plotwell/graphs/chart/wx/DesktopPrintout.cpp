/*
 * Lays a print job out once the toolkit calls OnPreparePrinting, then hands its pages over one at
 * a time. That call reads the range chosen from the running operation, has Paginate count the
 * pages, and sets the offset and count that HasPage, GetPageInfo and OnPrintPage work from. An
 * exception from a derived class is held in failure while the toolkit is printing and the job is
 * cancelled; Rethrow lets it out afterwards.
 */
#include "plotwell/graphs/chart/wx/DesktopPrintout.h"

#include "plotwell/graphs/chart/wx/GtkPrintCalls.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Plotwell::Chart
{
   DesktopPrintout::DesktopPrintout(std::string const &title, PageProposal const &proposal_):
      wxPrintout(wxString::FromUTF8(title.c_str())), proposal(proposal_)
   {
   }

   void DesktopPrintout::Rethrow()
   {
      // The exchange empties failure before throwing, so a second call does nothing.
      if(failure)
         std::rethrow_exception(std::exchange(failure, nullptr));
   }

   void DesktopPrintout::OnPreparePrinting()
   {
      // A preview has no desktop job: the operation stays null, which the GtkPrint calls accept.
      operation = running != nullptr && !IsPreview() ? GtkPrint::RunningOperation(*running) : nullptr;
      chosen = {};
      // Must be read before AskForEveryPage below, which overwrites the setting that tells a range
      // was entered.
      if(proposal.PageNumbers)
         chosen.Entered = GtkPrint::EnteredRanges(operation);
      if(chosen.Entered.empty())
      {
         chosen.From = proposal.From;
         chosen.To = proposal.ToTheEnd ? 0 : proposal.To;
      }
      else
      {
         chosen.From = chosen.Entered.front().first;
         chosen.To = chosen.Entered.front().second;
         for(auto const &[first, last]: chosen.Entered)
         {
            chosen.From = std::min(chosen.From, first);
            chosen.To = std::max(chosen.To, last);
         }
      }
      outputFile = GtkPrint::OutputFile(operation);
      // The toolkit numbers the pages it asks for from the operation's
      // settings, which hold the range entered, while the operation itself
      // keeps to that range: the settings ask for every page, and the
      // numbers the toolkit asks for are the document's.
      GtkPrint::AskForEveryPage(operation);
      prepared = true;
      stopped = false;
      sent = 0;
      int pages = 0;
      try
      {
         pages = std::max(0, Paginate(chosen));
      }
      catch(...)
      {
         failure = std::current_exception();
      }
      if(pages == 0)
      {
         offset = count = 0;
         Stop();
         return;
      }
      if(!chosen.Entered.empty())
      {
         offset = 0;
         count = pages;
         return;
      }
      // With 10 pages, a proposal of 3 to 5 gives offset 2 and count 3, so the toolkit's page 1 is
      // the document's page 3. A start past the end falls back to the last page.
      int const first = std::clamp(chosen.From, 1, pages);
      int const last = chosen.To <= 0 ? pages : std::clamp(chosen.To, first, pages);
      offset = first - 1;
      count = last - first + 1;
   }

   bool DesktopPrintout::HasPage(int page)
   {
      if(!prepared)
         return page >= 1 && page <= proposal.Max;
      return !stopped && page >= 1 && page <= count;
   }

   void DesktopPrintout::GetPageInfo(int *minPage, int *maxPage, int *fromPage, int *toPage)
   {
      if(!prepared)
      {
         *minPage = proposal.Min;
         *maxPage = proposal.Max;
         *fromPage = proposal.From;
         *toPage = proposal.To;
         return;
      }
      // Never none: the toolkit takes a job without pages for a fault; a
      // stopped job is cancelled before its page is asked for.
      *minPage = *fromPage = 1;
      *maxPage = *toPage = std::max(1, count);
   }

   bool DesktopPrintout::OnPrintPage(int page)
   {
      if(!HasPage(page) || GetDC() == nullptr)
         return false;
      bool more = true;
      try
      {
         more = PrintDocumentPage(offset + page);
      }
      catch(...)
      {
         failure = std::current_exception();
         Stop();
         return false;
      }
      // A page that asks to stop still counts as sent and returns true; the job ends through Stop.
      ++sent;
      if(!more)
         Stop();
      return true;
   }

   wxSize DesktopPrintout::PaperTenthsMm()
   {
      int width = 0, height = 0, ppiX = 0, ppiY = 0;
      GetPageSizePixels(&width, &height);
      GetPPIPrinter(&ppiX, &ppiY);
      // 2480 pixels at 300 per inch give 2480 * 254 / 300, rounded to 2100 tenths. Without a
      // resolution, whole millimetres have to do.
      if(width > 0 && height > 0 && ppiX > 0 && ppiY > 0)
         return {static_cast<int>(std::lround(width * 254.0 / ppiX)), static_cast<int>(std::lround(height * 254.0 / ppiY))};
      GetPageSizeMM(&width, &height);
      return {width * 10, height * 10};
   }

   void DesktopPrintout::Stop()
   {
      if(stopped)
         return;
      stopped = true;
      GtkPrint::Cancel(operation);
   }

   std::string PrintFailedMessage(std::string const &detail, std::string const &file)
   {
      std::string text = "Printing failed";
      // File and detail give: Printing failed: the file "a.pdf" could not be written (disk full).
      // Detail alone gives: Printing failed: disk full.
      if(!file.empty())
         text += ": the file \"" + file + "\" could not be written";
      if(!detail.empty())
         text += (file.empty() ? ": " : " (") + detail + (file.empty() ? "" : ")");
      return text + ".";
   }
}
