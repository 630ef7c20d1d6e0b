#include "studio/document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "check/checker.h"
#include "generator/resource_generator.h"
#include "host/catalog_names.h"
#include "model/container_node.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "session/description_load.h"
#include "session/file_write.h"
#include "session/rewrite_losses.h"
#include "studio/action_words.h"
#include "studio/load_back.h"
#include "studio/preview.h"
#include "studio/properties.h"
#include "studio/tree_json.h"

using nlohmann::json;

namespace kivdb_studio {

namespace {

constexpr std::size_t kMaxOperations = 10000;

// The file of an output: the description (0) or a catalog (1 messages, 2 resources).
std::string FileName(const std::string& name, int what) {
    return what == 0 ? kiv_catalog_names::DescriptionFileName(name)
                     : kiv_catalog_names::CatalogFileName(name, kiv_catalog_names::kCatalogs[what - 1]);
}

// The writer's text of a description loaded back, as the reader alone
// gives it (without catalogs).
kivdb_session::LoadedDescription LoadBack(const std::string& name, const std::string& text) {
    kivdb_session::LoadRequest request;
    request.name = name;
    request.search_path = std::string();
    request.placed_by_checker = false;
    return kivdb_session::LoadText(text, request);
}

// Notes, before it runs, the nodes of every tree that the operation may
// change; false for an operation whose reach is not known.
bool NoteTouched(const std::vector<KivDBDialog*>& roots, const json& operation, std::vector<const KivDBDialog*>& touched,
                 bool& structure) {
    const json* op = operation.is_object() && operation.contains("op") ? &operation["op"] : nullptr;
    const OperationReach* reach = op && op->is_string() ? ReachOf(op->get_ref<const std::string&>()) : nullptr;
    if (!reach) return false;
    structure = structure || reach->structure;
    if (!operation.contains(reach->field) || !operation[reach->field].is_string()) return true;
    const std::string& name = operation[reach->field].get_ref<const std::string&>();
    for (KivDBDialog* root : roots) {
        const KivDBDialog* node = FindNode(root, name);
        if (!node) continue;
        touched.push_back(node);
        if (reach->parent && node->GetParent()) touched.push_back(node->GetParent());
        if (reach->children)
            for (int i = 1; i <= node->GetChildCount(); ++i)
                if (const KivDBDialog* child = node->GetChild(i)) touched.push_back(child);
    }
    return true;
}

// Whether the operation may change the description's text: all but a
// catalog text set, which only its catalogs hold.
bool ChangesDescription(const json& operation) {
    if (!operation.is_object() || operation.value("op", json()) != "set" || !operation.contains("key") || !operation["key"].is_string())
        return true;
    const Property* property = FindProperty(operation["key"].get<std::string>());
    return !property || !property->text;
}

// The orphaned blocks waiting for a decision, each with the FATHER it gives
// and its nodes as the tree's are given.
json OrphansJson(const KivDBDialog* holder) {
    json orphans = json::array();
    for (int i = 1; holder && i <= holder->GetChildCount(); ++i)
        if (const KivDBDialog* node = holder->GetChild(i))
            orphans.push_back({{"father", TextValue(node->GetParentName().View())}, {"nodes", TreeJson(*node)}});
    return orphans;
}

// What rewriting a description text in the writer's form would lose, in one line.
std::string LossOfRewriting(const std::string& name, const std::string& text) {
    kivdb_session::LoadedDescription loaded = LoadBack(name, text);
    KivDBResourceGenerator writer;
    const char* canonical = loaded.ok() ? writer.GenerateSaveFormat(loaded.root.get()) : nullptr;
    return kivdb_session::LossesInOneLine(kivdb_session::RewriteLossesOfText(name, text, canonical ? canonical : ""));
}

}  // namespace

Document::~Document() { Release(); }

void Document::Release() {
    // The history first: it may hold nodes taken out of the trees.
    done_.clear();
    undone_.clear();
    texts_.clear();
    for (KivDBDialog* root : roots_)
        if (root) root->Release();
    roots_.clear();
    for (KivDBDialog* holder : orphans_) holder->Release();
    orphans_.clear();
    for (KivDBDialog* node : orphan_nodes_) node->Release();
    orphan_nodes_.clear();
    orphan_blocks_.clear();
}

int Document::LanguageIndex(const std::string& code) const {
    for (std::size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].code == code) return static_cast<int>(i);
    return -1;
}

