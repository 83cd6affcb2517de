// What the client library registers for the whole process before the
// program starts: the event names of its event classes and its string
// sections. The names are the library's own texts, single colons included.
#include "messaging/Event.h"
#include "messaging/OneShot.h"
#include "messaging/Router.h"
#include "messaging/device/SettingSetter.h"
#include "messaging/device/SettingsEnumerator.h"
#include "messaging/device/ZarvelNeighbourFinder.h"
#include "messaging/tdwl/DeviceMapper.h"
#include "messaging/tdwl/NetworkMapper.h"
#include "messaging/tdwl/ServerTimeEstimator.h"
#include "messaging/tdwl/SettingSetter.h"
#include "messaging/zvrouter/CommResourceManager.h"
#include "messaging/zvrouter/LinksEnumerator.h"
#include "messaging/zvrouter/NetworkTracker.h"
#include "messaging/zvrouter/NodesLister.h"
#include "messaging/zvrouter/Pinger.h"
#include "messaging/zvrouter/SettingsGetter.h"
#include "messaging/zvrouter/SettingsSetter.h"
#include "messaging/zvrouter/ZvCtrlMessageSender.h"

#include "core/LocalStringLoader.h"
#include "core/UtilsStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
   // Every event name of the library, grouped by class. "OneShot::timerEv"
   // has no class: the library keeps the name and registers nothing for it.
   char const *const event_names[] = {
      "OneShot::event_thread_fired", "OneShot::timerEv",
      "Ivra::Tdwl::ZarvelRoutersEnumerator::event_started", "Ivra::Tdwl::ZarvelRoutersEnumerator::event_failure",
      "Ivra::Tdwl::ZarvelRoutersEnumerator::event_change",
      "ev_message_received_type", "RouterHelpers::ev_conn_closed",
      "Ivra::ZvRouter::NetworkTracker:event_started", "Ivra::ZvRouter::NetworkTracker:event_failure",
      "Ivra::ZvRouter::NetworkTracker::event_node_added", "Ivra::ZvRouter::NetworkTracker:event_node_deleted",
      "Ivra::ZvRouter::NetworkTracker:event_node_changed", "Ivra::ZvRouter::NetworkTracker:event_link_added",
      "Ivra::ZvRouter::NetworkTracker:event_link_changed", "Ivra::ZvRouter::NetworkTracker:event_link_deleted",
      "Qel::Win32::ProgramRunner::event_program_ended",
      "Ivra::ZvRouter::RouterResetter::event_complete",
      "Ivra::Device::SettingSetter::event_complete", "Ivra::Tdwl::SettingSetter::event_complete",
      "Ivra::Tdwl::NetworkMapper::event_failure", "Ivra::Tdwl::NetworkMapper::event_notify",
      "Ivra::Tdwl::NetworkMapper::event_device",
      "Ivra::ZvRouter::Pinger::event_complete",
      "Ivra::ZvRouter::CommResourceManager::event_started", "Ivra::ZvRouter::CommResourceManager::event_failed",
      "Ivra::Device::ZarvelNeighbourFinder::event_started", "Ivra::Device::ZarvelNeighbourFinder::event_failure",
      "Ivra::Device::SettingsEnumerator::event_started", "Ivra::Device::SettingsEnumerator::event_failure",
      "Ivra::Device::SettingsEnumerator::event_setting_changed",
      "Ivra::Device::SettingsEnumerator::event_setting_overridden",
      "Ivra::Device::SettingsEnumerator::event_override_stopped",
      "Qel::Prydon::IvraZarvelSession::event_next", "Qel::Prydon::IvraZarvelSession::event_command_complete",
      "Ivra::Tdwl::DeviceMapper::event_change_start", "Ivra::Tdwl::DeviceMapper::event_change_complete",
      "Ivra::Tdwl::DeviceMapper::event_device_added", "Ivra::Tdwl::DeviceMapper::event_device_deleted",
      "Ivra::Tdwl::DeviceMapper::event_device_renamed", "Ivra::Tdwl::DeviceMapper::event_device_parent_change",
      "Ivra::Tdwl::DeviceMapper::event_failure",
      "Ivra::ZvRouter::NodesLister::event_complete",
      "Ivra::ZvRouter::LinksEnumerator::event_start", "Ivra::ZvRouter::LinksEnumerator::event_failure",
      "Ivra::ZvRouter::LinksEnumerator::event_link_not",
      "Ivra::ZvRouter::ZvCtrlMessageSender::event_complete",
      "Ivra::ZvRouter::SettingsGetter::event_complete", "Ivra::ZvRouter::SettingsSetter::event_complete",
      "Ivra::Tdwl::ServerTimeEstimator::event_started", "Ivra::Tdwl::ServerTimeEstimator::event_failure"};
}

