#include "studio/server.h"

#include <httplib.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "host/catalog_names.h"
#include "session/bounded_json.h"
#include "studio/assets.h"
#include "studio/preview.h"
#include "studio/properties.h"
#include "studio/request_numbers.h"
#include "studio/tree_json.h"

using nlohmann::json;

namespace kivdb_studio {

namespace {

// Every answer: nothing cached, nothing framed, nothing fetched from elsewhere.
const HeaderList& Hardening() {
    static const HeaderList headers = {
        {"Cache-Control", "no-store"},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Content-Security-Policy",
         "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
         "frame-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'"}};
    return headers;
}

void Harden(httplib::Response& response) {
    for (const auto& [name, value] : Hardening()) response.set_header(name, value);
}

void Send(httplib::Response& response, const Reply& reply) {
    response.status = reply.status;
    response.set_content(reply.body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void Fail(httplib::Response& response, int status, const std::string& message) {
    Send(response, {status, {{"error", message}}});
}

// The request's JSON body; false (and the 400 sent) when it is not JSON.
bool Body(const httplib::Request& request, httplib::Response& response, json& body) {
    std::string type = request.get_header_value("Content-Type");
    if (type.substr(0, 16) != "application/json") {
        Fail(response, 415, "the body must be JSON (Content-Type: application/json)");
        return false;
    }
    std::string why;
    if (!kivdb_session::ParseBoundedJson(request.body, body, why)) {
        Fail(response, 400, "the body is " + why);
        return false;
    }
    return true;
}

// The value of the one "token" parameter of the query, empty unless there is exactly one.
std::string QueryToken(const std::string& query) {
    std::string token;
    int count = 0;
    for (std::size_t at = 0; at <= query.size();) {
        std::size_t end = std::min(query.find('&', at), query.size());
        std::string_view pair = std::string_view(query).substr(at, end - at);
        std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) == "token") {
            ++count;
            token = equals == std::string_view::npos ? std::string() : std::string(pair.substr(equals + 1));
        }
        at = end + 1;
    }
    return count == 1 ? token : std::string();
}

RequestFacts FactsOf(const RequestHead& head) {
    RequestFacts facts;
    // Two Host or Origin headers could tell two stories: neither counts.
    facts.host = head.Count("Host") == 1 ? head.Value("Host") : "";
    facts.has_origin = head.Count("Origin") > 0;
    facts.origin = head.Count("Origin") == 1 ? head.Value("Origin") : "";
    for (std::size_t i = 0; i < head.Count("Cookie"); ++i) facts.cookie += (i ? "; " : "") + head.Value("Cookie", i);
    facts.first_page = head.method == "GET" && head.Path() == "/";
    facts.query_token = facts.first_page ? QueryToken(head.Query()) : "";
    return facts;
}

}  // namespace

StudioServer::StudioServer(ServedDirectories& served, std::string token)
    : served_(served), token_(std::move(token)), front_(std::make_unique<HttpFront>()) {
    FrontLimits limits;
    limits.max_body = kMaxBody;
    front_->SetLimits(limits);
    front_->routes().set_payload_max_length(kMaxBody);
    front_->SetAnswerHeaders(Hardening());
    Routes();
}

StudioServer::~StudioServer() { Stop(); }

bool StudioServer::Bind(int port, std::string& error) {
    int bound = front_->Bind(port);
    if (bound <= 0) {
        error = port == 0 ? "cannot listen on 127.0.0.1" : "cannot listen on 127.0.0.1:" + std::to_string(port);
        return false;
    }
    port_ = bound;
    policy_ = std::make_unique<AccessPolicy>(token_, port_);
    return true;
}

std::string StudioServer::Address() const { return policy_ ? policy_->Address() : std::string(); }

void StudioServer::Run() {
    if (policy_) front_->Run();
}

void StudioServer::Stop() {
    stopping_ = true;
    front_->Stop();
}

std::shared_ptr<Document> StudioServer::FindDocument(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = documents_.find(id);
    return found == documents_.end() ? nullptr : found->second;
}

std::string StudioServer::OpenDocument(const DescriptionFile& file, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto open = document_of_file_.find(file.file);
    if (open != document_of_file_.end()) return open->second;
    std::vector<Language> languages = served_.Languages(file);
    // Catalogs reached through a link that leaves the served directories are not read.
    for (const Language& language : languages)
        for (kiv_catalog_names::Catalog catalog : kiv_catalog_names::kCatalogs) {
            std::string path = language.directory + "/" + kiv_catalog_names::CatalogFileName(file.name, catalog);
            if (!served_.Inside(path)) {
                error = path + " lies outside the served directories";
                return {};
            }
        }
    std::unique_ptr<Document> document = Document::Open(file, std::move(languages), error);
    if (!document) return {};
    std::string id = "d" + std::to_string(next_document_++);
    documents_[id] = std::move(document);
    document_of_file_[file.file] = id;
    return id;
}

