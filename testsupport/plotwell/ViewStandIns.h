/*
 * Keeps in plain public fields what a caller sets through the view interfaces, so that a test can
 * prepare an answer or inspect a result without a real graph or shell. Selections are held by a
 * holder, and the controller hands out the holder, models and files that the test has put in its
 * fields. Notifications go through an observer list in both the holder and the controller, but
 * only the controller also records them for later comparison. The links between these objects are
 * mostly raw pointers, so the test must keep the objects alive for as long as something refers to
 * them.
 */
#ifndef TESTSUPPORT_PLOTWELL_VIEWSTANDINS_H
#define TESTSUPPORT_PLOTWELL_VIEWSTANDINS_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TMemIniFile.h"
#include "plotwell/runtime/TObserverList.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Stand-ins for the graphs' selections and holders and for the shell's
// controller, for tests of the libraries below them. They store what they
// are given and do nothing else, unless a comment says more.
namespace testsupport::plotwell
{
   // A notification as a subject sent it.
   struct Sent
   {
      // Message and tag both count in the comparison below, so two notifications with the same
      // number but different tags are unequal. The sender is not part of the record.
      std::uint32_t message;
      Plotwell::TObserverTag tag;
      friend bool operator==(Sent const &, Sent const &) = default;
      // Lets a failed expectation on a list of notifications print readable entries: message 7
      // with tag 0 comes out as 7(0).
      friend std::ostream &operator<<(std::ostream &out, Sent const &sent)
      {
         return out << sent.message << "(" << sent.tag << ")";
      }
   };

   // Each setter writes its own field and touches no other, checks no range and notifies nobody. A
   // test may therefore build states that do not agree with each other, such as a stop row before
   // the start row, and must itself set every field that the code under test reads.
   class SelectionStandIn: public Plotwell::TStaticInterfacedObject, public Plotwell::iViewSelection
   {
   public:
      // Without an argument the selection has no file, and GetViewFile returns null until
      // SetViewFile is called or the field is set.
      explicit SelectionStandIn(Plotwell::iViewFile *file_ = nullptr): file(file_) {}

