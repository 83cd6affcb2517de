/*
 * Shows the figures of a graph model's selections in a read-only grid whose first row holds the
 * headers. SetGraphModel drops the previous model, subscribes to the new one, has the figures
 * calculated, sets the number of rows and fills them in. After that the model's notifications
 * drive the form: each one refills the grid, and an added or removed selection adjusts the row
 * count first. Every fill measures the columns again and then enlarges the window where they need
 * it.
 */
#include "plotwell/widgets/wx/StatisticsForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/StatisticsTable.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace Plotwell
{
   namespace
   {
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      // The window's first client size and its grid's height; rows beyond
      // a dozen scroll.
      constexpr int ClientWidth = 606, ClientHeight = 208, GridHeight = 161;
      // Limits the grid's minimum height, not its rows; further rows are reached by scrolling.
      constexpr int ShownRowsAtMost = 12;
   }

   TStatisticsForm::TStatisticsForm(wxWindow *owner)
      : TQelForm<wxDialog>(owner, wxID_ANY, "Statistics", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxRESIZE_BORDER, "StatisticsForm")
   {
      StatGrid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(ClientWidth, GridHeight), wxWANTS_CHARS,
         "StatGrid");
      // One header row and one row for a selection, which agrees with FRowCount starting at 1.
      StatGrid->CreateGrid(2, static_cast<int>(StatisticsColumnCount), wxGrid::wxGridSelectCells);
      StatGrid->HideRowLabels();
      StatGrid->HideColLabels();
      // The header is the grid's first row, as the other grids of the viewer have it.
      StatGrid->FreezeTo(1, 0);
      {
         // Rows as high as the font the cells are drawn in needs, descenders
         // and underscores included.
         wxFont const font = StatGrid->GetDefaultCellFont();
         int width = 0, height = 0;
         StatGrid->GetTextExtent(wxString::FromUTF8("\xC3\x85Mg_|yp"), &width, &height, nullptr, nullptr, &font);
         // A text height of 15 gives rows of 19, while 11 gives the least height, 16. Passing true
         // resizes the two rows that exist already; rows appended later take the default.
         StatGrid->SetDefaultRowSize(std::max(16, height + 4), true);
      }
      // A column the user narrows ends its texts in an ellipsis.
      StatGrid->SetDefaultCellFitMode(wxGridFitMode::Ellipsize());
      // This stops the user's editing alone; SetCellValue still writes the cells.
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
      // The note takes the spare width and so keeps both buttons at the right; the grid below
      // takes the spare height.
      bottom->Add(Label1, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
      bottom->Add(CloseButton, 0, wxALL, 6);
      bottom->Add(HelpButton, 0, wxALL, 6);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(StatGrid, 1, wxEXPAND);
      all->Add(bottom, 0, wxEXPAND);
      SetSizer(all);
      // Has to follow SetSizer, because FitToGrid asks the sizer for its minimum size.
      FitToGrid();

      // Close raises the close event handled below, so the button and other ways of closing share
      // one path.
      CloseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Close(); });
      HelpButton->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { HelpShowContext(StatisticsHelpContext); });
      // EndModal ends the modal loop and hides the dialog without destroying it, so the host can
      // still read the form. When the form is not modal, the event goes on to wxDialog's own
      // handler.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         if(IsModal())
            EndModal(wxID_CLOSE);
         else
            event.Skip();
      });
   }

   TStatisticsForm::~TStatisticsForm()
   {
      // The model must not keep a destroyed form among its observers. The model therefore has to
      // be alive at this point, unless SetGraphModel(nullptr) was called before.
      Leave();
   }

   // Can be called repeatedly, as the pointer is cleared after the first time.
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
      // One row more than the selections, for the header. From 2 grid rows, a count of 3 appends 4
      // - 2 = 2; a count of 1 then deletes 2 rows starting at row 2. Rows leave from the end, so
      // the header stays.
      int const want = count + 1;
      int const now = StatGrid->GetNumberRows();
      if(want > now)
         StatGrid->AppendRows(want - now);
      else if(want < now)
         StatGrid->DeleteRows(want, now - want);
   }

   void TStatisticsForm::SetGraphModel(iGraphModel *model)
   {
      // Leaving first also covers being given the same model again: it is unsubscribed and
      // subscribed once more, not twice. A null model just detaches the form and leaves the grid's
      // contents.
      Leave();
      FGraphModel = model;
      if(FGraphModel == nullptr)
         return;
      FGraphModel->Subscribe(this);
      std::int32_t rows = 0;
      bool finite = false;
      {
         // The inner block restores the cursor as soon as the calculation ends.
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
      auto const rows = StatisticsRows(*FGraphModel);
      // The widths must be set before FitToGrid, which adds them up.
      ResizeColumns(rows);
      TStatisticsTexts const &headers = StatisticsHeaders();
      for(std::size_t column = 0; column < StatisticsColumnCount; ++column)
         StatGrid->SetCellValue(0, static_cast<int>(column), headers[column]);
      for(std::size_t index = 0; index < rows.size(); ++index)
      {
         // Index 0 goes to grid row 1, below the header. An entry without texts still takes up its
         // row, so later selections keep their places.
         int const row = static_cast<int>(index) + 1;
         // Rows past the grid's count hold nothing visible.
         if(!rows[index] || row >= StatGrid->GetNumberRows())
            continue;
         for(std::size_t column = 0; column < StatisticsColumnCount; ++column)
            StatGrid->SetCellValue(row, static_cast<int>(column), Wx((*rows[index])[column]));
      }
      FitToGrid();
      StatGrid->ForceRefresh();
   }

   void TStatisticsForm::FitToGrid()
   {
      // Every column whole beside a vertical scroll bar, and at least the
      // rows of the grid's first height; the window never narrower than
      // that, nor than its first size, and it can be made larger.
      int columns = 0;
      for(int column = 0; column < StatGrid->GetNumberCols(); ++column)
         columns += StatGrid->GetColSize(column);
      int rows = 0;
      for(int row = 0; row < StatGrid->GetNumberRows() && row < ShownRowsAtMost; ++row)
         rows += StatGrid->GetRowSize(row);
      wxSize const border = StatGrid->GetWindowBorderSize();
      // GetMetric answers -1 where the platform does not know the width, which would otherwise
      // narrow the grid.
      int const bar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, StatGrid), 0);
      // Columns of 590 with a bar of 17 and a border of 2 need 609. Five rows of 19 make 95, so
      // GridHeight decides; twelve make 228, and with the border 230 is used. The sizer's minimum
      // is read after this because it is built on it.
      StatGrid->SetMinSize(wxSize(columns + bar + border.GetWidth(), std::max(GridHeight, rows + border.GetHeight())));
      wxSize const best = GetSizer()->GetMinSize();
      SetMinClientSize(best);
      // Starts from the present size and only raises it, so a window the user has enlarged does
      // not shrink at the next fill.
      wxSize client = GetClientSize();
      client.IncTo(wxSize(ClientWidth, ClientHeight));
      client.IncTo(best);
      SetClientSize(client);
      Layout();
   }

   void TStatisticsForm::ResizeColumns(std::vector<std::optional<TStatisticsTexts>> const &rows)
   {
      wxFont const font = StatGrid->GetDefaultCellFont();
      // The cell's inner margin and grid line, and the ellipsizer's own.
      constexpr int CellMargin = 6;
      // Texts are measured in the font the cells are drawn in; another font would give widths that
      // cut them off.
      TStatisticsWidths const widths = StatisticsColumnWidths(rows, [this, &font](std::string const &text) {
         int width = 0, height = 0;
         StatGrid->GetTextExtent(Wx(text), &width, &height, nullptr, nullptr, &font);
         return width;
      }, CellMargin);
      for(std::size_t column = 0; column < StatisticsColumnCount; ++column)
         StatGrid->SetColSize(static_cast<int>(column), widths[column]);
   }

   void TStatisticsForm::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag)
   {
      if(FGraphModel == nullptr)
         return;
      // An edited selection leaves the number of rows alone. For the other two messages the rows
      // must be there before FillGrid, which passes over entries beyond the grid's end.
      if(ObsMessage == ViewMessage::SelectionAdded || ObsMessage == ViewMessage::SelectionRemoved)
         SetRows(CountStatisticsRows(*FGraphModel));
      FillGrid();
   }
}
