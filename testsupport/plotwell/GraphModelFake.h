/*
 * Stores what its caller sets and answers from that, while the axis and scrolling calls do nothing
 * and give fixed answers. Selections built here come from Make, which leaves their ownership in
 * made; the list in selections refers to those that were added. A selection from one of the New
 * calls is not yet in the list and needs AddSelection, whereas Hold adds its own. No setter
 * notifies observers: they hear something only when NotifySubscribers is called.
 */
#ifndef TESTSUPPORT_PLOTWELL_GRAPHMODELFAKE_H
#define TESTSUPPORT_PLOTWELL_GRAPHMODELFAKE_H

#include "testsupport/plotwell/ViewStandIns.h"

#include "plotwell/datafiles/ViewFileSupport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A graph model for tests of what drives models (the shell's controller):
// it keeps its name, window, file, types and selections, makes its
// selections as SelectionStandIns it owns, and records what it is asked.
// Its observers are held as plain pointers, so a fake never keeps an
// observer alive. Tests own it: Release only records.
namespace testsupport::plotwell
{
   // A subject whose observers are plain pointers; the last subscribed
   // hears first.
   class PlainSubject: public virtual Plotwell::iSubject
   {
   public:
      // Duplicates are not filtered: an observer subscribed twice hears each message twice and
      // needs two UnSubscribe calls.
      void Subscribe(Plotwell::iObserver *observer) override { observers.push_back(observer); }
      void UnSubscribe(Plotwell::iObserver *observer) override
      {
         // Takes out one entry at most, and an observer that was never subscribed is ignored.
         auto const at = std::find(observers.begin(), observers.end(), observer);
         if(at != observers.end())
            observers.erase(at);
      }
      void NotifySubscribers(Plotwell::TObject *sender, std::uint32_t message, Plotwell::TObserverTag tag) override
      {
         // The round runs over a copy, because an observer may subscribe or unsubscribe while it
         // is being told, which would invalidate iterators into the member. An observer removed
         // during the round is still called, so it must stay alive until the round ends.
         std::vector<Plotwell::iObserver *> const now = observers;
         // Observers subscribed as A, B, C are asked in the order C, B, A. Each is asked for its
         // message set at its own turn and skipped if the message is not in it.
         for(auto it = now.rbegin(); it != now.rend(); ++it)
            if((*it)->GetSubscribedMessages().Contains(message))
               (*it)->ObserverNotify(sender, message, tag);
      }

      // Nothing here tells when an observer is destroyed, so it must unsubscribe first.
      std::vector<Plotwell::iObserver *> observers;
   };

   class GraphModelFake: public Plotwell::TStaticInterfacedObject, public PlainSubject, public Plotwell::iGraphModel
   {
   public:
      explicit GraphModelFake(std::string name_ = {}, Plotwell::iGraphForm *form_ = nullptr,
         Plotwell::iViewFile *file_ = nullptr)
         : name(std::move(name_)), form(form_), file(file_)
      {
      }

      // A selection of the file that this model holds, for a test to set up.
      SelectionStandIn *Hold(Plotwell::iViewFile *of, std::int32_t column = 1)
      {
         SelectionStandIn *const selection = Make(of);
         selection->column_index = column;
         selections.emplace_back(selection);
         return selection;
      }

