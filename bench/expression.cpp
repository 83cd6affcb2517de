// The expression engine against muparser on the same expressions: a to d are
// set from one of 1,024 rows before each evaluation. After checking that
// both agree, five alternating trials of each engine print the median
// evaluations per second, the median ratio (ours over muparser's) with the
// trials' range, and the geometric mean of the median ratios. Alternating
// and taking medians keeps a loaded machine's bursts out of the ratios.
#include "expression/ExpressionHandler.h"
#include "expression/Variable.h"

#include "core/StrUni.h"

#include <muParser.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{
   struct Row
   {
      double a, b, c, d;
   };

   // One expression in the two engines' spellings: IIF and SQR on our side are the ?: operator and
   // sqrt in muparser.
   struct Case
   {
      char const *ours;
      char const *theirs;
   };

   Case const cases[] = {
      { "a + b * c", "a + b * c" },
      { "(a + b) * (c - d) / 2", "(a + b) * (c - d) / 2" },
      { "a * a * a - 2 * a * b + b / 3 - 1.5", "a * a * a - 2 * a * b + b / 3 - 1.5" },
      { "SIN(a) * COS(b) + SQR(c)", "sin(a) * cos(b) + sqrt(c)" },
      { "IIF(a > b, a - b, b - a) + ABS(c - d)", "(a > b ? a - b : b - a) + abs(c - d)" },
      { "EXP(-a / 10) * (b + 1) ^ 2", "exp(-a / 10) * (b + 1)^2" },
   };

   constexpr std::size_t row_count = 1024;
   // a count on the command line shortens the run (for profiling)
   long rounds = 5000;
   constexpr int trials = 5;

   // With five trials this is the third value in order, so up to two disturbed trials on one side
   // do not set the result.
   double median(std::vector<double> values)
   {
      std::sort(values.begin(), values.end());
      return values[values.size() / 2];
   }

   // The fixed seed gives the same rows on each run, so rates from separate runs compare like with
   // like.
   std::vector<Row> make_rows()
   {
      std::mt19937_64 random(42);
      std::uniform_real_distribution<double> value(-100.0, 100.0);
      std::vector<Row> rows(row_count);
      for(Row &row: rows)
      {
         // c is made non-negative because one case takes its square root.
         row = { value(random), value(random), std::fabs(value(random)), value(random) };
         // Keeps a and b at least 0.001 apart, so a > b is never a near tie: a = 5 and b = 5.0005
         // become 5 and 6.0005.
         if(std::fabs(row.a - row.b) < 1e-3)
            row.b += 1.0;
      }
      return rows;
   }

   // Parses once and looks the variables up once, so evaluate writes through pointers without
   // searching by name. The pointers refer to variables of handler and are good only while it
   // lives.
   class Ours
   {
   public:
      explicit Ours(char const *text)
      {
         handler.parse(Qel::StrUni(text));
         auto &variables = handler.get_variables();
         char const *const names[] = { "a", "b", "c", "d" };
         for(int i = 0; i < 4; ++i)
         {
            // A name not found leaves a null pointer, which evaluate skips; a + b * c, for one,
            // has no use for d.
            auto found = variables.find(Qel::StrUni(names[i]));
            vars[i] = found == variables.end() ? nullptr : found->second.get_rep();
         }
      }

      double evaluate(Row const &row)
      {
         Qel::LgrDate const stamp;
         double const values[] = { row.a, row.b, row.c, row.d };
         for(int i = 0; i < 4; ++i)
         {
            if(vars[i] != nullptr)
               vars[i]->set_val_double(values[i], stamp);
         }
         return handler.evaluate_value()->get_val_double();
      }

   private:
      Qel::Expression::ExpressionHandler handler;
      Qel::Expression::Variable *vars[4];
   };

   // The parser is bound to the addresses of row's fields, so evaluate only has to overwrite row
   // before calling Eval. A copied or moved object would still have its parser reading the old
   // row.
   class Theirs
   {
   public:
      explicit Theirs(char const *text)
      {
         parser.DefineVar("a", &row.a);
         parser.DefineVar("b", &row.b);
         parser.DefineVar("c", &row.c);
         parser.DefineVar("d", &row.d);
         parser.SetExpr(text);
      }

      double evaluate(Row const &next)
      {
         row = next;
         return parser.Eval();
      }

   private:
      mu::Parser parser;
      Row row{};
   };

   // not inlined, so that a profile shows each engine's share
   template <class Engine>
   [[gnu::noinline]] double per_second(Engine &engine, std::vector<Row> const &rows, double &sink)
   {
      auto const start = std::chrono::steady_clock::now();
      double sum = 0;
      // The default 5000 rounds give 1000 per trial, or 1,024,000 evaluations over 1024 rows. A
      // count below 5 would divide to 0 and is raised to 1.
      long const trial_rounds = std::max(1L, rounds / trials);
      for(long round = 0; round < trial_rounds; ++round)
      {
         for(Row const &row: rows)
            sum += engine.evaluate(row);
      }
      std::chrono::duration<double> const took = std::chrono::steady_clock::now() - start;
      // Hands the sum to the caller so that the evaluations cannot be optimised away.
      sink += sum;
      return double(trial_rounds) * double(rows.size()) / took.count();
   }
}

