#ifndef TESTSUPPORT_PLOTWELL_VIEWSTANDINS_H
#define TESTSUPPORT_PLOTWELL_VIEWSTANDINS_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TObserverList.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include <cstdint>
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
      std::uint32_t message;
      Plotwell::TObserverTag tag;
      friend bool operator==(Sent const &, Sent const &) = default;
      friend std::ostream &operator<<(std::ostream &out, Sent const &sent)
      {
         return out << sent.message << "(" << sent.tag << ")";
      }
   };

   class SelectionStandIn: public Plotwell::TStaticInterfacedObject, public Plotwell::iViewSelection
   {
   public:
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
      void SetViewFile(Plotwell::iViewFile *value) override { file = value; }
      double GetFirstPositionDisplayed() override { return first_position; }
      double GetLastPositionDisplayed() override { return last_position; }
      Plotwell::Chart::Series *GetSeries() override { return series; }
      void SetSeries(Plotwell::Chart::Series *value) override { series = value; }
      void SetFirstPositionDisplayed(double value) override { first_position = value; }
      void SetLastPositionDisplayed(double value) override { last_position = value; }
      std::uint32_t GetFirstRowDisplayed() override { return first_row; }
      std::uint32_t GetLastRowDisplayed() override { return last_row; }
      void SetFirstRowDisplayed(std::uint32_t value) override { first_row = value; }
      void SetLastRowDisplayed(std::uint32_t value) override { last_row = value; }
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
      Plotwell::iProcessFieldInfo *GetProcessInfo() override { return process_info.get(); }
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
      void UseAxis(Plotwell::Chart::Axis *value) override { axis = value; }
      Plotwell::Chart::Axis *GetStoredAxis() override { return nullptr; }
      bool GetTemporary() override { return temporary; }
      void SetTemporary(bool value) override { temporary = value; }
      bool GetColorEachRow() override { return color_each_row; }
      void SetColorEachRow(bool value) override { color_each_row = value; }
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
      Plotwell::iSelectionHolder *GetOwner() override { return owner; }
      void SetOwner(Plotwell::iSelectionHolder *value) override { owner = value; }

      Plotwell::iViewFile *file;
      std::int32_t column_index = 0;
      std::int32_t row_index = 0;
      std::uint32_t start_row = 0, stop_row = 0, start_column = 0, stop_column = 0;
      std::uint32_t first_row = 0, last_row = 0;
      double first_position = 0, last_position = 0, cursor_value = 0;
      std::int32_t cursor_row = 0;
      Plotwell::TColor color = 0, mark_color = 0;
      Plotwell::TSelectionType selection_type = Plotwell::stColumnSegment;
      Plotwell::TSeriesMarksStyle marks_style = Plotwell::smsValue;
      Plotwell::TSeriesPointerStyle symbol_style = Plotwell::psRectangle;
      Plotwell::TPenStyle pen_style = Plotwell::psSolid;
      Plotwell::TProcessType process_type = Plotwell::ptUnknown;
      Plotwell::IntfPtr<Plotwell::iProcessFieldInfo> process_info;
      Plotwell::Chart::Series *series = nullptr, *secondary_series = nullptr;
      Plotwell::Chart::Axis *axis = nullptr, *secondary_axis = nullptr;
      Plotwell::Chart::Chart *chart = nullptr;
      Plotwell::TSeriesList *series_list = nullptr;
      Plotwell::iAxisModel *axis_model = nullptr;
      Plotwell::iSelectionHolder *owner = nullptr;
      std::string name;
      std::int32_t line_width = 1, marks_draw_every = 5;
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
      void Subscribe(Plotwell::iObserver *observer) override { observers.Append(observer); }
      void UnSubscribe(Plotwell::iObserver *observer) override { observers.RemoveFirst(observer); }
      void NotifySubscribers(Plotwell::TObject *, std::uint32_t message, Plotwell::TObserverTag tag) override
      {
         observers.Notify(this, message, tag);
      }
      void AddSelection(Plotwell::iViewSelection *selection) override { selections.emplace_back(selection); }
      void RemoveSelection(Plotwell::iViewSelection *selection) override
      {
         for(auto at = selections.begin(); at != selections.end(); ++at)
            if(at->get() == selection)
            {
               selections.erase(at);
               return;
            }
      }
      void SelectionChanged(Plotwell::iViewSelection *) override {}
      void SelectionResized(Plotwell::iViewSelection *) override {}
      void ClearSelections(Plotwell::iViewFile *) override {}
      bool ContainsSelection(Plotwell::iViewSelection *selection) override
      {
         for(auto const &held: selections)
            if(held.get() == selection)
               return true;
         return false;
      }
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
      Plotwell::TSelectionList &GetSelections() override { return selections; }
      Plotwell::iObserver *GetObserver() override { return nullptr; }
      void StopListening() override {}
      void Release() override {}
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
      ControllerStandIn() { Plotwell::SetViewControl(this); }
      ~ControllerStandIn() override
      {
         if(Plotwell::ViewControl() == this)
            Plotwell::SetViewControl(nullptr);
      }
      ControllerStandIn(ControllerStandIn const &) = delete;
      ControllerStandIn &operator=(ControllerStandIn const &) = delete;

      void Subscribe(Plotwell::iObserver *observer) override
      {
         if(!observers.Contains(observer))
            observers.Append(observer);
      }
      void UnSubscribe(Plotwell::iObserver *observer) override { observers.RemoveFirst(observer); }
      void NotifySubscribers(Plotwell::TObject *sender, std::uint32_t message, Plotwell::TObserverTag tag) override
      {
         sent.push_back({message, tag});
         observers.Notify(sender, message, tag);
      }

      Plotwell::iViewFile *GetActiveViewFile() override { return active; }
      // Notifies 198 with the file.
      void SetActiveViewFile(Plotwell::iViewFile *file) override
      {
         active = file;
         NotifySubscribers(this, Plotwell::ViewMessage::ActiveFileChanged, Plotwell::InterfaceTag(file));
      }
      std::int32_t GetViewFileCount() override { return static_cast<std::int32_t>(files.size()); }
      Plotwell::iViewFile *GetViewFile(std::int32_t index) override
      {
         return index >= 0 && static_cast<std::size_t>(index) < files.size() ? files[static_cast<std::size_t>(index)]
                                                                            : nullptr;
      }
      Plotwell::iBaseGraphModel *GetGraphModel() override { return graph_model; }
      Plotwell::iBaseGraphModel *GetNone() override { return none; }
      Plotwell::iSelectionHolder *GetSelectionHolder() override { return holder; }
      void SetSelectionHolder(Plotwell::iSelectionHolder *value) override { holder = value; }
      // The "None" model the test set, now the selected holder; notifies 201.
      Plotwell::iBaseGraphModel *CreateSelectionHolder(Plotwell::iViewFile *) override
      {
         holder = none;
         NotifySubscribers(this, Plotwell::ViewMessage::HolderCreated, Plotwell::InterfaceTag(graph_model));
         return none;
      }
      bool GetStayOnTop() override { return stay_on_top; }
      void ToggleGraphStayOnTop() override { stay_on_top = !stay_on_top; }
      bool GetGraphGradientEnabled() override { return gradient_enabled; }
      void SetGraphGradientEnabled(bool value) override { gradient_enabled = value; }
      void ShowMainForm() override { NotifySubscribers(this, Plotwell::ViewMessage::ShowMainForm, 0); }
      std::uint32_t GetDefaultNumberOfRecords() override { return default_records; }
      bool GetTimeScrolling() override { return time_scrolling; }
      bool GetGraphScroll() override { return graph_scroll; }
      void SetGraphScroll(bool value) override { graph_scroll = value; }
      bool GetUseBoolStrings() override { return bool_strings; }

      // The messages sent with this number, in order.
      std::vector<Plotwell::TObserverTag> TagsOf(std::uint32_t message) const
      {
         std::vector<Plotwell::TObserverTag> tags;
         for(Sent const &each: sent)
            if(each.message == message)
               tags.push_back(each.tag);
         return tags;
      }

      Plotwell::TObserverList observers;
      std::vector<Sent> sent;
      std::vector<Plotwell::iViewFile *> files;
      Plotwell::iViewFile *active = nullptr;
      Plotwell::iBaseGraphModel *graph_model = nullptr;
      Plotwell::iBaseGraphModel *none = nullptr;
      Plotwell::iSelectionHolder *holder = nullptr;
      std::uint32_t default_records = 1000;
      bool stay_on_top = false, gradient_enabled = false, time_scrolling = false;
      bool graph_scroll = false, bool_strings = false;
   };
}

#endif
