#include "plotwell/widgets/wx/StatisticsForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/datafiles/iGraphModel.h"
#include "plotwell/datafiles/iViewSelection.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/StatisticsTable.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace Plotwell
{
   namespace
   {
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }
   }

   TStatisticsForm::TStatisticsForm(wxWindow *owner)
      : TQelForm<wxDialog>(owner, wxID_ANY, "Statistics", wxDefaultPosition, wxDefaultSize, wxCAPTION,
           "StatisticsForm")
   {
      StatGrid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(606, 161), wxWANTS_CHARS, "StatGrid");
      StatGrid->CreateGrid(2, static_cast<int>(StatisticsColumnCount), wxGrid::wxGridSelectCells);
      StatGrid->HideRowLabels();
      StatGrid->HideColLabels();
      // The header is the grid's first row, as the other grids of the viewer have it.
      StatGrid->FreezeTo(1, 0);
      StatGrid->SetDefaultRowSize(std::max(16, StatGrid->GetCharHeight() + 4));
      StatGrid->EnableEditing(false);
      StatGrid->EnableDragColSize(true);
      StatGrid->EnableGridLines(true);
      Label1 = new wxStaticText(this, wxID_ANY, StatisticsNote(), wxDefaultPosition, wxDefaultSize, 0, "Label1");
      CloseButton = new wxButton(this, wxID_CLOSE, "Close", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "CloseButton");
      HelpButton = new wxButton(this, wxID_HELP, "Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "HelpButton");
      SetHelpContext(HelpButton, StatisticsHelpContext);
      SetHelpContext(this, StatisticsHelpContext);

      auto *bottom = new wxBoxSizer(wxHORIZONTAL);
      bottom->Add(Label1, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
      bottom->Add(CloseButton, 0, wxALL, 6);
      bottom->Add(HelpButton, 0, wxALL, 6);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(StatGrid, 1, wxEXPAND);
      all->Add(bottom, 0, wxEXPAND);
      SetSizer(all);
      wxSize const best = all->GetMinSize();
      SetClientSize(wxSize(std::max(606, best.GetWidth()), std::max(208, best.GetHeight())));
      SetMinClientSize(best);

      CloseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Close(); });
      HelpButton->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { HelpShowContext(StatisticsHelpContext); });
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         if(IsModal())
            EndModal(wxID_CLOSE);
         else
            event.Skip();
      });
   }

   TStatisticsForm::~TStatisticsForm()
   {
      Leave();
   }

   void TStatisticsForm::Leave()
   {
      if(FGraphModel != nullptr)
         FGraphModel->UnSubscribe(this);
      FGraphModel = nullptr;
   }

   TMessageSet TStatisticsForm::GetSubscribedMessages()
   {
      return {ViewMessage::SelectionEdited, ViewMessage::SelectionAdded, ViewMessage::SelectionRemoved};
   }

   void TStatisticsForm::SetRows(std::int32_t count)
   {
      FRowCount = count;
      int const want = count + 1;
      int const now = StatGrid->GetNumberRows();
      if(want > now)
         StatGrid->AppendRows(want - now);
      else if(want < now)
         StatGrid->DeleteRows(want, now - want);
   }

   void TStatisticsForm::SetGraphModel(iGraphModel *model)
   {
      Leave();
      FGraphModel = model;
      if(FGraphModel == nullptr)
         return;
      FGraphModel->Subscribe(this);
      std::int32_t rows = 0;
      bool finite = false;
      {
         wxBusyCursor busy;
         finite = CalculateStatistics(*FGraphModel, rows);
      }
      if(!finite)
      {
         // No figures are shown: the host's modal showing ends at once.
         FCloseAsked = true;
         return;
      }
      SetRows(rows);
      FillGrid();
   }

   void TStatisticsForm::FillGrid()
   {
      if(FGraphModel == nullptr)
         return;
      TSelectionList const selections = FGraphModel->GetColumnSelections();
      if(selections.empty())
         return;
      ResizeColumns(*selections.front());
      TStatisticsTexts const &headers = StatisticsHeaders();
      for(std::size_t column = 0; column < StatisticsColumnCount; ++column)
         StatGrid->SetCellValue(0, static_cast<int>(column), headers[column]);
      auto const rows = StatisticsRows(*FGraphModel);
      for(std::size_t index = 0; index < rows.size(); ++index)
      {
         int const row = static_cast<int>(index) + 1;
         // Rows past the grid's count hold nothing visible.
         if(!rows[index] || row >= StatGrid->GetNumberRows())
            continue;
         for(std::size_t column = 0; column < StatisticsColumnCount; ++column)
            StatGrid->SetCellValue(row, static_cast<int>(column), Wx((*rows[index])[column]));
      }
      StatGrid->ForceRefresh();
   }

   void TStatisticsForm::ResizeColumns(iViewSelection &first)
   {
      wxFont const font = StatGrid->GetDefaultCellFont();
      TStatisticsWidths const widths = StatisticsColumnWidths(first, [this, &font](std::string const &text) {
         int width = 0, height = 0;
         StatGrid->GetTextExtent(Wx(text), &width, &height, nullptr, nullptr, &font);
         return width;
      });
      for(std::size_t column = 0; column < StatisticsColumnCount; ++column)
         StatGrid->SetColSize(static_cast<int>(column), widths[column]);
   }

   void TStatisticsForm::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag)
   {
      if(FGraphModel == nullptr)
         return;
      if(ObsMessage == ViewMessage::SelectionAdded || ObsMessage == ViewMessage::SelectionRemoved)
         SetRows(CountStatisticsRows(*FGraphModel));
      FillGrid();
   }
}
