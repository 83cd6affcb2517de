/*
 * Tests an art provider and a lookup of pictures by name: which names give a bitmap, in which
 * size, and which give an invalid one. The first two tests call CreateBitmap on a local provider.
 * The third goes through the toolkit's global stack of providers, so it has to pop what it pushes.
 */
#include "zarvelgraph/app/Pictures.h"
#include "zarvelgraph/app/QelArtProvider.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

namespace
{
   // CreateBitmap is protected in wxArtProvider; the using declaration makes it public, so the
   // tests reach it without the toolkit's cache or other providers.
   class OpenArtProvider: public ZarvelGraph::QelArtProvider
   {
   public:
      using QelArtProvider::CreateBitmap;
   };

   char const *const art_ids[] = {"wxART_NEW", "wxART_FILE_OPEN", "wxART_FILE_SAVE", "wxART_FILE_SAVE_AS",
      "wxART_HELP", "wxART_UNDO", "wxART_REDO", "art_id_reset", "art_id_logger_add", "art_id_logger_del",
      "art_id_logger_rename", "art_id_check", "art_id_x", "art_id_config", "art_id_config_disabled",
      "art_id_logger_retrieve", "art_id_logger_send", "art_id_zoom_in", "art_id_zoom_out", "art_id_connect",
      "art_id_dumbell", "art_id_arrowleft_green", "art_id_arrowright_green", "art_id_home_green"};

   TEST(QelArtProviderTest, ScalesOnlyWhenAskedForAnotherPositiveSize)
   {
      OpenArtProvider provider;
      // A -1 in either direction gives the stored 32 x 32 picture, so 48 x -1 does not become 48
      // wide. 24 x 40 shows that the result takes the size asked even when it is not square.
      struct
      {
         wxSize asked;
         wxSize expected;
      } const cases[] = {
         {wxSize(16, 16), wxSize(16, 16)},
         {wxSize(32, 32), wxSize(32, 32)},
         {wxSize(-1, -1), wxSize(32, 32)},
         {wxSize(48, -1), wxSize(32, 32)},
         {wxSize(24, 40), wxSize(24, 40)},
      };
      for(auto const &c: cases)
      {
         wxBitmap const bitmap(provider.CreateBitmap("art_id_zoom_in", wxART_TOOLBAR, c.asked));
         ASSERT_TRUE(bitmap.IsOk());
         EXPECT_EQ(c.expected, bitmap.GetSize()) << c.asked.x << " x " << c.asked.y;
      }
   }

   TEST(QelArtProviderTest, EveryIdentifierHasAStoredPictureAndOthersNone)
   {
      OpenArtProvider provider;
      for(char const *id: art_ids)
      {
         wxBitmap const bitmap(provider.CreateBitmap(id, wxART_TOOLBAR, wxDefaultSize));
         ASSERT_TRUE(bitmap.IsOk()) << id;
         EXPECT_EQ(wxSize(32, 32), bitmap.GetSize()) << id;
      }
      // Names are compared with case here: the capitals of art_id_zoom_in find nothing.
      for(char const *id: {"art_id_unknown", "wxART_QUIT", "ART_ID_ZOOM_IN", ""})
         EXPECT_FALSE(provider.CreateBitmap(id, wxART_TOOLBAR, wxSize(16, 16)).IsOk()) << id;
   }

   TEST(QelArtProviderTest, PushedProviderAnswersTheToolkit)
   {
      // Push takes ownership and Pop deletes the provider, so nothing is freed here. The checks
      // between them are EXPECTs: a failure still reaches the Pop.
      wxArtProvider::Push(new ZarvelGraph::QelArtProvider);
      wxBitmap const ours(wxArtProvider::GetBitmap("art_id_dumbell", wxART_TOOLBAR));
      EXPECT_TRUE(ours.IsOk());
      EXPECT_EQ(wxSize(32, 32), ours.GetSize());
      EXPECT_FALSE(wxArtProvider::GetBitmap("art_id_no_such_picture", wxART_TOOLBAR).IsOk());
      EXPECT_TRUE(wxArtProvider::Pop());
   }

   TEST(PicturesTest, BitmapResourcesByNameWithoutCase)
   {
      for(char const *name: {"tobley", "marrick", "dunmere", "nesfield", "quillet", "pellam", "hathern", "vessick",
             "server", "unknown"})
      {
         wxBitmap const icon(ZarvelGraph::Pictures::bitmap(name));
         ASSERT_TRUE(icon.IsOk()) << name;
         EXPECT_EQ(wxSize(16, 16), icon.GetSize()) << name;
      }
      EXPECT_EQ(wxSize(16, 16), ZarvelGraph::Pictures::bitmap("ToBLeY").GetSize());
      EXPECT_EQ(wxSize(32, 32), ZarvelGraph::Pictures::bitmap("app_icon").GetSize());
      // A name has to match as a whole; a known one with a digit added finds nothing.
      EXPECT_FALSE(ZarvelGraph::Pictures::bitmap("tobley2").IsOk());
      EXPECT_FALSE(ZarvelGraph::Pictures::bitmap("").IsOk());
   }
}
