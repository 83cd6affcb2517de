#ifndef PLOTWELL_DATAFILES_TINDEXHOST_H
#define PLOTWELL_DATAFILES_TINDEXHOST_H

#include <cstddef>

namespace Plotwell
{
   class TTextIndexer;
   class TThread;

   // The threads the indexers of array files share, so that a file of
   // thousands of arrays, each in a window of its own, costs no thread per
   // window: each indexer lives on one of a few host threads, which take the
   // messages of all of theirs and give each a pass in turn, and the
   // locators and the id finders run one after another on a few more. The
   // threads start with the first use and stay until the program ends.
   class TIndexHost
   {
   public:
      static constexpr std::size_t Hosts = 2;
      static constexpr std::size_t Locators = 3;

      static TIndexHost &Instance();

      // Takes the indexer in: opened on a host thread and passed over until
      // it leaves, or ends of itself when it has nothing to wait for.
      void Enter(TTextIndexer &indexer);
      // Closes it on its host thread, and waits; any thread but a host's.
      // Once for each Enter.
      void Leave(TTextIndexer &indexer);

      // Runs the task (a locator, an id finder) on a worker once those
      // before it have run.
      void Locate(TThread &task);
      // The same for a task no one waits for: freed once it has run.
      void RunAndFree(TThread *task);
      // Waits until the task has run, or takes it from the queue when it
      // has not begun; with stop, asks it to end first.
      void Finish(TThread &task, bool stop);

   private:
      struct Impl;
      struct Thread;

      TIndexHost();
      ~TIndexHost();
      void Host(Thread &host, void *ready);
      void RunLocators();

      Impl *impl;
   };
}

#endif