      std::int32_t GetColumnIndex() override { return column_index; }
      Plotwell::TColor GetSeriesColor() override { return color; }
      std::uint32_t GetStartRow() override { return start_row; }
      std::uint32_t GetStopRow() override { return stop_row; }
      Plotwell::iViewFile *GetViewFile() override { return file; }
      void SetColumnIndex(std::int32_t value) override { column_index = value; }
      void SetSeriesColor(Plotwell::TColor value) override { color = value; }
      void SetStartRow(std::uint32_t value) override { start_row = value; }
      void SetStopRow(std::uint32_t value) override { stop_row = value; }
      std::uint32_t GetStartColumn() override { return start_column; }
      void SetStartColumn(std::uint32_t value) override { start_column = value; }
      std::uint32_t GetStopColumn() override { return stop_column; }
      void SetStopColumn(std::uint32_t value) override { stop_column = value; }
      // Changes the file alone: the rows, columns and process info set for the earlier file stay
      // as they were.
      void SetViewFile(Plotwell::iViewFile *value) override { file = value; }
      double GetFirstPositionDisplayed() override { return first_position; }
      double GetLastPositionDisplayed() override { return last_position; }
      Plotwell::Chart::Series *GetSeries() override { return series; }
      void SetSeries(Plotwell::Chart::Series *value) override { series = value; }
      // Positions and rows displayed are kept apart. Setting a position does not work out the
      // matching row, so code that reads both needs both set.
      void SetFirstPositionDisplayed(double value) override { first_position = value; }
      void SetLastPositionDisplayed(double value) override { last_position = value; }
      std::uint32_t GetFirstRowDisplayed() override { return first_row; }
      std::uint32_t GetLastRowDisplayed() override { return last_row; }
      void SetFirstRowDisplayed(std::uint32_t value) override { first_row = value; }
      void SetLastRowDisplayed(std::uint32_t value) override { last_row = value; }
      // The empty pointer is the answer whatever rows are selected; nothing is computed from the
      // file.
      Plotwell::IntfPtr<Plotwell::iSelectionStatistics> GetSelectionStatistics() override { return {}; }
      Plotwell::Chart::Axis *GetAxis() override { return axis; }
      void SetAxis(Plotwell::Chart::Axis *value) override { axis = value; }
      Plotwell::iAxisModel *GetAxisModel() override { return axis_model; }
      void SetAxisModel(Plotwell::iAxisModel *value) override { axis_model = value; }
      bool GetAutomatic() override { return automatic; }
      void SetAutomatic(bool value) override { automatic = value; }
      bool GetCustomAxis() override { return custom_axis; }
      void SetCustomAxis(bool value) override { custom_axis = value; }
      bool GetColorEachPoint() override { return color_each_point; }
      void SetColorEachPoint(bool value) override { color_each_point = value; }
      Plotwell::Chart::Chart *GetChart() override { return chart; }
      void SetChart(Plotwell::Chart::Chart *value) override { chart = value; }
      Plotwell::TColor GetMarkColor() override { return mark_color; }
      std::int32_t GetMarksDrawEvery() override { return marks_draw_every; }
      bool GetMarksRoundFrame() override { return marks_round_frame; }
      bool GetMarksTransparent() override { return marks_transparent; }
      bool GetShowMarks() override { return show_marks; }
      void SetMarkColor(Plotwell::TColor value) override { mark_color = value; }
      void SetMarksDrawEvery(std::int32_t value) override { marks_draw_every = value; }
      void SetMarksRoundFrame(bool value) override { marks_round_frame = value; }
      void SetMarksTransparent(bool value) override { marks_transparent = value; }
      void SetShowMarks(bool value) override { show_marks = value; }
      Plotwell::TSeriesMarksStyle GetMarksStyle() override { return marks_style; }
      void SetMarksStyle(Plotwell::TSeriesMarksStyle value) override { marks_style = value; }
      std::int32_t GetRowIndex() override { return row_index; }
      void SetRowIndex(std::int32_t value) override { row_index = value; }
      Plotwell::TSelectionType GetSelectionType() override { return selection_type; }
      void SetSelectionType(Plotwell::TSelectionType value) override { selection_type = value; }
      // Returns the raw pointer while process_info goes on holding the object. It is null until a
      // process info has been set.
      Plotwell::iProcessFieldInfo *GetProcessInfo() override { return process_info.get(); }
      // Assigning the raw pointer makes process_info hold the new object in place of the earlier
      // one. The other interface links in this class are raw pointers.
      void SetProcessInfo(Plotwell::iProcessFieldInfo *value) override { process_info = value; }
      Plotwell::TSeriesList *GetSeriesList() override { return series_list; }
      void SetSeriesList(Plotwell::TSeriesList *value) override { series_list = value; }
      Plotwell::Chart::Axis *GetSecondaryAxis() override { return secondary_axis; }
      void SetSecondaryAxis(Plotwell::Chart::Axis *value) override { secondary_axis = value; }
      double GetCursorValue() override { return cursor_value; }
      void SetCursorValue(double value) override { cursor_value = value; }
      std::int32_t GetCursorRow() override { return cursor_row; }
      void SetCursorRow(std::int32_t value) override { cursor_row = value; }
      void CopyToClipboard() override {}
      // Writes the same field as SetAxis, so GetAxis returns this axis afterwards. The axis it
      // replaces is not remembered.
      void UseAxis(Plotwell::Chart::Axis *value) override { axis = value; }
      // Null even after UseAxis has replaced an axis. The flag behind GetStoredAxisVisible is
      // independent of this and can be true while there is no stored axis.
      Plotwell::Chart::Axis *GetStoredAxis() override { return nullptr; }
      bool GetTemporary() override { return temporary; }
      void SetTemporary(bool value) override { temporary = value; }
      bool GetColorEachRow() override { return color_each_row; }
      void SetColorEachRow(bool value) override { color_each_row = value; }
      // Leaves this selection's fields unchanged, so a test cannot see from them that a copy was
      // asked for.
      void CopySettingsFrom(Plotwell::iViewSelection *) override {}
      bool GetRecycleColor() override { return recycle_color; }
      void SetRecycleColor(bool value) override { recycle_color = value; }
      // Tests own their stand-ins: nothing is freed.
      void Release() override {}
      Plotwell::TSeriesPointerStyle GetSymbolStyle() override { return symbol_style; }
      void SetSymbolStyle(Plotwell::TSeriesPointerStyle value) override { symbol_style = value; }
      Plotwell::Chart::Series *GetSecondarySeries() override { return secondary_series; }
      void SetSecondarySeries(Plotwell::Chart::Series *value) override { secondary_series = value; }
      std::int32_t GetLineWidth() override { return line_width; }
      void SetLineWidth(std::int32_t value) override { line_width = value; }
      Plotwell::TPenStyle GetPenStyle() override { return pen_style; }
      void SetPenStyle(Plotwell::TPenStyle value) override { pen_style = value; }
      std::string GetName() override { return name; }
      void SetName(std::string const &value) override { name = value; }
      bool GetVisible() override { return visible; }
      void SetVisible(bool value) override { visible = value; }
      // Reading the flag does not clear it: it starts true and stays so until the code under test
      // calls the setter with false.
      bool GetDrawAllPointsNextTime() override { return draw_all_points_next_time; }
      void SetDrawAllPointsNextTime(bool value) override { draw_all_points_next_time = value; }
      Plotwell::TProcessType GetProcessType() override { return process_type; }
      void SetProcessType(Plotwell::TProcessType value) override { process_type = value; }
      bool GetWasVisible() override { return was_visible; }
      void SetWasVisible(bool value) override { was_visible = value; }
      bool GetStoredAxisVisible() override { return stored_axis_visible; }
      void SetStoredAxisVisible(bool value) override { stored_axis_visible = value; }
      bool GetUseRightAxis() override { return use_right_axis; }
      void SetUseRightAxis(bool value) override { use_right_axis = value; }
      // Null until SetOwner is called. Adding the selection to a HolderStandIn does not set it, so
      // a test that needs the link back must make it itself.
      Plotwell::iSelectionHolder *GetOwner() override { return owner; }
      void SetOwner(Plotwell::iSelectionHolder *value) override { owner = value; }

