// The server on two file descriptors: poll for input, wake for due
// diagnostics, write every message whole.
#include <fcntl.h>
#include <malloc.h>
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

// A pipe a finished diagnostic job writes a byte into, to wake the loop.
struct WakePipe {
    int fds[2] = {-1, -1};
    WakePipe() {
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) fds[0] = fds[1] = -1;
    }
    ~WakePipe() {
        for (int fd : fds)
            if (fd >= 0) close(fd);
    }
    bool Works() const { return fds[0] >= 0; }
    void Drain() const {
        char bytes[64];
        while (read(fds[0], bytes, sizeof bytes) > 0) {
        }
    }
};

}  // namespace

int RunServer(const ServerOptions& options, int in_fd, int out_fd) {
    // One pool of storage for every thread: what a diagnostic pass lets go
    // of serves the next pass and the requests, wherever they run, instead
    // of staying with the thread that freed it (the process is the
    // server's alone).
    mallopt(M_ARENA_MAX, 1);
    bool output_ok = true;
    // Made before the server, so that it outlives the jobs that write to it.
    const WakePipe wake_pipe;
    Server server(options, [&](const std::string& body) {
        if (output_ok) output_ok = WriteAll(out_fd, Frame(body));
    });
    if (wake_pipe.Works())
        server.SetWake([fd = wake_pipe.fds[1]] {
            const char byte = 1;
            // A full pipe already wakes the loop.
            [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
        });
    MessageReader reader;
    char chunk[1 << 16];
    bool input_open = true;
    while (input_open && output_ok && !server.Exited()) {
        std::int64_t now = Milliseconds();
        std::int64_t wake = server.NextDue();
        // Until the next waiting job is due; a job that finishes wakes the
        // loop (without the pipe, it looks every few milliseconds).
        int timeout = wake < 0 ? -1 : wake <= now ? 0 : static_cast<int>(wake - now);
        if (server.Busy() && !wake_pipe.Works() && (timeout < 0 || timeout > 5)) timeout = 5;
        pollfd ready_fds[2] = {{in_fd, POLLIN, 0}, {wake_pipe.fds[0], POLLIN, 0}};
        int ready = poll(ready_fds, wake_pipe.Works() ? 2 : 1, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0 && (ready_fds[1].revents & POLLIN)) wake_pipe.Drain();
        const pollfd& input = ready_fds[0];
        if (ready > 0 && input.revents != 0) {
            ssize_t got = read(in_fd, chunk, sizeof chunk);
            if (got < 0 && errno != EINTR && errno != EAGAIN) break;
            if (got == 0) input_open = false;
            if (got > 0) reader.Feed(std::string_view(chunk, static_cast<std::size_t>(got)));
            std::string body, error;
            while (!server.Exited() && reader.Next(body, error)) {
                if (!error.empty()) server.ReportBrokenFrame(error);
                else server.Take(std::move(body), Milliseconds());
            }
        }
        server.Tick(Milliseconds());
    }
    return server.ExitCode();
}

}  // namespace kivdb_lsp
