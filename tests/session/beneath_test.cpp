// Opening and writing beneath a directory: no way out by "..", an absolute
// path or a link, on either road (openat2, or component by component).
#include "session/beneath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "session/file_write.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using kivdb_session::OpenBeneath;
using kivdb_session::OpenBeneathByComponents;

namespace {

class BeneathTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(root_.Path() + "/a");
        root_.Write("a/file", "inside");
        outside_.Write("secret", "outside");
        fs::create_symlink(outside_.Path() + "/secret", root_.Path() + "/out");
        fs::create_symlink(outside_.Path(), root_.Path() + "/out-folder");
        fs::create_symlink("a/file", root_.Path() + "/in");
        directory_ = ::open(root_.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(directory_, 0);
    }
    void TearDown() override { ::close(directory_); }
    std::string Content(const std::string& relative) const {
        std::ifstream in(root_.Path() + "/" + relative);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir root_, outside_;
    int directory_ = -1;
};

}  // namespace

TEST_F(BeneathTest, OnlyWhatLiesBeneathOpens) {
    struct Case {
        const char* path;
        bool opens;           // with openat2
        bool opens_by_parts;  // component by component: no link at all
    } cases[] = {
        {"a/file", true, true},       {"./a//file", true, true},       {"in", true, false},
        {"out", false, false},        {"out-folder/secret", false, false},
        {"a/../../x", false, false},  {"/etc/passwd", false, false},   {"a/missing", false, false},
    };
    for (const Case& c : cases)
        for (bool by_parts : {false, true}) {
            int fd = by_parts ? OpenBeneathByComponents(directory_, c.path, O_RDONLY) : OpenBeneath(directory_, c.path, O_RDONLY);
            // Where the kernel cannot resolve beneath (or under memcheck, which
            // does not know openat2) OpenBeneath is the component walk.
            const bool opens = by_parts || !kivdb_session::ResolvesBeneath() ? c.opens_by_parts : c.opens;
            EXPECT_EQ(fd >= 0, opens) << c.path << (by_parts ? " by parts" : "");
            if (fd >= 0) ::close(fd);
        }
}

// The set writer's form beneath a directory: a link inside is followed and
// its target replaced; a link out, or a folder that is one, is refused and
// nothing is made outside.
TEST_F(BeneathTest, TheSetWriterStaysBeneath) {
    {
        kivdb_session::FileWrites writes;
        ASSERT_EQ(writes.AddBeneath(directory_, "in", "new"), "");
        ASSERT_EQ(writes.Commit(), "");
    }
    EXPECT_TRUE(fs::is_symlink(root_.Path() + "/in"));
    EXPECT_EQ(Content("a/file"), "new");
    for (const char* path : {"out", "out-folder/secret", "out-folder/fresh", "../x"}) {
        kivdb_session::FileWrites writes;
        EXPECT_NE(writes.AddBeneath(directory_, path, "evil"), "") << path;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(outside_.Path()), fs::directory_iterator()), 1);
    std::ifstream secret(outside_.Path() + "/secret");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "outside");
}
