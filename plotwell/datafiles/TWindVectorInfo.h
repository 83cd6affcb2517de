/*
 * Describes a wind vector field by two column numbers, one for the mean speed and one for the mean
 * direction, behind an interface that reads and sets them.
 */
#ifndef PLOTWELL_DATAFILES_TWINDVECTORINFO_H
#define PLOTWELL_DATAFILES_TWINDVECTORINFO_H

#include "plotwell/interfaces/TProcessFieldInfo.h"

namespace Plotwell
{
   class iWindVectorInfo: public virtual iProcessFieldInfo
   {
   public:
      virtual std::int32_t GetMeanWindSpeedColumn() const = 0;
      virtual std::int32_t GetMeanWindVectorDirectionColumn() const = 0;
      virtual void SetMeanWindSpeedColumn(std::int32_t value) = 0;
      virtual void SetMeanWindVectorDirectionColumn(std::int32_t value) = 0;

   protected:
      /* Protected, so no one can delete the object through this interface; its owner must hold it
         by another type. */
      ~iWindVectorInfo() = default;
   };

   class TWindVectorInfo: public TProcessFieldInfo, public iWindVectorInfo
   {
   public:
      TWindVectorInfo(): TProcessFieldInfo(ptWindVector) {}

      std::int32_t GetMeanWindSpeedColumn() const override { return FMeanWindSpeedColumn; }
      std::int32_t GetMeanWindVectorDirectionColumn() const override { return FMeanWindVectorDirectionColumn; }
      void SetMeanWindSpeedColumn(std::int32_t value) override { FMeanWindSpeedColumn = value; }
      void SetMeanWindVectorDirectionColumn(std::int32_t value) override { FMeanWindVectorDirectionColumn = value; }

   private:
      /* Both are 0 until set, and the setters store what they get without checking it against the
         file's columns. */
      std::int32_t FMeanWindSpeedColumn = 0, FMeanWindVectorDirectionColumn = 0;
   };
}

#endif
