/*
 * Records the messages an observer receives, in order of arrival, so that a test can check
 * afterwards what was sent, with which tag and by whom.
 */
#ifndef TESTSUPPORT_PLOTWELL_MESSAGERECORDER_H
#define TESTSUPPORT_PLOTWELL_MESSAGERECORDER_H

#include "plotwell/runtime/TObserver.h"

#include "testsupport/plotwell/ViewStandIns.h"

#include <cstdint>
#include <vector>

namespace testsupport::plotwell
{
   // An observer that hears what it is given (every message unless told
   // which) and keeps it, with who sent it.
   struct MessageRecorder: Plotwell::TObserver
   {
      explicit MessageRecorder(Plotwell::TMessageSet set = Plotwell::TMessageSet::All()) { SetSubscribedMessages(set); }
      void ObserverNotify(Plotwell::TObject *sender, std::uint32_t message, Plotwell::TObserverTag tag) override
      {
         // Both lists grow together, so senders[i] is who sent heard[i]; clear both or neither.
         heard.push_back({message, tag});
         senders.push_back(sender);
      }
      std::vector<std::uint32_t> Messages() const
      {
         std::vector<std::uint32_t> numbers;
         for(Sent const &each: heard)
            numbers.push_back(each.message);
         return numbers;
      }
      // After 195 with tag 100, 70 with 0 and 195 with 150, TagsOf(195) gives 100, 150; a message
      // not heard gives an empty list.
      std::vector<Plotwell::TObserverTag> TagsOf(std::uint32_t message) const
      {
         std::vector<Plotwell::TObserverTag> tags;
         for(Sent const &each: heard)
            if(each.message == message)
               tags.push_back(each.tag);
         return tags;
      }
      std::vector<Sent> heard;
      std::vector<Plotwell::TObject *> senders;
   };
}

#endif