      // Has no initial value here because the only constructor always sets it.
      Plotwell::iViewFile *file;
      std::int32_t column_index = 0;
      std::int32_t row_index = 0;
      std::uint32_t start_row = 0, stop_row = 0, start_column = 0, stop_column = 0;
      std::uint32_t first_row = 0, last_row = 0;
      double first_position = 0, last_position = 0, cursor_value = 0;
      std::int32_t cursor_row = 0;
      Plotwell::TColor color = 0, mark_color = 0;
      // Starts as a column segment and does not follow the other fields: setting row_index leaves
      // it alone, so a test of row selections must also set the type.
      Plotwell::TSelectionType selection_type = Plotwell::stColumnSegment;
      Plotwell::TSeriesMarksStyle marks_style = Plotwell::smsValue;
      Plotwell::TSeriesPointerStyle symbol_style = Plotwell::psRectangle;
      Plotwell::TPenStyle pen_style = Plotwell::psSolid;
      Plotwell::TProcessType process_type = Plotwell::ptUnknown;
      // Held through IntfPtr, unlike the raw pointers below, so this is the one interface field
      // whose assignment goes through a pointer class.
      Plotwell::IntfPtr<Plotwell::iProcessFieldInfo> process_info;
      Plotwell::Chart::Series *series = nullptr, *secondary_series = nullptr;
      Plotwell::Chart::Axis *axis = nullptr, *secondary_axis = nullptr;
      Plotwell::Chart::Chart *chart = nullptr;
      Plotwell::TSeriesList *series_list = nullptr;
      Plotwell::iAxisModel *axis_model = nullptr;
      Plotwell::iSelectionHolder *owner = nullptr;
      std::string name;
      std::int32_t line_width = 1, marks_draw_every = 5;
      // Not all flags start false. Automatic, color_each_point, recycle_color, visible and
      // draw_all_points_next_time start true, so a test that wants to see one of them switched on
      // has to clear it first.
      bool automatic = true, custom_axis = false, color_each_point = true, marks_round_frame = false;
      bool marks_transparent = false, show_marks = false, temporary = false, color_each_row = false;
      bool recycle_color = true, visible = true, draw_all_points_next_time = true, was_visible = false;
      bool stored_axis_visible = false, use_right_axis = false;
   };

