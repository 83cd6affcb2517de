/*
 * Drives the logic behind the FFT, histogram and rainflow setup dialogs without a window, and
 * checks the text they show about a selection. A fixture test builds upwards: the file, then a
 * graph model on it, then the dialog logic, which on attaching lists the file's outputs and finds
 * or makes the selection it edits. Later calls play the user's choices and typing. Results are
 * read from the selection in the model, the messages the model sent and the parts the logic asked
 * the view to show again. The SelectorInfo tests need no dialog and call the text functions
 * directly.
 */
#include "plotwell/graphs/ProcessSelectorLogic.h"

#include "plotwell/interfaces/iViewController.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/runtime/AsciiText.h"

#include "testsupport/plotwell/HeaderedViewFile.h"
#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/plotwell/MessageRecorder.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/OutputColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Plotwell;
using testsupport::plotwell::HeaderedViewFile;
using testsupport::plotwell::MemoryViewFile;

namespace
{
   using Lines = std::vector<std::string>;

   // The dialog as its logic sees it: the parts it was told to show again.
   struct DialogView: iProcessSelectorView
   {
      void Changed(TSelectorPart part) override { parts.push_back(part); }
      // Counts the announcements since parts was last cleared, so a test clears parts just before
      // the step it wants to measure.
      int Count(TSelectorPart part) const { return static_cast<int>(std::count(parts.begin(), parts.end(), part)); }
      std::vector<TSelectorPart> parts;
   };

   using testsupport::plotwell::OutputColumns;
   using OutputList = std::vector<OutputColumns>;

   // A setup dialog's logic on a graph model of one file. The file's
   // records run from 100 at row 1, its time stamps are the row numbers,
   // its top row is 4; the cell of row r and column c is 10 r + c.
   struct Selector: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::plotwell::ControllerStandIn controller;
      std::unique_ptr<MemoryViewFile> file;
      testsupport::plotwell::GraphFormStandIn form;
      TBaseGraphModel *model = nullptr;
      testsupport::plotwell::MessageRecorder heard;
      DialogView view;
      std::unique_ptr<TProcessSelectorLogic> logic;

      // The stack of selection colours is not part of the fixture and outlives a test, so it is
      // filled again here; the colour tests would otherwise depend on what ran before them.
      Selector() { RefillSelectionColors(); }
      ~Selector() override
      {
         // The logic goes while the model it is attached to still exists, and the model goes while
         // the file does, since file is a member and outlives this body. A test that has released
         // its model already sets the pointer to null to skip the rest.
         logic.reset();
         if(model != nullptr)
         {
            model->UnSubscribe(&heard);
            model->Release();
         }
      }

      // Comes before MakeModel, which passes the raw file pointer on. A second call destroys the
      // previous file, so a model built on that one must be released first.
      void MakeFile(OutputList const &outputs)
      {
         file = std::make_unique<MemoryViewFile>("/data/spectra.dat", ftTOA5);
         testsupport::plotwell::SetOutputFields(*file, outputs);
         file->SetLines(40);
         file->SetHasTimeStamp(true);
         // Row 1 holds record 100 and row 40 record 139. The distance of 99 makes a mix-up of rows
         // and records show: typing 105 has to end on row 6.
         file->record = [](std::uint32_t row) { return row + 99; };
         file->cell = [](std::uint32_t row, std::int32_t column) {
            return IntToStr(10 * static_cast<std::int64_t>(row) + column);
         };
         // Row 4 differs from row 1, where a new selection starts, so a test can tell which of the
         // two a dialog took its row from.
         file->SetTopRow(4);
         controller.files = {file.get()};
         controller.active = file.get();
      }

      // The recorder subscribes before a dialog opens, so it also hears the selection that
      // attaching adds. The model is counted by reference and no smart pointer holds it: the
      // destructor, or the test itself, has to release it.
      void MakeModel(TProcessType type)
      {
         model = new TBaseGraphModel(file.get());
         model->SetGraphType(type);
         model->SetGraphForm(&form);
         model->Subscribe(&heard);
         controller.graph_model = model;
      }

      // SetGraphModel does the real opening: it fills the list of outputs and picks up or makes
      // the selection. On a second call the new logic is constructed before the assignment
      // destroys the old one, and attached after that.
      void Open(TSelectorKind kind)
      {
         logic = std::make_unique<TProcessSelectorLogic>(kind, view);
         logic->SetGraphModel(model);
      }

