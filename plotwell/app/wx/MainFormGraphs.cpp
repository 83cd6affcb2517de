/*
 * Keeps the graph selector, the graph commands and the frame's tool state in step with the
 * controller's list of graph models. The selector's entries carry model pointers;
 * GraphComboBoxChange turns the selected entry into the controller's selected model and announces
 * it to the subscribers. In the other direction ObserverNotify receives the controller's messages
 * and rebuilds the list, updates commands or reports notices. Some of that work is delayed through
 * one-shot timers, which ForgetGraphTimers must cancel before the frame goes. Files that load
 * without data pass through a queue of names, from FileHasLoaded to CloseLastFile.
 */
#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TViewerSettings.h"
#include "plotwell/app/wx/Guarded.h"
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/wx/GraphFormBase.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/widgets/ViewGridModel.h"
#include "plotwell/widgets/wx/GradientPanel.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>

namespace Plotwell
{
   namespace
   {
      char const *const Context = "MainUnit";

      // Gives null for an index outside the list, including the -1 of a selector with nothing
      // selected, so callers can pass GetSelection straight in.
      iBaseGraphModel *EntryModel(wxChoice const &list, int index)
      {
         if(index < 0 || static_cast<unsigned>(index) >= list.GetCount())
            return nullptr;
         auto *const holder = dynamic_cast<TGraphModelHolder *>(list.GetClientObject(static_cast<unsigned>(index)));
         return holder != nullptr ? holder->FGraphModel : nullptr;
      }

      // Clears the flag however the change ends.
      struct TChangingScope
      {
         bool &Flag;
         explicit TChangingScope(bool &flag): Flag(flag) { Flag = true; }
         ~TChangingScope() { Flag = false; }
         // A copy would clear the flag at its own end, while the first scope is still running.
         TChangingScope(TChangingScope const &) = delete;
         TChangingScope &operator=(TChangingScope const &) = delete;
      };
   }