   // A holder that keeps its list and tells its observers what they are
   // told through NotifySubscribers; nothing else.
   class HolderStandIn: public Plotwell::TStaticInterfacedObject, public Plotwell::iSelectionHolder
   {
   public:
      // Passes the observer straight to the list, without the Contains check that
      // ControllerStandIn makes before it appends.
      void Subscribe(Plotwell::iObserver *observer) override { observers.Append(observer); }
      void UnSubscribe(Plotwell::iObserver *observer) override { observers.RemoveFirst(observer); }
      void NotifySubscribers(Plotwell::TObject *, std::uint32_t message, Plotwell::TObserverTag tag) override
      {
         // Observers get this holder as the sender, whatever sender the caller named.
         // ControllerStandIn differs here: it passes the caller's sender on.
         observers.Notify(this, message, tag);
      }
      // Appends without looking for the selection first, so adding it twice makes two entries. No
      // observer is told and the selection's owner is not set; a test that needs either must do it
      // itself.
      void AddSelection(Plotwell::iViewSelection *selection) override { selections.emplace_back(selection); }
      void RemoveSelection(Plotwell::iViewSelection *selection) override
      {
         // Looks for the same object, not for equal settings. Only the first match goes, so a
         // selection added twice is still contained after one removal. One that is not in the list
         // changes nothing.
         for(auto at = selections.begin(); at != selections.end(); ++at)
            if(at->get() == selection)
            {
               // The erase invalidates the loop's iterator, so the method has to return here;
               // advancing the iterator afterwards would be undefined behaviour.
               selections.erase(at);
               return;
            }
      }
      void SelectionChanged(Plotwell::iViewSelection *) override {}
      void SelectionResized(Plotwell::iViewSelection *) override {}
      // Does not empty the list, so ContainsSelection still finds the file's selections after this
      // call.
      void ClearSelections(Plotwell::iViewFile *) override {}
      bool ContainsSelection(Plotwell::iViewSelection *selection) override
      {
         // Compares addresses, as RemoveSelection does. An empty list gives false.
         for(auto const &held: selections)
            if(held.get() == selection)
               return true;
         return false;
      }
      // The three New methods make nothing and add nothing to the list. A test that needs a
      // selection in the holder makes a SelectionStandIn and passes it to AddSelection.
      Plotwell::iViewSelection *NewSelection(Plotwell::iViewFile *, std::uint32_t, std::uint32_t, std::uint32_t) override
      {
         return nullptr;
      }
      Plotwell::iViewSelection *NewRowSelection(Plotwell::iViewFile *, std::uint32_t, std::uint32_t, std::uint32_t) override
      {
         return nullptr;
      }
      Plotwell::iViewSelection *NewBlockSelection(Plotwell::iViewFile *, std::uint32_t, std::uint32_t, std::uint32_t,
         std::uint32_t) override
      {
         return nullptr;
      }
      // Gives the list itself and not a copy: changes a caller makes through the reference change
      // what the holder contains, and later additions show through it.
      Plotwell::TSelectionList &GetSelections() override { return selections; }
      Plotwell::iObserver *GetObserver() override { return nullptr; }
      void StopListening() override {}
      void Release() override {}
      // Makes no attempt at uniqueness: asking twice for the same base gives the same name twice.
      std::string GetUniqueName(std::string const &base) override { return base; }

      Plotwell::TSelectionList selections;
      Plotwell::TObserverList observers;
   };

   // The controller as the libraries below the shell see it: settable
   // answers, its observers told what it is asked to send (each observer
   // subscribed once, as the shell's), and every notification kept in sent.
   // It installs itself as ViewControl() for its lifetime.
   class ControllerStandIn: public Plotwell::TStaticInterfacedObject, public Plotwell::iViewController
   {
   public:
      // Takes the place of whatever controller was installed, without remembering it. Code that
      // reaches the controller through ViewControl() finds this one from here on.
      ControllerStandIn() { Plotwell::SetViewControl(this); }
      ~ControllerStandIn() override
      {
         // Uninstalls only itself. If A is made, then B, and A goes first, B stays installed; when
         // B goes, ViewControl() becomes null. An unconditional reset would take B away from code
         // still using it.
         if(Plotwell::ViewControl() == this)
            Plotwell::SetViewControl(nullptr);
      }
      // ViewControl() holds this object's address. A copy would carry the same observers and
      // records but would not be the installed controller.
      ControllerStandIn(ControllerStandIn const &) = delete;
      ControllerStandIn &operator=(ControllerStandIn const &) = delete;

