#ifndef TESTSUPPORT_WX_DIALOGANSWERS_H
#define TESTSUPPORT_WX_DIALOGANSWERS_H

// For display tests of windows that open the desktop's dialogs through
// Plotwell::Chart::DialogRunner; they link plotwell_graphs_chart_wx.

#include "plotwell/graphs/chart/wx/DialogRunner.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <utility>
#include <vector>

namespace testsupport
{
   // Answers the dialogs a test expects, in the order it queued them. A
   // dialog of another kind, or one more than queued, fails the test and is
   // cancelled; answers left over when it ends fail it too. Installed for
   // its lifetime.
   class DialogAnswers: public Plotwell::Chart::iDialogAnswerer
   {
   public:
      using Kind = Plotwell::Chart::DialogKind;
      using Reply = Plotwell::Chart::DialogAnswer;

      DialogAnswers(): previous(Plotwell::Chart::DialogRunner::SetAnswerer(this)) {}
      ~DialogAnswers() override
      {
         Plotwell::Chart::DialogRunner::SetAnswerer(previous);
         EXPECT_TRUE(queued.empty()) << queued.size() << " dialog answers left unused, the first for a "
                                     << Plotwell::Chart::DialogKindName(queued.front().first) << " dialog";
      }
      DialogAnswers(DialogAnswers const &) = delete;
      DialogAnswers &operator=(DialogAnswers const &) = delete;

      DialogAnswers &Expect(Kind kind, Reply answer)
      {
         queued.emplace_back(kind, std::move(answer));
         return *this;
      }
      DialogAnswers &Accept(Kind kind)
      {
         Reply answer;
         answer.Accepted = true;
         return Expect(kind, answer);
      }
      DialogAnswers &Cancel(Kind kind) { return Expect(kind, Reply{}); }
      // The print dialog's "Print to File" printer, into this file (its
      // extension picks PDF or PostScript); pages from..to, or all with 0.
      DialogAnswers &PrintToFile(std::filesystem::path const &file, int from = 0, int to = 0)
      {
         Reply answer;
         answer.Accepted = true;
         answer.Path = file.string();
         answer.FromPage = from;
         answer.ToPage = to;
         return Expect(Kind::Print, answer);
      }
      // A pop-up menu's item by its id; wxID_NONE closes it without one.
      DialogAnswers &Choose(int item)
      {
         Reply answer;
         answer.Accepted = item != wxID_NONE;
         answer.Button = item;
         return Expect(Kind::Menu, answer);
      }
      DialogAnswers &Button(int button)
      {
         Reply answer;
         answer.Accepted = true;
         answer.Button = button;
         return Expect(Kind::Message, answer);
      }

      // Every dialog asked for, answered or not.
      std::vector<Plotwell::Chart::DialogRequest> const &Asked() const noexcept { return asked; }

      bool Answer(Plotwell::Chart::DialogRequest const &request, Reply &answer) override
      {
         asked.push_back(request);
         if(queued.empty())
         {
            ADD_FAILURE() << "the " << Plotwell::Chart::DialogKindName(request.Kind) << " dialog \"" << request.Title
                          << "\" came unexpected";
            answer = Reply{};
            return true;
         }
         auto next = std::move(queued.front());
         queued.pop_front();
         if(next.first != request.Kind)
         {
            ADD_FAILURE() << "the " << Plotwell::Chart::DialogKindName(request.Kind) << " dialog came where the "
                          << Plotwell::Chart::DialogKindName(next.first) << " dialog was expected";
            answer = Reply{};
            return true;
         }
         answer = std::move(next.second);
         return true;
      }

   private:
      Plotwell::Chart::iDialogAnswerer *previous;
      std::deque<std::pair<Kind, Reply>> queued;
      std::vector<Plotwell::Chart::DialogRequest> asked;
   };
}

#endif
