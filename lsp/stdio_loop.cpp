// The server on two file descriptors: poll for input, wake for due
// diagnostics, write every message whole.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "lsp/framing.h"
#include "lsp/server.h"

namespace kivdb_lsp {

namespace {

std::int64_t Milliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool WriteAll(int fd, const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

int RunServer(const ServerOptions& options, int in_fd, int out_fd) {
    bool output_ok = true;
    Server server(options, [&](const std::string& body) {
        if (output_ok) output_ok = WriteAll(out_fd, Frame(body));
    });
    MessageReader reader;
    char chunk[1 << 16];
    bool input_open = true;
    while (input_open && output_ok && !server.Exited()) {
        std::int64_t now = Milliseconds();
        std::int64_t wake = server.NextDue();
        // While jobs run, look at them every few milliseconds.
        int timeout = server.Busy() ? 5 : wake < 0 ? -1 : wake <= now ? 0 : static_cast<int>(wake - now);
        pollfd input{in_fd, POLLIN, 0};
        int ready = poll(&input, 1, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            ssize_t got = read(in_fd, chunk, sizeof chunk);
            if (got < 0 && errno != EINTR && errno != EAGAIN) break;
            if (got == 0) input_open = false;
            if (got > 0) reader.Feed(std::string_view(chunk, static_cast<std::size_t>(got)));
            std::string body, error;
            while (!server.Exited() && reader.Next(body, error)) {
                if (!error.empty()) server.ReportBrokenFrame(error);
                else server.Receive(body, Milliseconds());
            }
        }
        server.Tick(Milliseconds());
    }
    return server.ExitCode();
}

}  // namespace kivdb_lsp