std::string Document::Load() {
    // Read every language first: a failed reload keeps the document as it was.
    std::vector<KivDBDialog*> roots;
    std::vector<kivdb_session::LoadRequest> requests;
    std::unique_ptr<KivDBSourceMap> map;
    auto drop = [&roots] {
        for (KivDBDialog* root : roots) root->Release();
    };
    for (std::size_t i = 0; i < languages_.size(); ++i) {
        // The description always comes from its own directory; a language
        // folder only gives catalogs.
        const Language& language = languages_[i];
        if (i > 0 && files_->Exists(language.directory + "/" + FileName(file_.name, 0))) {
            drop();
            return "the language folder " + language.code + " holds a description of its own";
        }
        std::string text, why;
        if (!files_->Read(file_.file, text, &why)) {
            drop();
            return file_.file + ": cannot read: " + why;
        }
        kivdb_session::LoadRequest request;
        request.name = file_.name;
        request.search_path = i == 0 ? file_.directory : kiv_catalog_names::JoinSearchPaths(language.directory, file_.directory);
        request.with_catalogs = true;
        request.catalogs.emplace();
        if (std::string error = ReadCatalogs(i, *request.catalogs); !error.empty()) {
            drop();
            return error;
        }
        request.shown = file_.file;
        request.with_map = i == 0;  // where its orphaned blocks lie
        kivdb_session::LoadedDescription loaded = kivdb_session::LoadText(text, request);
        if (!loaded.ok()) {
            drop();
            // Where the command would say it.
            const kivdb_session::LoadProblem& problem = loaded.problem;
            return file_.file + (problem.line > 0 ? ":" + std::to_string(problem.line) : "") + ": " + problem.message;
        }
        roots.push_back(loaded.root.release());
        if (i == 0) map = std::move(loaded.map);
        requests.push_back(std::move(request));
    }
    Release();
    roots_ = std::move(roots);
    texts_.resize(roots_.size());
    description_changed_ = true;
    outputs_.clear();
    outputs_.push_back({file_.file, 0, 0, "", {}, ""});
    for (std::size_t i = 0; i < languages_.size(); ++i)
        for (int what : {1, 2})
            outputs_.push_back({languages_[i].directory + "/" + FileName(file_.name, what), what, i, "", {}, ""});
    for (Output& output : outputs_) {
        std::optional<std::string> content = files_->ReadWhole(output.path);
        output.stamp = StampOf(content);
        output.written = Generate(output);
        if (output.what == 0) description_on_disk_ = content.value_or(std::string());
        // The description may be in another form, so long as the writer's keeps all of it.
        output.loss = !content           ? std::string()
                      : output.what == 0 ? kivdb_session::LossesInOneLine(
                                               kivdb_session::RewriteLossesOfText(file_.name, *content, output.written))
                      : *content == output.written ? std::string()
                                                   : std::string("not in the form the writer gives it");
    }
    if (map) TakeOrphans(*map, requests);
    return {};
}

