// The message loop's core, without any input or output of its own: bodies
// in, bodies out through `send`. Time comes from the caller (milliseconds of
// a steady clock), so tests can step it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "lsp/world.h"

namespace kivdb_lsp {

class Server {
public:
    Server(const ServerOptions& options, std::function<void(const std::string& body)> send);

    // One message body, as framed on the stream.
    void Receive(std::string_view body, std::int64_t now);
    // The same, handed over: the body is let go of once it is parsed, so a
    // large document's message is not held beside its text.
    void Take(std::string&& body, std::int64_t now);
    // A frame that could not be read: answered as a parse error.
    void ReportBrokenFrame(const std::string& why);
    // Starts due diagnostic jobs and publishes finished ones.
    void Tick(std::int64_t now, bool wait = false);
    // When the next waiting diagnostic job is due (-1 for none), and whether
    // jobs are running, whose results Tick publishes.
    std::int64_t NextDue() const { return world_.diagnostics.NextDue(); }
    bool Busy() const { return world_.diagnostics.Running(); }
    // Called from a diagnostic job's thread when it has finished.
    void SetWake(std::function<void()> wake) { world_.diagnostics.SetWake(std::move(wake)); }
    bool Exited() const { return world_.phase == Phase::Exited; }
    int ExitCode() const { return world_.exit_code; }

private:
    World world_;
    std::function<void(const std::string&)> send_;
    void Handle(nlohmann::json& message);
    void SendJson(const nlohmann::json& message);
    void Error(const nlohmann::json& id, int code, const std::string& message);
};

// Reads framed messages from `in_fd` and writes to `out_fd` until exit or the
// end of the input; gives the exit status.
int RunServer(const ServerOptions& options, int in_fd, int out_fd);

}  // namespace kivdb_lsp
