/*
 * Serves HTTP on a loopback port with one event-loop thread that does the reading and sending, and
 * two pools of threads that compute answers. The loop gathers a whole request in memory, checks
 * its head and size and posts it to a pool; the worker runs the library's routing over an
 * in-memory stream and hands the answer back through done_ and the wake_ eventfd. Connections and
 * their phases belong to the loop's thread and take no lock; done_ has a mutex and stopping_ is
 * atomic because other threads reach them. Bind must succeed before Run, which returns after Stop.
 */
#include "studio/http_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace kivdb_studio {

namespace {

using Clock = std::chrono::steady_clock;

// The sizes are compared first because std::equal would read past the end of a shorter b. The
// casts keep bytes above 127 from reaching tolower as negative numbers, which is undefined.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Serves only the answers the front writes itself. Any other status gets a general phrase, which
// does no harm as clients go by the number.
const char* Reason(int status) {
    switch (status) {
        case 303: return "See Other";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

// A request's bytes, read already, as the library's stream; what it writes
// is kept for the front to send.
class BufferedStream : public httplib::Stream {
public:
    BufferedStream(std::string_view request, std::string& answer, int port)
        : request_(request), answer_(answer), port_(port) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    // Hands out at most what is left, and 0 once the request is used up, which the library takes
    // as the end of the stream. It never blocks, so a worker is not held by a slow client.
    ssize_t read(char* data, size_t size) override {
        size = std::min(size, request_.size());
        std::memcpy(data, request_.data(), size);
        request_.remove_prefix(size);
        return static_cast<ssize_t>(size);
    }
    ssize_t write(const char* data, size_t size) override {
        answer_.append(data, size);
        return static_cast<ssize_t>(size);
    }
    // The listener is bound to the loopback address alone, so the address can be a constant; only
    // the port differs between clients.
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = port_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 0;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    std::string_view request_;
    std::string& answer_;
    int port_;
};

// Threads that run what they are given, in order.
class Workers {
public:
    explicit Workers(int count) {
        for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
    }
    // Tasks still queued are dropped, while those already running are finished, since join waits
    // for them. A task that waits for long therefore delays this destructor.
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        ready_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }
    // False, and nothing queued, when `only_if_idle` and every thread is busy.
    bool Post(std::function<void()> task, bool only_if_idle) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counts queued tasks as well as running ones, as each will take a thread. With 4
            // threads, 3 busy and 1 task queued, 3 + 1 >= 4 refuses the next.
            if (only_if_idle && busy_ + queue_.size() >= threads_.size()) return false;
            queue_.push_back(std::move(task));
        }
        ready_.notify_one();
        return true;
    }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // Stopping is tested before the queue, so no further task starts once the destructor
            // has run its locked part.
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            std::function<void()> task = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
            // The lock is let go while the task runs, so others can post and run; busy_ was raised
            // before that, so Post never sees a taken task as an idle thread.
            lock.unlock();
            task();
            lock.lock();
            --busy_;
        }
    }
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    std::size_t busy_ = 0;
    bool stopping_ = false;
    // Declared last: the threads start in the constructor and use the mutex, the queue and the
    // flags at once, so those must exist already.
    std::vector<std::thread> threads_;
};

// Leaves -1 behind, so closing the same descriptor variable twice does nothing the second time.
// Bind and the destructor rely on this.
void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

// Splits at the first question mark: "/a?x=1?2" gives "x=1?2". A target without one and a target
// ending in one both give an empty text.
std::string RequestHead::Query() const {
    std::size_t mark = target.find('?');
    return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

std::size_t RequestHead::Count(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); }));
}

// The index goes down only on a matching name, because the name is tested first: index 1 passes
// over the first header of that name and returns the second. Too few matches give an empty text,
// the same as an empty value; Count tells them apart.
std::string RequestHead::Value(std::string_view name, std::size_t index) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name) && index-- == 0) return value;
    return {};
}

