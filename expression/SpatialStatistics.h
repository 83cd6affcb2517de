#ifndef EXPRESSION_SPATIALSTATISTICS_H
#define EXPRESSION_SPATIALSTATISTICS_H

#include "expression/VariadicFunction.h"

namespace Qel::Expression
{
   // The statistics across the counted arguments of one evaluation. A short
   // stack throws std::invalid_argument "NAME() requires at least N
   // arguments"; NaN and the infinities take no part.
   template <class Self>
   class SpatialStatistic: public VariadicFunction<Self>
   {
   public:
      static constexpr char const *script_name = Self::name;
      static constexpr int category = 13;

      StrUni get_argument_name(int) const override
      { return StrUni(L"number"); }
   };

   // The mean, a double stamped with the latest stamp (never before 1990).
   class AvgSpa: public SpatialStatistic<AvgSpa>
   {
   public:
      static constexpr char const *name = "AvgSpa";
      static constexpr int minimum_count = 2;
      void evaluate(Stack &stack, ExpressionHandler &handler) override;
   };

   // The largest argument itself; NaN stamped now when none is finite.
   class MaxSpa: public SpatialStatistic<MaxSpa>
   {
   public:
      static constexpr char const *name = "MaxSpa";
      static constexpr int minimum_count = 1;
      void evaluate(Stack &stack, ExpressionHandler &handler) override;
   };

   // The smallest argument itself; NaN stamped now when none is finite.
   class MinSpa: public SpatialStatistic<MinSpa>
   {
   public:
      static constexpr char const *name = "MinSpa";
      static constexpr int minimum_count = 1;
      void evaluate(Stack &stack, ExpressionHandler &handler) override;
   };
}

#endif
