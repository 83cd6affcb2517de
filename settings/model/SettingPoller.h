#ifndef SETTINGS_MODEL_SETTINGPOLLER_H
#define SETTINGS_MODEL_SETTINGPOLLER_H

#include "settings/model/SessionBase.h"
#include "settings/model/Setting.h"
#include "settings/model/TransactionClient.h"

#include "settings/components/Message.h"

#include "core/SharedPtr.h"

#include <cstdint>
#include <iosfwd>
#include <list>

namespace Qel::Prydon
{
   // Reads the current values of chosen settings into those same setting
   // objects, values in pieces included, and tells the deriving class how
   // the poll ended. Idle (settings may be added) until start; polling until
   // on_complete. GUI thread only.
   class SettingPoller: public TransactionClient
   {
   public:
      enum outcome_type: std::uint32_t
      {
         outcome_unknown = 0,
         outcome_success = 1,
         outcome_link_failed = 2,
         outcome_timed_out = 3,
         outcome_protocol_error = 4
      };

      struct FragmentJob
      {
         SharedPtr<Setting> setting;
         SharedPtr<Message> buffer;
      };

      // A value in pieces grows no further: the poll fails instead.
      static constexpr std::uint32_t max_fragmented_value = 1u << 20;

      SettingPoller() = default;
      ~SettingPoller() override;

      // Ignored while a poll runs.
      void add_setting(SharedPtr<Setting> const &setting);

      // Ignored while a poll runs.
      virtual void start(SharedPtr<SessionBase> session_, std::uint16_t security_code_);
      virtual void on_complete(std::uint32_t outcome) = 0;

      void on_message(SharedPtr<Message> &request, SharedPtr<Message> &reply) override;
      void on_failure(SharedPtr<Message> &request, std::uint32_t failure_code) override;

      bool is_polling() const
      { return session.get_rep() != nullptr; }
      std::list<SharedPtr<Setting>> const &get_poll_list() const
      { return poll_list; }
      std::list<FragmentJob> const &get_fragment_jobs() const
      { return fragment_jobs; }

      static void format_outcome(std::ostream &out, std::uint32_t outcome);

   private:
      void send_next();
      void send(SharedPtr<Message> const &request);
      void on_settings_reply(Message &reply);
      void on_fragment_reply(Message &reply);
      void finish(std::uint32_t outcome);

      SharedPtr<SessionBase> session;
      std::list<SharedPtr<Setting>> poll_list;
      std::list<FragmentJob> fragment_jobs;
      std::uint16_t security_code = 0;
   };
}

#endif
