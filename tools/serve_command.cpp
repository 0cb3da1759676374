// scenario_tool serve: a live view of a scenario in the browser. Compiles
// the two description files in memory whenever one is saved and serves the
// result to one page, on the loopback interface only.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "naming/file_names.h"
#include "platform/file_watcher.h"
#include "platform/files.h"
#include "platform/listen_socket.h"
#include "platform/signals.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "compiled/compiled_scenario.h"
#include "tools/identifiers.h"
#include "live/live_scenario.h"
#include "live/live_server.h"
#include "tools/report.h"

namespace tools {

using naming::scenario_id_from_line_name;
using naming::train_id_from_train_name;

namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr std::string_view kCommand = "scenario_tool serve";

// The identifier of an option or, failing that, of the file name.
std::optional<std::string> identifier(const std::optional<std::string>& typed,
                                      const std::optional<std::string>& from_name, const char* option,
                                      std::ostream& err) {
  if (!typed && !from_name) {
    err << "scenario_tool serve: the file names do not follow the naming rule; give " << option << '\n';
    return std::nullopt;
  }
  return typed_identifier(typed ? *typed : *from_name, "scenario_tool serve", option, err);
}

// What serve shows: the two description files, or a compiled set read
// back into texts; and the files whose saves make a new revision.
struct Served {
  LiveCompileRequest request;
  std::vector<std::string> watched;
};

// An identifier that cannot name files is told on err at once
// (typed_identifier); its failure has no line of its own.
platform::Status served_texts(const ServeOptions& options, std::ostream& err, Served& served) {
  const platform::Status usage{kExitUsage, {}, {}};
  const std::optional<std::string> scenario_from_name = scenario_id_from_line_name(options.line_path);
  const auto scenario_id = identifier(options.scenario_id, scenario_from_name, "--scenario-id", err);
  if (!scenario_id) return usage;
  const std::string typed_scenario = options.scenario_id ? *options.scenario_id : *scenario_from_name;
  const auto train_id =
      identifier(options.train_id, train_id_from_train_name(options.train_path, typed_scenario), "--train-id", err);
  if (!train_id) return usage;
  std::error_code no_folder;
  const auto absolute = [&no_folder](const std::string& path) {
    return std::filesystem::absolute(path, no_folder).lexically_normal().string();
  };
  served = Served{{options.line_path, options.train_path, *scenario_id, *train_id, options.no_plan,
                   absolute(options.line_path), absolute(options.train_path), {}},
                  {options.line_path, options.train_path}};
  return {};
}

// A compiled set: its identifiers from the options or, when the folder
// holds one scenario, from its scenario file; its three files watched, so
// that a compile into the folder shows at once.
platform::Status served_compiled_set(const ServeOptions& options, std::ostream& err, Served& served) {
  std::optional<std::string> scenario_id;
  std::optional<std::string> train_id;
  if (options.scenario_id || options.train_id) {
    if (!options.scenario_id || !options.train_id) {
      return platform::Status::failure(kExitUsage, "give both --scenario-id and --train-id, or neither");
    }
    scenario_id = typed_identifier(*options.scenario_id, kCommand, "--scenario-id", err);
    train_id = typed_identifier(*options.train_id, kCommand, "--train-id", err);
    if (!scenario_id || !train_id) return {kExitUsage, {}, {}};
  }
  const LoadedScenario loaded = load_compiled_scenario(options.compiled_folder, scenario_id, train_id);
  if (!loaded.scenario) return loaded.status;
  const CompiledScenario& set = *loaded.scenario;
  const std::string line_name = platform::join_path(options.compiled_folder,
                                                    naming::line_description_name(set.scenario_id));
  const std::string train_name = platform::join_path(
      options.compiled_folder, naming::train_description_name(set.scenario_id, set.train_id));
  LiveCompileRequest request{line_name, train_name, set.scenario_id, set.train_id, false, {}, {}, {}};
  request.compiled_folder = std::filesystem::absolute(options.compiled_folder).lexically_normal().string();
  served = Served{request, {set.route_path, set.scenario_path, set.line_data_path}};
  return {};
}

}  // namespace

