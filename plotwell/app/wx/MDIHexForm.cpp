/*
 * Shows a file as hex in three grids side by side: addresses, bytes and characters, 16 bytes to a
 * row. The grids hold only the rows that fit the window. The scroll bar's position, counted in
 * lines from 1, decides which part of the file DisplayHex reads from the model into them.
 * FormResize fits the row count and the scroll bar's page to the height, so it has to run before
 * rows are filled or cells are selected. A selection in one grid is copied to the others under the
 * syncing flag, and a short delay later the status bar shows the byte's address and value.
 */
#include "plotwell/app/wx/MDIHexForm.h"

#include "plotwell/runtime/TQelOneShot.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      // The grids' rows: 16 pixels of text and a grid line.
      constexpr int RowHeight = 16;
      // Only a start: the constructor's call of FormResize replaces it with the number that fits.
      constexpr int InitialRows = 28;
      // These widths in pixels are lower limits; the constructor takes more where the font needs
      // it.
      constexpr int AddressWidth = 73;
      constexpr int ByteGridWidth = 332;
      constexpr int ByteColumnWidth = 16;
      constexpr int CharacterColumnWidth = 15;
      // Room a cell leaves around its text.
      constexpr int CellMargin = 6;
   }

   TMDIHexForm::TMDIHexForm(wxAuiMDIParentFrame *parent): TDocumentView(parent, "View as Hex", "MDIHexForm")
   {
      Splitter1 = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH);
      HexAddressGrid = MakeGrid(Splitter1, 1, AddressWidth);
      Splitter2 = new wxSplitterWindow(Splitter1, wxID_ANY, wxDefaultPosition, wxDefaultSize,
         wxSP_LIVE_UPDATE | wxSP_3DSASH);
      HexViewGrid = MakeGrid(Splitter2, HexLineBytes, ByteColumnWidth);
      HexCharacterGrid = MakeGrid(Splitter2, HexLineBytes, CharacterColumnWidth);
      VerticalScrollBar = new TViewScrollBar(this);
      HexStatusBar = new wxStatusBar(this, wxID_ANY, 0);
      HexStatusBar->SetFont(GetFont());

      // No column is narrower than what it shows: the widest address, two
      // digits, a character.
      int const address = std::max(AddressWidth, TextWidth("00000000 ") + CellMargin);
      int const pair = std::max(ByteColumnWidth, TextWidth("WW") + CellMargin);
      int const character = std::max(CharacterColumnWidth, TextWidth("W") + CellMargin);
      // The 15 is for the grid lines between 16 columns. With a pair of 16 the columns need 16 *
      // 16 + 15 = 271, so 332 stands; a pair of 20 needs 335 and wins.
      int const bytes = std::max(ByteGridWidth, pair * static_cast<int>(HexLineBytes) + 15);
      // The character columns could not be measured when their grid was made, as TextWidth uses
      // the byte grid's font. The byte columns are not set here, since Splitter2Moved derives them
      // from the pane's width.
      HexCharacterGrid->SetDefaultColSize(character, true);
      Splitter1->SetMinimumPaneSize(address);
      Splitter2->SetMinimumPaneSize(pair * static_cast<int>(HexLineBytes) + 15);
      Splitter1->SplitVertically(HexAddressGrid, Splitter2, address);
      Splitter2->SplitVertically(HexViewGrid, HexCharacterGrid, bytes);
      // With gravity 0 the left pane keeps its width when the window is resized. Addresses and
      // bytes stay as they are, and the pane of characters takes the difference.
      Splitter1->SetSashGravity(0);
      Splitter2->SetSashGravity(0);

      int const status_address = std::max(100, StatusWidth(StatusAddressText(8)));
      int const status_value = std::max(50, StatusWidth(StatusValueText()));
      int const widths[] = {status_address, status_value};
      HexStatusBar->SetFieldsCount(2, widths);

      auto *const row = new wxBoxSizer(wxHORIZONTAL);
      row->Add(Splitter1, 1, wxEXPAND);
      row->Add(VerticalScrollBar, 0, wxEXPAND);
      auto *const column = new wxBoxSizer(wxVERTICAL);
      column->Add(row, 1, wxEXPAND);
      column->Add(HexStatusBar, 0, wxEXPAND);
      SetSizer(column);
      int const grids = address + bytes + HexLineBytes * character + 16 + 2 * Splitter1->GetSashSize();
      SetClientSize(wxSize(std::max(grids + VerticalScrollBar->GetBestSize().GetWidth(), FromDIP(725)), FromDIP(529)));

      VerticalScrollBar->OnChange = [this](std::uint64_t position) {
         if(FModel.GetViewMode() != vmHex)
            return;
         DisplayHex(position);
         // The selected cell holds another byte now.
         ShowStatus();
      };
      for(wxGrid *grid: {HexAddressGrid, HexViewGrid, HexCharacterGrid})
      {
         grid->Bind(wxEVT_GRID_SELECT_CELL, [this, grid](wxGridEvent &event) { CellSelected(grid, event); });
         grid->Bind(wxEVT_KEY_DOWN, [this, grid](wxKeyEvent &event) { GridKeyDown(grid, event); });
         // The wheel moves nothing here.
         grid->GetGridWindow()->Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent &) {});
      }
      Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
         event.Skip();
         // Posted, because the sizer lays the grids out only after this handler has skipped the
         // event, and FormResize measures their new heights. It tests FClosing again, as closing
         // may begin in between.
         if(!FClosing)
            CallAfter([this] { FormResize(); });
      });
      Splitter1->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent &event) {
         event.Skip();
         CallAfter([this] { Splitter1Moved(); });
      });
      Splitter2->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent &event) {
         event.Skip();
         CallAfter([this] { Splitter2Moved(); });
      });

      // The grids need their real sizes before FormResize counts rows by the address grid's
      // height.
      Layout();
      FormResize();
      // The grids start together, as after a click in each.
      Select(HexViewGrid, 0, 0);
      Select(HexCharacterGrid, 0, 0);
      Select(HexAddressGrid, 0, 0);
      FModel.SetViewMode(vmHex);
      ScheduleAfterSelected();
   }

   TMDIHexForm::~TMDIHexForm()
   {
      // A pending shot holds a pointer to this form and must not fire once it is gone.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TMDIHexForm::AfterSelected));
      // Called here and not left to the base class, whose destructor runs after FModel has been
      // destroyed.
      End(FModel.GetFilename(), FModel.GetViewMode());
   }

   wxGrid *TMDIHexForm::MakeGrid(wxWindow *parent, int columns, int column_width)
   {
      auto *const grid = new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
      // Rows come and go with the window's height, but the number of columns stays as given here.
      grid->CreateGrid(InitialRows, columns, wxGrid::wxGridSelectCells);
      grid->SetRowLabelSize(0);
      grid->SetColLabelSize(0);
      grid->SetDefaultCellFont(ViewFont("Courier New", -11));
      grid->EnableEditing(false);
      grid->EnableDragRowSize(false);
      grid->EnableDragColSize(false);
      grid->EnableDragGridSize(false);
      grid->DisableDragColMove();
      // The grids never scroll by themselves; VerticalScrollBar moves the lines of all three
      // together.
      grid->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
      grid->SetDefaultColSize(column_width, true);
      // No row is lower than its text.
      wxClientDC dc(grid);
      dc.SetFont(grid->GetDefaultCellFont());
      // The height of a row with its grid line, by which FormResize divides. Text 14 pixels high
      // gives 16 + 1 = 17, text 20 high gives 22 + 1 = 23. Each call sets it anew, to the same
      // value as long as the grids share one font.
      row_pitch = std::max(RowHeight, dc.GetCharHeight() + 2) + 1;
      grid->SetDefaultRowSize(row_pitch, true);
      return grid;
   }

   int TMDIHexForm::TextWidth(wxString const &text)
   {
      // The byte grid has to exist by now, so the constructor measures only after making it.
      wxClientDC dc(HexViewGrid);
      dc.SetFont(HexViewGrid->GetDefaultCellFont());
      return dc.GetTextExtent(text).GetWidth();
   }

   int TMDIHexForm::StatusWidth(std::string const &text)
   {
      wxClientDC dc(HexStatusBar);
      dc.SetFont(HexStatusBar->GetFont());
      return dc.GetTextExtent(wxString::FromUTF8(text)).GetWidth() + 2 * CellMargin;
   }

   std::string TMDIHexForm::StatusAddressText(int digits)
   {
      // The widest status texts: of a byte 255 at an address of so many digits.
      return THexViewModel::StatusAddress(std::string(static_cast<std::size_t>(digits), '0'));
   }

   std::string TMDIHexForm::StatusValueText()
   {
      return THexViewModel::StatusValue(255);
   }

   void TMDIHexForm::ViewFileAsHex(std::string const &Filename)
   {
      FModel.ViewFileAsHex(Filename);
      if(!FModel.HasFile())
         return;
      // Addresses of more than 8 digits get the room they need.
      std::string const last_address = HexAddress(FModel.FileSize() - 1);
      wxString const last = last_address + " ";
      int const address = TextWidth(last) + CellMargin;
      // The pane only ever grows, so a wider one set by the user stays. A file of 4294967297 bytes
      // ends at address 100000000, nine digits, and needs more than the eight the constructor
      // allowed for.
      if(address > Splitter1->GetSashPosition())
      {
         // The minimum grows as well, or the sash could be dragged back over the digits.
         Splitter1->SetMinimumPaneSize(address);
         Splitter1->SetSashPosition(address);
         int const widths[] = {std::max(100, StatusWidth(StatusAddressText(static_cast<int>(last_address.size())))),
            HexStatusBar->GetStatusWidth(1)};
         HexStatusBar->SetStatusWidths(2, widths);
         CallAfter([this] { Splitter1Moved(); });
      }
      VerticalScrollBar->SetLast(FModel.ByteLines());
      VerticalScrollBar->SetPosition(0);
      // The position is read back because lines count from 1, so the 0 just set is not itself a
      // line to show.
      DisplayHex(VerticalScrollBar->Position());
      // Rows of bytes.
      ShowIcon([](wxDC &dc) {
         dc.SetPen(wxPen(wxColour(40, 40, 120)));
         for(int y = 3; y < 15; y += 4)
            for(int x = 2; x < 15; x += 4)
               dc.DrawRectangle(x, y, 2, 2);
      });
   }

   void TMDIHexForm::SetViewMode(TViewMode Value)
   {
      FModel.SetViewMode(Value);
      DisplayHex(VerticalScrollBar->Position());
   }

   void TMDIHexForm::DisplayHex(std::uint64_t First)
   {
      if(!FModel.HasFile())
         return;
      // Asks for as many lines as the grids have rows, the partly shown one included. The model
      // must not return more, as each line is written to the grid row of its index.
      std::vector<THexViewModel::TRow> const rows = FModel.Rows(First, static_cast<std::size_t>(RowCount()));
      // Holds back repainting until EndBatch, so the many cell changes show as one. Each
      // BeginBatch needs its EndBatch, or the grid stays frozen.
      for(wxGrid *grid: {HexAddressGrid, HexViewGrid, HexCharacterGrid})
         grid->BeginBatch();
      for(std::size_t r = 0; r < rows.size(); ++r)
      {
         auto const row = static_cast<int>(r);
         HexAddressGrid->SetCellValue(row, 0, rows[r].Address);
         for(std::size_t i = 0; i < HexLineBytes; ++i)
         {
            HexViewGrid->SetCellValue(row, static_cast<int>(i), rows[r].Bytes[i]);
            HexCharacterGrid->SetCellValue(row, static_cast<int>(i), wxString::FromUTF8(rows[r].Characters[i]));
         }
      }
      for(wxGrid *grid: {HexAddressGrid, HexViewGrid, HexCharacterGrid})
         grid->EndBatch();
   }

   void TMDIHexForm::FormResize()
   {
      if(FClosing)
         return;
      // A height of 400 at a pitch of 17 gives 23 whole rows and one more for the part below: 24.
      // At least 2 keeps the page at 1 or more and leaves row 0 selectable.
      int const rows = std::max(2, HexAddressGrid->GetClientSize().GetHeight() / row_pitch + 1);
      for(wxGrid *grid: {HexAddressGrid, HexViewGrid, HexCharacterGrid})
      {
         int const have = grid->GetNumberRows();
         if(have < rows)
            grid->AppendRows(rows - have);
         else if(have > rows)
            grid->DeleteRows(rows, have - rows);
      }
      // A page is the rows shown whole: at the end the last byte's row is
      // the last of them.
      VerticalScrollBar->SetPage(static_cast<std::uint64_t>(rows - 1));
      // Comes after the rows are added or deleted, since DisplayHex fills RowCount() of them.
      if(FModel.GetViewMode() == vmHex)
         DisplayHex(VerticalScrollBar->Position());
      VerticalScrollBar->SetLargeChange(static_cast<std::uint32_t>(rows - 1));
      Splitter1Moved();
      Splitter2Moved();
   }

   void TMDIHexForm::Splitter1Moved()
   {
      HexAddressGrid->SetColSize(0, HexAddressGrid->GetClientSize().GetWidth());
   }

   void TMDIHexForm::Splitter2Moved()
   {
      // Grid lines take 15 pixels between the 16 columns; the rounding of
      // each width is made good in the next ones.
      int const width = HexViewGrid->GetClientSize().GetWidth();
      // The exact width of a column, with its fraction. At a width of 332 it is 317 / 16 =
      // 19.8125, so columns are 20 wide and drift ahead by 0.1875 each. At column 6 the drift is
      // 1.125, over 1, and that column gets 19; column 11 does the same at 1.0625.
      double const share = (width - 15) / 16.0;
      int sum = 0;
      for(int i = 0; i < static_cast<int>(HexLineBytes); ++i)
      {
         int column = static_cast<int>(std::lround(share));
         double const drift = sum - i * share;
         if(std::abs(drift) > 1)
            column += drift > 0 ? -static_cast<int>(std::lround(std::abs(drift))) : static_cast<int>(std::lround(std::abs(drift)));
         if(i == static_cast<int>(HexLineBytes) - 1)
            --column;
         sum += column;
         // A column's width here holds its grid line.
         HexViewGrid->SetColSize(i, std::max(1, column + 1));
      }
   }

   void TMDIHexForm::Select(wxGrid *grid, int row, int column)
   {
      // Setting the cursor raises the grid's select event, and CellSelected would then call Select
      // for the other grids in turn. The flag stops that; the old value is put back so that a
      // nested call does not clear it too early.
      bool const was = syncing;
      syncing = true;
      grid->SetGridCursor(row, column);
      grid->SelectBlock(row, column, row, column);
      syncing = was;
   }

   void TMDIHexForm::ScheduleAfterSelected()
   {
      TQelOneShotMethod const method(this, &TMDIHexForm::AfterSelected);
      // Starting afresh on each selection means that a run of quick moves updates the status once,
      // after the last of them.
      TQelOneShot::cancel(method);
      TQelOneShot::start(method, 50);
   }

   void TMDIHexForm::CellSelected(wxGrid *grid, wxGridEvent &event)
   {
      int const row = event.GetRow();
      int const column = event.GetCol();
      // The last row is only partly shown; a cell past the last byte holds nothing.
      if(row >= RowCount() - 1 || PastTheEnd(row, grid == HexAddressGrid ? 0 : column))
      {
         event.Veto();
         return;
      }
      event.Skip();
      if(syncing)
         return;
      if(grid == HexCharacterGrid)
         Select(HexViewGrid, row, column);
      else if(grid == HexViewGrid)
         Select(HexCharacterGrid, row, column);
      // A selection in the address grid leaves the other two where they are; GridKeyDown moves
      // them for its arrow keys.
      if(grid != HexAddressGrid)
         Select(HexAddressGrid, row, 0);
      ScheduleAfterSelected();
   }

   bool TMDIHexForm::PastTheEnd(int row, int column) const
   {
      // Without a file no cell counts as past the end, so the constructor can select the first
      // cells.
      return FModel.HasFile()
         && THexViewModel::CellOffset(VerticalScrollBar->Position(), static_cast<std::size_t>(row),
               static_cast<std::size_t>(column))
         >= FModel.FileSize();
   }

   void TMDIHexForm::SelectByte(int row, int column)
   {
      // Not past the last byte.
      if(PastTheEnd(row, column))
      {
         // For 1000 bytes the last offset is 999. At position 40 the page starts at 39 * 16 = 624,
         // so the row is 375 / 16 = 23 and the column 999 % 16 = 7.
         std::uint64_t const last = FModel.FileSize() - 1;
         std::uint64_t const first = (VerticalScrollBar->Position() - 1) * HexLineBytes;
         // The differences are unsigned, so a last byte above the page is caught first. The cap of
         // RowCount() - 2 is the last row shown whole, the lowest one CellSelected accepts.
         row = last < first ? 0 : static_cast<int>(std::min<std::uint64_t>((last - first) / HexLineBytes, RowCount() - 2));
         column = static_cast<int>(last % HexLineBytes);
      }
      Select(HexViewGrid, row, column);
      Select(HexCharacterGrid, row, column);
      Select(HexAddressGrid, row, 0);
      ScheduleAfterSelected();
   }

   bool TMDIHexForm::PageKey(wxGrid *grid, wxKeyEvent const &event)
   {
      int const key = event.GetKeyCode();
      bool const ctrl = event.GetModifiers() == wxMOD_CONTROL;
      bool const plain = event.GetModifiers() == wxMOD_NONE;
      // The selected cell keeps its place on the page, or goes to the first or the last byte.
      int row = std::max(0, grid->GetGridCursorRow());
      // The address grid has only column 0, so the byte grid tells which byte of the row is meant.
      // A grid without a cursor reports -1, which counts as 0 here.
      int column = grid == HexAddressGrid ? std::max(0, HexViewGrid->GetGridCursorCol()) : std::max(0, grid->GetGridCursorCol());
      // Signed, so that -page is a move up; negating an unsigned 23 would wrap to a huge number.
      auto const page = static_cast<std::int64_t>(VerticalScrollBar->LargeChange());
      if(plain && key == WXK_PAGEUP)
         VerticalScrollBar->MoveBy(-page);
      else if(plain && key == WXK_PAGEDOWN)
         VerticalScrollBar->MoveBy(page);
      else if(ctrl && key == WXK_HOME)
      {
         VerticalScrollBar->SetPosition(TLineScroll::Min);
         row = column = 0;
      }
      else if(ctrl && key == WXK_END)
      {
         VerticalScrollBar->SetPosition(VerticalScrollBar->Max());
         // A cell beyond the page on purpose: SelectByte finds it past the end and turns it into
         // the last byte's cell.
         row = RowCount();
         column = static_cast<int>(HexLineBytes);
      }
      else
         return false;
      // Runs after the scroll bar has moved, since SelectByte works out offsets from the new
      // position.
      SelectByte(row, column);
      return true;
   }

   void TMDIHexForm::GridKeyDown(wxGrid *grid, wxKeyEvent &event)
   {
      // Pages move the lines, never only the selection within the rows shown.
      if(PageKey(grid, event))
         return;
      int const key = event.GetKeyCode();
      int const row = grid->GetGridCursorRow();
      if(grid == HexAddressGrid)
      {
         // The other two follow to column 0 of the row above or below, in the file.
         int const to = key == WXK_UP ? row - 1 : key == WXK_DOWN ? row + 1 : row;
         // Rounded up, so a last line with fewer than 16 bytes counts: 1000 bytes give 1015 / 16 =
         // 63 lines.
         std::uint64_t const lines = (FModel.FileSize() + HexLineBytes - 1) / HexLineBytes;
         if(to != row && to >= 0 && to < RowCount() - 1 && VerticalScrollBar->Position() + to <= lines)
         {
            Select(HexViewGrid, to, 0);
            Select(HexCharacterGrid, to, 0);
         }
         event.Skip();
         return;
      }
      // At the top or the last whole row the lines move and the selection stays. With 24 rows,
      // Down on row 22 scrolls by one line; the grid then tries to go on to row 23, which
      // CellSelected vetoes.
      if(key == WXK_UP && row == 0)
         VerticalScrollBar->MoveBy(-1);
      else if(key == WXK_DOWN && row >= RowCount() - 2)
         VerticalScrollBar->MoveBy(1);
      event.Skip();
   }

   void TMDIHexForm::AfterSelected()
   {
      ShowStatus();
      // After a click in any of the grids the keys go to the bytes, where the arrows can scroll
      // the lines.
      HexViewGrid->SetFocus();
   }

   void TMDIHexForm::ShowStatus()
   {
      // The character grid serves for the byte grid too, as selections are copied between them.
      int const row = std::max(0, HexCharacterGrid->GetGridCursorRow());
      int const column = std::max(0, HexCharacterGrid->GetGridCursorCol());
      std::string address, value;
      if(FModel.StatusTexts(VerticalScrollBar->Position(), static_cast<std::size_t>(row),
            static_cast<std::size_t>(column), address, value))
      {
         HexStatusBar->SetStatusText(wxString::FromUTF8(address), 0);
         HexStatusBar->SetStatusText(wxString::FromUTF8(value), 1);
      }
      else
      {
         // Both panels are cleared, so no address or value of an earlier byte stays behind.
         HexStatusBar->SetStatusText(wxString(), 0);
         HexStatusBar->SetStatusText(wxString(), 1);
      }
   }
}