      void Subscribe(Plotwell::iObserver *observer) override
      {
         // A second subscription of the same observer is ignored, so it is told once for each
         // notification and one UnSubscribe is enough to stop it.
         if(!observers.Contains(observer))
            observers.Append(observer);
      }
      void UnSubscribe(Plotwell::iObserver *observer) override { observers.RemoveFirst(observer); }
      void NotifySubscribers(Plotwell::TObject *sender, std::uint32_t message, Plotwell::TObserverTag tag) override
      {
         // Recorded before the observers run, so a handler already finds its own notification in
         // sent. If a handler causes another notification, that one comes after the first, which
         // keeps the record in the order of sending.
         sent.push_back({message, tag});
         observers.Notify(sender, message, tag);
      }

      void Cleanup() override {}
      // Opens nothing and records nothing: the arguments are dropped, and files, active and
      // open_windows stay as the test set them.
      Plotwell::iViewFile *OpenFile(std::string const &, std::string const &, std::int32_t, Plotwell::TViewFileType,
         char, std::uint32_t, std::string const &, std::int32_t) override
      {
         return nullptr;
      }
      void CloseFile(Plotwell::iViewFile *) override {}
      Plotwell::iViewFile *GetActiveViewFile() override { return active; }
      // Only returns the model the test put in none. CreateSelectionHolder returns the same model
      // but also selects it as the holder and notifies.
      Plotwell::iBaseGraphModel *CreateNone(Plotwell::iViewFile *) override { return none; }
      Plotwell::iGraphModel *CreateNewLineGraph(Plotwell::iViewFile *, Plotwell::iSelectionHolder *) override
      {
         return nullptr;
      }
      Plotwell::iGraphModel *CreateZoomedLineGraph(Plotwell::iGraphModel *) override { return nullptr; }
      Plotwell::iBaseGraphModel *CreateNewXYGraph(Plotwell::iViewFile *, Plotwell::iSelectionHolder *) override
      {
         return nullptr;
      }
      Plotwell::iBaseGraphModel *CreateNewRainflowHistogram(Plotwell::iViewFile *, Plotwell::iSelectionHolder *) override
      {
         return nullptr;
      }
      Plotwell::iBaseGraphModel *CreateNewHistogram(Plotwell::iViewFile *, Plotwell::iSelectionHolder *) override
      {
         return nullptr;
      }
      Plotwell::iBaseGraphModel *CreateZoomedHistogram(Plotwell::iBaseGraphModel *) override { return nullptr; }
      Plotwell::iBaseGraphModel *CreateNewFFT(Plotwell::iViewFile *, Plotwell::iSelectionHolder *) override
      {
         return nullptr;
      }
      Plotwell::iBaseGraphModel *CreateZoomedFFT(Plotwell::iBaseGraphModel *) override { return nullptr; }
      Plotwell::iBaseGraphModel *CreateNewWindrose(Plotwell::iViewFile *, Plotwell::iSelectionHolder *) override
      {
         return nullptr;
      }
      // Notifies 198 with the file.
      void SetActiveViewFile(Plotwell::iViewFile *file) override
      {
         // Set before notifying, so an observer that asks for the active file in its handler gets
         // the new one. There is no test for a change: setting the same file again notifies again.
         active = file;
         NotifySubscribers(this, Plotwell::ViewMessage::ActiveFileChanged, Plotwell::InterfaceTag(file));
      }
      Plotwell::iBaseGraphModel *GetGraphModel() override { return graph_model; }
      // Sends no notification, unlike SetActiveViewFile. The model set here also supplies the tag
      // that CreateSelectionHolder sends.
      void SetSelectedGraphModel(Plotwell::iBaseGraphModel *model) override { graph_model = model; }
      Plotwell::TGraphModelList &GetGraphModelList() override { return models; }
      // Empty even when models has entries; a test cannot set this answer through a field.
      Plotwell::TGraphModelList GetAssociatedGraphs(Plotwell::iViewFile *) override { return {}; }
      std::vector<Plotwell::TRecentEntry> &GetRecentFiles() override { return recent; }
      void AddRecentFilename(std::string const &name, Plotwell::TViewMode mode, char, std::uint32_t,
         std::string const &, std::int32_t) override
      {
         // Adds at the end and keeps duplicates, so recent shows the calls in order. Only the name
         // and mode are kept, and RemoveRecentFilename takes nothing out again.
         recent.push_back({name, mode});
      }
      void RemoveRecentFilename(std::string const &, Plotwell::TViewMode) override {}
      void ClearSelections(Plotwell::iViewFile *) override {}
      void PurgeSelectionsFor(Plotwell::iViewFile *) override {}
      void CancelPrinting() override {}
      void CancelPagination() override {}
      bool GetGraphScroll() override { return graph_scroll; }
      void SetGraphScroll(bool value) override { graph_scroll = value; }
      bool GetGridFollowsAxis() override { return grid_follows_axis; }
      void SetGridFollowsAxis(bool value) override { grid_follows_axis = value; }
      Plotwell::iSelectionHolder *GetSelectionHolder() override { return holder; }
      void SetSelectionHolder(Plotwell::iSelectionHolder *value) override { holder = value; }
      // The "None" model the test set, now the selected holder; notifies 201.
      Plotwell::iBaseGraphModel *CreateSelectionHolder(Plotwell::iViewFile *) override
      {
         // Comes before the notification so that an observer calling GetSelectionHolder already
         // gets the new holder. If the test has not set none, the holder becomes null and so does
         // the result.
         holder = none;
         // The tag is made from graph_model, the selected model, while the holder and the return
         // value come from none. A test that checks the tag has to set graph_model.
         NotifySubscribers(this, Plotwell::ViewMessage::HolderCreated, Plotwell::InterfaceTag(graph_model));
         return none;
      }
      bool GetStayOnTop() override { return stay_on_top; }
      // There is no setter for this flag, so a test that needs a known start writes stay_on_top
      // directly. Two calls bring back the first value.
      void ToggleGraphStayOnTop() override { stay_on_top = !stay_on_top; }
      void ShowMainForm() override { NotifySubscribers(this, Plotwell::ViewMessage::ShowMainForm, 0); }
      // Returns the stored object by reference, so keys a caller writes through it remain for
      // later readers. SetIniFile replaces the whole contents with a copy.
      Plotwell::TMemIniFile &GetIniFile() override { return ini; }
      void SetIniFile(Plotwell::TMemIniFile const &value) override { ini = value; }
      bool GetDefaultCommonAxis() override { return default_common_axis; }
      void SetDefaultCommonAxis(bool value) override { default_common_axis = value; }
      bool GetSaveDesktop() override { return save_desktop; }
      void SetSaveDesktop(bool value) override { save_desktop = value; }
      // The name is passed by a reference that could be written to, but it is left as the caller
      // gave it.
      void CreateMDIChild(std::string &, Plotwell::TViewMode, Plotwell::TViewFileType, char, std::uint32_t,
         std::string const &, std::int32_t) override
      {
      }
      bool GetShowHeader() override { return show_header; }
      void SetShowHeader(bool value) override { show_header = value; }
      bool GetLockTimeStamp() override { return lock_time_stamp; }
      void SetLockTimeStamp(bool value) override { lock_time_stamp = value; }
      bool GetMDIChildrenMaximized() override { return children_maximized; }
      void SetMDIChildrenMaximized(bool value) override { children_maximized = value; }
      std::uint32_t GetDefaultNumberOfRecords() override { return default_records; }
      void SetDefaultNumberOfRecords(std::uint32_t value) override { default_records = value; }
      void ToggleTableStayOnTop() override { table_stay_on_top = !table_stay_on_top; }
      bool GetTableStayOnTop() override { return table_stay_on_top; }
      void SetTableStayOnTop(bool value) override { table_stay_on_top = value; }
      // The same source for every string asked for, null until the test sets data_source.
      Plotwell::TQelDataSource *GetDataSource(std::string const &) override { return data_source; }
      bool GetFirstTime() override { return first_time; }
      void CloseGraphs() override { NotifySubscribers(this, Plotwell::ViewMessage::CloseGraphs, 0); }
      void HideForms() override { NotifySubscribers(this, Plotwell::ViewMessage::HideGraphs, 0); }
      void ShowForms() override { NotifySubscribers(this, Plotwell::ViewMessage::ShowGraphs, 0); }
      Plotwell::TColor GetBackgroundColor() override { return background_color; }
      std::shared_ptr<Plotwell::TTableFont> GetFont() override { return font; }
      void SetBackgroundColor(Plotwell::TColor value) override { background_color = value; }
      // Shares the font with the caller and does not copy it, so later changes to that font object
      // are seen here too. Passing null makes GetFont return null.
      void SetFont(std::shared_ptr<Plotwell::TTableFont> value) override { font = std::move(value); }
      // A number the test sets, not tied to files: with two entries in files and open_windows left
      // alone, this returns 0 while GetViewFileCount returns 2.
      std::int32_t OpenFileCount() override { return open_windows; }
      Plotwell::iViewFile *GetViewFile(std::int32_t index) override
      {
         // An index outside the list gives null. With two files, 0 and 1 return a file, while 2
         // and -1 return null. The sign is tested before the cast because a negative number would
         // turn into a huge unsigned one.
         return index >= 0 && static_cast<std::size_t>(index) < files.size() ? files[static_cast<std::size_t>(index)]
                                                                            : nullptr;
      }
      std::int32_t GetViewFileCount() override { return static_cast<std::int32_t>(files.size()); }
      std::string GetConnectionString() override { return connection_string; }
      void SetConnectionString(std::string const &value) override { connection_string = value; }
      bool GetRememberConnection() override { return remember_connection; }
      void SetRememberConnection(bool value) override { remember_connection = value; }
      bool GetGraphGradientEnabled() override { return gradient_enabled; }
      void SetGraphGradientEnabled(bool value) override { gradient_enabled = value; }
      bool GetTimeScrolling() override { return time_scrolling; }
      void SetTimeScrolling(bool value) override { time_scrolling = value; }
      bool GetClosing() override { return closing; }
      void SetClosing(bool value) override { closing = value; }
      bool GetUseBoolStrings() override { return bool_strings; }
      void SetUseBoolStrings(bool value) override { bool_strings = value; }
      Plotwell::iBaseGraphModel *GetNone() override { return none; }
      // False for each name, including those of files the test has listed in files.
      bool IsFileOpen(std::string const &) override { return false; }
      void OpenMFile(std::string const &, std::int32_t) override {}
      bool GetRowShading() override { return row_shading; }
      void SetRowShading(bool value) override { row_shading = value; }

