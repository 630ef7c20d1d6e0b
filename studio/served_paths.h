// The directories the studio serves, and the only files it reads or writes:
// descriptions (NAME.KivDlg) directly in a served directory, and their
// catalogs beside them or in a language folder one level below. Requests
// never carry a path: they name a file by the id this table gave it.
//
// Every path is checked after resolving links (realpath), so neither ".."
// nor a symbolic link leads out of a served directory when it is listed or
// opened; the reads and writes after that go through the directory's own
// descriptor (served_files.h), so nothing swapped in later leads out either.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "studio/served_files.h"

namespace kivdb_studio {

// Names the reader can find and read back: letters and digits only.
bool IsDescriptionName(const std::string& name);

struct DescriptionFile {
    std::string id;         // given by the table, stable for the session
    std::string name;       // NAME of NAME.KivDlg
    std::string directory;  // the resolved served directory that holds it
    std::string file;       // directory + "/" + NAME.KivDlg (may not exist yet)
    // The served directory's files, through which the document reads and
    // writes; null for an entry not from this table (then opened by path).
    std::shared_ptr<const ServedFiles> files;
};

struct Language {
    std::string code;       // "" for the description's own directory, else the folder's name
    std::string directory;  // resolved
};

class ServedDirectories {
public:
    // Resolves each directory; those that do not resolve to a directory are
    // given back in `refused` and not served.
    ServedDirectories(const std::vector<std::string>& directories, std::vector<std::string>& refused);

    const std::vector<std::string>& roots() const { return roots_; }
    // The descriptions in the served directories, in directory order, then by name.
    std::vector<DescriptionFile> List();
    // The file of an id this table gave, or nothing.
    std::optional<DescriptionFile> Find(const std::string& id);
    // The entry (and id) of a file given on the command line; nothing when it
    // does not lie in a served directory.
    std::optional<DescriptionFile> Register(const std::string& path);
    // A new description NAME in served directory `root` (an index into
    // roots()); nothing when the name is not a description name.
    std::optional<DescriptionFile> Planned(std::size_t root, const std::string& name);
    // The catalog languages of a description: its own directory first, then
    // each folder below it that holds one of its catalogs.
    std::vector<Language> Languages(const DescriptionFile& description) const;
    // True when the path, resolved, lies inside a served directory (a file
    // that does not exist yet is judged by its resolved parent).
    bool Inside(const std::string& path) const;

private:
    DescriptionFile& Entry(const std::string& directory, const std::string& name);
    std::vector<std::string> roots_;
    std::vector<std::shared_ptr<const ServedFiles>> files_;  // one for each root
    std::mutex mutex_;
    std::map<std::string, DescriptionFile> by_file_;
    std::map<std::string, std::string> file_of_id_;
    int next_id_ = 1;
};

}  // namespace kivdb_studio