int run_serve(const ServeOptions& options, std::ostream& out, std::ostream& err) {
  const bool compiled = !options.compiled_folder.empty();
  if (compiled == !(options.line_path.empty() && options.train_path.empty()) ||
      (!compiled && (options.line_path.empty() || options.train_path.empty()))) {
    err << "scenario_tool serve: give LINE and TRAIN, or --compiled DIR\n";
    return kExitUsage;
  }
  if (options.port < 0 || options.port > 65535) {
    err << "scenario_tool serve: --port " << options.port << " is not a port number (0 to 65535)\n";
    return kExitUsage;
  }
  // Standard output closed (>&-): the next file opened would take its
  // descriptor and get the address written into it, so /dev/null holds the
  // place. A pipe nobody reads (| true) fails the write instead of ending
  // the process by SIGPIPE. Either way the server goes on, telling it once
  // on standard error, which then carries everything.
  std::signal(SIGPIPE, SIG_IGN);
  bool output_closed = false;
  if (::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0 && null != STDOUT_FILENO) {
      ::dup2(null, STDOUT_FILENO);
      ::close(null);
    }
    output_closed = true;
  }

  Served served;
  const platform::Status found =
      compiled ? served_compiled_set(options, err, served) : served_texts(options, err, served);
  if (!found.ok()) return report(err, kCommand, found);

  // Ctrl-C, SIGTERM, SIGHUP and SIGQUIT are taken by one thread, which ends
  // the server; the others never see them. The user signals mean nothing
  // here and end nothing.
  const platform::StopSignals stop_signals;
  std::signal(SIGUSR1, SIG_IGN);
  std::signal(SIGUSR2, SIG_IGN);

  LiveScenario live(served.request);
  platform::FileWatcher watcher(served.watched);
  if (!watcher.status().ok()) return report(err, kCommand, watcher.status());
  live.recompile();

  const platform::ListeningSocket socket = platform::listen_on_loopback(options.port);
  if (socket.fd < 0) {
    err << "scenario_tool serve: cannot listen on " << kLoopback << ":" << options.port;
    if (socket.error == EADDRINUSE) err << ": the port is in use; give another with --port, or 0 for a free one";
    else if (socket.error != 0) err << ": " << std::strerror(socket.error);
    err << '\n';
    return kExitUnavailable;
  }
  // Every open page, slow client or idle connection takes a file
  // descriptor; the usual soft limit of 1024 would refuse them first.
  const LiveServerLimits limits;
  platform::raise_open_file_limit(static_cast<long>(limits.connections) + 64);
  std::string error;
  const std::unique_ptr<LiveServer> server = LiveServer::start(live, socket.fd, socket.port, limits, error);
  if (!server) {
    err << "scenario_tool serve: " << error << '\n';
    return kExitStopped;
  }
  std::thread follower([&] { live.follow(watcher); });

  const std::string url = "http://" + std::string(kLoopback) + ":" + std::to_string(socket.port) + "/";
  if (!output_closed) out << "serving " << url << std::endl;
  if (output_closed || !out) {
    err << "scenario_tool serve: standard output is closed or a broken pipe; going on with standard error "
           "alone\n";
  }
  // Where nobody may read standard output (a file, a closed pipe), the
  // address stands on standard error too.
  if (output_closed || !out || ::isatty(STDOUT_FILENO) == 0) {
    err << "scenario_tool serve: serving " << url << std::endl;
  }

  // Serves until Ctrl-C, SIGTERM, SIGHUP or SIGQUIT; then every stream
  // ends and every connection is closed, whatever the clients are doing.
  int stopped_by = 0;
  while (stopped_by == 0) stopped_by = stop_signals.wait_signal(std::chrono::milliseconds(1000));
  live.stop();
  watcher.stop();
  server->stop();
  follower.join();
  if (stopped_by != 0 && stopped_by != SIGINT) {
    err << "scenario_tool serve: stopped by " << platform::stop_signal_name(stopped_by) << '\n';
  }
  return kExitClean;
}

// The command line of `scenario_tool serve`.
Command serve_command() {
  return {"serve",
          "Show LINE and TRAIN in the browser, compiled again at every save (http://127.0.0.1 only).",
          [](CLI::App& command) {
            auto options = std::make_shared<ServeOptions>();
            command.add_option("LINE", options->line_path, "Line description file (S_linea.txt)");
            command.add_option("TRAIN", options->train_path, "Train description file (S_T-.txt)");
            command.add_option("--compiled", options->compiled_folder,
                               "Instead of LINE and TRAIN: show the compiled set in DIR (S_T.dat, S_T.sim, "
                               "S_linea.dat), read-only, redrawn whenever it is compiled again")
                ->type_name("DIR");
            command.add_option("--port", options->port, "Port to listen on; 0 takes a free one")
                ->capture_default_str();
            command.add_option("--scenario-id", options->scenario_id,
                               "Scenario identifier S (default: from LINE's name, S_linea.txt)");
            command.add_option("--train-id", options->train_id,
                               "Train identifier T (default: from TRAIN's name, S_T-.txt)");
            command.add_flag("--no-plan", options->no_plan, "No track plan");
            command.footer(
                "Prints its address (also on standard error when standard output is no terminal) and runs until "
                "Ctrl-C, SIGTERM, SIGHUP or SIGQUIT. With standard output closed or a broken pipe (serve ... | "
                "true) it says so once on standard error and goes on serving, its messages on standard error "
                "alone. Exit status: 0 stopped by one of them, 2 a file cannot be "
                "watched or the server failed, 64 bad usage, 69 the port cannot be listened on (in use by "
                "another program).");
            return CommandRunner([options](std::ostream& out, std::ostream& err) {
              return run_serve(*options, out, err);
            });
          }};
}

}  // namespace tools
