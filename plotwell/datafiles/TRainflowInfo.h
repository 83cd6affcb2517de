/*
 * Holds the settings of a rainflow histogram processing entry: the bin counts for amplitude and
 * mean, the two limits and the smallest amplitude. Callers read and write them through the
 * abstract iRainflowInfo, while TRainflowInfo stores them on top of the common TProcessFieldInfo.
 * The setters store what they are given, so checking that bins are positive or that the low limit
 * is below the high one is up to the caller.
 */
#ifndef PLOTWELL_DATAFILES_TRAINFLOWINFO_H
#define PLOTWELL_DATAFILES_TRAINFLOWINFO_H

#include "plotwell/interfaces/TProcessFieldInfo.h"

namespace Plotwell
{
   class iRainflowInfo: public virtual iProcessFieldInfo
   {
   public:
      virtual std::int32_t GetAmpBins() const = 0;
      virtual double GetHighLimit() const = 0;
      virtual double GetLowLimit() const = 0;
      virtual std::int32_t GetMeanBins() const = 0;
      virtual double GetMinAmp() const = 0;
      virtual void SetAmpBins(std::int32_t value) = 0;
      virtual void SetHighLimit(double value) = 0;
      virtual void SetLowLimit(double value) = 0;
      virtual void SetMeanBins(std::int32_t value) = 0;
      virtual void SetMinAmp(double value) = 0;

   protected:
      /* Protected and not virtual: an object cannot be deleted through this interface. */
      ~iRainflowInfo() = default;
   };

   class TRainflowInfo: public TProcessFieldInfo, public iRainflowInfo
   {
   public:
      TRainflowInfo(): TProcessFieldInfo(ptRainflowHistogram) {}

      std::int32_t GetAmpBins() const override { return FAmpBins; }
      double GetHighLimit() const override { return FHighLimit; }
      double GetLowLimit() const override { return FLowLimit; }
      std::int32_t GetMeanBins() const override { return FMeanBins; }
      double GetMinAmp() const override { return FMinAmp; }
      void SetAmpBins(std::int32_t value) override { FAmpBins = value; }
      void SetHighLimit(double value) override { FHighLimit = value; }
      void SetLowLimit(double value) override { FLowLimit = value; }
      void SetMeanBins(std::int32_t value) override { FMeanBins = value; }
      void SetMinAmp(double value) override { FMinAmp = value; }

   private:
      /* All zero until set. */
      std::int32_t FMeanBins = 0, FAmpBins = 0;
      double FLowLimit = 0, FHighLimit = 0, FMinAmp = 0;
   };
}

#endif
