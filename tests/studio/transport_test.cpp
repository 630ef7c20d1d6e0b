// The studio's connections under clients that are slow, idle, silent or
// many: the page's own requests are answered all the while.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "studio/server.h"
#include "studio_fixture.h"

using nlohmann::json;
using namespace kivdb_studio;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef";
constexpr auto kHeadDeadline = std::chrono::milliseconds(1500);

json Node(const json& state, const std::string& name) {
    for (const json& node : state["nodes"])
        if (node["name"] == name) return node;
    return nullptr;
}

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        studio_test::CopyExamples(dir_);
        std::vector<std::string> refused;
        served_ = std::make_unique<ServedDirectories>(std::vector<std::string>{dir_.Path()}, refused);
        server_ = std::make_unique<StudioServer>(*served_, kToken);
        server_->SetWaitPatience(std::chrono::milliseconds(4000));
        FrontLimits limits;
        limits.head = kHeadDeadline;
        limits.body = kHeadDeadline;
        limits.answer = kHeadDeadline;
        limits.max_connections = 64;
        limits.workers = 4;
        limits.long_polls = 8;
        limits.max_body = StudioServer::kMaxBody;
        server_->SetLimits(limits);
        std::string error;
        ASSERT_TRUE(server_->Bind(0, error)) << error;
        thread_ = std::thread([this] { server_->Run(); });
        port_ = server_->port();
        for (const DescriptionFile& file : served_->List())
            if (file.name == "Settings") {
                std::string why;
                doc_ = server_->OpenDocument(file, why);
            }
        ASSERT_FALSE(doc_.empty());
    }
    void TearDown() override {
        server_->Stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Cookie() const { return "kivdb_studio_" + std::to_string(port_) + "=" + kToken; }
    // A client as the page is one: it gives up on an answer after a second.
    httplib::Result Call(const std::string& method, const std::string& path, const std::string& body = "") {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(std::chrono::seconds(1));
        client.set_connection_timeout(std::chrono::seconds(1));
        httplib::Headers headers{{"Cookie", Cookie()}};
        return method == "GET" ? client.Get(path.c_str(), headers) : client.Post(path.c_str(), headers, body, "application/json");
    }
    long Version() { return json::parse(Call("GET", "/api/doc/" + doc_)->body)["version"]; }
    // A raw connection that has sent `bytes`.
    int Connect(const std::string& bytes) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (!bytes.empty()) {
            EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        }
        return fd;
    }
    // What the server sends within `patience`, up to its close.
    static std::string Answer(int fd, std::chrono::milliseconds patience) {
        std::string got;
        auto until = Clock::now() + patience;
        char buffer[4096];
        for (;;) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0) break;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    static bool Closed(int fd) {
        char byte;
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
    }

    TempDir dir_;
    std::unique_ptr<ServedDirectories> served_;
    std::unique_ptr<StudioServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::string doc_;
};

}  // namespace

// 100 connections that send a request line and stop, or trickle a byte a
// second, and twice as many long polls as there are long-poll workers:
// meanwhile every edit of the page, and its reading of the new state, is
// answered, the waits that were held hear of the edits, the others are told
// to come back, and the slow connections are closed at the head's deadline.
TEST_F(TransportTest, SlowIdleAndWaitingClientsDoNotStarveThePage) {
    std::vector<int> slow;
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    for (int i = 0; i < 50; ++i) slow.push_back(Connect("GET /api/session HTTP/1.1\r\n"));
    std::vector<int> trickling;
    for (int i = 0; i < 50; ++i) trickling.push_back(Connect("G"));
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const std::string rest = "ET /api/session HTTP/1.1\r\n" + host;
        for (std::size_t at = 0; at < rest.size() && !done; ++at) {
            for (int fd : trickling) ::send(fd, &rest[at], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });

    long start = Version();
    constexpr int kPolls = 16;
    std::vector<int> wait_status(kPolls, 0);
    std::vector<long> heard(kPolls, 0);
    std::vector<std::thread> polls;
    for (int i = 0; i < kPolls; ++i)
        polls.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port_);
            client.set_read_timeout(std::chrono::seconds(6));
            auto got = client.Get(("/api/doc/" + doc_ + "/wait?since=" + std::to_string(start)).c_str(),
                                  httplib::Headers{{"Cookie", Cookie()}});
            if (!got) return;
            wait_status[i] = got->status;
            if (got->status == 200) heard[i] = json::parse(got->body)["version"];
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    for (int i = 0; i < 10; ++i) {
        json action = {{"ops", {{{"op", "set"}, {"node", "Settings"}, {"key", "title"}, {"value", "T" + std::to_string(i)}}}}};
        auto applied = Call("POST", "/api/doc/" + doc_ + "/apply", action.dump());
        ASSERT_TRUE(applied) << "edit " << i << " was not answered";
        EXPECT_EQ(applied->status, 200) << applied->body;
        auto state = Call("GET", "/api/doc/" + doc_);
        ASSERT_TRUE(state) << "state " << i << " was not answered";
        EXPECT_EQ(Node(json::parse(state->body), "Settings")["props"]["title"], "T" + std::to_string(i));
    }
    for (std::thread& poll : polls) poll.join();
    int held = 0, told_to_return = 0;
    for (int i = 0; i < kPolls; ++i) {
        if (wait_status[i] == 200) {
            ++held;
            EXPECT_GT(heard[i], start);
        }
        told_to_return += wait_status[i] == 503;
    }
    EXPECT_EQ(held, 8);
    EXPECT_EQ(held + told_to_return, kPolls);

    std::this_thread::sleep_for(kHeadDeadline + std::chrono::milliseconds(300));
    int open = 0;
    for (int fd : slow) open += !Closed(fd);
    for (int fd : trickling) open += !Closed(fd);
    EXPECT_EQ(open, 0);
    done = true;
    trickle.join();
    for (int fd : slow) ::close(fd);
    for (int fd : trickling) ::close(fd);
}

// The head is judged before the body is read: a request without the token,
// or with a body past the limit, is answered at once though its body never
// comes; a head that never ends is cut at its limit.
TEST_F(TransportTest, TheHeadIsJudgedBeforeTheBodyIsRead) {
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    const std::string apply = "POST /api/doc/" + doc_ + "/apply HTTP/1.1\r\n" + host;
    struct Case {
        std::string head;
        const char* status;
    } cases[] = {
        {apply + "Content-Type: application/json\r\nContent-Length: 500000\r\n\r\n", "HTTP/1.1 403"},
        {apply + "Cookie: " + Cookie() + "\r\nContent-Length: 5000000\r\n\r\n", "HTTP/1.1 413"},
        {apply + "Cookie: " + Cookie() + "\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411"},
        {apply + "Cookie: " + Cookie() + "\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\n", "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\n" + host + "X-Filler: " + std::string(20000, 'x'), "HTTP/1.1 431"},
    };
    for (const Case& c : cases) {
        int fd = Connect(c.head);
        std::string answer = Answer(fd, std::chrono::milliseconds(1000));
        EXPECT_EQ(answer.substr(0, 12), c.status) << c.head.substr(0, 120);
        ::close(fd);
    }
    // A body slower than its deadline is dropped, and the document is as it was.
    long before = Version();
    int fd = Connect(apply + "Cookie: " + Cookie() + "\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{");
    auto sent = Clock::now();
    EXPECT_EQ(Answer(fd, kHeadDeadline * 2), "");
    EXPECT_LT(Clock::now() - sent, kHeadDeadline * 2);
    ::close(fd);
    EXPECT_EQ(Version(), before);
}