void Document::TakeOrphans(const KivDBSourceMap& map, std::vector<kivdb_session::LoadRequest>& requests) {
    std::vector<OrphanBlock> blocks = FindOrphans(map);
    // An orphan named like a node of the tree could not join it: it stays a loss of the file.
    std::erase_if(blocks, [&](const OrphanBlock& b) { return FindNode(roots_[0], b.name) != nullptr; });
    if (blocks.empty()) return;
    const std::string root(roots_[0]->GetName().View());
    // Each orphan's nodes, texts included, as the reader makes them when its
    // FATHER names the root; taken from there into the holders.
    const std::string attached =
        RepairedText(description_on_disk_, blocks, std::vector<OrphanFate>(blocks.size(), OrphanFate::Adopted), root);
    std::vector<KivDBDialog*> holders;
    auto drop = [&holders] {
        for (KivDBDialog* holder : holders) holder->Release();
    };
    for (const kivdb_session::LoadRequest& request : requests) {
        kivdb_session::LoadRequest again = request;
        again.with_map = false;
        kivdb_session::LoadedDescription loaded = kivdb_session::LoadText(attached, again);
        if (!loaded.ok()) return drop();
        holders.push_back(new KivDBContainer());
        for (const OrphanBlock& block : blocks) {
            KivDBDialog* node = nullptr;
            for (int i = 1; i <= loaded.root->GetChildCount() && !node; ++i)
                if (KivDBDialog* child = loaded.root->GetChild(i); child && child->GetName().View() == block.name) node = child;
            if (!node) return drop();
            loaded.root->RemoveChild(node);
            node->SetParentName(KivString(block.father));
            node->SetParent(holders.back());
            holders.back()->AddChild(node);
        }
    }
    orphans_ = std::move(holders);
    for (int i = 1; i <= orphans_[0]->GetChildCount(); ++i) {
        KivDBDialog* node = orphans_[0]->GetChild(i);
        node->AddRef();
        orphan_nodes_.push_back(node);
    }
    orphan_blocks_ = std::move(blocks);
    orphan_root_ = root;
}

bool Document::OrphansChanged() const {
    if (orphans_.empty()) return false;
    const KivDBDialog* holder = orphans_[0];
    if (std::any_of(orphan_nodes_.begin(), orphan_nodes_.end(), [holder](const KivDBDialog* node) { return node->GetParent() != holder; }))
        return true;
    for (int i = 1; i <= holder->GetChildCount(); ++i)
        if (std::find(orphan_nodes_.begin(), orphan_nodes_.end(), holder->GetChild(i)) == orphan_nodes_.end()) return true;
    return false;
}

std::string Document::DescriptionLoss() {
    std::string loss = outputs_[0].loss;
    if (!orphan_blocks_.empty()) {
        // A deleted orphan is cut out of the file, a re-parented one kept
        // in it; one still waiting stays as it is, a loss.
        std::vector<OrphanFate> fates;
        for (const KivDBDialog* node : orphan_nodes_)
            fates.push_back(node->GetParent() == orphans_[0] ? OrphanFate::Kept
                            : node->GetParent()              ? OrphanFate::Adopted
                                                             : OrphanFate::Deleted);
        loss = LossOfRewriting(file_.name, RepairedText(description_on_disk_, orphan_blocks_, fates, orphan_root_));
    }
    // One the file no longer holds (brought back by an undo after a save).
    if (!orphans_.empty())
        for (int i = 1; i <= orphans_[0]->GetChildCount(); ++i)
            if (const KivDBDialog* node = orphans_[0]->GetChild(i);
                node && std::find(orphan_nodes_.begin(), orphan_nodes_.end(), node) == orphan_nodes_.end())
                loss += std::string(loss.empty() ? "" : "; ") + "block " + std::string(node->GetName().View()) +
                        " belongs to no tree of " + file_.name + " and would be lost: re-parent it or delete it";
    return loss;
}

std::string Document::ReadCatalogs(std::size_t language, kivdb_session::LoadRequest::Catalogs& catalogs) {
    // A language folder's catalog, else the one beside the description.
    for (int what : {1, 2}) {
        std::optional<std::string>& text = what == 1 ? catalogs.messages : catalogs.resources;
        for (const std::string& directory : {languages_[language].directory, file_.directory}) {
            std::string path = directory + "/" + FileName(file_.name, what), content, why;
            if (files_->Read(path, content, &why)) {
                text = std::move(content);
                break;
            }
            if (errno != ENOENT) return path + ": cannot read: " + why;
        }
    }
    return {};
}