      // The messages sent with this number, in order.
      std::vector<Plotwell::TObserverTag> TagsOf(std::uint32_t message) const
      {
         // Returns copies of the tags, so later notifications do not change the result. If sent
         // holds 5(1), 6(2) and 5(3), asking for 5 gives 1 and 3, and asking for 7 gives an empty
         // list.
         std::vector<Plotwell::TObserverTag> tags;
         for(Sent const &each: sent)
            if(each.message == message)
               tags.push_back(each.tag);
         return tags;
      }

      Plotwell::TObserverList observers;
      // Grows for the life of the object, since no method here clears it. A test interested in one
      // step clears it before that step.
      std::vector<Sent> sent;
      // No method adds to this list, not even SetActiveViewFile; the test fills it for GetViewFile
      // and GetViewFileCount.
      std::vector<Plotwell::iViewFile *> files;
      Plotwell::TGraphModelList models;
      std::vector<Plotwell::TRecentEntry> recent;
      Plotwell::TMemIniFile ini;
      // Created with the controller so that GetFont gives a usable font before a test sets one.
      std::shared_ptr<Plotwell::TTableFont> font = std::make_shared<Plotwell::TTableFont>();
      Plotwell::TQelDataSource *data_source = nullptr;
      std::string connection_string;
      Plotwell::TColor background_color = 0xFFFFFF;
      std::int32_t open_windows = 0;
      Plotwell::iViewFile *active = nullptr;
      Plotwell::iBaseGraphModel *graph_model = nullptr;
      // Null unless the test sets it. CreateNone, GetNone and CreateSelectionHolder all return
      // this pointer, and nothing here frees the model.
      Plotwell::iBaseGraphModel *none = nullptr;
      Plotwell::iSelectionHolder *holder = nullptr;
      std::uint32_t default_records = 1000;
      bool stay_on_top = false, gradient_enabled = false, time_scrolling = false;
      bool graph_scroll = false, bool_strings = false;
      // The one flag of the controller that starts true is grid_follows_axis; a test that expects
      // the grid setting to be switched on must first set it to false.
      bool grid_follows_axis = true, default_common_axis = false, save_desktop = false, show_header = false;
      bool lock_time_stamp = false, children_maximized = false, table_stay_on_top = false, first_time = false;
      bool remember_connection = false, closing = false, row_shading = false;
   };
}

#endif