      // iSelectionHolder
      void AddSelection(Plotwell::iViewSelection *selection) override { selections.emplace_back(selection); }
      // Takes out the first entry for this selection. AddSelection does not look for duplicates,
      // so one added twice is still held once afterwards. The object itself stays in made, so the
      // caller's pointer remains good.
      void RemoveSelection(Plotwell::iViewSelection *selection) override
      {
         auto const at = std::find_if(selections.begin(), selections.end(),
            [selection](Plotwell::IntfPtr<Plotwell::iViewSelection> const &held) { return held.get() == selection; });
         if(at != selections.end())
            selections.erase(at);
      }
      void SelectionChanged(Plotwell::iViewSelection *) override {}
      void SelectionResized(Plotwell::iViewSelection *) override {}
      void ClearSelections(Plotwell::iViewFile *of) override
      {
         // Noted even when no selection matches, so a test sees each request in order, repeats
         // included.
         cleared.push_back(of);
         // Each entry is asked for its file now, so the list must hold no null. The member
         // selected is not reset, even if the selection it points to leaves the list here.
         std::erase_if(selections,
            [of](Plotwell::IntfPtr<Plotwell::iViewSelection> const &held) { return held->GetViewFile() == of; });
      }
      // Compares identity, not content: a copy of a held selection is not contained until it is
      // added itself.
      bool ContainsSelection(Plotwell::iViewSelection *selection) override
      {
         return std::any_of(selections.begin(), selections.end(),
            [selection](Plotwell::IntfPtr<Plotwell::iViewSelection> const &held) { return held.get() == selection; });
      }
      // Here start and stop are rows. The result is not in the list until the caller adds it.
      Plotwell::iViewSelection *NewSelection(Plotwell::iViewFile *of, std::uint32_t column, std::uint32_t start,
         std::uint32_t stop) override
      {
         SelectionStandIn *const selection = Make(of);
         selection->column_index = static_cast<std::int32_t>(column);
         selection->start_row = start;
         selection->stop_row = stop;
         return selection;
      }
      // Here start and stop are columns: row 4 with start 1 and stop 3 gives row_index 4,
      // start_column 1 and stop_column 3.
      Plotwell::iViewSelection *NewRowSelection(Plotwell::iViewFile *of, std::uint32_t row, std::uint32_t start,
         std::uint32_t stop) override
      {
         SelectionStandIn *const selection = Make(of);
         selection->row_index = static_cast<std::int32_t>(row);
         selection->start_column = start;
         selection->stop_column = stop;
         return selection;
      }
      Plotwell::iViewSelection *NewBlockSelection(Plotwell::iViewFile *of, std::uint32_t start_column,
         std::uint32_t stop_column, std::uint32_t start_row, std::uint32_t stop_row) override
      {
         SelectionStandIn *const selection = Make(of);
         selection->start_column = start_column;
         selection->stop_column = stop_column;
         selection->start_row = start_row;
         selection->stop_row = stop_row;
         return selection;
      }
      // A reference to the fake's own list, so what a caller changes through it changes the model.
      Plotwell::TSelectionList &GetSelections() override { return selections; }
      Plotwell::iObserver *GetObserver() override { return nullptr; }
      void StopListening() override {}
      void Release() override { ++released; }
      // Does not look for clashes: the base comes back unchanged, so two models may share a name.
      std::string GetUniqueName(std::string const &base) override { return base; }

      // iBaseGraphModel
      void SetGraphForm(Plotwell::iGraphForm *value) override { form = value; }
      Plotwell::iGraphForm *GetGraphForm() override { return form; }
      void SetSelectedSelection(Plotwell::iViewSelection *selection) override { selected = selection; }
      Plotwell::iViewSelection *GetSelectedSelection() override { return selected; }
      // No history is kept: this follows the current selection and is null as soon as that is set
      // to null.
      Plotwell::iViewSelection *GetLastSelectedSelection() override { return selected; }
      Plotwell::iViewSelection *GetSecondarySelection() override { return nullptr; }
      void SetSecondarySelection(Plotwell::iViewSelection *) override {}
      void SetGraphType(Plotwell::TProcessType value) override { graph_type = value; }
      Plotwell::TProcessType GetGraphType() override { return graph_type; }
      void SetNANValue(double value) override { nan_value = value; }
      double GetNANValue() override { return nan_value; }
      void SetName(std::string const &value) override { name = value; }
      std::string GetName() override { return name; }
      Plotwell::iViewFile *GetViewFile() override { return file; }
      void SetViewFile(Plotwell::iViewFile *value) override { file = value; }
      void ObserverNotify(Plotwell::TObject *, std::uint32_t, Plotwell::TObserverTag) override {}
      void SetReplaceNAN(bool value) override { replace_nan = value; }
      bool GetReplaceNAN() override { return replace_nan; }
      Plotwell::TSeriesType GetSeriesType() override { return series_type; }
      void SetSeriesType(Plotwell::TSeriesType value) override { series_type = value; }
      bool GetShowValues() override { return show_values; }
      void SetShowValues(bool value) override { show_values = value; }
      // A plain pointer comparison, so while the model has no file a null argument counts as
      // associated.
      bool ViewFileAssociated(Plotwell::iViewFile *of) override { return of == file; }
      Plotwell::TSelectionList GetRowSelections() override { return {}; }
      // Gives the whole list without looking at orientation, so added row selections are in it
      // too, while GetRowSelections is empty at all times.
      Plotwell::TSelectionList GetColumnSelections() override { return selections; }
      Plotwell::iBaseGraphModel *Duplicate(std::string const &copy_name, Plotwell::iGraphForm *window) override
      {
         // The test's function makes the copy and decides who owns it; the fake keeps no pointer
         // to it. Without a function the caller gets null.
         return duplicate ? duplicate(copy_name, window) : nullptr;
      }
      // Unlike ClearSelections this records nothing in cleared. The objects in made and the
      // selected pointer stay as they are.
      void ClearGraphSelections() override { selections.clear(); }
      // By the allow predicate; every selection without one.
      bool SelectionAllowed(Plotwell::iViewSelection *selection) override { return !allow || allow(selection); }
      void BringGraphToFront() override { ++brought_to_front; }
      Plotwell::iViewSelection *CopySelection(Plotwell::iViewSelection *selection, bool add, bool) override
      {
         // The copy takes over the file, column, row range and colour, and is a separate object
         // that can be changed without touching the source.
         SelectionStandIn *const copy = Make(selection->GetViewFile());
         copy->column_index = selection->GetColumnIndex();
         copy->start_row = selection->GetStartRow();
         copy->stop_row = selection->GetStopRow();
         copy->color = selection->GetSeriesColor();
         // The source is noted, not the copy, and also when add is false.
         copied.push_back(selection);
         // The model moves to the source's file whether or not the copy is added, so GetViewFile
         // and ViewFileAssociated answer differently after this call.
         file = selection->GetViewFile();
         // Without add the copy is owned by made but missing from the list, as with the New calls.
         if(add)
            AddSelection(copy);
         return copy;
      }