namespace {

// The served directory's files, or those of the description's own directory for an entry made by hand.
std::shared_ptr<const ServedFiles> FilesOf(const DescriptionFile& file, std::string& error) {
    std::shared_ptr<const ServedFiles> files = file.files ? file.files : ServedFiles::Open(file.directory);
    if (!files) error = file.directory + ": cannot open the directory";
    return files;
}

}  // namespace

std::unique_ptr<Document> Document::Open(const DescriptionFile& file, std::vector<Language> languages, std::string& error) {
    std::unique_ptr<Document> document(new Document());
    document->file_ = file;
    if (!(document->files_ = FilesOf(file, error))) return nullptr;
    document->languages_ = std::move(languages);
    if (document->languages_.empty()) document->languages_.push_back({"", file.directory});
    error = document->Load();
    if (!error.empty()) return nullptr;
    return document;
}

std::unique_ptr<Document> Document::Create(const DescriptionFile& file, int kind, std::string& error) {
    if (KindOrNone(kind).group != KivKindGroup::Window) {
        error = "a new dialog is a window: kind 1 to 4";
        return nullptr;
    }
    std::shared_ptr<const ServedFiles> files = FilesOf(file, error);
    if (!files) return nullptr;
    if (files->Exists(file.file)) {
        error = file.name + " exists already; open it instead";
        return nullptr;
    }
    std::unique_ptr<Document> document(new Document());
    document->file_ = file;
    document->files_ = std::move(files);
    document->languages_.push_back({"", file.directory});
    auto* root = new KivDBContainer();
    root->SetKind(kind);
    root->SetName(KivString(file.name));
    document->roots_.push_back(root);
    document->texts_.resize(1);
    document->outputs_.push_back({file.file, 0, 0, "", {}, ""});
    for (int what : {1, 2}) document->outputs_.push_back({file.directory + "/" + FileName(file.name, what), what, 0, "", {}, ""});
    for (Output& output : document->outputs_) {
        std::optional<std::string> content = document->files_->ReadWhole(output.path);
        output.stamp = StampOf(content);
        // A catalog left by another dialog of that name is not taken over.
        if (content) output.loss = "a file of that name exists already";
    }
    // Nothing is on disk yet: the first save writes the description.
    document->saved_version_ = 0;
    return document;
}

std::string Document::Generate(const Output& output) {
    KivDBResourceGenerator writer;
    const char* text = output.what == 0   ? writer.GenerateSaveFormat(roots_[0])
                       : output.what == 1 ? writer.GenerateNLSResource(roots_[output.language])
                                          : writer.GenerateRSCResource(roots_[output.language]);
    return text ? text : "";
}

TreeSet Document::Trees(std::size_t language) { return TreeSet{roots_, language, orphans_}; }

std::string Document::Run(Group& group) {
    TreeSet trees = Trees(group.language);
    group.touched.clear();
    group.structure = false;
    group.whole = false;
    group.description = false;
    std::size_t index = 0;
    for (const json& operation : group.operations) {
        if (!NoteTouched(roots_, operation, group.touched, group.structure)) group.whole = true;
        if (ChangesDescription(operation)) group.description = true;
        std::string why = ApplyOperation(trees, operation, group.undo);
        if (!why.empty()) {
            RunBackwards(group.undo);
            return group.operations.size() == 1 ? why : "operation " + std::to_string(index + 1) + ": " + why;
        }
        ++index;
    }
    return {};
}

void Document::Changed() {
    ++version_;
    changed_.notify_all();
}

void Document::Refresh(const Group& group) {
    if (group.description) description_changed_ = true;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        if (group.whole) texts_[i].Clear();
        else texts_[i].Refresh(*roots_[i], group.touched, group.structure, version_);
    }
}