   // Needs the selector panel with its sizer, the tool panel and the tool bar in place: the
   // controls go into the first two, and the last call sets a picture on the third.
   void TMainForm::CreateGraphSelector()
   {
      SelectedGraphLabel = new wxStaticText(FSelectorPanel, wxID_ANY, "   Selected Graph:  ", wxDefaultPosition,
         wxDefaultSize, 0, "SelectedGraphLabel");
      GraphComboBox = new wxChoice(FSelectorPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
         wxDefaultValidator, "GraphComboBox");
      // Room for a name such as "Histogram12" before any entry is there.
      GraphComboBox->SetMinSize(wxSize(GraphComboBox->GetTextExtent("Rainflow0000").GetWidth() + FromDIP(40), -1));
      // Stays off until UpdateGraphList finds more than one model.
      GraphComboBox->Disable();
      GotoGraphButton = new wxBitmapButton(FSelectorPanel, wxID_ANY, GotoGraphPicture(), wxDefaultPosition, wxDefaultSize,
         wxBU_AUTODRAW, wxDefaultValidator, "GotoGraphButton");
      GotoGraphButton->SetToolTip("Bring the selected graph to the front");
      GotoGraphButton->Disable();

      wxSizer *const row = FSelectorPanel->GetSizer();
      row->Add(SelectedGraphLabel, 0, wxALIGN_CENTER_VERTICAL);
      row->Add(GraphComboBox, 0, wxALIGN_CENTER_VERTICAL);
      row->Add(GotoGraphButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(4));
      FToolPanel->Layout();

      // The list and the button run the same method. The button applies the current entry again,
      // which brings its graph forward even though the selection has not changed.
      GraphComboBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { Guarded([this] { GraphComboBoxChange(); }); });
      GotoGraphButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Guarded([this] { GraphComboBoxChange(); }); });
      ShowStayOnTopImage(false);
   }

   // Each timer started in the code below is cancelled here with the same object and method it was
   // started with. A new delayed call needs its own line, or it could reach a destroyed frame.
   void TMainForm::ForgetGraphTimers() noexcept
   {
      TQelOneShot::cancel(TQelOneShotMethod(this, &TMainForm::UpdateButtons));
      TQelOneShot::cancel(TQelOneShotMethod(this, &TMainForm::UpdateControls));
      TQelOneShot::cancel(TQelOneShotMethod(this, &TMainForm::CloseLastFile));
      FNoDataFiles.clear();
   }

   // Selecting "None" first decides which holder is read, so SetSelectedToNone must come before
   // GetSelectionHolder. The holder may be null, for a table without a grid for instance, and is
   // then passed on as null. For an XY plot the selections are checked before anything is created.
   void TMainForm::GraphButtonClick(TGraphKind Kind)
   {
      auto *const table = dynamic_cast<TMDIChild *>(ActiveViewForm());
      if(table == nullptr || table->GetViewFile() == nullptr || FController == nullptr)
         return;
      iViewFile *const file = table->GetViewFile();
      SetSelectedToNone();
      // "None" now holds what the user selected in the grid.
      iSelectionHolder *const holder =
         table->QelViewGrid != nullptr ? table->QelViewGrid->Model().GetSelectionHolder() : nullptr;
      if(Kind == TGraphKind::XYGraph)
      {
         std::vector<TGridSelection> selections;
         if(holder != nullptr)
            for(IntfPtr<iViewSelection> const &each: holder->GetSelections())
            {
               // A selection that names no file of its own is taken to belong to the active table,
               // whose file then supplies the field type.
               iViewFile *const of = each->GetViewFile() != nullptr ? each->GetViewFile() : file;
               selections.push_back({each->GetSelectionType(), of->GetFieldType(each->GetColumnIndex())});
            }
         if(!XYPlotSelectionsValid(selections))
         {
            ShowPlainMessage(XYPlotWarning());
            return;
         }
      }
      switch(Kind)
      {
      case TGraphKind::LineGraph:
         FController->CreateNewLineGraph(file, holder);
         break;
      case TGraphKind::XYGraph:
         FController->CreateNewXYGraph(file, holder);
         break;
      case TGraphKind::Histogram:
         FController->CreateNewHistogram(file, holder);
         break;
      case TGraphKind::FFT:
         FController->CreateNewFFT(file, holder);
         break;
      case TGraphKind::Rainflow:
         FController->CreateNewRainflowHistogram(file, holder);
         break;
      case TGraphKind::Windrose:
         FController->CreateNewWindrose(file, holder);
         break;
      }
      // The table lets go of the holder once it has been handed to the new graph. The refused XY
      // plot returns earlier, so there the table keeps its selections and the user can add to
      // them.
      table->SetSelectionHolder(nullptr);
   }

   void TMainForm::SetSelectedToNone()
   {
      if(GraphComboBox->GetCount() > 0)
         GraphComboBox->SetSelection(0);
      // Setting the selection from code raises no choice event, so the change has to be applied by
      // hand.
      GraphComboBoxChange();
      UpdateCommands();
   }

   // Selecting a model and notifying the subscribers can lead back here, for example through a
   // handler that changes the selection; FChanging turns such a nested call into a no-op. Without
   // a model or controller only the button state at the end is updated.
   void TMainForm::GraphComboBoxChange()
   {
      if(FChanging)
         return;
      TChangingScope const changing(FChanging);
      int const index = GraphComboBox->GetSelection();
      iBaseGraphModel *const model = EntryModel(*GraphComboBox, index);
      if(model != nullptr && FController != nullptr)
      {
         // The tag is read from the controller when the lambda runs, so announce must follow
         // SetSelectedGraphModel or it would name the previous model.
         auto announce = [this] {
            FController->NotifySubscribers(static_cast<TStaticInterfacedObject *>(this), ViewMessage::GraphActivated,
               InterfaceTag(FController->GetGraphModel()));
         };
         if(model->GetGraphType() == ptNonGraph)
         {
            FController->SetSelectedGraphModel(model);
            announce();
            // The graph windows stay where they are; the frame takes the
            // activation from them.
            Raise();
            if(wxAuiMDIChildFrame *const child = GetActiveChild())
               child->SetFocus();
            else
               SetFocus();
         }
         else
         {
            // A model without a window is still selected and announced; only the bringing forward
            // is left out.
            if(iGraphForm *const form = model->GetGraphForm())
            {
               // A line graph brings itself forward on its own message.
               if(model->GetGraphType() == ptUnknown)
                  PostGraphActivate(form->GetWHandle());
               else
                  form->BringToFront();
            }
            FController->SetSelectedGraphModel(model);
            announce();
            // With a text view or no window in front, the controller's active file is left as it
            // was.
            if(TViewForm *const active = ActiveViewForm(); active != nullptr && active->Kind() == TWindowKind::Table)
               FController->SetActiveViewFile(active->GetViewFile());
         }
      }
      // Entry 0 is "None" and has no window to go to. With three entries, index 2 enables the
      // button, while index 0 or -1 disables it.
      bool const go_to = GraphComboBox->GetCount() >= 2 && index > 0;
      FCommands.GotoGraphButton = go_to;
      GotoGraphButton->Enable(go_to);
      FSelectorPanel->Refresh();
   }

   void TMainForm::ClearGraphList()
   {
      // The list frees the holders with its entries.
      GraphComboBox->Clear();
   }

   void TMainForm::UpdateGraphList()
   {
      if(FController == nullptr)
         return;
      TGraphModelList const &models = FController->GetGraphModelList();
      ClearGraphList();
      // A single model leaves the selector and the stay-on-top commands off, as there is nothing
      // to choose; a second one switches them on.
      bool const several = models.size() > 1;
      SelectedGraphLabel->Enable(several);
      FCommands.GraphList = several;
      GraphComboBox->Enable(several);
      // The rebuilt list has nothing selected, so the button stays off until GraphComboBoxChange
      // runs. Callers that want an entry shown must select it afterwards, as GraphWindowClosing
      // does.
      FCommands.GotoGraphButton = false;
      GotoGraphButton->Disable();
      for(int id: {idStayOnTop, idKeepGraphOnTop, idKeepDataOnTop})
         SetEnabled(id, several);
      // The list takes over each new holder and deletes it with the entry. The holder's model
      // pointer is not owned, so the list has to be rebuilt when a model goes.
      for(iBaseGraphModel *const model: models)
         GraphComboBox->Append(wxString::FromUTF8(model->GetName()), new TGraphModelHolder(model));
      // The list is as wide as its longest name.
      GraphComboBox->InvalidateBestSize();
      FToolPanel->Layout();
   }

   // Only moves the visible selection: no event is raised and the controller is not told. If no
   // entry has the model, the old selection remains.
   void TMainForm::SelectGraphEntry(iBaseGraphModel *model)
   {
      for(unsigned i = 0; i < GraphComboBox->GetCount(); ++i)
         if(EntryModel(*GraphComboBox, static_cast<int>(i)) == model)
         {
            GraphComboBox->SetSelection(static_cast<int>(i));
            return;
         }
   }

   void TMainForm::ClearSelectionsButtonClick()
   {
      TViewForm *const active = ActiveViewForm();
      if(FController == nullptr || active == nullptr || active->Kind() != TWindowKind::Table)
         return;
      if(GraphComboBox->GetCount() > 0)
      {
         GraphComboBox->SetSelection(0);
         // The model is set directly and not through GraphComboBoxChange, so the focus does not
         // move away from the table.
         if(iBaseGraphModel *const first = EntryModel(*GraphComboBox, 0))
            FController->SetSelectedGraphModel(first);
      }
      FController->NotifySubscribers(static_cast<TStaticInterfacedObject *>(this), ViewMessage::GraphActivated,
         InterfaceTag(FController->GetGraphModel()));
      for(TMDIChild *const table: TableWindows())
         if(iViewFile *const file = table->GetViewFile())
         {
            // The selected model is asked for its selections file by file, which covers each open
            // table and not just the active one. The file's own selected selection is reset even
            // when there is no model.
            if(iBaseGraphModel *const model = FController->GetGraphModel())
               model->ClearSelections(file);
            file->SetSelectedSelection(nullptr);
         }
      UpdateButtons();
   }

   void TMainForm::StayOnTopButtonClick()
   {
      if(FController == nullptr)
         return;
      FController->ToggleGraphStayOnTop();
      // Applies the current entry again after the switch, and only then reads the new state back
      // from the controller for the picture.
      GraphComboBoxChange();
      ShowStayOnTopImage(FController->GetStayOnTop());
   }

   // The picture number, the tool button and the menu tick change together here, so callers should
   // not set one of them alone.
   void TMainForm::ShowStayOnTopImage(bool on)
   {
      FStayOnTopImage = on ? 17 : 16;
      FToolBar->SetToolNormalBitmap(idStayOnTop, StayOnTopPicture(on));
      Check(idKeepGraphOnTop, on);
   }

   // Must match the cases of ObserverNotify: a message handled there but not listed here is not
   // subscribed to.
   TMessageSet TMainForm::GetSubscribedMessages()
   {
      using namespace ViewMessage;
      return {vcRecentFilesChanged, ShowMainForm, HideGraphs, ShowGraphs, SelectionAdded, SelectionRemoved,
         GraphModelSelected, GraphWindowClosing, LineCountChanged, ActiveFileChanged, ShellMessage::PrintingCancelled,
         NewSelectionHolder, ShellMessage::GraphStayOnTopToggled, ShellMessage::TableStayOnTopToggled,
         ShellMessage::TextViewActivated, ShellMessage::DocumentWindowClosed, RebuildSeries,
         ShellMessage::TextViewClicked, ViewFileMessage::HeaderUnreadable, ViewFileMessage::ReadNotice, FileLoaded,
         SelectionDefined,
         ViewFileMessage::DuplicateTimeStamps, ShellMessage::RowShadingChanged};
   }

   void TMainForm::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag tag)
   {
      using namespace ViewMessage;
      switch(ObsMessage)
      {
      case vcRecentFilesChanged:
         // Other tags of this message leave the submenu untouched.
         if(tag == 1 || tag == 2)
            FillRecentMenu(FController != nullptr ? FController->GetRecentFiles() : std::vector<TRecentEntry>{}, true);
         return;
      case ShowMainForm:
         // Graphs that stay on top would cover the frame, so that mode is ended before the frame
         // comes forward.
         if(FController != nullptr && FController->GetStayOnTop())
         {
            FController->ToggleGraphStayOnTop();
            ShowStayOnTopImage(false);
         }
         BringToFront();
         return;
      case HideGraphs:
         return;
      case ShowGraphs:
         RestoreClient();
         return;
      case SelectionAdded:
      case SelectionRemoved:
      case RebuildSeries:
      case ShellMessage::TextViewClicked:
      case SelectionDefined:
         trace("Obsmessage: " + std::to_string(ObsMessage));
         UpdateButtons();
         return;
      case GraphModelSelected:
         UpdateGraphList();
         return;
      case GraphWindowClosing:
         if(FController != nullptr && FController->GetStayOnTop())
            FController->ToggleGraphStayOnTop();
         // The rebuild leaves nothing selected, so the controller's current model is looked up and
         // selected again right after it.
         UpdateGraphList();
         if(FController != nullptr)
            if(iBaseGraphModel *const model = FController->GetGraphModel())
               SelectGraphEntry(model);
         return;
      case LineCountChanged:
         // Line counts can arrive repeatedly while a file loads; only the first runs the command
         // pass, and later ones return at once.
         if(!FUpdatedOnce)
         {
            UpdateButtons();
            FUpdatedOnce = true;
         }
         return;
      case ActiveFileChanged:
      case ShellMessage::TextViewActivated:
         // The pass runs now and once more after 50 ms, so that a state which settles only after
         // the message is caught as well.
         TQelOneShot::start(TQelOneShotMethod(this, &TMainForm::UpdateButtons), ActiveChangeDelay);
         UpdateCommands();
         trace("Obsmessage: " + std::to_string(ObsMessage));
         return;
      case ShellMessage::PrintingCancelled:
         // Tag 1 stands for pagination; every other value counts as the printing itself.
         if(tag == 1)
            FPaginationCancelled = true;
         else
            FPrintingCancelled = true;
         return;
      case NewSelectionHolder:
      {
         SelectGraphEntry(TagInterface<iBaseGraphModel>(tag));
         // The model just selected decides, not the list's last one.
         if(iBaseGraphModel *const selected = EntryModel(*GraphComboBox, GraphComboBox->GetSelection()))
         {
            // The button follows this one model until the next command pass: an empty list of
            // selections disables it, a single selection enables it.
            SetEnabled(idClearSelections, !selected->GetSelections().empty());
         }
         return;
      }
      case ShellMessage::GraphStayOnTopToggled:
         ShowStayOnTopImage(FController != nullptr && FController->GetStayOnTop());
         return;
      case ShellMessage::TableStayOnTopToggled:
         Check(idKeepDataOnTop, FController != nullptr && FController->GetTableStayOnTop());
         return;
      case ShellMessage::DocumentWindowClosed:
         UpdateCommands();
         return;
      case ViewFileMessage::HeaderUnreadable:
      case ViewFileMessage::ReadNotice:
         if(tag != 0)
         {
            // The text lives only during the call; the box outlasts it.
            std::string const text(reinterpret_cast<char const *>(tag));
            ShowPlainMessage(text);
         }
         return;
      case FileLoaded:
         FileHasLoaded(tag);
         return;
      case ViewFileMessage::DuplicateTimeStamps:
         UpdateButtons();
         return;
      case ShellMessage::RowShadingChanged:
         Check(idRowShading, FController != nullptr && FController->GetRowShading());
         return;
      default:
         return;
      }
   }

   void TMainForm::FileHasLoaded(TObserverTag tag)
   {
      // The tag must carry a TObject pointer, since it is cast back to exactly that type before
      // the dynamic_cast looks for the file interface. A zero tag or another kind of object is
      // ignored.
      auto *const file = tag != 0 ? dynamic_cast<iViewFile *>(reinterpret_cast<TObject *>(tag)) : nullptr;
      if(file == nullptr)
         return;
      // One line is enough to keep the file. At 0 the user is told first, and then the name is
      // queued for closing.
      if(file->GetTotalLines() > 0)
      {
         TQelOneShot::start(TQelOneShotMethod(this, &TMainForm::UpdateButtons), LoadedDelay);
         TQelOneShot::start(TQelOneShotMethod(this, &TMainForm::UpdateControls), LoadedDelay);
         return;
      }
      ShowPlainMessage(getStr("plotwellNoData", Context, "This file contains no data and will be closed."));
      // Each file waits its turn: a second file within the delay must not
      // keep the first one open.
      FNoDataFiles.push_back(file->GetFilename());
      TQelOneShot::start(TQelOneShotMethod(this, &TMainForm::CloseLastFile), NoDataCloseDelay);
   }

   void TMainForm::CloseLastFile()
   {
      if(FNoDataFiles.empty())
         return;
      std::string const name = FNoDataFiles.front();
      // The name is removed before the search, so a file whose window has gone meanwhile uses up
      // its turn and does not block the names behind it.
      FNoDataFiles.pop_front();
      for(TMDIChild *const table: TableWindows())
      {
         iViewFile *const file = table->GetViewFile();
         // Windows already closing are passed over, so another open window with the same file name
         // can still be found.
         if(file == nullptr || table->Closing() || !SameText(file->GetFilename(), name))
            continue;
         // The controller closes the file before the window goes. The loop ends with the first
         // match, so one call closes at most one window.
         if(FController != nullptr)
            FController->CloseFile(file);
         table->Close();
         return;
      }
   }
}