int main(int argc, char **argv)
{
   // optional: rounds, and the index of the only case to run
   if(argc > 1)
      rounds = std::max(1L, std::atol(argv[1]));
   // -1 selects all the cases.
   int const only = argc > 2 ? std::atoi(argv[2]) : -1;
   int index = -1;
   std::vector<Row> const rows = make_rows();
   double sink = 0;
   double log_sum = 0;
   int count = 0;
   std::printf("%-40s %14s %14s %7s %11s\n", "expression", "ours/s", "muparser/s", "ratio", "range");
   for(Case const &c: cases)
   {
      // index advances even for a skipped case, so the number on the command line is the position
      // in cases, counted from 0.
      if(++index != only && only >= 0)
         continue;
      Ours ours(c.ours);
      Theirs theirs(c.theirs);
      for(Row const &row: rows)
      {
         double const x = ours.evaluate(row);
         double const y = theirs.evaluate(row);
         // The tolerance is relative for results above 1 and absolute below: 2000 may differ by
         // 2e-9, 0.5 by 1e-12. This pass also warms both engines before the timing.
         if(std::fabs(x - y) > 1e-12 * std::fmax(1.0, std::fabs(y)))
         {
            std::printf("disagreement on %s: %.17g against %.17g\n", c.ours, x, y);
            return EXIT_FAILURE;
         }
      }
      std::vector<double> our_rates, their_rates, ratios;
      for(int trial = 0; trial < trials; ++trial)
      {
         our_rates.push_back(per_second(ours, rows, sink));
         their_rates.push_back(per_second(theirs, rows, sink));
         // Each ratio pairs two runs made one after the other, so a slow spell tends to hit both
         // sides of it.
         ratios.push_back(our_rates.back() / their_rates.back());
      }
      double const ratio = median(ratios);
      // Logarithms are summed for the geometric mean, in which ratios of 2 and 0.5 balance to 1.
      log_sum += std::log(ratio);
      ++count;
      auto const [low, high] = std::minmax_element(ratios.begin(), ratios.end());
      std::printf("%-40s %14.0f %14.0f %7.2f %5.2f-%.2f\n", c.ours, median(our_rates), median(their_rates), ratio,
                  *low, *high);
   }
   std::printf("geometric mean of the ratios: %.2f (goal: at least 1)\n", std::exp(log_sum / count));
   // The comparison makes the exit status depend on sink, which keeps the timed work alive.
   return sink == 12345.678 ? EXIT_FAILURE : EXIT_SUCCESS;
}
