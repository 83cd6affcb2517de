/*
 * Tests the network selection dialog against a simulated device whose replies are held until the
 * test releases them. The fixture starts a settings manager on that session, and open() stops the
 * dialog's timer, so on_tick() and answer_all() decide exactly when a request goes out and when
 * its reply arrives. That makes the state between the two visible, such as a running survey. Other
 * helpers draw grid cells into a bitmap and compare them with the stored pictures.
 */
#include "settings/panel/DlgPrydonSsid.h"
#include "settings/panel/MyGrid.h"
#include "settings/panel/SsidPictures.h"
#include "settings/panel/tests/gui/SurveyDevice.h"

#include "settings/model/LibraryManager.h"
#include "settings/model/SettingsManager.h"

#include "settings/components/Message.h"

#include "tools/tdwlsim/DeviceConfig.h"
#include "tools/tdwlsim/Wire.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <memory>
#include <string>
#include <vector>

using Qel::SharedPtr;
using Qel::Prydon::Message;
using Qel::Prydon::SettingsManager;

namespace
{
   using namespace survey_device;

   class SsidDialogTest: public ::testing::Test
   {
   protected:
      // The device is set up before the manager starts on its session. If the manager is not
      // ready, the assertion ends the setup and GoogleTest skips the test body.
      void SetUp() override
      {
         session.bind(new HeldSession);
         set_up_device(session->device);
         manager = started_manager(session);
         ASSERT_EQ(manager->get_state(), SettingsManager::state_ready);
         frame.reset(new wxFrame(nullptr, wxID_ANY, "survey"));
      }

      // Builds the dialog on the first component of the given setting. An exception from the
      // constructor passes through to the test, which the test of unusable components relies on.
      std::unique_ptr<DlgPrydonSsid, testsupport::WindowCloser> open(std::uint16_t id = 1)
      {
         std::unique_ptr<DlgPrydonSsid, testsupport::WindowCloser> rtn(
            new DlgPrydonSsid(manager, manager->get_setting(id)->get_comp(0), frame.get(), wxID_ANY, "ssid"));
         // the test takes the timer's place
         rtn->get_timer().Stop();
         return rtn;
      }

      // The 32 by 32 picture a cell's renderer draws, where it draws it.
      static wxImage drawn_picture(MyGrid &grid, int row, int col)
      {
         wxBitmap bitmap(40, 40);
         {
            // The inner block destroys the device context before the bitmap is converted, because
            // a bitmap should not be read while it is still selected into one.
            wxMemoryDC dc(bitmap);
            wxGridCellAttrPtr const attr(new wxGridCellAttr(*wxBLACK, *wxWHITE, *wxNORMAL_FONT, wxALIGN_LEFT, wxALIGN_CENTRE));
            // GetCellRenderer returns a counted reference, which the smart pointer releases at the
            // end of the block.
            wxGridCellRendererPtr const renderer(grid.GetCellRenderer(row, col));
            renderer->Draw(grid, *attr, dc, wxRect(0, 0, 40, 40), row, col, false);
         }
         // The picture is centred vertically in the 40 pixel cell, (40 - 32) / 2 = 4 from the top,
         // and starts 2 pixels from the left.
         return bitmap.ConvertToImage().GetSubImage(wxRect(2, 4, 32, 32));
      }

      static wxImage picture(ssid_picture_id id)
      {
         // PNG data can be decoded only once its handler is registered. The check avoids adding a
         // second handler when several pictures are loaded.
         if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
         auto const bytes = ssid_picture_of(id);
         wxMemoryInputStream in(bytes.data, bytes.size);
         return wxImage(in, wxBITMAP_TYPE_PNG);
      }

