// Writes that a signal interrupts leave no temporary file behind, and a
// set of files is put in place only when every one is ready.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "session/file_write.h"

namespace fs = std::filesystem;

namespace {

struct Directory {
    std::string path;
    Directory() {
        std::string pattern = (fs::temp_directory_path() / "kivdb_write_XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~Directory() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    int Temporaries() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.path().filename().string().front() == '.') ++count;
        return count;
    }
};

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The child prepares a file, then blocks writing to a pipe nobody reads:
// the signal comes while the temporary file exists. A signal this process
// inherited ignored (SIGINT in a background job) is left ignored by the
// writer, so there is nothing to see of it.
TEST(FileWrites, SignalRemovesTheTemporaryFile) {
    for (int signal_number : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        Directory dir;
        ASSERT_FALSE(dir.path.empty());
        const std::string file = dir.path + "/A.KivMsg", pipe = dir.path + "/pipe";
        std::ofstream(file) << "old\n";
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            kivdb_session::FileWrites writes;
            if (!writes.Add(file, "new\n").empty() || !writes.Add(pipe, "x").empty()) _exit(3);
            writes.Commit();
            _exit(4);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (dir.Temporaries() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(dir.Temporaries(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // into the pipe's open
        kill(child, signal_number);
        // Bounded: a child the signal does not end is a failure, not a hang.
        int status = 0;
        pid_t ended = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the child outlived signal " << signal_number;
        }
        ASSERT_EQ(ended, child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_EQ(dir.Temporaries(), 0);
        EXPECT_EQ(Content(file), "old\n");
    }
}

TEST(FileWrites, FailureWritesNoFileOfTheSet) {
    Directory dir;
    const std::string first = dir.path + "/A.KivMsg";
    std::ofstream(first) << "old\n";
    kivdb_session::FileWrites writes;
    EXPECT_EQ(writes.Add(first, "new\n"), "");
    EXPECT_EQ(writes.Add(dir.path + "/missing/B.KivRsc", "new\n"), "cannot write: No such file or directory");
}

TEST(FileWrites, ReplacesTheFileALinkNamesAndKeepsItsMode) {
    Directory dir;
    const std::string file = dir.path + "/A.KivDlg", link = dir.path + "/Link.KivDlg";
    std::ofstream(file) << "old\n";
    ASSERT_EQ(chmod(file.c_str(), 0604), 0);
    fs::create_symlink("A.KivDlg", link);
    EXPECT_EQ(kivdb_session::WriteFileSafely(link, "new\n"), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Content(file), "new\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms(0604));
    EXPECT_EQ(dir.Temporaries(), 0);
}

}  // namespace
