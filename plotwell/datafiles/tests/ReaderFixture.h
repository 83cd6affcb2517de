/*
 * Ties a reader under test to a recording observer and a scratch folder, so that one object can
 * write a file, index it and wait for its end. Messages reach the listener through ObserverNotify
 * and stay there in the order they came, and loaded() pumps the message loop until the finishing
 * message is among them. A test that loads twice has to clear heard in between, or the old message
 * ends the second wait at once.
 */
#ifndef PLOTWELL_DATAFILES_TESTS_READERFIXTURE_H
#define PLOTWELL_DATAFILES_TESTS_READERFIXTURE_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TObserver.h"

#include "platform/MessageLoop.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace readertest
{
   // Hears what a file tells and keeps it.
   class Listener: public Plotwell::TObserver
   {
   public:
      Listener() { SetSubscribedMessages(Plotwell::TMessageSet::All()); }
      void ObserverNotify(Plotwell::TObject *, std::uint32_t message, Plotwell::TObserverTag tag) override
      {
         heard.push_back(message);
         // The tag is a pointer to characters with this message and a number with LinesCounted.
         // The text is copied into a string here, so the characters need to live no longer than
         // the call.
         if(message == Plotwell::ViewFileMessage::HeaderUnreadable)
            texts.push_back(reinterpret_cast<char const *>(tag));
         if(message == Plotwell::ViewFileMessage::LinesCounted)
            counts.push_back(static_cast<std::uint32_t>(tag));
      }
      bool Heard(std::uint32_t message) const
      {
         return std::find(heard.begin(), heard.end(), message) != heard.end();
      }
      std::vector<std::uint32_t> heard;
      std::vector<std::string> texts;
      std::vector<std::uint32_t> counts;
   };

   // One reader of type File, its listener and a folder for its files.
   template <class File>
   struct Reader
   {
      testsupport::ScratchDir scratch;
      Listener listener;
      File *file = new File;

      Reader() { file->Subscribe(&listener); }
      ~Reader()
      {
         // Runs before the members are destroyed, so the file gives up its listener and its
         // reference while both listener and folder still exist.
         file->UnSubscribe(&listener);
         file->Release();
      }
      Reader(Reader const &) = delete;
      Reader &operator=(Reader const &) = delete;

      std::string write(std::string const &name, std::string const &bytes)
      {
         testsupport::write_file(scratch / name, bytes);
         return (scratch / name).string();
      }

      std::string path(std::string const &name) const { return (scratch / name).string(); }

      // Pumps the GUI thread's messages until the file says it has loaded.
      bool loaded(std::chrono::milliseconds timeout = std::chrono::seconds(20))
      {
         return platform::pump_until([&] { return listener.Heard(Plotwell::ViewFileMessage::LoadingFinished); }, timeout);
      }
   };
}

#endif