// The routes, one handler each; every request has passed the access rules
// of the pre-routing handler before it gets here.
struct StudioServer::Handlers {
    using Request = httplib::Request;
    using Response = httplib::Response;
    struct Route {
        bool post;
        const char* pattern;  // the whole path, as a regular expression
        void (*handle)(StudioServer&, const Request&, Response&);
    };
    static const Route kRoutes[];

    // Only the names compiled in answer; nothing is read from disk.
    static void Serve(const std::string& path, Response& response) {
        const Asset* found = FindAsset(path);
        if (!found) return Fail(response, 404, "no such asset");
        response.set_content(found->data, found->size, found->content_type);
    }
    static void Page(StudioServer&, const Request&, Response& response) { Serve("/index.html", response); }
    static void PageAsset(StudioServer&, const Request& request, Response& response) { Serve(request.path, response); }

    static void Session(StudioServer& server, const Request&, Response& response) {
        json properties = json::array();
        for (const Property& p : Properties()) properties.push_back({{"key", p.key}, {"text", p.text}});
        json files = json::array();
        for (const DescriptionFile& f : server.served_.List())
            files.push_back({{"id", f.id}, {"name", TextValue(f.name)}, {"directory", TextValue(f.directory)}});
        json roots = json::array();
        for (const std::string& r : server.served_.roots()) roots.push_back(TextValue(r));
        Send(response, {200, {{"kinds", KindsJson()}, {"properties", properties}, {"files", files}, {"roots", roots},
                              {"start", server.start_}, {"preview", HasPreview()}}});
    }

    static void Open(StudioServer& server, const Request& request, Response& response) {
        json body;
        if (!Body(request, response, body)) return;
        if (!body.is_object() || !body.contains("file") || !body["file"].is_string())
            return Fail(response, 400, "{\"file\": id} expected");
        std::optional<DescriptionFile> file = server.served_.Find(body["file"].get<std::string>());
        if (!file) return Fail(response, 404, "no description of that id");
        std::string error;
        std::string id = server.OpenDocument(*file, error);
        if (id.empty()) return Fail(response, 422, error);
        Send(response, {200, {{"doc", id}}});
    }