// The library's server, run over streams the front gives it.
struct HttpFront::Engine : httplib::Server {
    // The answer's bytes; `close` when the connection is not to be kept.
    std::string Handle(std::string_view request, int port, bool keep, bool& close) {
        // The stream holds references to the request and to this string, so both must outlive
        // process_request. Exactly one request is processed per call; the loop, not the library,
        // decides about the next one.
        std::string answer;
        BufferedStream stream(request, answer, port);
        bool closed = false;
        process_request(stream, !keep, closed, nullptr);
        close = closed || !keep;
        return answer;
    }
};

class HttpFront::Loop {
public:
    explicit Loop(HttpFront& front) : front_(front) {}

    void Run() {
        // The limits are copied once here, so a later change to the front's own limits does not
        // reach a running loop.
        limits_ = front_.limits_;
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        if (epoll_ < 0) return;
        Watch(front_.listener_, EPOLLIN, kListener);
        Watch(front_.wake_, EPOLLIN, kWake);
        {
            // Two pools, so that long polls sitting in their wait cannot use up the threads
            // ordinary requests need. They live in this block so that both are joined before
            // epoll_ is closed.
            Workers workers(limits_.workers), long_polls(limits_.long_polls);
            workers_ = &workers;
            long_polls_ = &long_polls;
            while (!stopping_.load()) Turn();
            for (auto& [id, connection] : connections_) Close(connection.fd);
            connections_.clear();
            // The workers finish what they run (a long poll sees the server
            // stop) and are joined here.
        }
        Close(epoll_);
    }

    void Stop() { stopping_ = true; }

    // From a worker: the answer to a connection's request.
    void Finished(std::uint64_t id, std::string answer, bool close) {
        {
            // The answer is queued before the eventfd is written. The other way round the loop
            // could wake, find nothing and sleep on with the answer waiting.
            std::lock_guard<std::mutex> lock(done_mutex_);
            done_.push_back({id, std::move(answer), close});
        }
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(front_.wake_, &one, sizeof one);
    }

private:
    // A request goes Head, Body, Running, Writing, then back to Head on a kept connection or on to
    // Draining on one to be closed. Answers of the front's own skip the phases before Writing that
    // they do not need.
    enum class Phase { Head, Body, Running, Writing, Draining };
    // These share the number space of connection ids in the epoll events, which is why next_id_
    // starts at 2.
    static constexpr std::uint64_t kListener = 0, kWake = 1;

    struct Connection {
        int fd = -1;
        int port = 0;
        Phase phase = Phase::Head;
        // When the current phase must be over; not looked at while Running, where the time is the
        // worker's and not the client's.
        Clock::time_point deadline;
        Clock::time_point waiting_since;  // for the choice of whom to drop
        std::string in;                   // what has been read and not yet served
        std::size_t head_size = 0;        // of the head in `in`, once whole
        std::size_t body_size = 0;
        bool keep = true;       // the client may send another request
        bool continued = false; // an interim "100 Continue" was sent
        bool gone = false;      // the client went away while its request ran
        bool long_poll = false;
        std::string out;
        std::size_t sent = 0;
        bool close_after = false;
    };
    struct Done {
        std::uint64_t id;
        std::string answer;
        bool close;
    };

