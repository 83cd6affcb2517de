/*
 * Owns the process's message services in one static struct and lends out plain pointers to them. A
 * pointer from a getter is valid only until the stop call, so callers should ask again rather than
 * keep it.
 */
#include "plotwell/runtime/QelMessageServices.h"

#include <memory>

namespace Plotwell
{
   namespace
   {
      struct Services
      {
         std::unique_ptr<TqelsynchronousMessageRouter> synchronous;
         std::unique_ptr<TqelAsynchronousMessageRouter> asynchronous;
         std::unique_ptr<TAsynchronousDeleter> deleter;
         std::unique_ptr<TQelOneShot> oneShot;
      };

      // GUI thread only.
      Services services;
   }

   void StartQelMessageServices()
   {
      if(services.synchronous)
         return;
      // Everything is built in a local first: if a constructor throws, what was already made is
      // freed and services stays empty, so a later start can try again.
      Services made;
      made.synchronous = std::make_unique<TqelsynchronousMessageRouter>();
      made.asynchronous = std::make_unique<TqelAsynchronousMessageRouter>();
      made.deleter = std::make_unique<TAsynchronousDeleter>();
      made.oneShot = std::make_unique<TQelOneShot>();
      services = std::move(made);
   }

   void StopQelMessageServices()
   {
      // Explicit resets fix the order; the struct's own destructor would free the members in
      // reverse.
      services.synchronous.reset();
      services.asynchronous.reset();
      services.deleter.reset();
      services.oneShot.reset();
   }

   TqelsynchronousMessageRouter *QelSynchronousRouter() noexcept
   {
      return services.synchronous.get();
   }

   TqelAsynchronousMessageRouter *QelAsynchronousRouter() noexcept
   {
      return services.asynchronous.get();
   }

   TAsynchronousDeleter *QelAsynchronousDeleter() noexcept
   {
      return services.deleter.get();
   }
}
