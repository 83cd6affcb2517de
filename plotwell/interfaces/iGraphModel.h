#ifndef PLOTWELL_INTERFACES_IGRAPHMODEL_H
#define PLOTWELL_INTERFACES_IGRAPHMODEL_H

#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/interfaces/iBaseGraphModel.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   // The model behind a line graph: one horizontal axis model per file (or
   // one for all), laid out in bands, and how the axes scroll together. The
   // operations stand in their interface order; where the order names one
   // of the base model's again, a comment stands in its place. GUI thread
   // only.
   class iGraphModel: public virtual iBaseGraphModel
   {
   public:
      virtual TLineOption GetLineOption() = 0;
      virtual void SetLineOption(TLineOption value) = 0;
      virtual iAxisModel *GetDefaultAxis() = 0;
      virtual bool GetMultipleAxes() = 0;
      virtual void SetMultipleAxes(bool value) = 0;
      virtual iAxisModel *GetScrollbarScrolls() = 0;
      virtual void SetScrollbarScrolls(iAxisModel *axis) = 0;
      virtual bool GetScrollAll() = 0;
      virtual void SetScrollAll(bool value) = 0;
      virtual void ScrollAllTo(double position) = 0;
      virtual double GetLatestStopPosition() = 0;
      virtual double GetScrollAllPosition() = 0;
      virtual double GetScrollAllIncrement() = 0;
      virtual std::int32_t GetAxisCount() = 0;
      virtual void ResizeAxes() = 0;
      // SelectionAllowed, CopySelection: the base model's.
      virtual bool DefaultHorizontalAxis(iViewSelection *selection) = 0;
      virtual bool DefaultVerticalAxis(iViewSelection *selection) = 0;
      virtual iAxisModel *AddAxis(Chart::Axis *axis) = 0;
      // None when the index is not below the count.
      virtual iAxisModel *GetAxis(std::int32_t index) = 0;
      virtual void EvaluateAxes() = 0;
      virtual bool GetDrawAllPoints() = 0;
      virtual void SetDrawAllPoints(bool value) = 0;
      virtual bool GetIgnoreNulls() = 0;
      virtual void SetIgnoreNulls(bool value) = 0;
      virtual bool GetCommonAxes() = 0;
      virtual void SetCommonAxes(bool value) = 0;
      virtual double ScrollRange() = 0;
      // Release, the holder's.
      virtual void Scroll(std::int32_t row) = 0;
      virtual void Scroll(double position) = 0;
      virtual bool Synchronizable() = 0;
      virtual bool GetSynchronize() = 0;
      virtual void SetSynchronize(bool value) = 0;
      virtual iGraphModel *DuplicateLineGraph(std::string const &name, iGraphForm *form) = 0;
      // ContainsSelection, the holder's.
      virtual TViewAxisType GetAxisType() = 0;
      virtual void SetAxisType(TViewAxisType value) = 0;
      virtual void ResetAxisFormat() = 0;
      virtual bool GetTimeScrolling() = 0;
      virtual void SetTimeScrolling(bool value) = 0;

   protected:
      ~iGraphModel() = default;
   };
}

#endif