// Guards against two names sharing an id, which would make their events indistinguishable by id.
// The table is checked as a whole, whether or not a name has a class in the next test.
TEST(StaticRegistrations, EveryEventNameHasAnIdOfItsOwn)
{
   // Pins the size of the table, so a name added or dropped by accident is noticed. Change the
   // number together with the list.
   ASSERT_EQ(std::size(event_names), 50u);
   // Keyed by id, so a clash shows as a key that is already taken.
   std::map<std::uint32_t, std::string> ids;
   for(auto const *name: event_names)
   {
      // When the id is already present, emplace changes nothing and returns the earlier entry, so
      // the message can give both names. A name listed twice fails here as well.
      auto const [place, fresh] = ids.emplace(Qel::Event::registerType(name), name);
      EXPECT_TRUE(fresh) << name << " shares its id with " << place->second;
   }
   // One colon more or less makes another name with another id. The table spells event_node_added
   // with two colons and its sibling events with one, so evening out the spelling would give an
   // event a different id.
   EXPECT_NE(
      Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker:event_node_added"),
      Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker::event_node_added"));
   // The same the other way round: event_started is listed with a single colon, and the double one
   // must not lead to its id.
   EXPECT_NE(
      Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker:event_started"),
      Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker::event_started"));
}

// Ties the static event_id of each class to a spelled name. The namespaces of the classes end in
// Helpers while the names do not, so a name cannot be derived from its class and both are written
// out.
TEST(StaticRegistrations, EachEventClassCarriesTheIdOfItsName)
{
   struct Case
   {
      // Copied from the class's static member, which must have its value before the test runs.
      std::uint32_t id;
      char const *name;
   };
   // One row for each class that can be named here, 42 of the 50 names. The other eight,
   // OneShot::timerEv among them, are covered only by the test above. A new event class needs a
   // row here, its name in event_names and the count there raised.
   Case const classes[] = {
      {OneShotHelpers::event_thread_fired::event_id, "OneShot::event_thread_fired"},
      {Qel::Messaging::RouterHelpers::ev_message_received_type::event_id, "ev_message_received_type"},
      {Qel::Messaging::RouterHelpers::ev_conn_closed::event_id, "RouterHelpers::ev_conn_closed"},
      {Ivra::Device::SettingSetterHelpers::event_complete::event_id, "Ivra::Device::SettingSetter::event_complete"},
      {Ivra::Tdwl::SettingSetterHelpers::event_complete::event_id, "Ivra::Tdwl::SettingSetter::event_complete"},
      {Ivra::Tdwl::NetworkMapperHelpers::event_failure::event_id, "Ivra::Tdwl::NetworkMapper::event_failure"},
      {Ivra::Tdwl::NetworkMapperHelpers::event_notify::event_id, "Ivra::Tdwl::NetworkMapper::event_notify"},
      {Ivra::Tdwl::NetworkMapperHelpers::event_device::event_id, "Ivra::Tdwl::NetworkMapper::event_device"},
      {Ivra::Tdwl::DeviceMapperHelpers::event_change_start::event_id, "Ivra::Tdwl::DeviceMapper::event_change_start"},
      {Ivra::Tdwl::DeviceMapperHelpers::event_change_complete::event_id, "Ivra::Tdwl::DeviceMapper::event_change_complete"},
      {Ivra::Tdwl::DeviceMapperHelpers::event_device_added::event_id, "Ivra::Tdwl::DeviceMapper::event_device_added"},
      {Ivra::Tdwl::DeviceMapperHelpers::event_device_deleted::event_id, "Ivra::Tdwl::DeviceMapper::event_device_deleted"},
      {Ivra::Tdwl::DeviceMapperHelpers::event_device_renamed::event_id, "Ivra::Tdwl::DeviceMapper::event_device_renamed"},
      {Ivra::Tdwl::DeviceMapperHelpers::event_device_parent_change::event_id,
       "Ivra::Tdwl::DeviceMapper::event_device_parent_change"},
      {Ivra::Tdwl::DeviceMapperHelpers::event_failure::event_id, "Ivra::Tdwl::DeviceMapper::event_failure"},
      {Ivra::ZvRouter::NodesListerHelpers::event_complete::event_id, "Ivra::ZvRouter::NodesLister::event_complete"},
      {Ivra::ZvRouter::LinksEnumeratorHelpers::event_start::event_id, "Ivra::ZvRouter::LinksEnumerator::event_start"},
      {Ivra::ZvRouter::LinksEnumeratorHelpers::event_failure::event_id, "Ivra::ZvRouter::LinksEnumerator::event_failure"},
      {Ivra::ZvRouter::LinksEnumeratorHelpers::event_link_not::event_id, "Ivra::ZvRouter::LinksEnumerator::event_link_not"},
      {Ivra::Tdwl::ServerTimeEstimatorHelpers::event_started::event_id, "Ivra::Tdwl::ServerTimeEstimator::event_started"},
      {Ivra::Tdwl::ServerTimeEstimatorHelpers::event_failure::event_id, "Ivra::Tdwl::ServerTimeEstimator::event_failure"},
      {Ivra::Device::SettingsEnumeratorHelpers::event_started::event_id, "Ivra::Device::SettingsEnumerator::event_started"},
      {Ivra::Device::SettingsEnumeratorHelpers::event_failure::event_id, "Ivra::Device::SettingsEnumerator::event_failure"},
      {Ivra::Device::SettingsEnumeratorHelpers::event_setting_changed::event_id,
       "Ivra::Device::SettingsEnumerator::event_setting_changed"},
      {Ivra::Device::SettingsEnumeratorHelpers::event_setting_overridden::event_id,
       "Ivra::Device::SettingsEnumerator::event_setting_overridden"},
      {Ivra::Device::SettingsEnumeratorHelpers::event_override_stopped::event_id,
       "Ivra::Device::SettingsEnumerator::event_override_stopped"},
      {Ivra::ZvRouter::PingerHelpers::event_complete::event_id, "Ivra::ZvRouter::Pinger::event_complete"},
      {Ivra::ZvRouter::CommResourceManagerHelpers::event_started::event_id,
       "Ivra::ZvRouter::CommResourceManager::event_started"},
      {Ivra::ZvRouter::CommResourceManagerHelpers::event_failed::event_id,
       "Ivra::ZvRouter::CommResourceManager::event_failed"},
      {Ivra::Device::ZarvelNeighbourFinderHelpers::event_started::event_id,
       "Ivra::Device::ZarvelNeighbourFinder::event_started"},
      {Ivra::Device::ZarvelNeighbourFinderHelpers::event_failure::event_id,
       "Ivra::Device::ZarvelNeighbourFinder::event_failure"},
      {Ivra::ZvRouter::ZvCtrlMessageSenderHelpers::event_complete::event_id,
       "Ivra::ZvRouter::ZvCtrlMessageSender::event_complete"},
      {Ivra::ZvRouter::SettingsGetterHelpers::event_complete::event_id, "Ivra::ZvRouter::SettingsGetter::event_complete"},
      {Ivra::ZvRouter::SettingsSetterHelpers::event_complete::event_id, "Ivra::ZvRouter::SettingsSetter::event_complete"},
      {Ivra::ZvRouter::NetworkTrackerHelpers::event_started::event_id, "Ivra::ZvRouter::NetworkTracker:event_started"},
      {Ivra::ZvRouter::NetworkTrackerHelpers::event_failure::event_id, "Ivra::ZvRouter::NetworkTracker:event_failure"},
      {Ivra::ZvRouter::NetworkTrackerHelpers::event_node_added::event_id,
       "Ivra::ZvRouter::NetworkTracker::event_node_added"},
      {Ivra::ZvRouter::NetworkTrackerHelpers::event_node_deleted::event_id,
       "Ivra::ZvRouter::NetworkTracker:event_node_deleted"},
      {Ivra::ZvRouter::NetworkTrackerHelpers::event_node_changed::event_id,
       "Ivra::ZvRouter::NetworkTracker:event_node_changed"},
      {Ivra::ZvRouter::NetworkTrackerHelpers::event_link_added::event_id,
       "Ivra::ZvRouter::NetworkTracker:event_link_added"},
      {Ivra::ZvRouter::NetworkTrackerHelpers::event_link_changed::event_id,
       "Ivra::ZvRouter::NetworkTracker:event_link_changed"},
      {Ivra::ZvRouter::NetworkTrackerHelpers::event_link_deleted::event_id,
       "Ivra::ZvRouter::NetworkTracker:event_link_deleted"}};
   // A set gives a quick lookup by text; the table holds plain char pointers, whose comparison
   // would be of addresses.
   std::set<std::string> const listed(std::begin(event_names), std::end(event_names));
   for(auto const &c: classes)
   {
      // Keeps the two tables in step: a row whose name is not spelled exactly as in event_names is
      // reported here.
      EXPECT_EQ(listed.count(c.name), 1u) << c.name;
      // Asking again for a registered name must give the id the class already holds. This is what
      // lets code that knows only the text and code that uses the class agree on an event.
      EXPECT_EQ(c.id, Qel::Event::registerType(c.name)) << c.name;
   }
}

// Looks through the string loaders registered in the process and compares the number of texts in
// three sections. A text added to or removed from one of them means changing its number here.
TEST(StaticRegistrations, TheLibrarySectionsWithTextsAreRegistered)
{
   // the sections of the product whose Parts show their texts so far; a
   // section is in the program only with the code that uses it, so the test
   // uses the base library's
   ASSERT_EQ(Qel::UtilsStrings::section().get_section(), Qel::StrAsc("Qel::UtilsStrings"));
   // Section name to number of texts, filled only from the loaders of the one product.
   std::map<std::string, std::size_t> rows;
   // The list is shared by the whole process and may hold other products' sections, hence the
   // filter on the product before anything is checked.
   for(auto const *loader: Qel::LocalStringLoader::registered())
   {
      if(loader->get_product() == "ivratools")
      {
         // Every section of the product has to carry the same version, including those whose size
         // is not compared below.
         EXPECT_EQ(loader->get_version(), Qel::StrAsc("1.9"));
         // The number of texts is the distance between the loader's begin and end. Two loaders
         // with the same section name would leave the count of the later one.
         rows[loader->get_section().c_str()] = std::distance(loader->begin(), loader->end());
      }
   }
   // Indexing a map adds a 0 for a key it lacks, so a section that was never registered fails here
   // as 0 against 5 and does not stop the remaining checks.
   EXPECT_EQ(rows["Ivra::ClientBase"], 5u);
   EXPECT_EQ(rows["Ivra::Device::DeviceBase"], 1u);
   EXPECT_EQ(rows["Qel::UtilsStrings"], 28u);
}