NodeTexts& Document::TextsOf(std::size_t language) {
    NodeTexts& texts = texts_[language];
    if (!texts.Built()) texts.Build(*roots_[language], version_);
    return texts;
}

Reply Document::Apply(const json& action) {
    if (!action.is_object() || !action.contains("ops") || !action["ops"].is_array() || action["ops"].empty())
        return {400, {{"error", "an action is {\"ops\": [operations], \"lang\": language}"}}};
    if (action["ops"].size() > kMaxOperations) return {400, {{"error", "too many operations in one action"}}};
    std::string code;
    if (action.contains("lang")) {
        if (!action["lang"].is_string()) return {400, {{"error", "\"lang\" is a language code"}}};
        code = action["lang"].get<std::string>();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    int language = LanguageIndex(code);
    if (language < 0) return {400, {{"error", "no catalog language " + code}}};
    Group group;
    group.operations = action["ops"];
    group.language = static_cast<std::size_t>(language);
    if (std::string why = Run(group); !why.empty()) return {400, {{"error", why}}};
    done_.push_back(std::move(group));
    undone_.clear();
    Changed();
    Refresh(done_.back());
    return {200, {{"version", version_}}};
}

Reply Document::Undo() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (done_.empty()) return {409, {{"error", "nothing to undo"}}};
    Group group = std::move(done_.back());
    done_.pop_back();
    RunBackwards(group.undo);
    std::string words = ActionWords(group.operations);
    undone_.push_back(std::move(group));
    Changed();
    Refresh(undone_.back());
    return {200, {{"version", version_}, {"undone", words}}};
}

Reply Document::Redo() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (undone_.empty()) return {409, {{"error", "nothing to redo"}}};
    Group group = std::move(undone_.back());
    undone_.pop_back();
    // The same operations again: they were valid on this very state.
    if (std::string why = Run(group); !why.empty()) return {500, {{"error", "redo failed: " + why}}};
    std::string words = ActionWords(group.operations);
    done_.push_back(std::move(group));
    Changed();
    Refresh(done_.back());
    return {200, {{"version", version_}, {"redone", words}}};
}

json Document::Problems() {
    if (problems_version_ == version_) return problems_;
    problems_version_ = version_;
    // Only catalog texts edited since: the description's text is as checked.
    if (checked_ && !description_changed_) return problems_;
    description_changed_ = false;
    // The checker reads the texts alone: the same texts have the same
    // problems (a catalog text edited leaves the description as it was).
    std::string text = Generate(outputs_[0]);
    const bool with_file = !DescriptionLoss().empty();
    if (checked_ && text == checked_.text && with_file == checked_.with_file && (!with_file || checked_.file == description_on_disk_))
        return problems_;
    checked_.done = true;
    checked_.text = text;
    checked_.with_file = with_file;
    checked_.file = with_file ? description_on_disk_ : std::string();
    problems_ = json::array();
    KivDBCheckOptions options;
    options.file = file_.file;
    options.name = file_.name;
    std::set<std::pair<std::string, std::string>> shown;
    // `in_file`: places in the file as on disk, else in the text as it would be saved.
    auto add = [&](const std::string& text, bool in_file) {
        KivDBCheckReport report = KivDBCheckText(text.data(), text.size(), options);
        for (const KivDBProblem& problem : report.problems) {
            if (!shown.insert({problem.code, problem.message}).second) continue;
            const KivDBBlockSpan* block = report.map.BlockAt(problem.span.begin.line, problem.span.begin.column);
            problems_.push_back({{"message", TextValue(problem.message)},
                                 {"severity", KivDBSeverityName(problem.severity)},
                                 {"code", problem.code},
                                 {"line", problem.span.begin.line},
                                 {"column", problem.span.begin.column},
                                 {"in_file", in_file},
                                 {"node", block ? TextValue(block->name) : json("")}});
        }
    };
    // What the tree lost in loading (a block under no parent, a style the
    // kind does not have) shows only in the file's own text, and stays there
    // until a save replaces it.
    if (with_file) add(description_on_disk_, true);
    add(text, false);
    return problems_;
}

