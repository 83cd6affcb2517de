#ifndef PLOTWELL_APP_WX_MDIHEXFORM_H
#define PLOTWELL_APP_WX_MDIHEXFORM_H

#include "plotwell/app/THexViewModel.h"
#include "plotwell/app/wx/DocumentView.h"
#include "plotwell/app/wx/ViewScrollBar.h"

#include <wx/grid.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include <cstdint>
#include <string>

namespace Plotwell
{
   // The hex view: any file as lines of 16 bytes (THexViewModel), read as
   // they are shown: an address grid, the bytes in hexadecimal and as
   // characters, kept together; the status bar names the selected byte's
   // address and value. The lines scroll to the last byte's row and no
   // further; Page Up and Down, Ctrl+Home and Ctrl+End move them as in the
   // text view. GUI thread only.
   class TMDIHexForm: public TDocumentView
   {
   public:
      explicit TMDIHexForm(wxAuiMDIParentFrame *parent);
      ~TMDIHexForm() override;

      // The controller's load: its EFOpenError passes.
      void ViewFileAsHex(std::string const &Filename);

      std::string GetFilename() override { return FModel.GetFilename(); }
      std::string GetLine(std::uint64_t LineNumber) override { return FModel.GetLine(LineNumber); }
      std::uint64_t GetTotalLines() override { return FModel.GetTotalLines(); }
      TViewMode GetViewMode() override { return FModel.GetViewMode(); }
      void SetViewMode(TViewMode Value) override;
      TWindowKind Kind() const override { return TWindowKind::Hex; }

      // Shows the lines from First on in the grids' rows.
      void DisplayHex(std::uint64_t First);
      // The status of the character grid's selected cell; the byte grid takes the focus.
      void AfterSelected();
      // The status alone.
      void ShowStatus();
      // The address grid's column fills it; the byte grid's 16 share its width.
      void Splitter1Moved();
      void Splitter2Moved();
      // The grids' rows: as many as the address grid shows, and a part one.
      int RowCount() const { return HexAddressGrid->GetNumberRows(); }

      THexViewModel &Model() noexcept { return FModel; }

      wxSplitterWindow *Splitter1 = nullptr;
      wxSplitterWindow *Splitter2 = nullptr;
      wxGrid *HexAddressGrid = nullptr;
      wxGrid *HexViewGrid = nullptr;
      wxGrid *HexCharacterGrid = nullptr;
      TViewScrollBar *VerticalScrollBar = nullptr;
      wxStatusBar *HexStatusBar = nullptr;

   protected:
      wxFont LinesFont() override { return HexViewGrid->GetDefaultCellFont(); }

   private:
      wxGrid *MakeGrid(wxWindow *parent, int columns, int column_width);
      void FormResize();
      void CellSelected(wxGrid *grid, wxGridEvent &event);
      void GridKeyDown(wxGrid *grid, wxKeyEvent &event);
      // Page Up and Down move the lines by a page, Ctrl+Home and Ctrl+End
      // to the first and the last page with the first and the last byte
      // selected; false for another key.
      bool PageKey(wxGrid *grid, wxKeyEvent const &event);
      // Whether the cell of the grids holds no byte of the file.
      bool PastTheEnd(int row, int column) const;
      // Selects the cell in the three grids, or the last byte when it is past it.
      void SelectByte(int row, int column);
      // Selects the cell in the grid without its own handling.
      void Select(wxGrid *grid, int row, int column);
      void ScheduleAfterSelected();
      // What a grid needs for its widest text.
      int TextWidth(wxString const &text);
      // What a status panel needs for its text.
      int StatusWidth(std::string const &text);
      static std::string StatusAddressText(int digits);
      static std::string StatusValueText();

      THexViewModel FModel;
      int row_pitch = 17;
      bool syncing = false;
   };
}

#endif
