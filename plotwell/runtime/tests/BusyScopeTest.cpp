/*
 * Checks what a busy handler hears while work runs: a begin, rising steps, pauses and one end,
 * also when the work throws. Recorded calls are compared as a list of texts, so their order counts
 * too. The handler is shared by the process, so each test puts the previous one back.
 */
#include "plotwell/runtime/TBusyScope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   struct RecordingHandler: iBusyHandler
   {
      std::vector<std::string> heard;
      void BusyBegin(std::string const &text, std::int64_t total) override
      {
         heard.push_back("begin " + text + " " + std::to_string(total));
      }
      void BusyStep(std::int64_t done) override { heard.push_back("step " + std::to_string(done)); }
      void BusyEnd() override { heard.push_back("end"); }
      void BusyPause() override { heard.push_back("pause"); }
      void BusyResume() override { heard.push_back("resume"); }
   };

   // Restores the previous handler in its destructor, so it comes back even when a test leaves
   // early.
   struct InstalledHandler
   {
      RecordingHandler handler;
      iBusyHandler *before = SetBusyHandler(&handler);
      ~InstalledHandler() { SetBusyHandler(before); }
   };

   TEST(BusyScope, TheHandlerHearsBeginRisingStepsAndOneEnd)
   {
      InstalledHandler installed;
      {
         TBusyScope scope("Loading", 10);
         // Only a rising value is passed on: the second 3 and the 2 are dropped. 12 is cut to the
         // total of 10, and 20 then becomes 10 again and is dropped.
         for(std::int64_t done: {1, 3, 3, 2, 7, 12, 20})
            scope.Step(done);
      }
      std::vector<std::string> const expected = {"begin Loading 10", "step 1", "step 3", "step 7", "step 10", "end"};
      EXPECT_EQ(installed.handler.heard, expected);
   }

   TEST(BusyScope, APauseIsHeardAroundTheQuestionEvenWhenItRaises)
   {
      InstalledHandler installed;
      EXPECT_THROW(
         {
            TBusyScope scope("Opening", 0);
            TBusyPause asking;
            throw std::runtime_error("cancelled");
         },
         std::runtime_error);
      std::vector<std::string> const expected = {"begin Opening 0", "pause", "resume", "end"};
      EXPECT_EQ(installed.handler.heard, expected);
   }

   TEST(BusyScope, EndsOnceWhenTheWorkRaises)
   {
      InstalledHandler installed;
      EXPECT_THROW(
         {
            TBusyScope scope("Export", 0);
            scope.Step(5);
            throw std::runtime_error("disk full");
         },
         std::runtime_error);
      std::vector<std::string> const expected = {"begin Export 0", "step 5", "end"};
      EXPECT_EQ(installed.handler.heard, expected);
   }

   TEST(BusyScope, WithoutAHandlerNothingIsHeardAndTheEndGoesToTheHandlerOfTheBegin)
   {
      iBusyHandler *const before = SetBusyHandler(nullptr);
      {
         TBusyScope quiet("nobody listens");
         quiet.Step(1);
      }
      RecordingHandler first, second;
      SetBusyHandler(&first);
      {
         TBusyScope scope("Print", 2);
         // The scope keeps the handler it began with; the new one hears nothing.
         SetBusyHandler(&second);
         scope.Step(1);
      }
      SetBusyHandler(before);
      std::vector<std::string> const expected = {"begin Print 2", "step 1", "end"};
      EXPECT_EQ(first.heard, expected);
      EXPECT_TRUE(second.heard.empty());
   }
}