Reply Document::Save(const json& request) {
    bool keep = false;
    if (request.is_object() && request.contains("keep")) {
        if (!request["keep"].is_boolean()) return {400, {{"error", "\"keep\" is true or false"}}};
        keep = request["keep"].get<bool>();
    } else if (!request.is_object() && !request.is_null()) {
        return {400, {{"error", "a save request is a JSON object"}}};
    }
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::pair<Output*, std::string>> changed;
    for (Output& output : outputs_) {
        std::string text = Generate(output);
        // The description of a new dialog is written even when it is as made.
        bool missing_description = output.what == 0 && !output.stamp.exists;
        // Orphaned blocks deleted change the file, not the writer's text of the tree.
        bool orphans_changed = output.what == 0 && OrphansChanged();
        if (text != output.written || missing_description || orphans_changed) changed.push_back({&output, std::move(text)});
    }
    json refused = json::array(), conflicts = json::array();
    std::string losses;
    for (auto& [output, text] : changed)
        if (std::string loss = output->what == 0 ? DescriptionLoss() : output->loss; !loss.empty()) {
            refused.push_back(output->path);
            losses += (losses.empty() ? "" : "\n") + output->path + ": " + loss;
        }
    if (!refused.empty())
        return {422, {{"error", "saving would lose what only the file's own form holds:\n" + losses}, {"files", refused}}};
    // The writer's text must load back; the checker's warnings do not stop a save.
    const std::string description = Generate(outputs_[0]);
    kivdb_session::LoadedDescription loaded = LoadBack(file_.name, description);
    if (!loaded.ok()) return {422, {{"error", "the description would not load: " + loaded.problem.message}}};
    // And the description on disk after the save (the one written, or the
    // file as it is) must show what the document shows.
    const bool writes_description =
        std::any_of(changed.begin(), changed.end(), [](const auto& change) { return change.first->what == 0; });
    if (!writes_description) loaded = LoadBack(file_.name, description_on_disk_);
    std::vector<GridTrim> trims;
    if (!loaded.ok()) return {422, {{"error", "the description on disk would not load: " + loaded.problem.message}}};
    if (std::string why = DifferenceFromLoaded(*roots_[0], *loaded.root, trims); !why.empty())
        return {422, {{"error", "saving would not keep what is shown: " + why}}};
    for (auto& [output, text] : changed)
        if (StampOf(files_->ReadWhole(output->path)) != output->stamp) conflicts.push_back(output->path);
    if (!conflicts.empty() && !keep)
        return {409, {{"error", "changed on disk since it was loaded: reload it, or keep this version"}, {"conflicts", conflicts}}};
    // One set: every file is prepared before any is put in place; the
    // catalogs go first, so that the description never names texts that
    // are not there yet.
    kivdb_session::FileWrites writes;
    for (int pass : {1, 0})
        for (auto& [output, text] : changed)
            if ((output->what == 0) == (pass == 0))
                if (std::string why = files_->Add(writes, output->path, text); !why.empty())
                    return {500, {{"error", output->path + ": " + why}, {"saved", json::array()}}};
    std::string failed = writes.Commit();
    json saved = json::array();
    for (auto& [output, text] : changed) {
        // After a failed commit, what reached the disk says which files are the new ones.
        if (!failed.empty() && files_->ReadWhole(output->path) != text) continue;
        output->written = text;
        output->stamp = StampOf(text);
        if (output->what == 0) {
            description_on_disk_ = text;
            // The file holds no orphaned block now (one an undo brings back is still named a loss).
            for (KivDBDialog* node : orphan_nodes_) node->Release();
            orphan_nodes_.clear();
            orphan_blocks_.clear();
        }
        output->loss.clear();
        description_changed_ = true;  // the file's own problems may go with its loss
        saved.push_back(output->path);
    }
    if (!failed.empty()) return {500, {{"error", failed}, {"saved", saved}}};
    // The document is now what the files hold: the grid lines that no file
    // keeps go from it too.
    json trimmed = json::array();
    for (const GridTrim& trim : trims) trimmed.push_back(TextValue(trim.container));
    for (KivDBDialog* root : roots_) MakeTrims(*root, trims);
    description_changed_ = true;
    if (!trims.empty())
        for (NodeTexts& texts : texts_) texts.Clear();
    Changed();
    saved_version_ = version_;
    json reply = {{"version", version_}, {"saved", saved}};
    if (!trims.empty()) reply["trimmed"] = std::move(trimmed);
    return {200, std::move(reply)};
}