      // Every opaque pixel of the picture is what was drawn.
      static bool shows(wxImage const &drawn, wxImage const &expected)
      {
         for(int y = 0; y < 32; ++y)
         {
            for(int x = 0; x < 32; ++x)
            {
               // Pixels that are not fully opaque are mixed with the cell's background, so their
               // drawn colour need not equal the stored one.
               if(expected.HasAlpha() && expected.GetAlpha(x, y) != 255)
                  continue;
               if(drawn.GetRed(x, y) != expected.GetRed(x, y) || drawn.GetGreen(x, y) != expected.GetGreen(x, y) ||
                  drawn.GetBlue(x, y) != expected.GetBlue(x, y))
                  return false;
            }
         }
         return true;
      }

      static std::vector<std::string> rows(DlgPrydonSsid &dialog)
      {
         std::vector<std::string> rtn;
         for(int row = 0; row < dialog.get_grid()->GetNumberRows(); ++row)
            rtn.push_back(dialog.get_grid()->GetCellValue(row, 0).utf8_string());
         return rtn;
      }

      // Members are destroyed in reverse order: the frame closes first, then the manager goes, and
      // the session it was started on goes last.
      SharedPtr<HeldSession> session;
      SharedPtr<SettingsManager> manager;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
   };
}

TEST_F(SsidDialogTest, SurveysAtTheFirstTickThenListsOneRowPerName)
{
   auto dialog = open();
   EXPECT_EQ(dialog->GetName(), "dialog");
   // The selection starts with the name stored in the device, before any survey has run.
   EXPECT_EQ(dialog->get_selected(), "home");
   EXPECT_TRUE(rows(*dialog).empty()) << "no survey yet";
   EXPECT_FALSE(dialog->get_ok_button()->IsEnabled());
   EXPECT_EQ(dialog->get_grid()->GetId(), 10699);
   EXPECT_EQ(dialog->get_grid()->GetNumberCols(), 3);

   dialog->on_tick();
   EXPECT_EQ(dialog->get_timer().GetInterval(), 1000);
   EXPECT_TRUE(dialog->get_survey_busy());
   EXPECT_FALSE(dialog->get_refresh_button()->IsEnabled());
   // A tick during the survey must not send a poll as well. The reply is still held, so the survey
   // counts as running.
   dialog->on_tick();
   EXPECT_FALSE(dialog->get_poll_busy()) << "no poll while the survey runs";
   session->answer_all();
   EXPECT_EQ(session->count(Message::type_control), 1u);
   EXPECT_TRUE(dialog->get_refresh_button()->IsEnabled());

   EXPECT_EQ(rows(*dialog), (std::vector<std::string>{"home", "cafe"}));
   auto const &services = dialog->get_services();
   ASSERT_EQ(services.size(), 2u);
   // The device reports this name more than once; the single row keeps the strongest signal.
   EXPECT_EQ(services[0]->signal, -55.0f) << "the stronger entry of the name";
   EXPECT_EQ(DlgPrydonSsidHelpers::signal_picture(services[0]->signal), 3u);
   // Pins the edge of a range: exactly -80 gives picture 1.
   EXPECT_EQ(DlgPrydonSsidHelpers::signal_picture(services[1]->signal), 1u) << "exactly -80";
   EXPECT_TRUE(services[1]->encrypted) << "flag 2";
   EXPECT_FALSE(services[0]->encrypted);
   // Marking the stored name is not a choice by the user, so the row is selected while Ok stays
   // disabled.
   EXPECT_TRUE(dialog->get_grid()->IsInSelection(0, 0)) << "the stored name";
   EXPECT_FALSE(dialog->get_grid()->IsInSelection(1, 0));
   EXPECT_FALSE(dialog->get_ok_button()->IsEnabled()) << "until the user chooses";
   EXPECT_EQ(dialog->get_selected(), "home");

   // Row 1 is cafe. An explicit choice changes the selected name and enables Ok.
   dialog->choose_row(1);
   EXPECT_EQ(dialog->get_selected(), "cafe");
   EXPECT_TRUE(dialog->get_ok_button()->IsEnabled());
   EXPECT_EQ(dialog->get_grid()->GetGridCursorRow(), 1);

   // the device's list changes on its third read: "home" goes
   dialog->on_tick();
   session->answer_all();
   dialog->on_tick();
   session->answer_all();
   EXPECT_EQ(rows(*dialog), (std::vector<std::string>{"cafe"}));
   EXPECT_EQ(dialog->get_services()[0]->signal, -60.0f);
   // The selection follows the name and not the row number: cafe was in row 1 and is now in row 0.
   EXPECT_TRUE(dialog->get_grid()->IsInSelection(0, 0)) << "the chosen name";
}