      // EXPECT is used because gtest's ASSERT macros work only in functions that return void. A
      // wrong count is recorded and the call goes on: an empty model gives nullptr, one with
      // several selections gives the first.
      iViewSelection *Only()
      {
         EXPECT_EQ(model->GetSelections().size(), 1u);
         return model->GetSelections().empty() ? nullptr : model->GetSelections().front().get();
      }

      // A selection of the model over an output of the file at a row.
      iViewSelection *Plotted(std::size_t output, std::uint32_t row)
      {
         // Outputs count from 0. On TwoSpectra, output 1 is BandB, so the selection covers columns
         // 7 to 15.
         iProcessFieldInfo *const info = file->GetProcessFieldList().Get(output);
         iViewSelection *const selection = model->NewRowSelection(file.get(), row, info->GetStartColumn(), info->GetStopColumn());
         // Set before the selection is added, so that listeners told of the addition can already
         // ask which output it shows.
         selection->SetProcessInfo(info);
         model->AddSelection(selection);
         return selection;
      }

      std::vector<std::string> Items() const
      {
         std::vector<std::string> texts;
         for(std::size_t i = 0; i < logic->ItemCount(); ++i)
            texts.push_back(logic->ItemText(i));
         return texts;
      }

      // One pass of the one-shot timers after ms milliseconds.
      void After(std::uint32_t ms)
      {
         // The timers go by this clock and not by real time, so a test can wait 400 seconds at no
         // cost.
         clock.advance(ms);
         TimerPass();
      }
   };

   // The outputs follow the time stamp and record columns, so BandA takes columns 2 to 6 and BandB
   // 7 to 15. The column counts are half the points plus one: 8 / 2 + 1 = 5 and 16 / 2 + 1 = 9.
   // The last number in the string is the option, 1 for an amplitude and 3 for a power spectrum.
   OutputList TwoSpectra()
   {
      return {{"BandA", "FFT,8,0.01,1", 5}, {"BandB", "FFT,16,0.5,3", 9}};
   }

   // An output needs mean bins times amplitude bins columns: Cycles 2 x 3 = 6, in columns 2 to 7,
   // and Strain 2 x 2 = 4, in columns 8 to 11. The low limit, the high limit and the smallest
   // amplitude follow in the string.
   OutputList TwoRainflows()
   {
      return {{"Cycles", "RFH,2,3,0,10,0.5", 6}, {"Strain", "RFH,2,2,-5,5,0.25", 4}};
   }

   // ---- FFT setup

   TEST_F(Selector, FFTSetupOffersEachOutputAndMakesARowSelectionOverTheFirst)
   {
      MakeFile(TwoSpectra());
      MakeModel(ptFFT);
      Open(TSelectorKind::FFT);
      EXPECT_EQ(Items(), (std::vector<std::string>{"BandA", "BandB"}));
      EXPECT_EQ(logic->ItemIndex(), 0);
      EXPECT_NE(logic->Holder(1).GetFFTInfo(), nullptr);
      EXPECT_EQ(logic->Holder(1).GetHistogramInfo(), nullptr);
      iViewSelection *const made = Only();
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->GetSelectionType(), stRow);
      // The model had no selection, so attaching made one on row 1, not on the grid's top row.
      EXPECT_EQ(made->GetRowIndex(), 1);
      EXPECT_EQ(made->GetStartRow(), 1u);
      EXPECT_EQ(made->GetStartColumn(), 2u);
      EXPECT_EQ(made->GetStopColumn(), 6u);
      EXPECT_EQ(made->GetProcessInfo(), file->GetProcessFieldList().Get(0));
      EXPECT_EQ(model->GetSelectedSelection(), made);
      // The spin edit works in rows, here 1 to 40; RecordValueText turns a row into the record
      // number the user reads, 1 into 100.
      EXPECT_EQ(logic->RecordValue(), 1);
      EXPECT_EQ(logic->RecordMin(), 1);
      EXPECT_EQ(logic->RecordMax(), 40);
      EXPECT_EQ(logic->RecordValueText(1), "100");
      EXPECT_TRUE(logic->TimeStampVisible());
      EXPECT_EQ(logic->TimeStampText(), "1");
      EXPECT_EQ(logic->UpDownPosition(), 100);
      // The selection comes first, with its time stamp as the bare third line, then the FFT
      // values, then the file's header, whose labels stay even where there is no text for them.
      // The interval is right-aligned with three decimals, so 0.010 has four blanks before it.
      EXPECT_EQ(logic->InfoLines(),
         (Lines{"Selection:", "  Record Number: 100", "  1", "  From Column 2", "  To Column 6",
            "  FFT Number of time series points: 8", "  FFT Number of bins: 5", "  FFT Sample Interval:    0.010",
            "  FFT Option: Amplitude Spectrum", "File Name: /data/spectra.dat", "File Format: TOA5", "Station Name: ",
            "Table Name: ", "Model Name: ", "OS Version: ", "DLD Name: ", "DLD Signature: "}));
      EXPECT_FALSE(logic->CloseAsked());
      EXPECT_EQ(logic->HelpContext(), 600);
   }

   TEST_F(Selector, ChoosingAnotherFFTOutputMovesTheSelectionWithItsColour)
   {
      MakeFile(TwoSpectra());
      MakeModel(ptFFT);
      Open(TSelectorKind::FFT);
      iViewSelection *const moved = Only();
      TColor const color = moved->GetSeriesColor();
      // Opening the dialog has already added the selection. Without this the search below would
      // find that first SelectionAdded, ahead of the removal.
      heard.heard.clear();
      // The selection object is kept: it leaves the model, takes BandB's columns and comes back,
      // so pointers to it stay valid.
      logic->ItemChosen(1);
      EXPECT_EQ(Only(), moved);
      EXPECT_EQ(moved->GetSeriesColor(), color);
      EXPECT_EQ(moved->GetStartColumn(), 7u);
      EXPECT_EQ(moved->GetStopColumn(), 15u);
      EXPECT_EQ(moved->GetProcessInfo(), file->GetProcessFieldList().Get(1));
      EXPECT_EQ(moved->GetName(), "BandB(1)");
      std::vector<std::uint32_t> const messages = heard.Messages();
      auto const removed = std::find(messages.begin(), messages.end(), ViewMessage::SelectionRemoved);
      auto const added = std::find(messages.begin(), messages.end(), ViewMessage::SelectionAdded);
      // The iterators compare by position. A missing removal gives end() and fails here; a missing
      // addition also gives end() and is caught by the next check, which then searches an empty
      // range.
      EXPECT_LT(removed, added) << "removed before it comes back";
      EXPECT_NE(std::find(added, messages.end(), ViewMessage::SelectionEdited), messages.end());
      // Its colour did not go back to the stack: the next selection gets another.
      iViewSelection *const next = model->NewRowSelection(file.get(), 1, 2, 6);
      EXPECT_NE(next->GetSeriesColor(), color);
      // This selection was never added to the model, so the test has to release it itself.
      next->Release();
      // BandB's option 3 reads as Power Spectrum where BandA's 1 read as Amplitude Spectrum, so
      // the text has followed the new output.
      EXPECT_NE(std::find(logic->InfoLines().begin(), logic->InfoLines().end(), "  FFT Option: Power Spectrum"),
         logic->InfoLines().end());
   }

   TEST_F(Selector, ATypedRecordMovesTheSelectionAndOKLeavesTheSpinEditOnItsRow)
   {
      MakeFile(TwoSpectra());
      MakeModel(ptFFT);
      Open(TSelectorKind::FFT);
      iViewSelection *const selection = Only();
      view.parts.clear();
      // The first argument is 1 for typed text and 0 for a step of the spin edit; the second is
      // the row the spin edit stands on or steps to. Record 105 is on row 105 - 99 = 6.
      logic->RecordChanged(1, 1, "105");
      EXPECT_EQ(selection->GetRowIndex(), 6);
      EXPECT_EQ(selection->GetStartRow(), 6u);
      EXPECT_EQ(selection->GetStopRow(), 6u);
      EXPECT_EQ(logic->TimeStampText(), "6");
      EXPECT_EQ(logic->ValueToBackset(), 6u);
      // Writing the row back now would replace the text while the user is still typing. The row is
      // kept in ValueToBackset instead, and TypedRecord is announced.
      EXPECT_EQ(view.Count(TSelectorPart::Record), 0) << "the typed text stays";
      EXPECT_EQ(view.Count(TSelectorPart::TypedRecord), 1);
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 1u);
      // A full minute brings no write-back in this dialog, where the rainflow setup writes back
      // after half a second.
      After(60000);
      EXPECT_EQ(view.Count(TSelectorPart::Record), 0) << "the write-back waits for the next step or OK";
      logic->RecordChanged(1, 6, "107");
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 1u) << "one write-back waits, the newest";
      // OK runs the waiting write-back, so the spin edit ends on row 8, record 107, and not on row
      // 6, which was typed first.
      logic->OkButtonClick();
      EXPECT_TRUE(logic->CloseAsked());
      EXPECT_EQ(view.Count(TSelectorPart::Record), 1);
      EXPECT_EQ(logic->RecordValue(), 8);
      EXPECT_EQ(logic->RecordValueText(logic->RecordValue()), "107");
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
      // Text that is no number changes nothing.
      logic->RecordChanged(1, 8, "1o7");
      EXPECT_EQ(selection->GetRowIndex(), 8);
   }

   TEST_F(Selector, AStepRunsTheWaitingWriteBackFirstAndClosingTheDialogCancelsIt)
   {
      MakeFile(TwoSpectra());
      MakeModel(ptFFT);
      Open(TSelectorKind::FFT);
      iViewSelection *const selection = Only();
      logic->RecordChanged(1, 1, "110");
      // Cleared after the typing, so the one Record counted below comes from the step.
      view.parts.clear();
      // The step from the typed row: the typed row comes back first and stands.
      logic->RecordChanged(0, 12, "");
      EXPECT_EQ(view.Count(TSelectorPart::Record), 1);
      // The step asked for row 12 but is used up by the write-back, which puts the spin edit on
      // row 11 for the typed 110. The same step made again does reach 12.
      EXPECT_EQ(logic->RecordValue(), 11);
      EXPECT_EQ(selection->GetRowIndex(), 11);
      logic->RecordChanged(0, 12, "");
      EXPECT_EQ(selection->GetRowIndex(), 12);
      logic->RecordChanged(1, 12, "120");
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 1u);
      // The waiting one-shot is held outside the dialog, so destroying the logic has to take it
      // out; it would otherwise fire into a freed object.
      logic.reset();
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u) << "no call into a dialog that has gone";
   }

   TEST_F(Selector, AnFFTSetupWithoutFFTOutputsClosesAndMakesNothing)
   {
      // A histogram is no FFT output, so the list stays empty and the FFT setup asks to be closed.
      // The histogram setup, finding no histogram, stays open.
      MakeFile({{"Hist", "Hst,4,1,0,100", 4}});
      MakeModel(ptFFT);
      Open(TSelectorKind::FFT);
      EXPECT_TRUE(logic->CloseAsked());
      EXPECT_EQ(view.Count(TSelectorPart::Close), 1);
      EXPECT_TRUE(model->GetSelections().empty());
      EXPECT_EQ(logic->ItemCount(), 0u);
   }

   TEST_F(Selector, TheFFTSetupKeepsTheSelectionItFindsAndShowsItsOutputOnShow)
   {
      MakeFile(TwoSpectra());
      MakeModel(ptFFT);
      // The second output and row 9 both differ from what a new selection would get, the first
      // output and row 1, so a replaced selection would show.
      iViewSelection *const plotted = Plotted(1, 9);
      Open(TSelectorKind::FFT);
      EXPECT_EQ(Only(), plotted);
      // Attaching puts the list on entry 0 but leaves the selection where it is; FormShow then
      // brings the list into line with the selection.
      EXPECT_EQ(logic->ItemIndex(), 0) << "attaching shows the first entry";
      EXPECT_EQ(logic->RecordValue(), 9);
      logic->FormShow();
      EXPECT_EQ(logic->ItemIndex(), 1) << "showing chooses the selection's own output";
      EXPECT_EQ(logic->RecordValue(), 9);
   }

   TEST(SelectorInfo, FFTOptionsAndTheirBins)
   {
      struct Case
      {
         std::string processing;
         int count;
         Lines fft_lines;
      };
      // The two forms order their values differently. After FFT come points, interval and option;
      // after FTS come interval, points, one more value and then the option, here 6 for RMS
      // Amplitude. A complex spectrum takes two columns a bin, so its 10 columns count as 5 bins.
      Case const cases[] = {
         {"FFT,8,0.01,0", 10,
            {"  FFT Number of time series points: 8", "  FFT Number of bins: 5", "  FFT Sample Interval:    0.010",
               "  FFT Option: Complex"}},
         {"FFT,8,0.01,7", 5,
            {"  FFT Number of time series points: 8", "  FFT Number of bins: 0", "  FFT Sample Interval:    0.010",
               "  FFT Option: Decibels (dB)"}},
         {"FTS,100,64,1,6,0,1,0,9", 10,
            {"  FFT Number of time series points: 64", "  FFT Number of bins: 10", "  FFT Sample Interval:  100.000 uSec",
               "  FFT Option: RMS Amplitude"}},
      };
      for(Case const &each: cases)
      {
         MemoryViewFile file("/data/s.dat", ftCSV);
         testsupport::plotwell::SetOutputFields(file, {{"S", each.processing, each.count}});
         file.SetLines(3);
         // Without time stamps the selection takes exactly four lines: the heading, the record and
         // the two columns. The begin() + 4 below relies on that.
         file.SetHasTimeStamp(false);
         // A model on the stack is not released but ends with the pass. The selection is never
         // added to it, so it needs a Release of its own before that.
         TBaseGraphModel holder(&file);
         holder.SetGraphType(ptFFT);
         iProcessFieldInfo *const info = file.GetProcessFieldList().Get(0);
         iViewSelection *const selection = holder.NewRowSelection(&file, 2, info->GetStartColumn(), info->GetStopColumn());
         selection->SetProcessInfo(info);
         Lines const lines = FFTSelectorInfo(*selection);
         Lines const fft(lines.begin() + 4, lines.end());
         EXPECT_EQ(fft, each.fft_lines) << each.processing << " (a CSV file adds no file lines)";
         // No record function is set on this file, and row 2 then answers record 1.
         EXPECT_EQ(lines[1], "  Record Number: 1");
         selection->Release();
      }
   }

   TEST(SelectorInfo, ADatabaseTableShowsItsConnectionWithoutThePassword)
   {
      // For a database table the name holds the table and then the parts of its connection, split
      // at semicolons. The password is left out under either of its keys, even with a blank before
      // the equals sign; the other five parts keep their order.
      MemoryViewFile table("Hourly;Provider=MSDASQL.1;Data Source=pier;User ID=ann;Password=0A1B2C;pwd =x;DBType=1",
         ftTWDB);
      table.SetFields({"TIMESTAMP", "RECORD", "Band(1)", "Band(2)"}, {}, {"", "", "FFT,2,1,1", "FFT,2,1,1"});
      table.SetLines(2);
      TBaseGraphModel holder(&table);
      iViewSelection *const selection = holder.NewRowSelection(&table, 1, 2, 3);
      selection->SetProcessInfo(table.GetProcessFieldList().Get(0));
      Lines const tail{"Table Name: Hourly", "Hourly", "Provider=MSDASQL.1", "Data Source=pier", "User ID=ann", "DBType=1"};
      // The two dialogs build their text separately, so both are checked. The braced list keeps
      // both results alive for the whole loop.
      for(Lines const &lines: {FFTSelectorInfo(*selection), HistogramSelectorInfo(*selection)})
      {
         // This has to stop the test: with fewer lines, end() minus the tail's size would point
         // before the first one.
         ASSERT_GE(lines.size(), tail.size());
         EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail);
         // The comparison above covers only the end of the text; this loop looks through the
         // selection's lines too.
         for(std::string const &line: lines)
            EXPECT_EQ(line.find("0A1B2C"), std::string::npos) << line;
      }
      selection->Release();
   }

   TEST(SelectorInfo, TableFilesListTheirStationHeader)
   {
      testsupport::plotwell::StationHeader const header{"Pier7", "Hourly", "CR1000X", "Std.05", "CPU:pier.cr1x", "4711", "9"};
      struct Case
      {
         TViewFileType type;
         Lines lines;
      };
      // The file type decides how much of the same header is shown: TOACI1 gives station and
      // table, TOB2 adds four more lines, and CSV gives nothing, not even the file name. The
      // header's last value shows up in none of them.
      Case const cases[] = {
         {ftTOACI1, {"File Name: /d/p.dat", "File Format: TOACI1", "Station Name: Pier7", "Table Name: Hourly"}},
         {ftTOB2,
            {"File Name: /d/p.dat", "File Format: TOB2", "Station Name: Pier7", "Table Name: Hourly",
               "Model Name: CR1000X", "OS Version: Std.05", "DLD Name: CPU:pier.cr1x", "DLD Signature: 4711"}},
         {ftCSV, {}},
      };
      for(Case const &each: cases)
      {
         HeaderedViewFile file("/d/p.dat", each.type, header);
         file.SetFields({"TIMESTAMP", "Band(1)", "Band(2)"}, {}, {"", "FFT,2,1,1", "FFT,2,1,1"});
         file.SetLines(2);
         file.SetHasTimeStamp(false);
         TBaseGraphModel holder(&file);
         iViewSelection *const selection = holder.NewRowSelection(&file, 1, 1, 2);
         // The selection has no process info, so no FFT lines stand between its own four lines and
         // those of the file.
         Lines const lines = FFTSelectorInfo(*selection);
         EXPECT_EQ(Lines(lines.begin() + 4, lines.end()), each.lines) << each.type;
         selection->Release();
      }
   }

   // ---- histogram setup

   TEST_F(Selector, TheHistogramSetupListsAnOutputOnceAndNamesItBeforeItsBracket)
   {
      // Hist takes columns 2 to 5 and Wind 6 to 8, so a start at column 6 is Wind's.
      MakeFile({{"Hist", "Hst,4,1,0,100", 4}, {"Wind", "Hst,3,2,0,30", 3}});
      // A third output that starts where the second does: listed once.
      TProcessFieldList &list = file->GetProcessFieldList();
      list.Recognize("Hst,3,2,0,30", 9);
      list.Get(2)->SetStartColumn(6);
      // Without a real third entry, the two items expected below would prove nothing about
      // duplicates.
      ASSERT_EQ(list.Count(), 3u);
      MakeModel(ptHistogram);
      Open(TSelectorKind::Histogram);
      EXPECT_EQ(Items(), (std::vector<std::string>{"Hist", "Wind"}));
      EXPECT_NE(logic->Holder(0).GetHistogramInfo(), nullptr);
      EXPECT_EQ(logic->HelpContext(), 200);
      iViewSelection *const made = Only();
      EXPECT_EQ(made->GetStartColumn(), 2u);
      EXPECT_EQ(made->GetRowIndex(), 1);
      EXPECT_EQ(logic->InfoLines(),
         (Lines{"Selection:", "  Record Number: 100", "  1", "  From Column: 2", "  To Column: 5",
            "  Histogram Data Bins: 4", "  Histogram Weight:     1.00", "  Histogram Upper Limit:   100.00",
            "  Histogram Lower Limit:     0.00", "File Name: /data/spectra.dat", "File Format: TOA5", "Station Name: ",
            "Table Name: ", "Model Name: ", "OS Version: ", "DLD Name: ", "DLD Signature: "}));
      // Shown, it starts from the grid's top row whatever record the selection holds.
      logic->FormShow();
      // Only the spin edit goes to the top row; the selection itself stays on row 1.
      EXPECT_EQ(logic->RecordValue(), 4);
      EXPECT_EQ(made->GetRowIndex(), 1);
   }

   TEST_F(Selector, TheHistogramSetupKeepsATypedRecordsTextUntilTheNextStepOrOK)
   {
      MakeFile({{"Hist", "Hst,4,1,0,100", 4}});
      MakeModel(ptHistogram);
      Open(TSelectorKind::Histogram);
      iViewSelection *const selection = Only();
      // Both ways to bring the typed record back run on one selection: first a step after 115,
      // which is row 16, then OK after 120, which is row 21.
      for(bool const by_ok: {false, true})
      {
         view.parts.clear();
         logic->RecordChanged(1, 1, by_ok ? "120" : "115");
         int const row = by_ok ? 21 : 16;
         EXPECT_EQ(selection->GetRowIndex(), row);
         After(1000);
         // More than 400 seconds in two passes change nothing, so in this dialog time alone does
         // not write back.
         After(400000);
         EXPECT_EQ(view.Count(TSelectorPart::Record), 0) << "the typed text stays";
         if(by_ok)
            logic->OkButtonClick();
         else
            logic->RecordChanged(0, row + 1, "");
         EXPECT_EQ(view.Count(TSelectorPart::Record), 1);
         EXPECT_EQ(logic->RecordValue(), row) << "the typed record's row comes back";
         EXPECT_EQ(logic->RecordValueText(row), by_ok ? "120" : "115");
         // The step to row + 1 is used up by the write-back, as in the FFT setup: after 115 the
         // selection stays on row 16 and does not go on to 17.
         EXPECT_EQ(selection->GetRowIndex(), row);
      }
   }

   TEST_F(Selector, TheTimeStampBoxShowsOnlyForFilesWithTimeStamps)
   {
      for(bool const stamped: {true, false})
      {
         MakeFile({{"Hist", "Hst,4,1,0,100", 4}});
         file->SetHasTimeStamp(stamped);
         MakeModel(ptHistogram);
         Open(TSelectorKind::Histogram);
         EXPECT_EQ(logic->TimeStampVisible(), stamped);
         logic->RecordChanged(0, 7, "");
         EXPECT_EQ(logic->TimeStampText(), stamped ? "7" : "");
         // The time stamp has a line only if the file has time stamps; otherwise the later lines
         // move up by one and index 2 holds the first column.
         EXPECT_EQ(logic->InfoLines()[2], stamped ? "  7" : "  From Column: 2");
         // The next pass replaces the file, so logic and model go first, in the destructor's
         // order. The null pointer keeps the destructor from releasing the model a second time
         // after the last pass.
         logic.reset();
         model->UnSubscribe(&heard);
         model->Release();
         model = nullptr;
      }
   }

   TEST_F(Selector, WithoutAFileOrAnyHistogramTheHistogramSetupListsNothing)
   {
      MakeFile(TwoSpectra());
      // Built by hand, because MakeModel would give the model the file. The recorder is not
      // subscribed here, yet the fixture's destructor still calls UnSubscribe for it.
      model = new TBaseGraphModel(nullptr);
      model->SetGraphType(ptHistogram);
      controller.active = nullptr;
      Open(TSelectorKind::Histogram);
      EXPECT_EQ(logic->ItemCount(), 0u);
      EXPECT_EQ(model->GetViewFile(), nullptr);
      // With an active file the model takes it; it has no histogram.
      controller.active = file.get();
      Open(TSelectorKind::Histogram);
      EXPECT_EQ(model->GetViewFile(), file.get());
      EXPECT_EQ(logic->ItemCount(), 0u);
      EXPECT_TRUE(model->GetSelections().empty());
      EXPECT_FALSE(logic->CloseAsked());
   }

   TEST(SelectorInfo, TheHistogramSetupDescribesEveryKindOfSelection)
   {
      MemoryViewFile file("/data/h.dat", ftCSV);
      file.SetFields({"TIMESTAMP", "RECORD", "Temp", "RH"});
      file.SetLines(20);
      file.SetHasTimeStamp(false);
      file.record = [](std::uint32_t row) { return row + 99; };
      TBaseGraphModel holder(&file);
      iViewSelection *const segment = holder.NewSelection(&file, 2, 3, 8);
      segment->SetSelectionType(stColumnSegment);
      // A segment is described by its records, 3 + 99 = 102 to 8 + 99 = 107, then by column number
      // and heading, with an empty line at the end.
      EXPECT_EQ(HistogramSelectorInfo(*segment),
         (Lines{"Selection:", "  Starting Record Number: 102", "  Ending Record Number: 107", "  Column Number: 2",
            "  Column Heading: Temp", ""}));
      segment->SetSelectionType(stColumn);
      // Only the type has changed. A whole column lists no records, and its heading comes before
      // its number.
      EXPECT_EQ(HistogramSelectorInfo(*segment), (Lines{"Selection:", "  Column Heading: Temp", "  Column Number: 2"}));
      segment->Release();
   }

   TEST(SelectorInfo, TheHistogramSetupNamesFFTOptionsInItsOwnWords)
   {
      MemoryViewFile file("/data/h.dat", ftCSV);
      file.SetFields({"TIMESTAMP", "S(1)", "S(2)", "S(3)", "S(4)"}, {}, {"", "FTS,2,4,0,6,0,1,0,3", "", "", ""});
      file.SetLines(2);
      file.SetHasTimeStamp(false);
      TBaseGraphModel holder(&file);
      iViewSelection *const selection = holder.NewRowSelection(&file, 1, 1, 4);
      selection->SetProcessInfo(file.GetProcessFieldList().Get(0));
      Lines const lines = HistogramSelectorInfo(*selection);
      // The FFT setup calls the same option 6 RMS Amplitude. This text also leaves out the number
      // of bins and gives the interval two decimals, not three.
      EXPECT_EQ(Lines(lines.begin() + 4, lines.end()),
         (Lines{"  FFT Number of time series points: 4", "  FFT Sample Interval:     2.00", "  FFT Option: 6"}))
         << "an option without a name shows its number";
      selection->Release();
   }

   // ---- rainflow setup

   TEST_F(Selector, TheRainflowSetupListsEveryOutputAndAlwaysShowsTheFirst)
   {
      MakeFile(TwoRainflows());
      MakeModel(ptRainflowHistogram);
      // The selection is on Strain, the second output, while the list will stand on Cycles. That
      // separates the two: columns, record and info lines below go with the selection, not with
      // the list.
      iViewSelection *const plotted = Plotted(1, 3);
      Open(TSelectorKind::Rainflow);
      EXPECT_EQ(Items(), (std::vector<std::string>{"Cycles", "Strain"}));
      EXPECT_NE(logic->Holder(1).GetRainflowInfo(), nullptr);
      EXPECT_EQ(logic->ItemIndex(), 0) << "the first output, whatever the selection shows";
      EXPECT_EQ(Only(), plotted);
      EXPECT_EQ(plotted->GetStartColumn(), 8u);
      EXPECT_EQ(logic->RecordValue(), 3);
      // The number edit is bounded by record numbers, 100 to 139, and not by rows.
      EXPECT_EQ(logic->NumberEditMin(), 100);
      EXPECT_EQ(logic->NumberEditMax(), 139);
      EXPECT_EQ(logic->InfoLines(),
         (Lines{"Histogram: Strain(1)", "Mean bins: 2", "Amp bins: 2", "Low Limit: -5.00", "High Limit: 5.00",
            "Min Amp: 0.25"}));
      EXPECT_EQ(logic->HelpContext(), 400);
      logic->FormShow();
      EXPECT_EQ(logic->RecordValue(), 3) << "no refill on show";
   }

   TEST_F(Selector, ARainflowSelectionAtRowZeroShowsRowOne)
   {
      MakeFile(TwoRainflows());
      MakeModel(ptRainflowHistogram);
      iViewSelection *const plotted = Plotted(0, 5);
      plotted->SetStartRow(0);
      plotted->SetRowIndex(0);
      Open(TSelectorKind::Rainflow);
      EXPECT_EQ(logic->RecordValue(), 1);
      // Opening corrects the selection itself and not just the shown value. Row 0 has no record,
      // so its text is empty.
      EXPECT_EQ(plotted->GetRowIndex(), 1) << "the file has no row 0";
      EXPECT_EQ(logic->RecordValueText(1), "100");
      EXPECT_EQ(logic->RecordValueText(0), "");
   }

   TEST_F(Selector, ATypedRecordComesBackHalfASecondLater)
   {
      MakeFile(TwoRainflows());
      MakeModel(ptRainflowHistogram);
      Open(TSelectorKind::Rainflow);
      iViewSelection *const selection = Only();
      EXPECT_EQ(selection->GetRowIndex(), 1);
      view.parts.clear();
      logic->RecordChanged(1, 1, "117");
      EXPECT_EQ(selection->GetRowIndex(), 18);
      EXPECT_EQ(logic->TimeStampText(), "18");
      // One millisecond short of the half second; the next call completes the 500.
      After(499);
      EXPECT_EQ(view.Count(TSelectorPart::Record), 0);
      After(1);
      EXPECT_EQ(view.Count(TSelectorPart::Record), 1);
      EXPECT_EQ(logic->RecordValue(), 18);
      EXPECT_EQ(logic->RecordValueText(18), "117");
      // OK drops a write-back that still waits.
      logic->RecordChanged(1, 18, "119");
      // The FFT and histogram setups run the waiting write-back on OK, but this one cancels it, so
      // Record still counts the single announcement from before.
      logic->OkButtonClick();
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
      EXPECT_EQ(view.Count(TSelectorPart::Record), 1);
      EXPECT_TRUE(logic->CloseAsked());
   }

   TEST_F(Selector, AnotherRainflowOutputKeepsTheColour)
   {
      MakeFile(TwoRainflows());
      MakeModel(ptRainflowHistogram);
      Open(TSelectorKind::Rainflow);
      iViewSelection *const selection = Only();
      TColor const color = selection->GetSeriesColor();
      // Cleared so that the SelectionAdded found below comes from the change of output and not
      // from opening the dialog.
      heard.heard.clear();
      logic->ItemChosen(1);
      EXPECT_EQ(selection->GetSeriesColor(), color);
      EXPECT_EQ(selection->GetStartColumn(), 8u);
      EXPECT_EQ(selection->GetStopColumn(), 11u);
      std::vector<std::uint32_t> const messages = heard.Messages();
      EXPECT_NE(std::find(messages.begin(), messages.end(), ViewMessage::SelectionRemoved), messages.end());
      EXPECT_NE(std::find(messages.begin(), messages.end(), ViewMessage::SelectionAdded), messages.end());
      EXPECT_EQ(logic->InfoLines().front(), "Histogram: Strain(1)");
   }

   TEST_F(Selector, WithoutARainflowOutputTheRainflowSetupMakesNoSelection)
   {
      MakeFile(TwoSpectra());
      MakeModel(ptRainflowHistogram);
      Open(TSelectorKind::Rainflow);
      EXPECT_EQ(logic->ItemCount(), 0u);
      EXPECT_TRUE(model->GetSelections().empty());
      EXPECT_TRUE(logic->InfoLines().empty());
      // There is no selection to move and no entry to choose, so these three calls must do
      // nothing; index 0 already lies past the end of the empty list.
      logic->RecordChanged(1, 1, "117");
      logic->RecordNumberEditChange();
      logic->ItemChosen(0);
      EXPECT_TRUE(model->GetSelections().empty());
   }
}
