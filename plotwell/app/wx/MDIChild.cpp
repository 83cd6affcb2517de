/*
 * Runs a table window: a grid and a track side by side over one view file, kept in step with the
 * controller by observer messages. LoadFile opens the file through the controller, ties grid,
 * track, selection holder and window to it, and subscribes to the controller once those stand.
 * From then on ObserverNotify sorts the notices, while the key and wheel handlers move the view
 * and the selection. A close can come from the user, a failed load or a file that can no longer be
 * read; FClosing marks it, and FormDestroy, called by the destructor, undoes the ties and releases
 * the file last.
 */
#include "plotwell/app/wx/MDIChild.h"

#include "plotwell/app/DatabaseLogins.h"
#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TableWindowRules.h"
#include "plotwell/app/ViewRecentFile.h"
#include "plotwell/app/MainFormCommands.h"
#include "plotwell/datafiles/TArrayFile.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/TextEncoding.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/widgets/wx/ScreenCursor.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"
#include "plotwell/widgets/wx/TRecordViewForm.h"
#include "plotwell/widgets/wx/TViewGridTrack.h"

#include <wx/sizer.h>

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // A holder sends 188 as one of its selections starts to move.
      constexpr std::uint32_t SelectionStartsMoving = ViewMessage::SelectedSelectionChanged;

      // The hourglass while a file loads, the default cursor after, on
      // every way out.
      struct THourglass
      {
         THourglass() { SetScreenCursor(TScreenCursor::crHourGlass); }
         ~THourglass() { SetScreenCursor(TScreenCursor::crDefault); }
         THourglass(THourglass const &) = delete;
         THourglass &operator=(THourglass const &) = delete;
      };
   }

   TMDIChild::TMDIChild(wxAuiMDIParentFrame *parent): TViewForm(parent, "Unassociated", "MDIChild")
   {
      // The window can be made without a controller. The grid then keeps its own shading, colour
      // and header setting, and the font stays the default one.
      iViewController *const controller = ViewControl();
      ViewGridTrack = new TViewGridTrack(this);
      QelViewGrid = new TQelViewGrid(this);
      QelViewGrid->SetDefaultColWidth(128);
      // Stands until LoadFile sets the count from the file's own columns.
      QelViewGrid->SetColCount(12);
      auto *const sizer = new wxBoxSizer(wxHORIZONTAL);
      sizer->Add(ViewGridTrack, 0, wxEXPAND);
      sizer->Add(QelViewGrid, 1, wxEXPAND);
      SetSizer(sizer);
      SetClientSize(FromDIP(wxSize(661, 480)));

      // Creation: the track's colour and border click, the shading.
      ViewGridTrack->SetBackgroundColour(Chart::WxColour(Chart::ActiveStyle().ToolBarGradientBase));
      ViewGridTrack->OnBorderClickEvent = [this](std::int32_t row) { BorderClick(row); };
      if(controller != nullptr)
         QelViewGrid->SetRowShading(controller->GetRowShading());

      // FormCreate: who observes whom.
      FClosing = false;
      // The grid observes the controller from here on, before there is a file. The window itself
      // subscribes to the controller only in LoadFile, so no controller notice finds it half
      // built. FormDestroy undoes both.
      if(controller != nullptr)
         controller->Subscribe(QelViewGrid);
      ViewGridTrack->SetViewGrid(QelViewGrid);
      // The grid's own notices come to ObserverNotify through this subscription.
      QelViewGrid->Subject().Subscribe(this);

      // The grid's colour and font; the rows take the height of the font drawn.
      Chart::FontSpec font;
      if(controller != nullptr)
      {
         QelViewGrid->SetGridColor(controller->GetBackgroundColor());
         if(std::shared_ptr<TTableFont> const table = controller->GetFont())
         {
            font.Name = table->Name;
            font.Size = table->Size;
            font.Bold = table->Bold;
            font.Italic = table->Italic;
            font.Color = static_cast<TColor>(table->Color);
         }
      }
      QelViewGrid->SetFont(Chart::WxFont(font));

      if(controller != nullptr)
         QelViewGrid->SetShowHeader(controller->GetShowHeader());
      OnMaximize = [this](wxObject *) { Maximized(); };

      Bind(wxEVT_CLOSE_WINDOW, &TMDIChild::FormClose, this);
      // A window on its way out can still be activated. Without the FClosing test it would make
      // its file the controller's active one again.
      Bind(wxEVT_ACTIVATE, [this](wxActivateEvent &event) {
         if(event.GetActive() && !FClosing)
            FormActivate();
         event.Skip();
      });
      // The char hook sees a key before the focused grid does, so FormKeyDown can keep a key from
      // the grid. The handlers bound to the grid below get only what was let through.
      Bind(wxEVT_CHAR_HOOK, &TMDIChild::FormKeyDown, this);
      QelViewGrid->Bind(wxEVT_KEY_DOWN, &TMDIChild::QelViewGridKeyDown, this);
      QelViewGrid->Bind(wxEVT_KEY_UP, &TMDIChild::QelViewGridKeyUp, this);
      QelViewGrid->Bind(wxEVT_MOUSEWHEEL, &TMDIChild::QelViewGridMouseWheel, this);
      QelViewGrid->OnMouseDownEvent = [this](wxMouseEvent &event) { QelViewGridMouseDown(event); };
      // One handler serves the whole range of command numbers, both ends included, so a command
      // numbered outside it does not arrive here.
      Bind(wxEVT_MENU, &TMDIChild::PopupCommand, this, idDefineSelection, idLastGraph);
   }

   TMDIChild::~TMDIChild()
   {
      // Set here too, for a window that is destroyed without a close event, before FormDestroy
      // starts sending notices.
      FClosing = true;
      FormDestroy();
   }

   TMessageSet TMDIChild::GetSubscribedMessages()
   {
      // Each message that ObserverNotify has a case for is listed here. A new case there needs its
      // message added to this set.
      return {ViewMessage::LabelFileChanged, ViewFileMessage::ConnectionLost, ViewMessage::GraphModelSelected,
         ViewMessage::GraphActivated, SelectionStartsMoving, ViewMessage::LineCountChanged, ViewMessage::FileReloaded,
         ViewFileMessage::HeaderUnreadable, ViewFileMessage::ColumnsChanged, ShellMessage::RowShadingChanged};
   }

   void TMDIChild::LoadFile(std::string const &Filename, std::string const &FSLFilename, std::int32_t ArrayID,
      TViewFileType FileType, char Delimiter, std::uint32_t HeaderLines, std::string const &TimeString,
      std::int32_t HeaderLine)
   {
      THourglass const hourglass;
      try
      {
         iViewController *const controller = ViewControl();
         iViewFile *const file = controller != nullptr
            ? controller->OpenFile(Filename, FSLFilename, ArrayID, FileType, Delimiter, HeaderLines, TimeString,
                 HeaderLine)
            : nullptr;
         // The file is stored before the test below: if the window began to close while the file
         // was opening, FormDestroy still finds the file and releases it.
         SetViewFile(file);
         FFilename = Filename;
         if(file == nullptr || FClosing)
         {
            CloseNow();
            return;
         }
         // The grid has one column more than the file, so 12 file columns make 13. The cap leaves
         // room for that one: INT32_MAX - 1 plus 1 still fits the signed count.
         std::uint32_t const columns = std::min<std::uint32_t>(file->GetMaxColumns(), INT32_MAX - 1);
         QelViewGrid->SetColCount(static_cast<std::int32_t>(columns) + 1);
         QelViewGrid->SetViewFile(file);
         ViewGridTrack->SetViewFile(file);
         // The controller needs no test here: without one the file is null, and the method has
         // already returned.
         FSelectionHolder = controller->CreateSelectionHolder(file);
         QelViewGrid->SetSelectionHolder(FSelectionHolder);
         // The holder may have no observer to offer. When it has one, that observer hears the file
         // directly and not through this window.
         if(FSelectionHolder != nullptr)
            if(iObserver *const observer = FSelectionHolder->GetObserver())
               file->Subscribe(observer);
         file->Subscribe(this);
         ShowCaption(LoadedTableCaption({FFilename, file->GetFileType(), ShownArrayID(), false}));
         FAssociated = false;
         // Comes after the file, grid and holder are in place, as a notice from the controller may
         // use all of them at once.
         controller->Subscribe(this);
         if(FileType == ftTWDB)
            // A database: a stack of discs.
            ShowIcon([](wxDC &dc) {
               dc.SetPen(wxPen(wxColour(40, 70, 120)));
               dc.SetBrush(wxBrush(wxColour(170, 200, 235)));
               // Drawn from the bottom disc up, so that each disc covers the back of the one below
               // it. The disc at 6 has its side from 8 to 10 and so overlaps the top of the disc
               // at 10.
               for(int y: {10, 6, 2})
               {
                  dc.DrawRectangle(2, y + 2, 12, 3);
                  dc.DrawEllipse(2, y, 12, 4);
               }
            });
      }
      catch(...)
      {
         // Never half-loaded: whatever opened goes with the window.
         CloseNow();
         throw;
      }
   }

   void TMDIChild::SetViewFile(iViewFile *Value)
   {
      FViewFile = Value;
      iViewController *const controller = ViewControl();
      bool const locked = controller != nullptr && controller->GetLockTimeStamp();
      // One column stays fixed only when the controller locks the time stamp and the file has one.
      // A null file gives none, so the file is looked at only after the null test.
      QelViewGrid->SetFixedCols(locked && Value != nullptr && Value->GetHasTimeStamp() ? 1 : 0);
   }

   void TMDIChild::SetGridShowHeader(bool value)
   {
      // The grid adds its two header rows at each call with a file.
      if(QelViewGrid != nullptr && QelViewGrid->GetShowHeader() != value)
         QelViewGrid->SetShowHeader(value);
   }

   void TMDIChild::SetGridFixedCols(std::int32_t count)
   {
      if(QelViewGrid != nullptr)
         QelViewGrid->SetFixedCols(count);
   }

   bool TMDIChild::GetRowShading()
   {
      return QelViewGrid != nullptr && QelViewGrid->Model().GetRowShading();
   }

   void TMDIChild::SetRowShading(bool Value)
   {
      if(QelViewGrid != nullptr)
         QelViewGrid->SetRowShading(Value);
   }

   std::int32_t TMDIChild::SelectionCount()
   {
      // The grid's holder is counted, not the window's own: once a graph model is associated, the
      // grid holds that model instead.
      iSelectionHolder *const holder = QelViewGrid != nullptr ? QelViewGrid->Model().GetSelectionHolder() : nullptr;
      return holder != nullptr ? static_cast<std::int32_t>(holder->GetSelections().size()) : 0;
   }

   void TMDIChild::CopySelectionsToClipboard()
   {
      // Something must be held in the grid's holder, yet what is copied is the one selection the
      // file has as selected. With several held and none selected, nothing is copied.
      if(FViewFile == nullptr || SelectionCount() == 0)
         return;
      if(iViewSelection *const selected = FViewFile->GetSelectedSelection())
         selected->CopyToClipboard();
   }

   void TMDIChild::Maximized()
   {
      if(iViewController *const controller = ViewControl())
         controller->SetMDIChildrenMaximized(true);
   }

   void TMDIChild::FormResize(TWindowState state)
   {
      iViewController *const controller = ViewControl();
      if(controller == nullptr)
         return;
      if(state == TWindowState::Minimized)
      {
         // Only the window whose file is the active one clears it, so minimising a window in the
         // background leaves the active file alone.
         if(FViewFile != nullptr && controller->GetActiveViewFile() == FViewFile)
            controller->SetActiveViewFile(nullptr);
         return;
      }
      // Any state other than minimised ends the maximised mode here; Maximized turns it on.
      controller->SetMDIChildrenMaximized(false);
      if(QelViewGrid != nullptr)
         controller->SetActiveViewFile(QelViewGrid->GetViewFile());
   }

   void TMDIChild::FormActivate()
   {
      iViewController *const controller = ViewControl();
      if(controller == nullptr || FViewFile == nullptr)
         return;
      // The file goes first, then the holder the grid uses now, which is the graph model if one
      // was associated. A grid without a holder leaves the controller's holder as it was.
      controller->SetActiveViewFile(FViewFile);
      if(QelViewGrid != nullptr)
         if(iSelectionHolder *const holder = QelViewGrid->Model().GetSelectionHolder())
            controller->SetSelectionHolder(holder);
   }

   void TMDIChild::BorderClick(std::int32_t row)
   {
      // A click beside the header rows shows no record.
      if(FViewFile != nullptr && row >= 1)
         ExecuteRecordView(FViewFile, static_cast<std::uint32_t>(row));
   }

   void TMDIChild::WriteToXMLFile(pugi::xml_node node)
   {
      pugi::xml_node form = node.append_child("form");
      // A window whose file is gone still writes a name, the last one kept in FFilename.
      form.append_attribute("filename") = (FViewFile != nullptr ? FViewFile->GetFilename() : FFilename).c_str();
      wxRect const bounds = GetRect();
      form.append_attribute("top") = bounds.y;
      form.append_attribute("left") = bounds.x;
      form.append_attribute("width") = bounds.width;
      form.append_attribute("height") = bounds.height;
   }

   void TMDIChild::ShowCaption(std::string const &caption)
   {
      SetTitle(wxString::FromUTF8(Utf8OrCp1252(caption)));
   }

   std::uint32_t TMDIChild::ShownArrayID()
   {
      // Only files with arrays have a number to show; for others the cast gives null and the
      // caption gets 0.
      auto *const arrays = dynamic_cast<iCDFFile *>(FViewFile);
      return arrays != nullptr ? arrays->GetArrayID() : 0;
   }

   void TMDIChild::CloseNow()
   {
      // Set before Close, since the close itself can bring activation events that must already
      // find the window closing.
      FClosing = true;
      wxAuiMDIChildFrame::Close(true);
   }

   void TMDIChild::FormClose(wxCloseEvent &event)
   {
      FClosing = true;
      // Skipping passes the event to the toolkit's own handler, which destroys the window. Without
      // it the window would stay open, marked as closing.
      event.Skip();
   }

   // Undoes the ties of the constructor and LoadFile. The order matters: the observers hear of the
   // end while the file can still be used, the track lets go of the grid before the grid is
   // destroyed, and the file is released last.
   void TMDIChild::FormDestroy()
   {
      iViewController *const controller = ViewControl();
      // ReadProblem empties FViewFile and keeps the file in FDroppedFile, so whichever is set is
      // the file still to be closed. When nothing was opened both are null, and the steps for a
      // file are passed over.
      iViewFile *const file = FViewFile != nullptr ? FViewFile : FDroppedFile;
      if(QelViewGrid != nullptr)
         if(iViewFile *const shown = QelViewGrid->GetViewFile())
            shown->UnSubscribe(QelViewGrid);
      if(file != nullptr)
      {
         if(controller != nullptr)
         {
            controller->UnSubscribe(this);
            // The file is still asked for its name and type and sends notices after this call, so
            // Release has to stay at the end of the method.
            controller->CloseFile(file);
            AddRecentUnlessListed(*controller, file->GetFilename(), RecentModeOfTable(file->GetFileType()));
         }
         file->UnSubscribe(this);
         file->SetSelectedSelection(nullptr);
         file->NotifySubscribers(this, ViewMessage::FileClosing, InterfaceTag(file));
         FObservers.NotifySubscribers(this, ViewMessage::FileClosing, InterfaceTag(file));
      }
      if(QelViewGrid != nullptr)
         QelViewGrid->Subject().UnSubscribe(this);
      // The track must drop its pointers to the grid and the file before either of them goes.
      ViewGridTrack->SetViewGrid(nullptr);
      ViewGridTrack->SetViewFile(nullptr);
      if(controller != nullptr)
      {
         controller->UnSubscribe(QelViewGrid);
         if(controller->GetSelectionHolder() != nullptr)
            controller->SetSelectionHolder(nullptr);
      }
      if(QelViewGrid != nullptr)
      {
         QelViewGrid->Destroy();
         // The tests for a null grid in the other methods rely on this.
         QelViewGrid = nullptr;
      }
      if(controller != nullptr)
         controller->SetActiveViewFile(nullptr);
      FViewFile = nullptr;
      FDroppedFile = nullptr;
      if(file != nullptr)
         file->Release();
   }

   void TMDIChild::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      // LoadFile stored the name it was called with; from the first notice on, the captions use
      // the file's plain name. After ReadProblem there is no file to ask, and the last name stays.
      if(FViewFile != nullptr)
         FFilename = FViewFile->GetPlainFilename();
      iViewController *const controller = ViewControl();
      switch(ObsMessage)
      {
         case ViewMessage::GraphModelSelected:
            // A tag other than 0 associates the table: the caption says so, and the grid takes the
            // graph model as its selection holder in place of its own. With a tag of 0 these stay
            // as they are, and only the menu and the top row are brought up to date.
            if(tag != 0 && FViewFile != nullptr)
            {
               ShowCaption(AssociatedTableCaption({FFilename, FViewFile->GetFileType(), ShownArrayID(), true}));
               FAssociated = true;
               if(controller != nullptr && QelViewGrid != nullptr)
                  QelViewGrid->SetSelectionHolder(controller->GetGraphModel());
            }
            UpdateGraphMenu();
            if(QelViewGrid != nullptr)
               QelViewGrid->MirrorTopRow();
            break;
         case SelectionStartsMoving:
            // Arms MoveRowSelection: from now on Ctrl with Up or Down moves the selected rows,
            // until Escape.
            FSelectionMoving = true;
            break;
         case ViewMessage::LineCountChanged:
            LinesCounted(tag);
            break;
         case ViewMessage::LabelFileChanged:
            LabelFileChanged(tag);
            break;
         case ViewFileMessage::ColumnsChanged:
            ColumnsChanged(tag);
            break;
         case ViewMessage::FileReloaded:
            if(QelViewGrid != nullptr)
               QelViewGrid->Refresh(false);
            break;
         case ViewFileMessage::HeaderUnreadable:
         case ViewFileMessage::ConnectionLost:
            // The controller passes on every file's problems: only this
            // window's own file closes it.
            if(FViewFile != nullptr && Sender == FViewFile->FileObject())
               ReadProblem();
            break;
         case ShellMessage::RowShadingChanged:
            if(controller != nullptr)
               SetRowShading(controller->GetRowShading());
            break;
         default:
            break;
      }
   }

   void TMDIChild::LinesCounted(TObserverTag tag)
   {
      if(FViewFile != nullptr && QelViewGrid != nullptr)
      {
         // The header rows are not records: 103 grid rows with 3 fixed ones make 100 records. The
         // subtraction is done in 64 bits.
         std::int64_t const records = std::int64_t{QelViewGrid->ActualRowCount()} - QelViewGrid->Model().FixedRows();
         ShowCaption(RecordsTableCaption({FFilename, FViewFile->GetFileType(), ShownArrayID(), FAssociated}, records));
      }
      // The count goes on to the main window, if that is an observer, even when this window has no
      // file.
      if(auto *const main = dynamic_cast<iObserver *>(GetMDIParentFrame()))
         main->ObserverNotify(this, ViewMessage::LineCountChanged, tag);
   }

   void TMDIChild::ReadProblem()
   {
      if(iViewController *const controller = ViewControl())
         controller->UnSubscribe(this);
      FViewFile->UnSubscribe(this);
      // The file moves aside instead of being released here: the methods that test FViewFile now
      // leave it alone, while FormDestroy can still close and release it. Both subscriptions end
      // first, so no further notice of the trouble comes in while the window closes.
      FDroppedFile = FViewFile;
      FViewFile = nullptr;
      CloseNow();
   }

   // A case that returns uses the key up, and the grid does not get it. A case that breaks reaches
   // Skip, so the grid handles the key as well.
   void TMDIChild::FormKeyDown(wxKeyEvent &event)
   {
      int const key = event.GetKeyCode();
      bool const ctrl = event.ControlDown();
      bool const shift = event.ShiftDown();
      switch(key)
      {
         case WXK_ESCAPE:
            FSelectionMoving = false;
            break;
         case WXK_PAGEUP:
         case WXK_PAGEDOWN:
            if(!ctrl && !shift)
            {
               // The page keys without Ctrl or Shift are used up here; passed on, they would let
               // the grid page a second time.
               PageTo(key == WXK_PAGEDOWN);
               return;
            }
            break;
         case WXK_DELETE:
            if(!ctrl)
               DeleteSelectedSelection();
            break;
         case WXK_HOME:
            // The view stays at the first record below the header rows.
            if(ctrl && QelViewGrid != nullptr && QelViewGrid->GetTopRow() == 3
               && QelViewGrid->Model().HeaderRowsShown())
               return;
            break;
         case 'G':
         case 'L':
            if(ctrl)
               NewLineGraph();
            break;
         case WXK_F8:
            if(ctrl && FViewFile != nullptr)
               FViewFile->RecordNumberTest();
            break;
         case WXK_UP:
         case WXK_DOWN:
            if(ctrl)
               MoveRowSelection(key == WXK_UP ? -1 : 1);
            break;
         default:
            if(ctrl && key >= '0' && key <= '9' && ViewGridTrack != nullptr)
            {
               // The digit is the bookmark's number: Ctrl+Shift+7 sets bookmark 7 and Ctrl+7 goes
               // to it.
               std::int32_t const number = key - '0';
               if(shift)
                  ViewGridTrack->AddBookmark(number, -1);
               else
                  ViewGridTrack->JumpToBookmark(number);
            }
            break;
      }
      event.Skip();
   }

   void TMDIChild::PageTo(bool down)
   {
      if(FViewFile == nullptr || QelViewGrid == nullptr)
         return;
      ViewGridModel const &model = QelViewGrid->Model();
      // Records count from 1 here, so a top row that maps to record 0 is taken as record 1.
      std::uint32_t const top = std::max<std::uint32_t>(model.RecordOfGridRow(QelViewGrid->GetTopRow()), 1);
      std::int32_t const visible = QelViewGrid->VisibleRowCount();
      std::uint32_t const record = down ? PageDownRecord(top, visible, FViewFile->GetTotalLines())
                                        : PageUpRecord(top, visible);
      // A record's grid row can be larger than the grid's signed row numbers, so it is capped
      // before the cast. The current row then moves along with the top row.
      auto const row = static_cast<std::int32_t>(std::min<std::int64_t>(model.GridRowOfRecord(record), INT32_MAX));
      QelViewGrid->SetTopRow(row);
      QelViewGrid->SetCurrentRow(row);
   }

   void TMDIChild::DeleteSelectedSelection(bool only_while_held)
   {
      if(FViewFile == nullptr || QelViewGrid == nullptr)
         return;
      iSelectionHolder *holder = QelViewGrid->Model().GetSelectionHolder();
      iViewController *const controller = ViewControl();
      // Without a holder in the grid, the controller's graph model stands in. Both may be null,
      // and then the selection is only deselected, not removed.
      if(holder == nullptr && controller != nullptr)
         holder = controller->GetGraphModel();
      iViewSelection *const selected = FViewFile->GetSelectedSelection();
      // With only_while_held set, a call with nothing selected goes on, as far as clearing the
      // file's selection and drawing the grid again.
      if(!only_while_held && selected == nullptr)
         return;
      if(holder != nullptr && (!only_while_held || !holder->GetSelections().empty()) && selected != nullptr)
      {
         // Asked before the removal, because ownership depends on the change: only a selection
         // that was in the holder and has now left it is released. One this holder did not have is
         // not freed here.
         bool const held = holder->ContainsSelection(selected);
         holder->RemoveSelection(selected);
         // The file holds references too; none may outlive the selection.
         FViewFile->SetSelectedSelection(nullptr);
         if(FViewFile->GetStoredSelectedSelection() == selected)
            FViewFile->SetStoredSelectedSelection(nullptr);
         // Whoever takes a selection out of its holder frees it.
         if(held && !holder->ContainsSelection(selected))
            selected->Release();
      }
      // Also reached without a holder or with an empty one: the file ends up with nothing selected
      // whichever way was taken.
      FViewFile->SetSelectedSelection(nullptr);
      QelViewGrid->Refresh(false);
   }

   void TMDIChild::MoveRowSelection(int by)
   {
      // Nothing moves until a holder has announced a move, and Escape ends it. Only row selections
      // are moved.
      if(!FSelectionMoving || FViewFile == nullptr)
         return;
      iViewSelection *const selection = FViewFile->GetSelectedSelection();
      if(selection == nullptr || selection->GetSelectionType() != stRow)
         return;
      std::uint32_t const start = selection->GetStartRow();
      if(by < 0 ? start <= 1 : start >= FViewFile->GetTotalLines())
         return;
      // The step can be -1, so the sums are made in signed 64 bits and not in the unsigned row
      // type. Rows 5 to 9 with a step of -1 become 4 to 8, and the row index takes the same step.
      selection->SetStartRow(static_cast<std::uint32_t>(std::int64_t{start} + by));
      selection->SetStopRow(static_cast<std::uint32_t>(std::int64_t{selection->GetStopRow()} + by));
      selection->SetRowIndex(selection->GetRowIndex() + by);
      if(QelViewGrid != nullptr)
         QelViewGrid->Refresh(false);
      if(iViewController *const controller = ViewControl())
         if(iBaseGraphModel *const model = controller->GetGraphModel())
            model->SelectionChanged(selection);
   }

   void TMDIChild::NewLineGraph()
   {
      // The command is run by the host, which can decline one that is not enabled. A window
      // without a host does nothing.
      if(iDocumentHost *const host = Host())
         host->RunEnabledCommand(idNewLineGraph);
   }

   void TMDIChild::QelViewGridKeyDown(wxKeyEvent &event)
   {
      if(event.GetKeyCode() == WXK_F5 && QelViewGrid != nullptr)
         if(iViewFile *const file = QelViewGrid->GetViewFile())
         {
            trace("QelViewGridKeyDown F5: reloading " + MaskedLogin(file->GetFilename()));
            // The reload is asked of the file, not of the grid; the grid is drawn again when
            // FileReloaded reaches ObserverNotify.
            file->Reload();
         }
      event.Skip();
   }

   void TMDIChild::QelViewGridKeyUp(wxKeyEvent &event)
   {
      if(event.GetKeyCode() == WXK_END && QelViewGrid != nullptr)
      {
         // The scroll bars show the position End went to.
         trace("QelViewGridKeyUp End");
         QelViewGrid->Refresh(false);
      }
      event.Skip();
   }

   void TMDIChild::QelViewGridMouseWheel(wxMouseEvent &event)
   {
      // One row a notch, never past the last page or above the first row.
      FWheelRest += event.GetWheelRotation();
      int const delta = std::max(1, event.GetWheelDelta());
      // Fine wheels send parts of a notch, which add up in FWheelRest. With a delta of 120, a turn
      // of 180 gives one notch and leaves 60, and a further 60 completes the next. The division
      // drops towards zero, so turning the other way works alike. The delta is taken as at least
      // 1, so a 0 cannot be divided by.
      int notches = FWheelRest / delta;
      FWheelRest -= notches * delta;
      if(FViewFile == nullptr || QelViewGrid == nullptr)
         return;
      // Counts towards zero from either side, one row a step, and a negative count scrolls down.
      // An empty answer means the view can go no further that way, so the remaining notches are
      // dropped.
      for(; notches != 0; notches += notches > 0 ? -1 : 1)
      {
         std::optional<std::int32_t> const top = WheelTopRow(QelViewGrid->GetTopRow(), notches < 0,
            QelViewGrid->Model().FixedRows(), FViewFile->GetTotalLines(), QelViewGrid->VisibleRowCount());
         if(!top)
            break;
         QelViewGrid->SetTopRow(*top);
      }
   }
}
