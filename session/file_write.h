// How the command (-o, -i) and the studio (its save) write files: a
// regular file is replaced atomically (a temporary file beside it, synced,
// then renamed over it) with its owner, group and mode; a symbolic link is
// followed and its target replaced, so the link stays a link; a target that
// is not a regular file (a device, a pipe, /dev/stdout) is written in place.
// A file the user may not write is refused. A temporary file never outlives
// an interrupted run (SIGINT, SIGTERM, SIGHUP).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kivdb_session {

// Several files written together: each is prepared in full first, and the
// files are put in place only once every one of them is ready, so a failure
// writes none of them. A signal of the three above that comes while they
// are put in place waits until they all are: it leaves the old set or the
// new one. (A kill no process can catch, or the system stopping, in those
// few renames can still leave some of each.)
class FileWrites {
public:
    FileWrites();
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;
    // Removes the temporary files of a set that was not committed.
    ~FileWrites();

    // Prepares `content` for `path`; on failure gives the error (the path
    // and the reason, "Permission denied" for a file the user may not
    // write) and prepares nothing.
    std::string Add(const std::string& path, std::string_view content);
    // The same for `relative` beneath the directory open as `directory`
    // (session/beneath.h): nothing is opened, made, renamed or followed out
    // of it. A link beneath it is followed and its target replaced while the
    // target stays beneath; anything but a regular file, or nothing, is refused
    // rather than written in place. The caller keeps `directory` open until
    // the set is committed or dropped.
    std::string AddBeneath(int directory, const std::string& relative, std::string_view content);
    // Puts every prepared file in place; gives the first error, empty on
    // success.
    std::string Commit();

    struct Pending;  // one file of the set (file_write.cpp)

private:
    std::vector<std::unique_ptr<Pending>> pending_;
};

// One file written the same way; the error, or empty on success.
std::string WriteFileSafely(const std::string& path, std::string_view content);

}  // namespace kivdb_session