    void Watch(int fd, std::uint32_t events, std::uint64_t id, int op = EPOLL_CTL_ADD) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = id;
        ::epoll_ctl(epoll_, op, fd, &event);
    }

    void Turn() {
        int timeout = -1;
        Clock::time_point now = Clock::now();
        for (auto& [id, c] : connections_)
            if (c.phase != Phase::Running) {
                // The cast cuts off fractions, so one millisecond is added: with 0.4 ms left the
                // wait is 1, not 0, which would spin until the deadline. A deadline already past
                // gives 0 or 1.
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.deadline - now).count() + 1;
                timeout = timeout < 0 ? static_cast<int>(std::max<long long>(left, 0))
                                      : std::min(timeout, static_cast<int>(std::max<long long>(left, 0)));
            }
        epoll_event events[64];
        int n = ::epoll_wait(epoll_, events, 64, timeout);
        // An id is looked up afresh for each event, since an earlier one of the same batch, such
        // as an accept that made room, may have dropped that connection.
        for (int i = 0; i < n && !stopping_.load(); ++i) {
            std::uint64_t id = events[i].data.u64;
            if (id == kListener) Accept();
            else if (id == kWake) Wake();
            else if (auto it = connections_.find(id); it != connections_.end()) Ready(id, it->second, events[i].events);
        }
        Expire();
    }

    void Accept() {
        for (;;) {
            sockaddr_in peer{};
            socklen_t length = sizeof peer;
            int fd = ::accept4(front_.listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            // At the limit a newcomer takes the place of a connection still waiting for its head.
            // If there is none, all are busy with a request or an answer and the newcomer is
            // closed instead.
            if (connections_.size() >= limits_.max_connections && !DropLongestWaiting()) {
                ::close(fd);
                continue;
            }
            int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::uint64_t id = next_id_++;
            Connection& c = connections_[id];
            c.fd = fd;
            c.port = ntohs(peer.sin_port);
            StartRequest(c, Clock::now());
            Watch(fd, EPOLLIN, id);
        }
    }

    // Makes room: the connection that has waited longest without a whole
    // head goes (an idle kept connection among them).
    bool DropLongestWaiting() {
        auto oldest = connections_.end();
        for (auto it = connections_.begin(); it != connections_.end(); ++it)
            if (it->second.phase == Phase::Head &&
                (oldest == connections_.end() || it->second.waiting_since < oldest->second.waiting_since))
                oldest = it;
        if (oldest == connections_.end()) return false;
        Drop(oldest);
        return true;
    }

    void Drop(std::map<std::uint64_t, Connection>::iterator it) {
        Close(it->second.fd);
        connections_.erase(it);
    }
    void Drop(std::uint64_t id) {
        if (auto it = connections_.find(id); it != connections_.end()) Drop(it);
    }

    // Leaves `in` alone: on a kept connection it may already hold the start of the next request.
    // The head's time limit starts now, so it also bounds how long a kept connection may sit idle.
    void StartRequest(Connection& c, Clock::time_point now) {
        c.phase = Phase::Head;
        c.deadline = now + limits_.head;
        c.waiting_since = now;
        c.head_size = c.body_size = 0;
        c.continued = false;
    }

    void Wake() {
        std::uint64_t count;
        // Reading resets the counter, so several answers finished meanwhile cost one wake. It
        // comes before the swap: an answer queued after the swap is followed by its own write and
        // wakes the loop again.
        [[maybe_unused]] ssize_t ignored = ::read(front_.wake_, &count, sizeof count);
        std::vector<Done> done;
        {
            std::lock_guard<std::mutex> lock(done_mutex_);
            done.swap(done_);
        }
        for (Done& d : done) {
            auto it = connections_.find(d.id);
            if (it == connections_.end()) continue;
            Connection& c = it->second;
            // The connection was kept until now so that its id stayed known while the worker ran;
            // there is nobody left to send to.
            if (c.gone) {
                Drop(it);
                continue;
            }
            // The interim answer went out already.
            constexpr std::string_view interim = "HTTP/1.1 100 Continue\r\n\r\n";
            if (c.continued && d.answer.compare(0, interim.size(), interim) == 0) d.answer.erase(0, interim.size());
            Answer(d.id, c, std::move(d.answer), d.close || !c.keep);
        }
    }

    void Ready(std::uint64_t id, Connection& c, std::uint32_t events) {
        if (c.phase == Phase::Running) {
            // Nothing is read meanwhile; a client that went away is forgotten once its answer is ready.
            if (events & (EPOLLHUP | EPOLLERR)) {
                ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
                // Hang-up and error are reported even with no events asked for, so the descriptor
                // was taken out of epoll; otherwise each turn would return at once until the
                // worker is done.
                c.gone = true;
            }
            return;
        }
        if (c.phase == Phase::Writing) return Send(id, c);
        if (c.phase == Phase::Draining) {
            char sink[4096];
            ssize_t n;
            while ((n = ::recv(c.fd, sink, sizeof sink, 0)) > 0) {
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) Drop(id);
            return;
        }
        // Head or body: read what is wanted, never more than the limits.
        for (;;) {
            // One byte more than the head's limit is read, so that an oversized head can be told
            // from one that just fits. For a body the count ends exactly at its last byte, leaving
            // any next request in the socket.
            std::size_t want = c.phase == Phase::Head ? limits_.max_head + 1 - std::min(c.in.size(), limits_.max_head + 1)
                                                      : c.head_size + c.body_size - c.in.size();
            if (want == 0) break;
            want = std::min<std::size_t>(want, 64 << 10);
            std::size_t had = c.in.size();
            c.in.resize(had + want);
            ssize_t n = ::recv(c.fd, c.in.data() + had, want, 0);
            // Cuts the buffer back to what really arrived; an error, n = -1, adds nothing.
            c.in.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            if (n == 0) return Drop(id);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) break;
                return Drop(id);
            }
            // A short read means the socket is empty for now. Epoll here is level-triggered, so
            // bytes arriving later are reported again.
            if (static_cast<std::size_t>(n) < want) break;
        }
        Advance(id, c);
    }

    // Takes the request as far as the bytes read allow.
    void Advance(std::uint64_t id, Connection& c) {
        if (c.phase == Phase::Head) {
            std::size_t end = c.in.find("\r\n\r\n");
            // A terminator found beyond the limit counts as too large as well: `in` then holds at
            // least end + 4 bytes, so the test below refuses it.
            if (end == std::string::npos || end + 4 > limits_.max_head) {
                if (c.in.size() > limits_.max_head)
                    Refuse(id, c, 431, "the request's head is larger than " + std::to_string(limits_.max_head) + " bytes");
                return;
            }
            c.head_size = end + 4;
            RequestHead head;
            std::string why;
            if (!ParseHead(std::string_view(c.in).substr(0, end), head, c.body_size, why)) {
                // ParseHead leaves `why` empty only for a Transfer-Encoding, which is how 411 is
                // told from 400.
                int status = why.empty() ? 411 : 400;
                return Refuse(id, c, status, why.empty() ? "a body needs a Content-Length" : why);
            }
            if (front_.gate_)
                if (std::optional<FrontAnswer> answer = front_.gate_(head)) return Give(id, c, *answer);
            // Judged from the declared length, before more of the body is read, so an oversized
            // one never fills memory. The gate has had its say first, on the head alone.
            if (c.body_size > limits_.max_body)
                return Refuse(id, c, 413, "the body is larger than " + std::to_string(limits_.max_body) + " bytes");
            // Anything but HTTP/1.1 is closed after its answer, even if it asks to be kept.
            c.keep = head.version == "HTTP/1.1" && !SameName(head.Value("Connection"), "close");
            c.long_poll = front_.is_long_poll_ && front_.is_long_poll_(head);
            c.phase = Phase::Body;
            c.deadline = Clock::now() + limits_.body;
            // The interim answer is sent only while part of the body is missing. It must come from
            // here, as the library sees the request only when it is whole, and a client waiting
            // for it would never send the body.
            if (c.body_size > 0 && c.in.size() < c.head_size + c.body_size && SameName(head.Value("Expect"), "100-continue")) {
                constexpr std::string_view interim = "HTTP/1.1 100 Continue\r\n\r\n";
                c.continued = ::send(c.fd, interim.data(), interim.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(interim.size());
            }
        }
        if (c.phase == Phase::Body && c.in.size() >= c.head_size + c.body_size) Dispatch(id, c);
    }

    // The head without its Accept-Encoding lines: over loopback compressing
    // an answer only costs (the preview's page, with its font, took seconds
    // a version). The head has been parsed: no folded lines.
    static std::string WithoutCompression(std::string_view head) {
        std::string kept;
        kept.reserve(head.size());
        while (!head.empty()) {
            std::size_t end = head.find("\r\n");
            std::string_view line = head.substr(0, end == std::string_view::npos ? head.size() : end + 2);
            head.remove_prefix(line.size());
            std::size_t colon = line.find(':');
            // The blank line that ends the head has no colon and so is kept; without it the body
            // appended later would be read as headers.
            if (colon == std::string_view::npos || !SameName(line.substr(0, colon), "Accept-Encoding")) kept.append(line);
        }
        return kept;
    }

    // Splits the head; false with `why` for a malformed one (empty `why`:
    // a body without a length).
    static bool ParseHead(std::string_view text, RequestHead& head, std::size_t& body, std::string& why) {
        // Set in advance as the reason for every plain `return false` below; the cases with
        // another reason replace it.
        why = "the request's head is malformed";
        std::size_t line_end = text.find("\r\n");
        std::string_view line = text.substr(0, line_end);
        std::size_t first = line.find(' '), last = line.rfind(' ');
        // Two separate blanks are needed, around the target. "GET /" has one, so first equals last
        // and it is refused.
        if (first == std::string_view::npos || first == last || first == 0) return false;
        head.method = line.substr(0, first);
        head.target = line.substr(first + 1, last - first - 1);
        head.version = line.substr(last + 1);
        if (head.target.empty() || head.target.front() != '/' || head.version.compare(0, 5, "HTTP/") != 0) return false;
        while (line_end != std::string_view::npos) {
            std::size_t start = line_end + 2;
            line_end = text.find("\r\n", start);
            line = text.substr(start, line_end == std::string_view::npos ? std::string_view::npos : line_end - start);
            std::size_t colon = line.find(':');
            // A folded line or a name with blanks is refused, not guessed at.
            if (colon == 0 || colon == std::string_view::npos || line.front() == ' ' || line.front() == '\t' ||
                line.substr(0, colon).find_first_of(" \t") != std::string_view::npos)
                return false;
            head.headers.emplace_back(std::string(line.substr(0, colon)), std::string(Trimmed(line.substr(colon + 1))));
        }
        body = 0;
        // Chunked bodies are not taken: the loop must know from the head alone where a request
        // ends.
        if (head.Count("Transfer-Encoding") > 0) {
            why.clear();
            return false;
        }
        std::size_t lengths = head.Count("Content-Length");
        if (lengths > 1) {
            why = "the request has more than one Content-Length";
            return false;
        }
        if (lengths == 1) {
            std::string value = head.Value("Content-Length");
            // Digits only, so no sign or blank passes, and at most 18 of them, so stoull cannot
            // overflow: the largest is just under 10^18 and 64 bits hold more than 1.8 * 10^19.
            if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos) return false;
            body = std::stoull(value);
        }
        return true;
    }

    void Dispatch(std::uint64_t id, Connection& c) {
        std::size_t size = c.head_size + c.body_size;
        std::string request = WithoutCompression(std::string_view(c.in).substr(0, c.head_size));
        request.append(c.in, c.head_size, c.body_size);
        // Only this request is removed; bytes of a following one that came with it stay for after
        // the answer.
        c.in.erase(0, size);
        c.phase = Phase::Running;
        // Asks for no events while the request runs. With input still watched, a client's unread
        // bytes would wake the loop over and over.
        Watch(c.fd, 0, id, EPOLL_CTL_MOD);
        bool keep = c.keep;
        int port = c.port;
        // The task owns copies and the id, never a reference to the connection, which belongs to
        // the loop's thread and may be gone before the worker ends.
        auto task = [this, id, request = std::move(request), port, keep] {
            bool close = true;
            std::string answer = front_.engine_->Handle(request, port, keep, close);
            Finished(id, std::move(answer), close);
        };
        // Ordinary requests queue until a worker is free. A long poll is not queued, since the
        // wait ahead of it could be as long as another poll's whole patience.
        if (!c.long_poll) {
            workers_->Post(task, false);
        } else if (!long_polls_->Post(task, true)) {
            // Every long-poll worker waits already: this one is asked to come back.
            FrontAnswer busy{503, "application/json", "{\"error\":\"too many long polls at once; try again\"}",
                             {{"Retry-After", "1"}}};
            Give(id, c, busy, c.keep);
        }
    }

    void Refuse(std::uint64_t id, Connection& c, int status, const std::string& why) {
        Give(id, c, FrontAnswer{status, "text/plain; charset=utf-8", why, {}});
    }

    // An answer of the front's own; the connection closes after it unless `keep`.
    void Give(std::uint64_t id, Connection& c, const FrontAnswer& answer, bool keep = false) {
        std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
        for (const auto& [name, value] : front_.answer_headers_) text += name + ": " + value + "\r\n";
        for (const auto& [name, value] : answer.headers) text += name + ": " + value + "\r\n";
        if (!answer.content_type.empty()) text += "Content-Type: " + answer.content_type + "\r\n";
        text += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        text += keep ? "\r\n" : "Connection: close\r\n\r\n";
        // What has been read belongs to a request that will not be served, so none of it may be
        // taken for a new one.
        if (!keep) c.in.clear();
        Answer(id, c, text + answer.body, !keep);
    }

    // Tries to send at once, without waiting for epoll. The connection may be dropped on the way,
    // so callers must not touch `c` afterwards; the same holds for Send, Give and Advance.
    void Answer(std::uint64_t id, Connection& c, std::string answer, bool close) {
        c.out = std::move(answer);
        c.sent = 0;
        c.close_after = close;
        c.phase = Phase::Writing;
        c.deadline = Clock::now() + limits_.answer;
        Watch(c.fd, EPOLLOUT, id, EPOLL_CTL_MOD);
        Send(id, c);
    }

    void Send(std::uint64_t id, Connection& c) {
        while (c.sent < c.out.size()) {
            ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            // The socket's buffer is full: `sent` keeps the place, and the loop comes back here
            // when epoll reports room.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) return Drop(id);
            c.sent += static_cast<std::size_t>(n);
        }
        c.out.clear();
        c.out.shrink_to_fit();
        if (c.close_after) {
            // What the client still sends is read and dropped for a moment,
            // so that closing does not reset the answer away.
            ::shutdown(c.fd, SHUT_WR);
            c.phase = Phase::Draining;
            // At most one second, less if the answer's limit is shorter; then Expire closes the
            // connection even if the client keeps sending.
            c.deadline = Clock::now() + std::min(limits_.answer, std::chrono::milliseconds(1000));
            Watch(c.fd, EPOLLIN, id, EPOLL_CTL_MOD);
            return;
        }
        StartRequest(c, Clock::now());
        Watch(c.fd, EPOLLIN, id, EPOLL_CTL_MOD);
        // Bytes already taken from the socket raise no new event, so a request that arrived
        // together with the last one must be started from here.
        if (!c.in.empty()) Advance(id, c);
    }

    // Connections past their deadline are closed; a request never waits on a client.
    void Expire() {
        Clock::time_point now = Clock::now();
        for (auto it = connections_.begin(); it != connections_.end();) {
            // Taken before the drop, since erasing makes `it` invalid; iterators to other entries
            // of a map stay good.
            auto next = std::next(it);
            if (it->second.phase != Phase::Running && it->second.deadline <= now) Drop(it);
            it = next;
        }
    }

    HttpFront& front_;
    FrontLimits limits_;
    std::atomic<bool> stopping_{false};
    int epoll_ = -1;
    Workers* workers_ = nullptr;
    Workers* long_polls_ = nullptr;
    std::map<std::uint64_t, Connection> connections_;
    // Counts up and is not reused, unlike descriptors, so a late answer or event cannot reach a
    // newer connection.
    std::uint64_t next_id_ = 2;
    std::mutex done_mutex_;
    std::vector<Done> done_;
};