    static void New(StudioServer& server, const Request& request, Response& response) {
        json body;
        if (!Body(request, response, body)) return;
        if (!body.is_object() || !body.contains("root") || !body["root"].is_number_unsigned() || !body.contains("name") ||
            !body["name"].is_string() || !body.contains("kind") ||
            !WholeNumberIn(body["kind"], std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
            return Fail(response, 400, "{\"root\": index, \"name\": NAME, \"kind\": 1..4} expected");
        std::optional<DescriptionFile> file =
            server.served_.Planned(body["root"].get<std::size_t>(), body["name"].get<std::string>());
        if (!file) return Fail(response, 400, "a name is letters and digits only, in a served directory");
        std::string error;
        std::unique_ptr<Document> document = Document::Create(*file, body["kind"].get<int>(), error);
        if (!document) return Fail(response, 400, error);
        std::lock_guard<std::mutex> lock(server.mutex_);
        if (server.document_of_file_.count(file->file)) return Fail(response, 409, file->name + " is open already");
        std::string id = "d" + std::to_string(server.next_document_++);
        server.documents_[id] = std::move(document);
        server.document_of_file_[file->file] = id;
        Send(response, {200, {{"doc", id}}});
    }

    static void State(StudioServer& server, const Request& request, Response& response) {
        std::shared_ptr<Document> document = server.FindDocument(request.matches[1]);
        if (!document) return Fail(response, 404, "no document of that id");
        std::string code = request.get_param_value("lang");
        int language = document->LanguageIndex(code);
        if (language < 0) return Fail(response, 400, "no catalog language " + code);
        // since=VERSION: the version the page shows, of which it may be sent only what changed.
        std::optional<long> since;
        if (request.has_param("since")) {
            std::string text = request.get_param_value("since");
            char* end = nullptr;
            long seen = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0') return Fail(response, 400, "since=VERSION expected");
            since = seen;
        }
        response.status = 200;
        response.set_content(document->StateText(static_cast<std::size_t>(language), since,
                                                 {{"doc", std::string(request.matches[1])}}),
                             "application/json");
    }

    // The preview's own page, shown in a sandboxed frame of the studio's: it
    // may run its inline script and use its embedded font, and be framed by
    // this origin only.
    static void Preview(StudioServer& server, const Request& request, Response& response) {
        std::shared_ptr<Document> document = server.FindDocument(request.matches[1]);
        if (!document) return Fail(response, 404, "no document of that id");
        int language = document->LanguageIndex(request.get_param_value("lang"));
        if (language < 0) return Fail(response, 400, "no catalog language " + request.get_param_value("lang"));
        std::string error;
        // font=none: the next drawing for a frame that has the font already.
        std::string page = document->Preview(static_cast<std::size_t>(language), error, request.get_param_value("font") != "none");
        if (page.empty()) return Fail(response, 503, error);
        response.headers.erase("Content-Security-Policy");
        response.headers.erase("X-Frame-Options");
        response.set_header("Content-Security-Policy",
                            "default-src 'none'; font-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
                            "img-src data:; frame-ancestors 'self'; sandbox allow-scripts");
        response.set_header("X-Frame-Options", "SAMEORIGIN");
        // Sent as is: the front asks for no compression (the page carries its
        // font, about 1 MB, and compressing it took seconds a version).
        response.set_content(std::move(page), "text/html; charset=utf-8");
    }

    static void Wait(StudioServer& server, const Request& request, Response& response) {
        std::shared_ptr<Document> document = server.FindDocument(request.matches[1]);
        if (!document) return Fail(response, 404, "no document of that id");
        std::string since = request.get_param_value("since");
        char* end = nullptr;
        long seen = std::strtol(since.c_str(), &end, 10);
        if (since.empty() || *end != '\0') return Fail(response, 400, "since=VERSION expected");
        // In slices, so that stopping the server does not wait for a whole patience.
        auto deadline = std::chrono::steady_clock::now() + server.patience_;
        long version = document->Version();
        while (version <= seen && !server.stopping_ && std::chrono::steady_clock::now() < deadline)
            version = document->WaitNewer(seen, std::chrono::milliseconds(200));
        Send(response, {200, {{"version", version}}});
    }

    static void Disk(StudioServer& server, const Request& request, Response& response) {
        std::shared_ptr<Document> document = server.FindDocument(request.matches[1]);
        if (!document) return Fail(response, 404, "no document of that id");
        server.disk_watch_.Watch(document);
        Send(response, {200, DiskWatch::Changes(*document)});
    }

    // A user action on a document, with the request's JSON body.
    template <Reply (*Run)(Document&, const json&)>
    static void Act(StudioServer& server, const Request& request, Response& response) {
        std::shared_ptr<Document> document = server.FindDocument(request.matches[1]);
        if (!document) return Fail(response, 404, "no document of that id");
        json body;
        if (!Body(request, response, body)) return;
        Send(response, Run(*document, body));
    }
    static Reply Apply(Document& d, const json& body) { return d.Apply(body); }
    static Reply Undo(Document& d, const json&) { return d.Undo(); }
    static Reply Redo(Document& d, const json&) { return d.Redo(); }
    static Reply Save(Document& d, const json& body) { return d.Save(body); }
    static Reply Reload(Document& d, const json&) { return d.Reload(); }
};

const StudioServer::Handlers::Route StudioServer::Handlers::kRoutes[] = {
    {false, "/", Page},
    {false, R"(/[a-z]+\.(js|css))", PageAsset},
    {false, "/api/session", Session},
    {true, "/api/open", Open},
    {true, "/api/new", New},
    {false, R"(/api/doc/([a-z0-9]+))", State},
    {false, R"(/api/doc/([a-z0-9]+)/preview)", Preview},
    {false, R"(/api/doc/([a-z0-9]+)/wait)", Wait},
    {false, R"(/api/doc/([a-z0-9]+)/disk)", Disk},
    {true, R"(/api/doc/([a-z0-9]+)/apply)", Act<Apply>},
    {true, R"(/api/doc/([a-z0-9]+)/undo)", Act<Undo>},
    {true, R"(/api/doc/([a-z0-9]+)/redo)", Act<Redo>},
    {true, R"(/api/doc/([a-z0-9]+)/save)", Act<Save>},
    {true, R"(/api/doc/([a-z0-9]+)/reload)", Act<Reload>},
};

void StudioServer::Routes() {
    // The access rules, judged on the head of every request (whatever its
    // path, method or upgrade) before its body is read or a worker is taken.
    front_->SetGate([this](const RequestHead& head) -> std::optional<FrontAnswer> {
        Verdict verdict = policy_->Judge(FactsOf(head));
        if (verdict == Verdict::Allowed) return std::nullopt;
        if (verdict == Verdict::AllowedSetCookie)
            // The token leaves the address bar for the cookie.
            return FrontAnswer{303, "", "", {{"Set-Cookie", TokenCookie(token_, port_)}, {"Location", "/"}}};
        return FrontAnswer{403, "text/plain; charset=utf-8", AccessPolicy::Explain(verdict), {}};
    });
    // /api/doc/ID/wait, as its route has it.
    front_->SetLongPoll([](const RequestHead& head) {
        constexpr std::string_view head_part = "/api/doc/", tail_part = "/wait";
        std::string path = head.Path();
        if (head.method != "GET" || path.size() <= head_part.size() + tail_part.size() ||
            path.compare(0, head_part.size(), head_part) != 0 ||
            path.compare(path.size() - tail_part.size(), tail_part.size(), tail_part) != 0)
            return false;
        std::string_view id = std::string_view(path).substr(head_part.size(), path.size() - head_part.size() - tail_part.size());
        return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
    });

    httplib::Server& http = front_->routes();
    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response& response) {
        Harden(response);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        Fail(response, 500, "internal error");
    });
    for (const Handlers::Route& route : Handlers::kRoutes) {
        auto handle = [this, &route](const httplib::Request& request, httplib::Response& response) {
            route.handle(*this, request, response);
        };
        if (route.post) http.Post(route.pattern, handle);
        else http.Get(route.pattern, handle);
    }
}

}  // namespace kivdb_studio
