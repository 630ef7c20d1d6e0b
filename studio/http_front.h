// The studio's connections. One thread owns every socket: it reads each
// request's head and body whole, each under a deadline of its own (a total,
// not a wait per byte), asks the gate about the head before the body is read
// or any worker is taken, and writes each answer out under a deadline too.
// Only a request that is complete and admitted reaches a worker, which runs
// it through the HTTP library's routes over the bytes already read; so a
// client that is slow, idle or silent costs a socket and a little memory,
// never a worker. Long polls run on workers of their own, so that however
// many are open the other requests keep theirs.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace kivdb_studio {

struct FrontLimits {
    // The whole head of a request, from the connection (or the end of the
    // previous answer on a kept connection) to its blank line.
    std::chrono::milliseconds head{10000};
    // The whole body, from the end of the head.
    std::chrono::milliseconds body{30000};
    // The whole answer, from when it is ready until the client has taken it.
    std::chrono::milliseconds answer{30000};
    std::size_t max_head = 16 << 10;
    std::size_t max_body = 1 << 20;
    // Sockets held at once; past it a new connection takes the place of the
    // one that has waited longest without sending a whole head.
    std::size_t max_connections = 256;
    int workers = 16;
    int long_polls = 64;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A request's head as it came: the request line and the headers in order.
struct RequestHead {
    std::string method;
    std::string target;  // the path and the query, as sent
    std::string version;
    HeaderList headers;

    std::string Path() const { return target.substr(0, target.find('?')); }
    std::string Query() const;
    // Case-insensitive, as header names are.
    std::size_t Count(std::string_view name) const;
    std::string Value(std::string_view name, std::size_t index = 0) const;
};

// An answer the front gives itself, without a worker.
struct FrontAnswer {
    int status = 200;
    std::string content_type;
    std::string body;
    HeaderList headers;
};

class HttpFront {
public:
    // Nothing: the request goes on; an answer: it is given and the connection closed.
    using Gate = std::function<std::optional<FrontAnswer>(const RequestHead&)>;
    using Classifier = std::function<bool(const RequestHead&)>;

    HttpFront();
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Where the routes are set; the library never listens itself.
    httplib::Server& routes();
    // Before Run.
    void SetLimits(const FrontLimits& limits) { limits_ = limits; }
    const FrontLimits& limits() const { return limits_; }
    void SetGate(Gate gate) { gate_ = std::move(gate); }
    void SetLongPoll(Classifier is_long_poll) { is_long_poll_ = std::move(is_long_poll); }
    // Headers every answer of the front's own carries.
    void SetAnswerHeaders(HeaderList headers) { answer_headers_ = std::move(headers); }

    // Listens on 127.0.0.1 at that port, or a free one for 0; the port, or -1.
    int Bind(int port);
    // Serves until Stop; the workers are gone when it returns.
    void Run();
    void Stop();

private:
    struct Engine;
    class Loop;
    std::unique_ptr<Engine> engine_;
    FrontLimits limits_;
    Gate gate_;
    Classifier is_long_poll_;
    HeaderList answer_headers_;
    int listener_ = -1;
    int wake_ = -1;  // an eventfd: Stop, and finished requests
    std::unique_ptr<Loop> loop_;
};

}  // namespace kivdb_studio