      // iGraphModel
      Plotwell::TLineOption GetLineOption() override { return Plotwell::soLineOnly; }
      void SetLineOption(Plotwell::TLineOption) override {}
      // The fake has no axes: this, GetAxis and AddAxis give null and the count stays 0, so code
      // under test must cope with a null axis.
      Plotwell::iAxisModel *GetDefaultAxis() override { return nullptr; }
      bool GetMultipleAxes() override { return false; }
      void SetMultipleAxes(bool) override {}
      Plotwell::iAxisModel *GetScrollbarScrolls() override { return nullptr; }
      void SetScrollbarScrolls(Plotwell::iAxisModel *) override {}
      bool GetScrollAll() override { return false; }
      void SetScrollAll(bool) override {}
      void ScrollAllTo(double) override {}
      double GetLatestStopPosition() override { return 0; }
      double GetScrollAllPosition() override { return 0; }
      double GetScrollAllIncrement() override { return 0; }
      std::int32_t GetAxisCount() override { return 0; }
      void ResizeAxes() override {}
      bool DefaultHorizontalAxis(Plotwell::iViewSelection *) override { return true; }
      bool DefaultVerticalAxis(Plotwell::iViewSelection *) override { return true; }
      Plotwell::iAxisModel *AddAxis(Plotwell::Chart::Axis *) override { return nullptr; }
      Plotwell::iAxisModel *GetAxis(std::int32_t) override { return nullptr; }
      void EvaluateAxes() override {}
      bool GetDrawAllPoints() override { return false; }
      void SetDrawAllPoints(bool) override {}
      bool GetIgnoreNulls() override { return false; }
      void SetIgnoreNulls(bool) override {}
      bool GetCommonAxes() override { return false; }
      void SetCommonAxes(bool) override {}
      double ScrollRange() override { return 0; }
      void Scroll(std::int32_t) override {}
      void Scroll(double) override {}
      bool Synchronizable() override { return false; }
      bool GetSynchronize() override { return false; }
      void SetSynchronize(bool) override {}
      Plotwell::iGraphModel *DuplicateLineGraph(std::string const &copy_name, Plotwell::iGraphForm *window) override
      {
         // A hook of its own: setting duplicate alone leaves this call answering null.
         return duplicate_line ? duplicate_line(copy_name, window) : nullptr;
      }
      // Fixed, as SetAxisType drops its value.
      Plotwell::TViewAxisType GetAxisType() override { return Plotwell::atRecordNumberAxis; }
      void SetAxisType(Plotwell::TViewAxisType) override {}
      void ResetAxisFormat() override {}
      bool GetTimeScrolling() override { return false; }
      void SetTimeScrolling(bool) override {}

      // Declared first, so the references in selections go before their objects.
      std::vector<std::unique_ptr<SelectionStandIn>> made;
      std::string name;
      // The window and the file are borrowed, so the test must keep them alive while the fake may
      // still hand them out.
      Plotwell::iGraphForm *form;
      Plotwell::iViewFile *file;
      Plotwell::TProcessType graph_type = Plotwell::ptUnknown;
      Plotwell::TSeriesType series_type = Plotwell::stFastLine;
      Plotwell::TSelectionList selections;
      Plotwell::iViewSelection *selected = nullptr;
      std::vector<Plotwell::iViewFile *> cleared;
      // The selections CopySelection copied, in order.
      std::vector<Plotwell::iViewSelection *> copied;
      std::function<bool(Plotwell::iViewSelection *)> allow;
      std::function<Plotwell::iBaseGraphModel *(std::string const &, Plotwell::iGraphForm *)> duplicate;
      std::function<Plotwell::iGraphModel *(std::string const &, Plotwell::iGraphForm *)> duplicate_line;
      double nan_value = 0;
      bool replace_nan = false, show_values = false;
      int brought_to_front = 0;
      int released = 0;

   private:
      SelectionStandIn *Make(Plotwell::iViewFile *of)
      {
         made.push_back(std::make_unique<SelectionStandIn>(of));
         return made.back().get();
      }
   };
}

#endif