TEST_F(SsidDialogTest, TheCellsDrawTheSignalAndThePadlockOfEachNetwork)
{
   auto dialog = open();
   dialog->on_tick();
   session->answer_all();
   ASSERT_EQ(rows(*dialog), (std::vector<std::string>{"home", "cafe"}));
   MyGrid &grid = *dialog->get_grid();
   wxImage const closed = picture(ssid_padlock_closed);
   wxImage const open = picture(ssid_padlock_open);
   ASSERT_TRUE(closed.IsOk() && open.IsOk());
   // If the open padlock also passed for the closed one, the checks below could not tell an
   // encrypted network from an open one.
   ASSERT_FALSE(shows(open, closed)) << "the two padlocks must differ for this test to tell them apart";

   // Column 2 holds the padlock and column 1 the signal; row 1 is cafe and row 0 is home.
   EXPECT_TRUE(shows(drawn_picture(grid, 1, 2), closed)) << "cafe is encrypted";
   EXPECT_TRUE(shows(drawn_picture(grid, 0, 2), open));
   EXPECT_TRUE(shows(drawn_picture(grid, 0, 1), picture(ssid_signal_3))) << "-55 dBm";
   EXPECT_TRUE(shows(drawn_picture(grid, 1, 1), picture(ssid_signal_1))) << "-80 dBm";
}

TEST_F(SsidDialogTest, RefreshEmptiesTheListAndSurveysOnce)
{
   auto dialog = open();
   dialog->on_tick();
   session->answer_all();
   ASSERT_EQ(rows(*dialog).size(), 2u);

   dialog->refresh_clicked();
   // The rows go as soon as the button is pressed, while the reply to the new survey is still
   // held.
   EXPECT_TRUE(rows(*dialog).empty());
   EXPECT_TRUE(dialog->get_services().empty());
   dialog->refresh_clicked();
   session->answer_all();
   // One survey came from the first tick and one from the first press, which makes 2.
   EXPECT_EQ(session->count(Message::type_control), 2u) << "a second press during the survey sends nothing";
   EXPECT_EQ(rows(*dialog), (std::vector<std::string>{"home", "cafe"}));
}

TEST_F(SsidDialogTest, ADoubleClickPicksTheRow)
{
   auto dialog = open();
   dialog->on_tick();
   session->answer_all();
   // The event is built by hand for row 1, column 2. The click is not on the name, yet the name of
   // that row is taken.
   wxGridEvent click(dialog->get_grid()->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, dialog->get_grid(), 1, 2);
   dialog->get_grid()->GetEventHandler()->ProcessEvent(click);
   EXPECT_EQ(dialog->get_selected(), "cafe");
   EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
}

TEST_F(SsidDialogTest, AnUnusablePickOrComponentFailsTheConstruction)
{
   // The tests open setting 1 by default; settings 4 and 3 each hold a component the dialog cannot
   // work with, and each fails with its own exception type.
   EXPECT_THROW(open(4), std::invalid_argument) << "pick 99 is not the device's";
   EXPECT_THROW(open(3), std::bad_cast) << "not an SSID";
}

TEST_F(SsidDialogTest, ADialogGoneBeforeTheReplyIsNotCalled)
{
   auto dialog = open();
   dialog->on_tick();
   // The dialog goes while its survey is unanswered. Releasing the reply afterwards must not call
   // into the destroyed window.
   dialog.reset();
   session->answer_all();
   // Confirms that the survey had really been sent, so there was a reply left to deliver.
   EXPECT_EQ(session->count(Message::type_control), 1u);
}