Reply Document::Reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!files_->Exists(file_.file)) return {409, {{"error", "the description is not on disk yet"}}};
    if (std::string why = Load(); !why.empty()) return {422, {{"error", why}}};
    Changed();
    saved_version_ = version_;
    return {200, {{"version", version_}}};
}

std::string Document::StateText(std::size_t language, std::optional<long> since, const json& extra) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (language >= roots_.size()) language = 0;
    json languages = json::array();
    for (const Language& l : languages_) languages.push_back(l.code);
    json head = {{"name", file_.name},
                 {"file", file_.file},
                 {"version", version_},
                 {"dirty", version_ != saved_version_},
                 {"languages", languages},
                 {"lang", languages_[language].code},
                 {"can_undo", !done_.empty()},
                 {"can_redo", !undone_.empty()},
                 {"undo", done_.empty() ? std::string() : ActionWords(done_.back().operations)},
                 {"redo", undone_.empty() ? std::string() : ActionWords(undone_.back().operations)},
                 {"orphans", OrphansJson(orphans_.empty() ? nullptr : orphans_[language])},
                 {"problems", Problems()}};
    if (extra.is_object()) head.update(extra);
    const NodeTexts& texts = TextsOf(language);
    std::optional<std::string> changed;
    if (since && *since <= version_) changed = texts.ChangedSince(*since);
    std::string text = head.dump(-1, ' ', false, json::error_handler_t::replace);
    text.pop_back();  // its closing brace: the nodes follow
    if (changed) text += ",\"since\":" + std::to_string(*since) + ",\"changed_nodes\":" + *changed + "}";
    else text += ",\"nodes\":" + texts.All() + "}";
    return text;
}

json Document::State(std::size_t language) { return json::parse(StateText(language, std::nullopt, json::object())); }

json Document::Nodes(std::size_t language) {
    std::lock_guard<std::mutex> lock(mutex_);
    return json::parse(TextsOf(language < roots_.size() ? language : 0).All());
}

json Document::FreshNodes(std::size_t language) {
    std::lock_guard<std::mutex> lock(mutex_);
    return TreeJson(*roots_[language < roots_.size() ? language : 0]);
}

std::string Document::Preview(std::size_t language, std::string& error, bool with_font) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (language >= roots_.size()) language = 0;
    return PreviewPage(*roots_[language], file_.name + " (kivdb studio)", version_, with_font, error);
}

long Document::Version() {
    std::lock_guard<std::mutex> lock(mutex_);
    return version_;
}

std::vector<Document::FileOnDisk> Document::FilesOnDisk() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<FileOnDisk> files;
    // A catalog is the writer's text when its form is (else only its stamp is known).
    for (const Output& output : outputs_)
        files.push_back({output.path, output.stamp,
                         output.what == 0 ? description_on_disk_ : output.stamp.exists ? output.written : std::string()});
    return files;
}

void Document::Notify() {
    std::lock_guard<std::mutex> lock(mutex_);
    bool clean = version_ == saved_version_;
    Changed();
    if (clean) saved_version_ = version_;
}

long Document::WaitNewer(long seen, std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, patience, [&] { return version_ > seen; });
    return version_;
}

}  // namespace kivdb_studio
