/*
 * Compiles the request under compile_mutex_, one compile at a time, and keeps a cached drawing
 * from one compile to the next. Each result is published as a revision number and a shared JSON
 * text, set together under mutex_. current() reads both in one locked step. wait_past() sleeps on
 * changed_ until a newer revision arrives or stop() sets its flag.
 */
#include "live/live_scenario.h"

#include "live/scenario_payload.h"
#include "text/utf8.h"

namespace tools {

LiveScenario::LiveScenario(LiveCompileRequest request) : request_(std::move(request)) {}

void LiveScenario::recompile() {
  std::lock_guard compile_lock(compile_mutex_);
  const LiveCompile compiled = compile_live(request_);
  std::uint64_t revision = 0;
  {
    std::lock_guard lock(mutex_);
    revision = revision_ + 1;
  }
  // A compile with errors draws only while there is no better drawing.
  const bool clean = compiled.errors == 0;
  // Example: revision 3 compiles clean and is drawn. Revision 4 has errors and leaves the drawing
  // of 3, with drawing_revision 3. Revision 5 is clean again and replaces it. A compile that
  // yields no model never changes the drawing.
  if (compiled.model && (clean || drawing_.is_null() || drawing_has_errors_)) {
    drawing_ = drawing_json(*compiled.model);
    drawing_revision_ = revision;
    drawing_has_errors_ = !clean;
  }
  nlohmann::json payload = {{"revision", revision},
                            {"scenario_id", text::windows1252_to_utf8(request_.scenario_id)},
                            {"train_id", text::windows1252_to_utf8(request_.train_id)},
                            {"line_file", request_.line_path},
                            {"train_file", request_.train_path},
                            {"errors", compiled.errors},
                            {"diagnostics", compiled.diagnostics},
                            {"diagnostic_positions", compiled.positions},
                            {"drawing_revision", nullptr},
                            {"drawing_has_errors", drawing_has_errors_}};
  if (!drawing_.is_null()) {
    payload["drawing_revision"] = drawing_revision_;
    // The drawing's keys sit at the top level of the payload, beside the revision and diagnostics
    // fields, not under a key of their own.
    for (const auto& item : drawing_.items()) payload[item.key()] = item.value();
  }
  // With replace, bytes that are not valid UTF-8 become replacement characters instead of making
  // dump() throw.
  auto text = std::make_shared<const std::string>(payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  {
    std::lock_guard lock(mutex_);
    revision_ = revision;
    payload_ = std::move(text);
  }
  changed_.notify_all();
}

LiveScenario::Snapshot LiveScenario::current() const {
  std::lock_guard lock(mutex_);
  return {revision_, payload_};
}

std::uint64_t LiveScenario::wait_past(std::uint64_t seen, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // On timeout the predicate is false and the returned revision may still equal seen, so the
  // caller must compare.
  changed_.wait_for(lock, timeout, [&] { return revision_ > seen || stopped_; });
  return revision_;
}

void LiveScenario::follow(platform::FileWatcher& watcher) {
  while (watcher.wait_for_change() == platform::FileWatcher::Wait::kChanged) recompile();
}

void LiveScenario::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

bool LiveScenario::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

}  // namespace tools