HttpFront::HttpFront() : engine_(std::make_unique<Engine>()) {
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    loop_ = std::make_unique<Loop>(*this);
}

// Does not wait for Run: it must have returned before, as the loop and its workers use these
// descriptors.
HttpFront::~HttpFront() {
    Stop();
    Close(listener_);
    Close(wake_);
}

httplib::Server& HttpFront::routes() { return *engine_; }

// Gives the port really bound, or -1. Port 0 lets the system choose a free one, which getsockname
// then reports. Binding again closes the earlier listener first.
int HttpFront::Bind(int port) {
    Close(listener_);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return -1;
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, SOMAXCONN) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        Close(listener_);
        return -1;
    }
    return ntohs(address.sin_port);
}

void HttpFront::Run() {
    if (listener_ < 0 || wake_ < 0) return;
    // Each run has a loop of its own, made before Stop can reach it.
    loop_->Run();
}

// Sets the flag before writing the eventfd, so the loop, which may be asleep without a timeout,
// finds it set when it wakes. The flag stays set, so a Run begun afterwards ends without serving.
void HttpFront::Stop() {
    loop_->Stop();
    std::uint64_t one = 1;
    if (wake_ >= 0) [[maybe_unused]] ssize_t ignored = ::write(wake_, &one, sizeof one);
}

}  // namespace kivdb_studio
