#ifndef PLOTWELL_INTERFACES_TPROCESSFIELDINFO_H
#define PLOTWELL_INTERFACES_TPROCESSFIELDINFO_H

#include "plotwell/runtime/TInterfacedObject.h"

#include <cstdint>

namespace Plotwell
{
   enum TProcessType : std::uint8_t
   {
      ptUnknown = 0,
      ptHistogram = 1,
      ptRainflowHistogram = 2,
      ptHistogram4D = 3,
      ptFFT = 4,
      ptFFT3D = 5,
      ptLevelCrossing = 6,
      ptWindVector = 7,
      ptXYGraph = 8,
      ptWindSpeed = 9,
      ptWindDirection = 10,
      ptNonGraph = 11
   };

   // A group of consecutive fields that together hold the output of one
   // computation of the logger (columns are 0-based field indexes, both
   // ends included). Counted: it lives while a file's list or a graph holds it.
   class iProcessFieldInfo: public virtual IInterface
   {
   public:
      virtual std::uint32_t GetStartColumn() const = 0;
      virtual void SetStartColumn(std::uint32_t value) = 0;
      virtual std::uint32_t GetStopColumn() const = 0;
      virtual void SetStopColumn(std::uint32_t value) = 0;
      virtual TProcessType GetProcessType() const = 0;
      virtual void SetProcessType(TProcessType value) = 0;

   protected:
      ~iProcessFieldInfo() = default;
   };

   class TProcessFieldInfo: public TInterfacedObject, public virtual iProcessFieldInfo
   {
   public:
      explicit TProcessFieldInfo(TProcessType type = ptUnknown): FProcessType(type) {}

      std::uint32_t GetStartColumn() const override { return FStartColumn; }
      void SetStartColumn(std::uint32_t value) override { FStartColumn = value; }
      std::uint32_t GetStopColumn() const override { return FStopColumn; }
      void SetStopColumn(std::uint32_t value) override { FStopColumn = value; }
      TProcessType GetProcessType() const override { return FProcessType; }
      void SetProcessType(TProcessType value) override { FProcessType = value; }

   protected:
      std::uint32_t FStartColumn = 0;
      std::uint32_t FStopColumn = 0;
      TProcessType FProcessType;
   };
}

#endif
