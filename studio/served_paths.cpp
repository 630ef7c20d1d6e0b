#include "studio/served_paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "host/catalog_names.h"

namespace fs = std::filesystem;

namespace kivdb_studio {

namespace {

using kiv_catalog_names::DescriptionFileName;
using kiv_catalog_names::DescriptionNameOf;
using kiv_catalog_names::EndsWithDescriptionExtension;

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The resolved path, or empty when it does not resolve.
std::string Resolved(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    return error ? std::string() : resolved.string();
}

bool Within(const std::string& path, const std::string& root) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            (root.back() == '/' || path[root.size()] == '/'));
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool IsDescriptionName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && std::all_of(name.begin(), name.end(), IsLetterOrDigit);
}

ServedDirectories::ServedDirectories(const std::vector<std::string>& directories, std::vector<std::string>& refused) {
    for (const std::string& directory : directories) {
        std::string resolved = Resolved(directory);
        std::error_code error;
        if (resolved.empty() || !fs::is_directory(resolved, error)) {
            refused.push_back(directory);
            continue;
        }
        if (std::find(roots_.begin(), roots_.end(), resolved) != roots_.end()) continue;
        std::shared_ptr<const ServedFiles> files = ServedFiles::Open(resolved);
        if (!files) {
            refused.push_back(directory);
            continue;
        }
        roots_.push_back(resolved);
        files_.push_back(std::move(files));
    }
}

bool ServedDirectories::Inside(const std::string& path) const {
    std::string resolved = Resolved(path);
    if (resolved.empty()) {
        fs::path p(path);
        std::string parent = Resolved(p.parent_path().empty() ? fs::path(".") : p.parent_path());
        if (parent.empty()) return false;
        resolved = parent + "/" + p.filename().string();
    }
    for (const std::string& root : roots_)
        if (Within(resolved, root)) return true;
    return false;
}

DescriptionFile& ServedDirectories::Entry(const std::string& directory, const std::string& name) {
    std::string file = directory + "/" + DescriptionFileName(name);
    auto found = by_file_.find(file);
    if (found != by_file_.end()) return found->second;
    std::size_t root = static_cast<std::size_t>(std::find(roots_.begin(), roots_.end(), directory) - roots_.begin());
    DescriptionFile entry{"f" + std::to_string(next_id_++), name, directory, file,
                          root < files_.size() ? files_[root] : nullptr};
    file_of_id_[entry.id] = file;
    return by_file_.emplace(file, entry).first->second;
}

std::vector<DescriptionFile> ServedDirectories::List() {
    std::vector<DescriptionFile> list;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& root : roots_) {
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
            std::string base = it->path().filename().string();
            if (!EndsWithDescriptionExtension(base)) continue;
            std::string name = DescriptionNameOf(base);
            std::string path = root + "/" + base;
            // A link to a file elsewhere is not served.
            if (!IsDescriptionName(name) || !IsRegularFile(path) || !Within(Resolved(path), root)) continue;
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) list.push_back(Entry(root, name));
    }
    return list;
}

std::optional<DescriptionFile> ServedDirectories::Find(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = file_of_id_.find(id);
    if (found == file_of_id_.end()) return std::nullopt;
    return by_file_.at(found->second);
}

std::optional<DescriptionFile> ServedDirectories::Register(const std::string& path) {
    fs::path p(path);
    std::string base = p.filename().string();
    if (!EndsWithDescriptionExtension(base)) return std::nullopt;
    std::string name = DescriptionNameOf(base);
    std::string directory = Resolved(p.parent_path().empty() ? fs::path(".") : p.parent_path());
    std::string resolved = Resolved(p);
    if (!IsDescriptionName(name) || directory.empty() || resolved.empty()) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& root : roots_)
        if (directory == root && Within(resolved, root)) return Entry(root, name);
    return std::nullopt;
}

std::optional<DescriptionFile> ServedDirectories::Planned(std::size_t root, const std::string& name) {
    if (root >= roots_.size() || !IsDescriptionName(name)) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    return Entry(roots_[root], name);
}

std::vector<Language> ServedDirectories::Languages(const DescriptionFile& description) const {
    std::vector<Language> languages{{"", description.directory}};
    std::vector<Language> below;
    std::error_code error;
    for (fs::directory_iterator it(description.directory, error), end; !error && it != end; it.increment(error)) {
        std::string code = it->path().filename().string();
        std::string resolved = Resolved(it->path());
        std::error_code not_dir;
        if (!IsDescriptionName(code) || resolved.empty() || !fs::is_directory(resolved, not_dir)) continue;
        if (!Within(resolved, description.directory)) continue;
        std::string base = resolved + "/" + description.name;
        auto held = [&base](kiv_catalog_names::Catalog c) { return IsRegularFile(kiv_catalog_names::CatalogFileName(base, c)); };
        if (std::any_of(std::begin(kiv_catalog_names::kCatalogs), std::end(kiv_catalog_names::kCatalogs), held))
            below.push_back({code, resolved});
    }
    std::sort(below.begin(), below.end(), [](const Language& a, const Language& b) { return a.code < b.code; });
    languages.insert(languages.end(), below.begin(), below.end());
    return languages;
}

}  // namespace kivdb_studio
