/*
 * Adds the settings of a histogram to the general process field info, as an interface and a class
 * that stores the values just as they are given.
 */
#ifndef PLOTWELL_DATAFILES_THISTOGRAMINFO_H
#define PLOTWELL_DATAFILES_THISTOGRAMINFO_H

#include "plotwell/interfaces/TProcessFieldInfo.h"

namespace Plotwell
{
   /* The base is virtual so that a class which also inherits iProcessFieldInfo virtually by
      another path holds it only once. */
   class iHistogramInfo: public virtual iProcessFieldInfo
   {
   public:
      virtual double GetHighLimit() const = 0;
      virtual double GetLowLimit() const = 0;
      virtual std::int32_t GetNumberOfBins() const = 0;
      virtual double GetWeightValue() const = 0;
      virtual void SetHighLimit(double value) = 0;
      virtual void SetLowLimit(double value) = 0;
      virtual void SetNumberOfBins(std::int32_t value) = 0;
      virtual void SetWeightValue(double value) = 0;

   protected:
      /* Protected, so outside code cannot delete an object through an iHistogramInfo pointer. */
      ~iHistogramInfo() = default;
   };

   class THistogramInfo: public TProcessFieldInfo, public iHistogramInfo
   {
   public:
      THistogramInfo(): TProcessFieldInfo(ptHistogram) {}

      double GetHighLimit() const override { return FHighLimit; }
      double GetLowLimit() const override { return FLowLimit; }
      std::int32_t GetNumberOfBins() const override { return FNumberOfBins; }
      double GetWeightValue() const override { return FWeightValue; }
      void SetHighLimit(double value) override { FHighLimit = value; }
      void SetLowLimit(double value) override { FLowLimit = value; }
      void SetNumberOfBins(std::int32_t value) override { FNumberOfBins = value; }
      void SetWeightValue(double value) override { FWeightValue = value; }

   private:
      /* Until the setters are called there are no bins and the range is 0 to 0, so a user of these
         values must expect zero before dividing by them. */
      std::int32_t FNumberOfBins = 0;
      double FWeightValue = 0, FLowLimit = 0, FHighLimit = 0;
   };
}

#endif
