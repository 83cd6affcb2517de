#include "plotwell/app/wx/DocumentWindows.h"
#include "plotwell/app/wx/MDIHexForm.h"
#include "plotwell/app/wx/MDITextForm.h"
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/app/wx/PreviewForm.h"
#include "plotwell/app/wx/PrintPreviewForm.h"
#include "plotwell/app/wx/ProgressForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/app/wx/tests/gui/NoGraphWindows.h"
#include "plotwell/app/wx/tests/gui/PrintedPages.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TPrintPreview.h"
#include "plotwell/app/TViewController.h"
#include "plotwell/app/TViewPrinter.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/TextEncoding.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/BuildScale.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/PrintedFile.h"
#include "testsupport/wx/WxTestApp.h"

#include "tools/datagen/Toa5Writer.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   // Hears what a view tells its observers.
   struct Heard: TObserver
   {
      // Subscribes to the whole message set, so a test can also notice a message it did not
      // expect. Tests that care about one kind filter the list afterwards.
      Heard() { SetSubscribedMessages(TMessageSet::All()); }
      void ObserverNotify(TObject *sender, std::uint32_t message, TObserverTag tag) override
      {
         // The three lists grow together, so index i in each of them belongs to the same
         // notification. Clear empties all three for the same reason.
         messages.push_back(message);
         tags.push_back(tag);
         senders.push_back(sender);
      }
      void Clear()
      {
         messages.clear();
         tags.clear();
         senders.clear();
      }
      std::vector<std::uint32_t> messages;
      std::vector<TObserverTag> tags;
      std::vector<TObject *> senders;
   };

   // Closes the open pages and returns once the notebook is empty. Tests use it between passes,
   // and the fixture's destructor uses it so that no view outlives the test.
   void CloseViews(TMainForm &frame)
   {
      wxAuiNotebook *const book = frame.GetNotebook();
      // Goes from the last page to the first, so a page that leaves the notebook during the loop
      // does not shift the indexes still to come. It also fixes the closing order: page 0 closes
      // last, which decides the end of the recent list.
      for(std::size_t i = book->GetPageCount(); i-- > 0;)
         book->GetPage(i)->Close(true);
      // Close may leave the removal of a page to the event loop, so the count is waited for. The
      // pump after it lets events still queued by the closing run while the frame exists.
      EXPECT_TRUE(testsupport::pump_wx_until([book] { return book->GetPageCount() == 0; }));
      testsupport::pump_wx();
   }

   struct TextViewsTest: ::testing::Test
   {
      // A failing toolkit call logs to the terminal, never to a box nobody answers.
      wxLogStderr *const log = new wxLogStderr;
      // Declared ahead of the frame, as are the scratch folder and the controller, so all three
      // still exist while the frame is being destroyed.
      platform::WxMessagePump pump;
      testsupport::ScratchDir scratch;
      testsupport::plotwell::ControllerStandIn controller;
      std::unique_ptr<TMainForm, testsupport::WindowCloser> frame;
      // A plain pointer to what factory_owner holds, set in the constructor because the factory
      // needs a finished frame. It must not be deleted through this pointer.
      TDocumentWindowFactory *factory = nullptr;
      std::unique_ptr<TDocumentWindowFactory> factory_owner;

      TextViewsTest()
      {
         // SetActiveTarget hands back the target it replaces, and the caller then owns it, so that
         // one is deleted here. The new target stays the fixture's to delete.
         delete wxLog::SetActiveTarget(log);
         // The message services start before the frame is made and stop after it is gone, so the
         // frame has them for its whole life.
         StartQelMessageServices();
         frame.reset(new TMainForm(&controller));
         frame->Show();
         // Row counts and font measures depend on a window that has its real size, so the tests
         // begin once the frame is on the screen.
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return frame->IsShownOnScreen(); }));
         factory_owner = std::make_unique<TDocumentWindowFactory>(frame.get(), frame.get());
         factory = factory_owner.get();
      }
      ~TextViewsTest() override
      {
         // The frame's children go before it does.
         CloseViews(*frame);
         // Reset by hand because the members would otherwise be destroyed after this body, and the
         // frame would then outlive the message services stopped on the next line. The factory,
         // still held by factory_owner, goes later than the frame.
         frame.reset();
         StopQelMessageServices();
         // The target is taken out of use before it is deleted; otherwise the next log call would
         // write through a dead pointer.
         wxLog::SetActiveTarget(nullptr);
         delete log;
      }

      // Writes the bytes unchanged, with no line end added, so tests can count offsets and lines
      // from the string they pass. The file lies in the scratch folder, and a second call with the
      // same name replaces it.
      std::string Made(std::string const &bytes, char const *name)
      {
         std::string const path = (scratch / name).string();
         testsupport::write_file(path, bytes);
         return path;
      }

      // Opens the file through the factory and checks the kind of window it made. The notebook,
      // not the caller, is left with the window, so the reference is good until the view is
      // closed. Large files may still be indexing when this returns; call Indexed before relying
      // on totals.
      TMDITextForm &OpenText(std::string const &path)
      {
         auto *const form = dynamic_cast<TMDITextForm *>(factory->OpenTextView("Text - " + path, path));
         EXPECT_NE(form, nullptr);
         return *form;
      }
      // The hex counterpart of OpenText. Its callers go straight on to Settle, as a hex view has
      // no index to wait for: line n starts at byte 16 * (n - 1).
      TMDIHexForm &OpenHex(std::string const &path)
      {
         auto *const form = dynamic_cast<TMDIHexForm *>(factory->OpenHexView("Hex - " + path, path));
         EXPECT_NE(form, nullptr);
         return *form;
      }

      // Pumps events until the model has read the whole file, for at most a minute. A timeout
      // leaves this helper alone, since ASSERT returns from the function it stands in; the calling
      // test is marked failed but goes on.
      static void Indexed(TMDITextForm &form)
      {
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return !form.Model().Indexing(); }, std::chrono::seconds(60)));
      }

      // The layout and the repaint the last change asked for.
      void Settle(wxWindow &window)
      {
         // The order matters: the first pump delivers the size events the layout caused, and only
         // then is the window invalidated and painted at once by Update. Without it, row counts
         // and pictures could be those of the old size.
         window.Layout();
         testsupport::pump_wx();
         window.Refresh();
         window.Update();
         testsupport::pump_wx();
      }

      // Splits the memo's text at line feeds and keeps empty pieces, so the result has one entry
      // more than there are line feeds. For "a\nb\n" it gives "a", "b" and an empty last entry;
      // for an empty memo it gives one empty entry.
      static std::vector<wxString> MemoLines(TMDITextForm &form)
      {
         std::vector<wxString> lines;
         wxString const text = form.TextMemo->GetValue();
         for(wxString rest = text;;)
         {
            int const at = rest.Find('\n');
            // With no line feed left the rest is the last piece, even if it is empty, and the loop
            // ends after storing it.
            lines.push_back(at == wxNOT_FOUND ? rest : rest.Left(at));
            if(at == wxNOT_FOUND)
               break;
            rest = rest.Mid(at + 1);
         }
         return lines;
      }

      // Sends the key as a char hook event, which the toolkit passes on from the target to its
      // parents until one handles it. A form can therefore act on a key pressed in its memo. The
      // call is synchronous, so the effect can be read right after it.
      static void Press(wxWindow *target, int key, int modifiers = wxMOD_NONE)
      {
         wxKeyEvent event(wxEVT_CHAR_HOOK);
         event.m_keyCode = key;
         event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
         event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
         event.SetEventObject(target);
         target->ProcessWindowEvent(event);
      }

      // A key as a grid of the hex view gets it.
      static void GridKey(wxGrid *grid, int key, int modifiers = wxMOD_NONE)
      {
         // Unlike the char hook used by Press, a key-down event does not climb to the parents, so
         // it has to be sent to the very grid whose handler is meant.
         wxKeyEvent event(wxEVT_KEY_DOWN);
         event.m_keyCode = key;
         event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
         event.SetEventObject(grid);
         grid->GetEventHandler()->ProcessEvent(event);
      }

      // The thumb dragged to the end of the toolkit's bar and let go there.
      static void DragToTheEnd(TViewScrollBar &bar)
      {
         // The greatest position a thumb can take is the range less the thumb's own length. With a
         // range of 292 and a thumb of 30 that is 262, counted from 0.
         int const end = bar.GetRange() - bar.GetThumbSize();
         // The events follow the order of a real drag: movement, letting go, then the final
         // change. A view may act on any of the three and must end at the same place.
         for(wxEventType type: {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
         {
            wxScrollEvent event(type, bar.GetId(), end, wxVERTICAL);
            event.SetEventObject(&bar);
            bar.GetEventHandler()->ProcessEvent(event);
         }
      }

      // Saves a picture of the window's client area in the screenshot folder, making the folder
      // with its parents if need be. It settles the window first, so the picture shows the last
      // change.
      void Shoot(wxWindow &window, char const *name)
      {
         Settle(window);
         // Saving as PNG needs its image handler registered, which the toolkit does not do by
         // itself for each format.
         wxInitAllImageHandlers();
         wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
         EXPECT_TRUE(testsupport::client_picture(window).SaveFile(
            wxString(APP_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
      }
   };

   TEST_F(TextViewsTest, ATextViewShowsItsLinesAndTheRangeEndsAtTheLast)
   {
      // Two line ends make three lines, the third one empty. That gives a total of 3, while the
      // bar ends at 2, the last line that holds text.
      std::string const path = Made("a\r\nb\r\n", "two.txt");
      TMDITextForm &form = OpenText(path);
      Indexed(form);
      Settle(*frame);
      EXPECT_EQ(form.GetTitle(), "Text - " + path);
      EXPECT_EQ(form.GetFilename(), path);
      EXPECT_EQ(form.Tag, 1);
      EXPECT_EQ(form.GetViewMode(), vmText);
      EXPECT_EQ(form.GetTotalLines(), 3u);
      // The bar spans lines 1 and 2; both show from position 1, its only one.
      EXPECT_EQ(form.VerticalScrollBar->Position(), 1u);
      EXPECT_EQ(form.VerticalScrollBar->Last(), 2u);
      EXPECT_EQ(form.VerticalScrollBar->Max(), 1u);
      EXPECT_EQ(form.VerticalScrollBar->GetRange(), 2);
      // Asking for the empty line after the final line end is allowed and gives an empty string.
      EXPECT_EQ(form.GetLine(3), "");
      std::vector<wxString> const shown = MemoLines(form);
      ASSERT_GE(shown.size(), 3u);
      EXPECT_EQ(shown[0], "a");
      EXPECT_EQ(shown[1], "b");
      EXPECT_EQ(shown[2], "");
      // The memo holds nDisplayedLines() + 1 lines even when the file has fewer, with blank ones
      // filling the rest. Later tests rely on this extra line when they work out the last page.
      EXPECT_EQ(shown.size(), static_cast<std::size_t>(form.nDisplayedLines() + 1));

      // The lines' font: a monospace face of 10 points, measured on the canvas.
      EXPECT_TRUE(form.GetFont().IsFixedWidth());
      EXPECT_EQ(form.GetFont().GetPointSize(), 10);
      EXPECT_FALSE(form.FontName().empty());
      EXPECT_GT(form.TextHeight(), 0);
      EXPECT_EQ(form.FontSize(), form.TextHeight());
      EXPECT_EQ(form.GetSourceCanvas().GetFont().GetPointSize(), 10);
      EXPECT_EQ(form.GetHandle(), &form);
      // No text is cut: the control is as high as the lines it shows.
      EXPECT_GE(form.TextMemo->GetClientSize().GetHeight(), (form.nDisplayedLines() + 1) * form.TextHeight());
      // The status text belongs to the indexing, so it has to be empty again once that is over.
      EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(0).empty());
   }

   TEST_F(TextViewsTest, ALongLineShowsItsStartAndANulByteHidesNothingAfterIt)
   {
      // One hundred bytes over the limit, so a line that is cut can be told from one that happens
      // to fit.
      std::string const wide(TMDITextForm::ShownLineBytes + 100, 'w');
      // The length is given because a string made from the bare literal would end at its NUL byte
      // and lose the "b".
      std::string const bytes = wide + "\r\n" + std::string("a\0b", 3) + "\r\nafter\r\n";
      TMDITextForm &form = OpenText(Made(bytes, "odd.txt"));
      Indexed(form);
      Settle(*frame);
      std::vector<wxString> const shown = MemoLines(form);
      ASSERT_GE(shown.size(), 3u);
      // The cut is marked with U+2026, the ellipsis; the same character appears in GetLine's
      // result as the UTF-8 bytes E2 80 A6.
      EXPECT_EQ(shown[0], wxString(std::string(TMDITextForm::ShownLineBytes, 'w')) + wxUniChar(0x2026));
      // The memo shows U+2400, the visible sign for NUL, in place of the byte, as a real NUL could
      // end the text inside the control.
      EXPECT_EQ(shown[1], wxString("a") + wxUniChar(0x2400) + "b");
      EXPECT_EQ(shown[2], "after");
      // Printing gets them as they show: a giant line is not read whole.
      EXPECT_EQ(form.GetLine(1), std::string(TMDITextForm::ShownLineBytes, 'w') + "\xE2\x80\xA6");
      // Here the two ways of reading part: GetLine keeps the NUL byte itself, and the visible sign
      // is put in for the memo.
      EXPECT_EQ(form.GetLine(2), std::string("a\0b", 3));
   }

   // A file whose name is not UTF-8 opens, and its caption shows the name
   // read as code page 1252, as the data files' other texts are.
   TEST_F(TextViewsTest, AViewOfAFileWhoseNameIsNotUtf8OpensAndNamesItInItsCaption)
   {
      // Bytes FC and DF are u-umlaut and sharp s in code page 1252 and do not form valid UTF-8.
      // The literal is split because the "e" after \xDF is a hex digit and would be taken into the
      // escape.
      std::string const path = Made("one\n", "Gr\xFC\xDF" "e.txt");
      TMDITextForm &text = OpenText(path);
      Indexed(text);
      EXPECT_EQ(text.GetTitle().utf8_string(), "Text - " + Utf8OrCp1252(path));
      // Checks the converted bytes by hand as well, C3 BC and C3 9F, so the test does not lean on
      // Utf8OrCp1252 alone.
      EXPECT_NE(text.GetTitle().utf8_string().find("Gr\xC3\xBC\xC3\x9F" "e.txt"), std::string::npos);
      EXPECT_EQ(MemoLines(text).at(0), "one");
      TMDIHexForm &hex = OpenHex(path);
      EXPECT_EQ(hex.GetTitle().utf8_string(), "Hex - " + Utf8OrCp1252(path));
   }

   TEST_F(TextViewsTest, KeysAndTheWheelMoveTheLinesWithinTheRange)
   {
      std::string bytes;
      // The 200 numbered lines each name their own position, so the memo's first entry tells which
      // line is on top.
      for(int i = 1; i <= 200; ++i)
         bytes += "line " + std::to_string(i) + "\r\n";
      TMDITextForm &form = OpenText(Made(bytes, "many.txt"));
      Indexed(form);
      Settle(*frame);
      int const n = form.nDisplayedLines();
      ASSERT_GT(n, 3);
      EXPECT_EQ(form.VerticalScrollBar->LargeChange(), static_cast<std::uint32_t>(n));

      Press(form.TextMemo, WXK_PAGEDOWN);
      // From position 1 a page moves by n, not by the n + 1 lines in the memo, so the line that
      // was at the bottom comes to the top.
      EXPECT_EQ(form.VerticalScrollBar->Position(), 1u + n);
      EXPECT_EQ(MemoLines(form)[0], "line " + std::to_string(1 + n));
      Press(form.TextMemo, WXK_DOWN);
      EXPECT_EQ(form.VerticalScrollBar->Position(), 2u + n);
      // Up takes back the Down before it and Page Up the Page Down, so the position must be 1
      // again with nothing lost.
      Press(form.TextMemo, WXK_UP);
      Press(form.TextMemo, WXK_PAGEUP);
      EXPECT_EQ(form.VerticalScrollBar->Position(), 1u);
      // Page Down stops at the maximum: the last page, which ends with the last line.
      std::uint64_t const end = 200 - static_cast<std::uint64_t>(n);
      // Enough presses to pass the end whatever the window's height: with n = 30 it is 12 presses,
      // or 360 lines, in a file of 200.
      for(int i = 0; i < 300 / n + 2; ++i)
         Press(form.TextMemo, WXK_PAGEDOWN);
      EXPECT_EQ(form.VerticalScrollBar->Position(), end);
      EXPECT_EQ(MemoLines(form)[0], "line " + std::to_string(end));
      EXPECT_EQ(MemoLines(form).back(), "line 200");
      // Other keys leave the lines where they are.
      Press(form.TextMemo, 'x');
      EXPECT_EQ(form.VerticalScrollBar->Position(), end);

      // A notch a line; the wheel never goes below line 1.
      auto wheel = [&](int rotation) {
         wxMouseEvent event(wxEVT_MOUSEWHEEL);
         // A rotation of 120 with a delta of 120 is one notch. Positive turns move towards the
         // start of the file, negative ones towards its end.
         event.m_wheelRotation = rotation;
         event.m_wheelDelta = 120;
         event.SetEventObject(form.TextMemo);
         form.TextMemo->GetEventHandler()->ProcessEvent(event);
      };
      wheel(120 * 3);
      EXPECT_EQ(form.VerticalScrollBar->Position(), end - 3);
      wheel(-120);
      EXPECT_EQ(form.VerticalScrollBar->Position(), end - 2);
      // Starts one line from the top, so five notches up would reach line -3. The position is
      // unsigned, so the step has to be limited before the subtraction wraps.
      form.VerticalScrollBar->SetPosition(2);
      wheel(120 * 5);
      EXPECT_EQ(form.VerticalScrollBar->Position(), 1u);
      EXPECT_EQ(MemoLines(form)[0], "line 1");
   }

   TEST_F(TextViewsTest, AViewSaysWhenItIsActivatedClickedAndGoneAndLeavesItsFileInTheRecentList)
   {
      std::string const path = Made("one\r\n", "told.txt");
      TMDITextForm &form = OpenText(path);
      Indexed(form);
      Heard heard;
      // Subscribes after the view has opened and indexed, so the list can be compared as a whole
      // with the single message the activation sends.
      form.Subscribe(&heard);
      wxActivateEvent activate(wxEVT_ACTIVATE, true);
      form.ProcessWindowEvent(activate);
      EXPECT_EQ(heard.messages, (std::vector<std::uint32_t>{ShellMessage::TextViewActivated}));
      wxMouseEvent release(wxEVT_LEFT_UP);
      release.SetEventObject(form.TextMemo);
      // The click lands on the memo, which covers the form, and has to reach the controller from
      // there.
      form.TextMemo->GetEventHandler()->ProcessEvent(release);
      ASSERT_FALSE(controller.sent.empty());
      EXPECT_EQ(controller.sent.back().message, ShellMessage::TextViewClicked);

      // Listed already, in other letter case: left as it is.
      std::string const listed = Made("x", "listed.txt");
      // The entry carries a "File1=" prefix and the name in capitals, while the file is
      // listed.txt. The view must see through both and not add a second entry for it.
      controller.recent = {{"File1=" + scratch.str() + "/LISTED.txt", vmGrid}};
      TMDIHexForm &hex = OpenHex(listed);
      hex.Subscribe(&heard);
      // Drops what was heard up to now, since opening a second view may have activated windows.
      heard.Clear();
      form.Close();
      hex.Close();
      // Both views tell their observers while they close, so the messages are read after the
      // notebook is empty.
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return frame->GetNotebook()->GetPageCount() == 0; }));
      testsupport::pump_wx();
      // Each says it is gone, with itself (the hex view may have been activated between).
      std::vector<TObserverTag> gone;
      // The tag of a closing message is the view's interface pointer. Keeping just these messages
      // shows that each view reported once, in the order they were closed.
      for(std::size_t i = 0; i < heard.messages.size(); ++i)
         if(heard.messages[i] == ViewMessage::FileClosing)
            gone.push_back(heard.tags[i]);
      EXPECT_EQ(gone, (std::vector<TObserverTag>{InterfaceTag<iViewForm>(&form), InterfaceTag<iViewForm>(&hex)}));
      // One entry was there and one was added: the text file goes behind the old entry, with its
      // plain path and its mode, and the hex file adds nothing.
      ASSERT_EQ(controller.recent.size(), 2u);
      EXPECT_EQ(controller.recent[1].Line, path);
      EXPECT_EQ(controller.recent[1].Mode, vmText);
   }

   // Enough lines to be indexed in reports while the first ones show.
   std::string MadeBig(testsupport::ScratchDir &scratch, std::uint64_t bytes, std::uint64_t &lines)
   {
      // Builds one block of a little over 1 MiB in memory and writes it again and again until the
      // wanted size is reached. The number of lines written comes back through the reference.
      std::string const path = (scratch / "big.txt").string();
      std::FILE *const out = std::fopen(path.c_str(), "wb");
      std::string block;
      lines = 0;
      // Lines are 79 bytes, so the loop ends after 13274 of them, at 1048646 bytes. Whole lines in
      // the block mean that its copies join without a broken line.
      while(block.size() < (1u << 20))
      {
         // 77 padded characters, CR, LF and the terminating NUL fill the 80 bytes exactly. The
         // string appended below takes 79 of them and leaves the NUL out.
         char line[80];
         std::snprintf(line, sizeof line, "%-77s\r\n", ("record " + std::to_string(++lines)).c_str());
         block += std::string(line, 79);
      }
      std::uint64_t const per_block = lines;
      // The counter served for the block and now starts again for the file. The record numbers
      // start again at 1 in each copy too, so a line's text does not tell its position in the
      // file.
      lines = 0;
      for(std::uint64_t written = 0; written < bytes; written += block.size())
      {
         std::fwrite(block.data(), 1, block.size(), out);
         lines += per_block;
      }
      std::fclose(out);
      return path;
   }

   TEST_F(TextViewsTest, ABigFileShowsItsFirstLinesAtOnceAndTheRangeGrowsWithEachReport)
   {
      std::uint64_t lines = 0;
      std::string const path = MadeBig(scratch, testsupport::big_file_bytes, lines);
      // No events are pumped between this call and the checks below, so what they see is the state
      // the load itself left.
      TMDITextForm &form = OpenText(path);
      // When the load returns: the first lines, the range of the first block.
      EXPECT_EQ(form.GetLine(1).substr(0, 8), "record 1");
      std::vector<wxString> const shown = MemoLines(form);
      ASSERT_GE(shown.size(), 2u);
      EXPECT_EQ(shown[0].Left(8), "record 1");
      EXPECT_EQ(shown[1].Left(8), "record 2");
      // The whole lines that fit in the first 1 MiB: 1048576 / 79 is 13273, with 9 bytes of the
      // next line left over. The status text must name this number.
      std::uint64_t const first_block = (1u << 20) / 79;
      // The bar ends at the last line that reads, one before the total.
      EXPECT_EQ(form.VerticalScrollBar->Last(), first_block - 1);
      EXPECT_TRUE(form.Model().Indexing());
      EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Indexing big.txt: " + std::to_string(first_block) + " lines");
      // Ctrl+End while it indexes: the last page of the lines indexed so
      // far, read before any further report can come in.
      Press(form.TextMemo, WXK_END, wxMOD_CONTROL);
      {
         std::uint64_t const last = form.VerticalScrollBar->Last();
         // The memo's n + 1 lines must end with the last indexed line, so the top is n lines above
         // it.
         EXPECT_EQ(form.VerticalScrollBar->Position(), last - static_cast<std::uint64_t>(form.nDisplayedLines()));
         std::vector<wxString> const end = MemoLines(form);
         ASSERT_EQ(end.size(), static_cast<std::size_t>(form.nDisplayedLines() + 1));
         EXPECT_EQ(end.back(), wxString(form.GetLine(last)));
         // Shows that the last page holds lines already read from the file and no blank ones.
         for(wxString const &line: end)
            EXPECT_TRUE(line.StartsWith("record ")) << line;
      }
      Press(form.TextMemo, WXK_HOME, wxMOD_CONTROL);
      EXPECT_EQ(MemoLines(form)[0].Left(8), "record 1");
      std::vector<std::uint64_t> ranges{form.VerticalScrollBar->Last()};
      while(form.Model().Indexing())
      {
         // Waits for either a longer range or the end of the indexing. Waiting for growth alone
         // would time out if the last report had already been taken in.
         ASSERT_TRUE(testsupport::pump_wx_until(
            [&] { return !form.Model().Indexing() || form.VerticalScrollBar->Last() != ranges.back(); },
            std::chrono::seconds(60)));
         // The wait can also end because the indexing did, so the range is noted just when it
         // changed. That keeps repeated values out of the strict comparison below.
         if(form.VerticalScrollBar->Last() != ranges.back())
            ranges.push_back(form.VerticalScrollBar->Last());
      }
      ASSERT_GE(ranges.size(), 2u);
      for(std::size_t i = 1; i < ranges.size(); ++i)
         EXPECT_GT(ranges[i], ranges[i - 1]);
      // The file ends with a line end, so its total is one more than the lines written, and the
      // bar ends at the last written one.
      EXPECT_EQ(ranges.back(), lines);
      EXPECT_EQ(form.GetLine(static_cast<std::uint32_t>(lines)).substr(0, 7), "record ");
      EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(0).empty());

      // Closed while it indexes: the thread ends, and the status with it.
      TMDITextForm &again = OpenText(path);
      EXPECT_TRUE(again.Model().Indexing());
      again.Close();
      // One page is left because the first view of the same file is still open.
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return frame->GetNotebook()->GetPageCount() == 1; }));
      EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(0).empty());
   }

   TEST_F(TextViewsTest, ATextViewOfALogFileForAPicture)
   {
      std::string bytes = "\"TOA5\",\"CR1000_Station\",\"CR1000\",\"12345\",\"CR1000.Std.32\",\"CPU:field.cr1\",\"4431\",\"Table1\"\r\n"
                          "\"TIMESTAMP\",\"RECORD\",\"BattV_Min\",\"PTemp_C_Avg\",\"AirTemp_Avg\",\"RH\"\r\n"
                          "\"TS\",\"RN\",\"Volts\",\"Deg C\",\"Deg C\",\"%\"\r\n"
                          "\"\",\"\",\"Min\",\"Avg\",\"Avg\",\"Smp\"\r\n";
      // Four header lines, 120 records and the closing text line make 125 lines. The timestamps
      // are a quarter of an hour apart: i = 97 gives day 2, hour 24 % 24 = 0 and minute 15.
      for(int i = 0; i < 120; ++i)
      {
         char line[160];
         std::snprintf(line, sizeof line, "\"2024-05-%02d %02d:%02d:00\",%d,12.%02d,2%d.%d,1%d.%d,%d\r\n", 1 + i / 96,
            (i / 4) % 24, (i % 4) * 15, i, 40 + i % 50, i % 10, i % 7, i % 9, i % 5, 40 + i % 40);
         bytes += line;
      }
      // Valid UTF-8 for the umlauts and the euro sign, then the byte 80 alone, which cannot start
      // a character. One bad byte must not change how the rest of the line is read.
      bytes += "Gr\xC3\xBC\xC3\x9F" "e aus dem Feld: \xE2\x82\xAC 5, stray \x80 byte\r\n";
      TMDITextForm &form = OpenText(Made(bytes, "CR1000_Table1.dat"));
      Indexed(form);
      wxSize size = frame->GetBestSize();
      // IncTo raises each side to at least 1000 by 700 and keeps a larger best size, so the frame
      // is never made smaller than its controls need.
      size.IncTo(wxSize(1000, 700));
      frame->SetSize(size);
      Settle(*frame);
      // Line 100 on would run past the last line: the last page shows, the last line last.
      form.VerticalScrollBar->SetPosition(100);
      Settle(*frame);
      std::vector<wxString> const shown = MemoLines(form);
      // Requires that 100 lies past the maximum; otherwise the next check would not show that the
      // position was limited.
      ASSERT_LT(form.VerticalScrollBar->Max(), 100u);
      EXPECT_EQ(form.VerticalScrollBar->Position(), form.VerticalScrollBar->Max());
      EXPECT_EQ(shown.size(), 125 - form.VerticalScrollBar->Max() + 1);
      EXPECT_TRUE(shown.back().StartsWith("Gr\xC3\xBC\xC3\x9F" "e aus dem Feld")) << shown.back();
      // The decoded line: its characters, one replacement for the stray byte.
      EXPECT_EQ(form.GetLine(125), "Gr\xC3\xBC\xC3\x9F" "e aus dem Feld: \xE2\x82\xAC 5, stray \xEF\xBF\xBD byte");
      Shoot(*frame, "text-view.png");
   }

   // A logger's file as other systems pass it on: LF line ends, a field-name
   // line far longer than the data lines.
   TEST_F(TextViewsTest, AnLfLoggerFileWithALongNameLineShowsEveryLineToItsLastPage)
   {
      // 30 value columns with names of 45 characters make the name line many times longer than a
      // data line, which could mislead a view that estimates or wraps.
      Datagen::Toa5Options options;
      options.fields = 30;
      options.name_width = 45;
      options.lines = 500;
      std::string const path = (scratch / "CR1000X_Hourly.dat").string();
      Datagen::write_toa5(path, options);
      std::string const header = Datagen::toa5_header(options);
      // Line 5 holds record 0.
      auto record = [&](std::uint64_t line) {
         // The generator counts records from 0 and ends the text with a line feed, which the
         // memo's lines do not have, so the last character is dropped.
         std::string const text = Datagen::toa5_line(options, line - 5);
         return wxString(text.substr(0, text.size() - 1));
      };
      TMDITextForm &form = OpenText(path);
      Indexed(form);
      wxSize size = frame->GetBestSize();
      size.IncTo(wxSize(1000, 700));
      frame->SetSize(size);
      Settle(*frame);
      // Four header lines and 500 records.
      EXPECT_EQ(form.GetTotalLines(), 505u);
      // 4 + 500 lines hold text. The total counted one more, the empty line after the last line
      // feed.
      EXPECT_EQ(form.VerticalScrollBar->Last(), 504u);
      EXPECT_EQ(form.VerticalScrollBar->GetRange(), 504);
      int const n = form.nDisplayedLines();
      ASSERT_GT(n, 10);
      // The page is n + 1, the lines in the memo, while a Page Down moves by n. The thumb has the
      // size of the page as long as the toolkit's bar counts in single lines.
      EXPECT_EQ(form.VerticalScrollBar->Page(), static_cast<std::uint64_t>(n) + 1);
      EXPECT_EQ(form.VerticalScrollBar->GetThumbSize(), n + 1);
      std::vector<wxString> shown = MemoLines(form);
      ASSERT_EQ(shown.size(), static_cast<std::size_t>(n + 1));
      EXPECT_EQ(shown[0], header.substr(0, header.find('\n')));
      EXPECT_TRUE(shown[1].StartsWith("\"TIMESTAMP\",\"RECORD\",\"Value1_")) << shown[1];
      // "Value30_" has 8 characters, the alphabet 26 and "abcdefghijk" 11, together the 45 asked
      // for. So the last name is there to its end and the line was not cut.
      EXPECT_TRUE(shown[1].EndsWith("\"Value30_abcdefghijklmnopqrstuvwxyzabcdefghijk\"")) << shown[1];
      EXPECT_TRUE(shown[2].StartsWith("\"TS\",\"RN\",\"V\"")) << shown[2];
      EXPECT_TRUE(shown[4].StartsWith("\"2020-01-01 00:00:00\",0,")) << shown[4];
      Shoot(*frame, "text-view-lf-long-names-first.png");

      // Ctrl+End: the last page, whose last line is the last record, shown whole.
      auto at_the_end = [&] {
         // Used after four different ways of reaching the end, which must all give the same page.
         // The bar counts from 0 and the position from 1, hence the two separate checks.
         Settle(*frame);
         EXPECT_EQ(form.VerticalScrollBar->Position(), 504u - static_cast<std::uint64_t>(n));
         EXPECT_EQ(form.VerticalScrollBar->GetThumbPosition(), form.VerticalScrollBar->GetRange() - (n + 1));
         std::vector<wxString> const lines = MemoLines(form);
         ASSERT_EQ(lines.size(), static_cast<std::size_t>(n + 1));
         EXPECT_EQ(lines.front(), record(504 - static_cast<std::uint64_t>(n)));
         EXPECT_EQ(lines.back(), record(504));
         // Finds where the memo's line n, its last, is drawn. A negative y would mean it is not
         // visible, and the next check makes sure its full height fits in the control.
         wxPoint const last_line = form.TextMemo->PositionToCoords(form.TextMemo->XYToPosition(0, n));
         EXPECT_GE(last_line.y, 0);
         EXPECT_LE(last_line.y + form.TextHeight(), form.TextMemo->GetClientSize().GetHeight()) << last_line.y;
      };
      Press(form.TextMemo, WXK_END, wxMOD_CONTROL);
      at_the_end();
      Shoot(*frame, "text-view-lf-long-names-last.png");
      // Ctrl+Home: the first page again.
      Press(form.TextMemo, WXK_HOME, wxMOD_CONTROL);
      Settle(*frame);
      EXPECT_EQ(form.VerticalScrollBar->Position(), 1u);
      EXPECT_EQ(MemoLines(form)[0], shown[0]);
      // The thumb dragged to the end of the bar: the same last page, never a blank one.
      DragToTheEnd(*form.VerticalScrollBar);
      at_the_end();
      // Page Down there stays; Page Up goes back a page.
      Press(form.TextMemo, WXK_PAGEDOWN);
      at_the_end();
      Press(form.TextMemo, WXK_PAGEUP);
      Settle(*frame);
      // The last page starts at 504 - n, and Page Up takes another n off. With n = 30 the top goes
      // from 474 to 444.
      EXPECT_EQ(form.VerticalScrollBar->Position(), 504u - 2 * static_cast<std::uint64_t>(n));
   }

   TEST_F(TextViewsTest, AHexViewOfFortyBytesShowsTwoLinesAndAPartialOne)
   {
      // Three white-space characters and a control byte come first, to test how the character grid
      // shows them. Letters fill up to 40 bytes, which is two lines of 16 and one of 8.
      std::string bytes = "\t\r \x07";
      while(bytes.size() < 40)
         bytes += static_cast<char>('A' + bytes.size() % 26);
      TMDIHexForm &form = OpenHex(Made(bytes, "forty.bin"));
      Settle(*frame);
      EXPECT_EQ(form.GetTitle(), "Hex - " + scratch.str() + "/forty.bin");
      // For a hex view the total counts full lines, 40 / 16 = 2, and leaves the partial one out.
      // The bar's end does include it.
      EXPECT_EQ(form.GetTotalLines(), 2u);
      // The bar spans the three lines that hold bytes; all show from position 1.
      EXPECT_EQ(form.VerticalScrollBar->Last(), 3u);
      EXPECT_EQ(form.VerticalScrollBar->Max(), 1u);
      EXPECT_EQ(form.VerticalScrollBar->Position(), 1u);
      EXPECT_EQ(form.VerticalScrollBar->GetRange(), 3);
      EXPECT_EQ(form.HexAddressGrid->GetCellValue(0, 0), "00000000 ");
      EXPECT_EQ(form.HexViewGrid->GetCellValue(0, 0), "09");
      // A tab, a CR and a space show as dots; byte 7 as itself.
      EXPECT_EQ(form.HexCharacterGrid->GetCellValue(0, 0), ".");
      EXPECT_EQ(form.HexCharacterGrid->GetCellValue(0, 1), ".");
      EXPECT_EQ(form.HexCharacterGrid->GetCellValue(0, 2), ".");
      EXPECT_EQ(form.HexCharacterGrid->GetCellValue(0, 3), wxString(wxUniChar(7)));
      // The third row: 8 bytes and blanks; no row after it, not even an address.
      for(int i = 0; i < 16; ++i)
      {
         // Compares two truth values, so it checks both directions at once: columns 0 to 7 must
         // not be blank, and columns 8 to 15 must be.
         EXPECT_EQ(form.HexViewGrid->GetCellValue(2, i) == " ", i >= 8) << i;
         EXPECT_EQ(form.HexCharacterGrid->GetCellValue(2, i) == " ", i >= 8) << i;
      }
      EXPECT_EQ(form.HexAddressGrid->GetCellValue(3, 0), "");
      EXPECT_EQ(form.HexViewGrid->GetCellValue(3, 0), " ");
      // The grids share their rows: 16 pixels and more, none cut.
      EXPECT_EQ(form.HexViewGrid->GetNumberRows(), form.RowCount());
      EXPECT_EQ(form.HexCharacterGrid->GetNumberRows(), form.RowCount());
      EXPECT_GE(form.HexViewGrid->GetRowSize(0), 17);
      EXPECT_EQ(form.GetFont().GetPointSize(), 8);
      EXPECT_TRUE(form.GetFont().IsFixedWidth());
      // No byte column narrower than its two digits.
      wxClientDC dc(form.HexViewGrid);
      // Measures with the font the cells are drawn in; the device context would otherwise use its
      // own and the widths could not be compared.
      dc.SetFont(form.HexViewGrid->GetDefaultCellFont());
      for(int i = 0; i < 16; ++i)
         EXPECT_GT(form.HexViewGrid->GetColSize(i), dc.GetTextExtent("FF").GetWidth()) << i;
      EXPECT_GT(form.HexAddressGrid->GetColSize(0), dc.GetTextExtent("00000000 ").GetWidth());
   }

   // The program's printing over the frame, a printer taken as installed,
   // for the span of a test.
   struct FramePrinting
   {
      TWxPrintSystem system;
      TViewPrinter printer;
      explicit FramePrinting(wxWindow *owner): system(owner)
      {
         // The printer gets its print system before it is put in the program-wide slot, so nobody
         // can reach it half set up.
         printer.SetPrintSystem(&system);
         SetViewPrinter(&printer);
         TWxPrintSystem::SetPrintersInstalledAnswer(true);
      }
      ~FramePrinting()
      {
         TWxPrintSystem::SetPrintersInstalledAnswer(std::nullopt);
         // The slot must be emptied before the printer member is destroyed, or it would point to
         // an object that is gone.
         SetViewPrinter(nullptr);
      }
   };

   TEST_F(TextViewsTest, PrintPreviewShowsTheActiveHexViewOnOneLetterPage)
   {
      std::string bytes(40, 'A');
      TMDIHexForm &form = OpenHex(Made(bytes, "forty.bin"));
      // The print commands work on the active view, so the new one is activated by hand and does
      // not depend on window focus.
      form.Activate();
      Settle(*frame);
      FramePrinting printing(frame.get());
      TPrintPreviewForm *const preview = MakePrintPreviewForm(frame.get());
      ASSERT_NE(preview, nullptr);
      std::vector<std::string> texts;
      // These start with values the test does not expect, so the checks fail if the queued
      // function never runs.
      bool buttonOff = false;
      TPrintPreviewForm::TViewMode mode = TPrintPreviewForm::TViewMode::vmGrid;
      std::int32_t pages = 0;
      // Runs inside the window's modal loop, once it has drawn page 1.
      preview->CallAfter([&] {
         // The results are copied out here because the window's state is to be read while it
         // shows; the checks come after the modal loop has ended.
         mode = preview->ViewMode();
         pages = preview->NumberOfPages();
         for(TPageRecording::TTextItem const &item: preview->Component().Page(1).Texts())
            texts.push_back(item.Text);
         buttonOff = !frame->GetMenuBar()->FindItem(TMainForm::idPrintPreview)->IsEnabled();
         // Ends the modal loop. Without it PrintPreview1Click would not return and the test would
         // hang.
         preview->EndModal(wxID_CANCEL);
      });
      // The command disables its button, which F12 (NewPrintPreview) enables again.
      frame->GetMenuBar()->FindItem(TMainForm::idPrintPreview)->Enable(true);
      frame->PrintPreview1Click();
      EXPECT_EQ(mode, TPrintPreviewForm::TViewMode::vmHex);
      EXPECT_EQ(pages, 1);
      EXPECT_TRUE(buttonOff) << "disabled while the preview shows";
      EXPECT_TRUE(frame->GetMenuBar()->FindItem(TMainForm::idPrintPreview)->IsEnabled());
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.front(), "Page 1");
      // 40 bytes make lines at 0, 16 and 32, and with the page number that is four texts.
      EXPECT_EQ(texts.size(), 4u) << "the page number and three lines";
      // Destroy may put the deletion off until events are handled, so the global pointer is looked
      // at after pumping.
      preview->Destroy();
      testsupport::pump_wx();
      EXPECT_EQ(PrintPreviewForm, nullptr);
   }

   TEST_F(TextViewsTest, PrintingAFortyByteHexViewGivesOnePageOfThreeLinesAndPrintSetupAsksThePageSetUp)
   {
      TMDIHexForm &form = OpenHex(Made(std::string(40, 'B'), "forty.bin"));
      form.Activate();
      Settle(*frame);
      FramePrinting printing(frame.get());
      testsupport::DialogAnswers answers;
      Chart::DialogAnswer toFile;
      toFile.Accepted = true;
      toFile.Path = (scratch / "hex.ps").string();
      // The answers must be queued before the commands are given, as the dialogs are asked for
      // inside the calls and nobody is there to fill them in.
      answers.Expect(Chart::DialogKind::Print, toFile);
      answers.Accept(Chart::DialogKind::PageSetup);
      frame->PrintButtonClick();
      frame->PrintSetupClick();
      ASSERT_EQ(answers.Asked().size(), 2u);
      EXPECT_EQ(answers.Asked()[0].Kind, Chart::DialogKind::Print);
      EXPECT_EQ(answers.Asked()[1].Kind, Chart::DialogKind::PageSetup);
      EXPECT_EQ(printing.printer.HexPages().NumberOfPages, 0) << "the frame's own print, not the view printer's";
      EXPECT_EQ(PreviewForm, nullptr) << "the preview window it printed through is gone";
      EXPECT_EQ(ProgressForm, nullptr);
      ASSERT_TRUE(wxFileName::FileExists(toFile.Path));
      std::vector<std::string> const pages = mainform_tests::PrintedPages(toFile.Path);
      ASSERT_EQ(pages.size(), 1u);
      // Lines start 16 bytes apart, so 40 bytes give the addresses 0, 10 and 20 in hex.
      EXPECT_EQ(mainform_tests::AddressLines(pages[0]), (std::vector<std::string>{"00000000", "00000010", "00000020"})) << pages[0];
      EXPECT_EQ(pages[0].find("Page"), std::string::npos) << "no page numbers";
      wxImage const page = testsupport::printed_picture(toFile.Path, 1, APP_SCREENSHOT_DIR, "print-hex-page1", 100);
      // A blank page would also count as one page, so the share of inked pixels shows that
      // something was drawn. The limit is low because three lines cover very little of a sheet.
      EXPECT_GT(testsupport::inked_share(page), 0.002) << "three lines of text";
   }

   // Prints from the preview window of the active view, shown modally.
   void PrintFromThePreview(TMainForm &frame, std::filesystem::path const &file)
   {
      // The preview has to exist before the command, so that the press on its button can be
      // queued. PrintPreview1Click then blocks in the modal loop, where the queued function runs.
      TPrintPreviewForm *const preview = MakePrintPreviewForm(&frame);
      ASSERT_NE(preview, nullptr);
      bool pressed = false;
      preview->CallAfter([&] {
         // The function can run before the window is up, and a click needs a button that is on the
         // screen.
         testsupport::pump_wx_until([&] { return preview->IsShownOnScreen(); });
         {
            // The answers live for the click alone, so they are gone before the preview closes.
            testsupport::DialogAnswers answers;
            answers.PrintToFile(file);
            testsupport::click(preview->PrintButton);
         }
         // Set after the click has returned; checked outside, it proves that the modal loop ran
         // this function to its end.
         pressed = true;
         preview->EndModal(wxID_CANCEL);
      });
      frame.GetMenuBar()->FindItem(TMainForm::idPrintPreview)->Enable(true);
      frame.PrintPreview1Click();
      EXPECT_TRUE(pressed);
      preview->Destroy();
      testsupport::pump_wx();
   }

   TEST_F(TextViewsTest, ATextViewAndAHexViewPrintTheirPagesToAFileFromTheWindowAndFromThePreview)
   {
      std::string bytes;
      // 150 records are enough for more than one page in both views. The minutes run from 10 to 59
      // and repeat; the first record, i = 0, is the text looked for on page 1 below.
      for(int i = 0; i < 150; ++i)
         bytes += "\"2024-05-01 10:" + std::to_string(10 + i % 50) + ":00\"," + std::to_string(i) + ",12.5,21.0\r\n";
      // Runs the whole course twice, text first and then hex. The files, printers and dialog
      // answers are made anew in each pass.
      for(bool const hex: {false, true})
      {
         SCOPED_TRACE(hex ? "hex view" : "text view");
         std::string const path = Made(bytes, hex ? "table.hex" : "table.dat");
         if(hex)
            OpenHex(path).Activate();
         else
         {
            TMDITextForm &form = OpenText(path);
            Indexed(form);
            form.Activate();
         }
         Settle(*frame);
         FramePrinting printing(frame.get());
         std::filesystem::path const file = scratch / (hex ? "hex.pdf" : "text.pdf");
         {
            // The block ends the life of these answers before PrintFromThePreview sets up its own.
            testsupport::DialogAnswers answers;
            answers.PrintToFile(file);
            frame->PrintButtonClick();
         }
         std::vector<std::string> const pages = mainform_tests::PrintedPages(file);
         ASSERT_GT(pages.size(), 1u);
         if(hex)
            EXPECT_EQ(mainform_tests::AddressLines(pages[0]).front(), "00000000");
         else
         {
            // The text view is printed by the view printer, so its page count must match the file.
            // The hex view is printed by the frame itself, which leaves that count alone, so it is
            // not compared there.
            EXPECT_EQ(static_cast<std::int64_t>(pages.size()), printing.printer.TextPages().NumberOfPages);
            EXPECT_NE(pages[0].find("\"2024-05-01 10:10:00\",0,12.5,21.0"), std::string::npos) << pages[0];
            EXPECT_NE(pages[0].find("Page 1"), std::string::npos);
         }
         wxImage const page = testsupport::printed_picture(file, 1, APP_SCREENSHOT_DIR,
            std::string("print-") + (hex ? "hex" : "text") + "-view-page1", 100);
         EXPECT_GT(testsupport::inked_share(page), 0.01);

         // The window print went to a PDF file and this one goes to PostScript, so both output
         // formats are covered.
         std::filesystem::path const previewed = scratch / (hex ? "hex-preview.ps" : "text-preview.ps");
         PrintFromThePreview(*frame, previewed);
         std::vector<std::string> const fromPreview = mainform_tests::PrintedPages(previewed);
         ASSERT_FALSE(fromPreview.empty());
         EXPECT_NE(fromPreview[0].find("Page 1"), std::string::npos) << "the view printer numbers its pages";
         testsupport::printed_picture(previewed, 1, APP_SCREENSHOT_DIR, std::string("print-") + (hex ? "hex" : "text") + "-preview-page1", 100);
         // Closes this pass's view so that the next pass starts with an empty notebook and its own
         // view is the active one.
         CloseViews(*frame);
         testsupport::pump_wx();
      }
   }

   // Answers the dialogs as queued; after the print dialog the progress
   // window's Cancel is as good as pressed: the controller tells the frame.
   struct CancelAfterThePrintDialog: testsupport::DialogAnswers
   {
      // Left empty for the case without a cancel; Answer tests it before the call, as calling an
      // empty function would throw.
      std::function<void()> cancel;
      bool Answer(Chart::DialogRequest const &request, Reply &answer) override
      {
         // The dialog is answered first and the cancel comes second, so it reaches the frame with
         // the print accepted but before the dialog call has returned to the printing code.
         bool const answered = DialogAnswers::Answer(request, answer);
         if(request.Kind == Kind::Print && cancel)
            cancel();
         return answered;
      }
   };

   TEST_F(TextViewsTest, TheFramesHexPrintStopsOnEitherCancel)
   {
      // 100 whole lines: two letter pages.
      TMDIHexForm &form = OpenHex(Made(std::string(1600, 'C'), "hundred.bin"));
      form.Activate();
      Settle(*frame);
      FramePrinting printing(frame.get());
      // The tag says which cancel is sent: 0 for printing, 1 for pagination, none for the plain
      // run. Cancelled printing leaves no pages. Cancelled pagination still prints both, but its
      // preview window stays.
      struct Case
      {
         char const *name;
         std::optional<TObserverTag> cancel;
         std::size_t pages;
         bool previewStays;
      } const cases[] = {
         {"printing cancelled", TObserverTag{0}, 0, false},
         {"pagination cancelled", TObserverTag{1}, 2, true},
         {"not cancelled", std::nullopt, 2, false},
      };
      for(Case const &each: cases)
      {
         SCOPED_TRACE(each.name);
         std::filesystem::path const file = scratch / (std::string(each.name) + ".ps");
         {
            CancelAfterThePrintDialog answers;
            Chart::DialogAnswer toFile;
            toFile.Accepted = true;
            toFile.Path = file.string();
            answers.Expect(Chart::DialogKind::Print, toFile);
            // The function is set just when the case has a tag, which also makes the dereference
            // of the optional valid.
            if(each.cancel)
               answers.cancel = [&] { controller.NotifySubscribers(nullptr, ShellMessage::PrintingCancelled, *each.cancel); };
            frame->PrintButtonClick();
         }
         // An optional without a value equals no tag, so in the last case both flags are expected
         // to be false. That also shows that the flags of the cases before it were cleared.
         EXPECT_EQ(frame->PrintingCancelled(), each.cancel == TObserverTag{0});
         EXPECT_EQ(frame->PaginationCancelled(), each.cancel == TObserverTag{1});
         EXPECT_EQ(ProgressForm, nullptr);
         // A cancelled print may leave no file at all, which counts as no pages here and is not an
         // error.
         std::size_t const printed = std::filesystem::exists(file) ? mainform_tests::PrintedPages(file).size() : 0;
         EXPECT_EQ(printed, each.pages);
         EXPECT_EQ(PreviewForm != nullptr, each.previewStays);
         // The window left over is hidden and no longer working, and the test has to delete it.
         // The next case expects the global pointer to be null, so the deletion must clear it.
         if(PreviewForm != nullptr)
         {
            EXPECT_FALSE(PreviewForm->Repaginating());
            EXPECT_FALSE(PreviewForm->IsShown());
            delete PreviewForm;
         }
      }
   }

   TEST_F(TextViewsTest, WithoutAPrinterThePrintCommandsDoNothingAndLeaveThePreviewButtonEnabled)
   {
      OpenHex(Made(std::string(40, 'D'), "forty.bin")).Activate();
      Settle(*frame);
      FramePrinting printing(frame.get());
      // Overrides the answer FramePrinting has just given, so this must come after it. Its
      // destructor takes the answer back in either case.
      TWxPrintSystem::SetPrintersInstalledAnswer(false);
      testsupport::DialogAnswers answers;   // none expected
      testsupport::ModalAnswers modal;      // none expected
      wxMenuItem *const item = frame->GetMenuBar()->FindItem(TMainForm::idPrintPreview);
      // Enabled first, because a check that the item is still enabled says nothing if it began
      // disabled.
      item->Enable(true);
      frame->PrintPreview1Click();
      EXPECT_TRUE(item->IsEnabled());
      frame->NewPrintPreview();
      EXPECT_TRUE(item->IsEnabled());
      frame->PrintButtonClick();
      frame->PrintSetupClick();
      EXPECT_TRUE(answers.Asked().empty());
      EXPECT_EQ(modal.Shown(), 0);
      EXPECT_EQ(PreviewForm, nullptr);
   }

   TEST_F(TextViewsTest, TheStatusNamesTheSelectedByteAndATallerWindowKeepsTheOffset)
   {
      std::string bytes;
      // Each byte equals the low byte of its own offset, so the address shown and the value shown
      // can be checked against each other. The 2048 bytes make 128 lines.
      for(int i = 0; i < 0x800; ++i)
         bytes += static_cast<char>(i & 0xFF);
      TMDIHexForm &form = OpenHex(Made(bytes, "counting.bin"));
      Settle(*frame);
      form.VerticalScrollBar->SetPosition(10);
      EXPECT_EQ(form.HexAddressGrid->GetCellValue(0, 0), "00000090 ");
      // Row 2, column 5, chosen in the character grid.
      form.HexCharacterGrid->SetGridCursor(2, 5);
      // The choice was made in one grid, and the others have to follow. The byte is at 90 + 20 + 5
      // = B5 hex, which is 181.
      EXPECT_EQ(form.HexViewGrid->GetGridCursorRow(), 2);
      EXPECT_EQ(form.HexViewGrid->GetGridCursorCol(), 5);
      EXPECT_EQ(form.HexAddressGrid->GetGridCursorRow(), 2);
      // The status text is brought up to date by a delayed call; running the waiting calls now
      // saves waiting for a timer.
      TQelOneShot::ExecuteAll();
      EXPECT_EQ(form.HexStatusBar->GetStatusText(0), "Address: 000000B5 hex");
      EXPECT_EQ(form.HexStatusBar->GetStatusText(1), "Value: 181 decimal, B5 hex");
      wxClientDC dc(form.HexStatusBar);
      dc.SetFont(form.HexStatusBar->GetFont());
      wxRect field;
      ASSERT_TRUE(form.HexStatusBar->GetFieldRect(0, field));
      EXPECT_GT(field.GetWidth(), dc.GetTextExtent("Address: 000000B5 hex").GetWidth());
      ASSERT_TRUE(form.HexStatusBar->GetFieldRect(1, field));
      // Measured against the widest value a byte can have, not the one selected, so the field does
      // not cut other bytes short.
      EXPECT_GT(field.GetWidth(), dc.GetTextExtent("Value: 255 decimal, FF hex").GetWidth());
      // The last row cannot be chosen.
      int const last = form.RowCount() - 1;
      // The last row may be partly hidden, so the choice is refused and the selection stays in row
      // 2.
      form.HexCharacterGrid->SetGridCursor(last, 1);
      EXPECT_EQ(form.HexCharacterGrid->GetGridCursorRow(), 2);

      // Taller: more rows in all three grids, from the same offset.
      int const rows = form.RowCount();
      frame->SetSize(frame->GetSize() + wxSize(0, 200));
      // The grids get their new rows when the size events arrive, so the growth is waited for
      // before the counts are compared.
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return form.RowCount() > rows; }));
      Settle(*frame);
      EXPECT_EQ(form.HexViewGrid->GetNumberRows(), form.RowCount());
      EXPECT_EQ(form.HexCharacterGrid->GetNumberRows(), form.RowCount());
      EXPECT_EQ(form.HexAddressGrid->GetCellValue(0, 0), "00000090 ");
      EXPECT_EQ(form.VerticalScrollBar->LargeChange(), static_cast<std::uint32_t>(form.RowCount() - 1));
      Shoot(*frame, "hex-view.png");
   }

   TEST_F(TextViewsTest, AHexViewEndsWithTheLastBytesRowAndItsPageKeysMoveTheLines)
   {
      // 291 whole lines and 4 bytes: 292 lines hold bytes, the last one ends at 0x1233.
      std::string bytes;
      // Multiplying by 7 makes a value differ from the low byte of its address at most offsets, so
      // mixing the two up would show. At offset 12 hex, for example, the value is 7E.
      for(int i = 0; i < 0x1234; ++i)
         bytes += static_cast<char>(i * 7 & 0xFF);
      TMDIHexForm &form = OpenHex(Made(bytes, "logger.bin"));
      wxSize size = frame->GetBestSize();
      size.IncTo(wxSize(1000, 700));
      frame->SetSize(size);
      Settle(*frame);
      TViewScrollBar &bar = *form.VerticalScrollBar;
      // A page: the rows shown whole; the last, partly shown row below them.
      int const page = form.RowCount() - 1;
      ASSERT_GT(page, 5);
      EXPECT_EQ(bar.Last(), 292u);
      EXPECT_EQ(bar.Page(), static_cast<std::uint64_t>(page));
      EXPECT_EQ(bar.Max(), 292u - page + 1);
      EXPECT_EQ(bar.LargeChange(), static_cast<std::uint32_t>(page));
      EXPECT_EQ(bar.GetRange(), 292);
      EXPECT_EQ(bar.GetThumbSize(), page);
      // Runs the delayed status update before reading, then joins both fields so that one
      // comparison covers address and value.
      auto status = [&] {
         TQelOneShot::ExecuteAll();
         return form.HexStatusBar->GetStatusText(0) + " | " + form.HexStatusBar->GetStatusText(1);
      };

      // Page Down and Up move the lines by a page; the selection keeps its cell.
      form.HexViewGrid->SetGridCursor(3, 2);
      GridKey(form.HexViewGrid, WXK_PAGEDOWN);
      Settle(*frame);
      EXPECT_EQ(bar.Position(), 1u + page);
      // After one page the top line is number 1 + page, and the lines before it hold 16 * page
      // bytes.
      EXPECT_EQ(form.HexAddressGrid->GetCellValue(0, 0), HexAddress(16u * page) + " ");
      EXPECT_EQ(form.HexViewGrid->GetGridCursorRow(), 3);
      EXPECT_EQ(form.HexCharacterGrid->GetGridCursorCol(), 2);
      // Row 3 of the new page is page + 3 lines into the file. With a page of 30 the offset is 16
      // * 33 + 2 = 530, or 212 hex, and the value is 530 * 7 = 3710, of which the low byte is 126,
      // or 7E.
      EXPECT_EQ(status(), "Address: " + HexAddress(16u * (page + 3) + 2) + " hex | Value: "
         + std::to_string((16 * (page + 3) + 2) * 7 & 0xFF) + " decimal, "
         + HexByte(static_cast<std::uint8_t>((16 * (page + 3) + 2) * 7)) + " hex");
      // Sent to the character grid this time, as the page keys have to work in whichever grid has
      // the focus.
      GridKey(form.HexCharacterGrid, WXK_PAGEUP);
      Settle(*frame);
      EXPECT_EQ(bar.Position(), 1u);
      EXPECT_EQ(form.HexAddressGrid->GetCellValue(0, 0), "00000000 ");

      // Ctrl+End: the last page, the last byte's row the last one shown
      // whole, the last byte selected; nothing below it.
      auto at_the_end = [&] {
         Settle(*frame);
         EXPECT_EQ(bar.Position(), bar.Max());
         EXPECT_EQ(bar.GetThumbPosition(), bar.GetRange() - bar.GetThumbSize());
         // Grid rows count from 0, so the last row shown whole is page - 1. It holds bytes 1230 to
         // 1233, which fill columns 0 to 3 and leave column 4 blank.
         int const last = page - 1;
         EXPECT_EQ(form.HexAddressGrid->GetCellValue(last - 1, 0), "00001220 ");
         EXPECT_EQ(form.HexAddressGrid->GetCellValue(last, 0), "00001230 ");
         EXPECT_EQ(form.HexViewGrid->GetCellValue(last, 3), HexByte(0x1233 * 7 & 0xFF));
         EXPECT_EQ(form.HexViewGrid->GetCellValue(last, 4), " ");
         EXPECT_EQ(form.HexAddressGrid->GetCellValue(last + 1, 0), "");
         EXPECT_EQ(form.HexViewGrid->GetCellValue(last + 1, 0), " ");
      };
      GridKey(form.HexViewGrid, WXK_END, wxMOD_CONTROL);
      at_the_end();
      EXPECT_EQ(form.HexViewGrid->GetGridCursorRow(), page - 1);
      EXPECT_EQ(form.HexViewGrid->GetGridCursorCol(), 3);
      EXPECT_EQ(form.HexCharacterGrid->GetGridCursorCol(), 3);
      EXPECT_EQ(status(), "Address: 00001233 hex | Value: " + std::to_string(0x1233 * 7 & 0xFF) + " decimal, "
         + HexByte(0x1233 * 7 & 0xFF) + " hex");
      // A cell past the last byte cannot be chosen.
      form.HexCharacterGrid->SetGridCursor(page - 1, 9);
      // The cell in column 9 has no byte behind it, so the selection stays on the last byte in
      // column 3.
      EXPECT_EQ(form.HexCharacterGrid->GetGridCursorCol(), 3);
      Shoot(*frame, "hex-view-end.png");
      // Page Down there stays.
      GridKey(form.HexViewGrid, WXK_PAGEDOWN);
      at_the_end();

      // Ctrl+Home: the first page, the first byte.
      GridKey(form.HexAddressGrid, WXK_HOME, wxMOD_CONTROL);
      Settle(*frame);
      EXPECT_EQ(bar.Position(), 1u);
      EXPECT_EQ(form.HexViewGrid->GetGridCursorRow(), 0);
      EXPECT_EQ(form.HexViewGrid->GetGridCursorCol(), 0);
      EXPECT_EQ(status(), "Address: 00000000 hex | Value: 0 decimal, 00 hex");
      // The thumb dragged to the end: the same last page.
      DragToTheEnd(bar);
      at_the_end();
   }

   TEST_F(TextViewsTest, UpAndDownAtTheGridsEdgesMoveTheLinesAndTheAddressGridLeadsTheOthers)
   {
      TMDIHexForm &form = OpenHex(Made(std::string(0x1000, 'h'), "keys.bin"));
      Settle(*frame);
      auto key = [](wxGrid *grid, int code) {
         wxKeyEvent event(wxEVT_KEY_DOWN);
         event.m_keyCode = code;
         event.SetEventObject(grid);
         grid->GetEventHandler()->ProcessEvent(event);
      };
      form.VerticalScrollBar->SetPosition(5);
      form.HexViewGrid->SetGridCursor(0, 3);
      // The selection is already in the top row, so Up cannot move it and moves the lines from 5
      // to 4 instead. The cell stays and now shows the byte 16 places earlier.
      key(form.HexViewGrid, WXK_UP);
      EXPECT_EQ(form.VerticalScrollBar->Position(), 4u);
      EXPECT_EQ(form.HexViewGrid->GetGridCursorRow(), 0);
      int const last = form.RowCount() - 1;
      // last - 1 is the lowest row that can be chosen, so Down from there scrolls by one line, the
      // mirror image of Up in row 0.
      form.HexCharacterGrid->SetGridCursor(last - 1, 2);
      key(form.HexCharacterGrid, WXK_DOWN);
      EXPECT_EQ(form.VerticalScrollBar->Position(), 5u);
      // The last row is never chosen.
      EXPECT_EQ(form.HexCharacterGrid->GetGridCursorRow(), last - 1);
      // Up and Down in the address grid take the others to column 0.
      form.HexAddressGrid->SetGridCursor(3, 0);
      key(form.HexAddressGrid, WXK_DOWN);
      // The address cursor went from row 3 to 4, and the others follow to the same row. Their
      // column becomes 0, as an address stands for the first byte of its line.
      EXPECT_EQ(form.HexViewGrid->GetGridCursorRow(), 4);
      EXPECT_EQ(form.HexViewGrid->GetGridCursorCol(), 0);
      EXPECT_EQ(form.HexCharacterGrid->GetGridCursorRow(), 4);
      // Not above row 0: the others stay.
      form.HexAddressGrid->SetGridCursor(0, 0);
      key(form.HexAddressGrid, WXK_UP);
      EXPECT_EQ(form.HexViewGrid->GetGridCursorRow(), 4);
   }

   TEST_F(TextViewsTest, AFileShorterThanAHexLineShowsAndOneThatCannotBeReadLeavesNoWindow)
   {
      TMDIHexForm &form = OpenHex(Made("0123456789", "ten.bin"));
      Settle(*frame);
      // 10 / 16 is 0 full lines, yet the partial line still shows and the bar still has position
      // 1. Code that takes a total of 0 for an empty view would be wrong.
      EXPECT_EQ(form.GetTotalLines(), 0u);
      EXPECT_EQ(form.VerticalScrollBar->Max(), 1u);
      // The tenth byte is the character 9, code 39 hex, and the cell after it is blank.
      EXPECT_EQ(form.HexViewGrid->GetCellValue(0, 9), "39");
      EXPECT_EQ(form.HexViewGrid->GetCellValue(0, 10), " ");
      EXPECT_EQ(form.GetLine(1).substr(0, 12), "00000000 30 ");

      std::size_t const pages = frame->GetNotebook()->GetPageCount();
      // The path is a folder, which cannot be read as a file, so opening throws for both kinds of
      // view.
      EXPECT_THROW(factory->OpenTextView("Text - x", scratch.str()), EFOpenError);
      EXPECT_THROW(factory->OpenHexView("Hex - x", scratch.str()), EFOpenError);
      testsupport::pump_wx();
      // The page count is compared after pumping, when a half-made window put up for deletion
      // would be gone.
      EXPECT_EQ(frame->GetNotebook()->GetPageCount(), pages);
      EXPECT_TRUE(controller.recent.empty());
   }

   TEST_F(TextViewsTest, AFileOfManyGibibytesShowsItsLastLinesAtTheirOffsets)
   {
      // Sparse: 32 GiB and 5 bytes, of which only the last are written.
      std::string const path = (scratch / "huge.bin").string();
      // The 32 is widened to 64 bits before the shift, as the result does not fit in 32.
      std::uint64_t const size = (std::uint64_t(32) << 30) + 5;
      {
         std::FILE *const out = std::fopen(path.c_str(), "wb");
         ASSERT_NE(out, nullptr);
         // Seeks beyond the end and writes there; on file systems with sparse files the gap takes
         // up no space. The offset needs more than 32 bits, hence fseeko with off_t.
         ASSERT_EQ(::fseeko(out, static_cast<off_t>(size - 5), SEEK_SET), 0);
         std::fwrite("tail!", 1, 5, out);
         std::fclose(out);
      }
      TMDIHexForm &form = OpenHex(path);
      Settle(*frame);
      // 2147483648 full lines of 16 bytes, just past what a signed 32-bit number holds. The five
      // bytes at the end make one line more.
      EXPECT_EQ(form.GetTotalLines(), size / 16);
      EXPECT_EQ(form.VerticalScrollBar->Last(), size / 16 + 1);
      // The toolkit's bar takes the range in steps of several lines.
      EXPECT_LE(form.VerticalScrollBar->GetRange(), 1 << 30);
      // The thumb's last position must lead to the exact last page even though one step of the
      // toolkit's bar stands for several lines.
      DragToTheEnd(*form.VerticalScrollBar);
      Settle(*frame);
      // The last page: the partial line is the last row shown whole.
      int const last = form.RowCount() - 2;
      // Row number last shows the partial line, so the top line is that many lines above it.
      EXPECT_EQ(form.VerticalScrollBar->Position(), size / 16 + 1 - static_cast<std::uint64_t>(last));
      EXPECT_EQ(form.HexAddressGrid->GetCellValue(last - 1, 0), "7FFFFFFF0 ");
      EXPECT_EQ(form.HexAddressGrid->GetCellValue(last, 0), "800000000 ");
      // The fifth byte of "tail!" is the exclamation mark, 21 hex, and nothing follows it.
      EXPECT_EQ(form.HexViewGrid->GetCellValue(last, 4), "21");
      EXPECT_EQ(form.HexViewGrid->GetCellValue(last, 5), " ");
      EXPECT_EQ(form.HexAddressGrid->GetCellValue(last + 1, 0), "");
      EXPECT_EQ(form.GetLine(size / 16 + 1).substr(0, 25), "800000000 74 61 69 6C 21 ");
      // The address column holds the longer addresses.
      wxClientDC dc(form.HexAddressGrid);
      dc.SetFont(form.HexAddressGrid->GetDefaultCellFont());
      // Addresses from 4 GiB on have nine digits, one more than the column usually holds, so it
      // has to widen. That may happen with a later event, so it is waited for.
      ASSERT_TRUE(testsupport::pump_wx_until(
         [&] { return form.HexAddressGrid->GetColSize(0) > dc.GetTextExtent("800000000 ").GetWidth(); }));
   }

   using mainform_tests::NoGraphs;

   TEST(TextViewsOpening, TheFrameOpensEmptyFilesAsTextAndOthersByTheirMode)
   {
      wxLogStderr log;
      // The replaced target is kept and put back at the end, because this one lives on the stack
      // and must not stay active after the test.
      wxLog *const before = wxLog::SetActiveTarget(&log);
      platform::WxMessagePump pump;
      testsupport::ScopedConfigHome home;
      std::vector<std::string> said;
      // Messages are collected instead of shown, so a box cannot stop the test, and the list must
      // stay empty further down.
      SetPlainMessageBox([&](std::string const &text) { said.push_back(text); });
      NoGraphs graphs;
      // The process-wide slot holds the controller too: it is let go here,
      // so its settings are written while this test's folder is there.
      struct ControllerLetGo
      {
         // Declared after the config folder and therefore destroyed before it, also when an ASSERT
         // leaves the test early.
         ~ControllerLetGo() { SetViewControl(nullptr); }
      } const letGo;
      {
         IntfPtr<TViewController> controller(new TViewController(graphs, (home.path() / "plotwell.ini").string()));
         SetViewControl(controller.get());
         // Declared after the controller and destroyed before it, as the frame keeps a plain
         // pointer to it.
         std::unique_ptr<TMainForm, testsupport::WindowCloser> frame(new TMainForm(controller.get()));
         TDocumentWindowFactory factory(frame.get(), frame.get());
         // The controller needs the factory before the first CreateMDIChild, which makes its
         // windows through it.
         controller->SetDocumentWindowFactory(&factory);
         frame->Show();
         std::string empty = (home.path() / "empty.dat").string();
         testsupport::write_file(empty, "");
         std::string words = (home.path() / "notes.txt").string();
         testsupport::write_file(words, "some words\r\nand more\r\n");

         // Hex is asked for, but an empty file has no bytes to show and opens as text. The second
         // call has words in the file and keeps the hex mode.
         frame->CreateMDIChild(empty, vmHex);
         frame->CreateMDIChild(words, vmHex);
         frame->CreateMDIChild(words, vmGrid);
         testsupport::pump_wx();
         wxAuiNotebook *const book = frame->GetNotebook();
         ASSERT_EQ(book->GetPageCount(), 3u);
         EXPECT_NE(dynamic_cast<TMDITextForm *>(book->GetPage(0)), nullptr);
         EXPECT_EQ(book->GetPageText(0), "Text - " + empty);
         EXPECT_NE(dynamic_cast<TMDIHexForm *>(book->GetPage(1)), nullptr);
         EXPECT_EQ(book->GetPageText(1), "Hex - " + words);
         EXPECT_NE(dynamic_cast<TMDITextForm *>(book->GetPage(2)), nullptr);
         // Asked for as a grid, the words end up in a text view. Its caption has no dash, unlike
         // that of the empty file above.
         EXPECT_EQ(book->GetPageText(2), "Text " + words);
         // The controller's index of a view matches its page in the notebook here, since the views
         // were opened in this order.
         EXPECT_EQ(controller->GetViewForm(2), dynamic_cast<iViewForm *>(book->GetPage(2)));
         EXPECT_TRUE(said.empty());

         // Closing leaves the open windows, and the file in the recent list.
         CloseViews(*frame);
         EXPECT_EQ(controller->GetViewForm(0), nullptr);
         std::vector<TRecentEntry> const &recent = controller->GetRecentFiles();
         ASSERT_FALSE(recent.empty());
         // CloseViews closes page 0 last, so the empty file is the latest to be listed and stands
         // at the end.
         EXPECT_EQ(recent.back().Line, empty);
      }
      // The function set above refers to a local list, so it must be taken out before the test
      // ends.
      SetPlainMessageBox(nullptr);
      wxLog::SetActiveTarget(before);
   }
}
