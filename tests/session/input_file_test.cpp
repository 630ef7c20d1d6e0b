// What a load reads: a regular file up to the input limit, and nothing
// else; a FIFO or a device is refused at once, never waited on or read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/catalog_names.h"
#include "host/input_file.h"
#include "session/description_load.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own directory and an environment without a limit, so a value set outside or
// by an earlier test cannot change what is read.
class InputFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kivdb-input-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ::unsetenv(kKivInputLimitVariable);
    }
    void TearDown() override {
        ::unsetenv(kKivInputLimitVariable);
        // The error_code form keeps a failed removal from throwing out of the teardown. Links are
        // removed themselves and not followed, so /dev/zero stays untouched.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // The stream closes within the statement, so the file is complete when its path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
        return dir_ + "/" + name;
    }
    std::string dir_;
};

TEST_F(InputFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
    const std::string fifo = dir_ + "/Pipe.KivDlg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link is judged by its target, a device that would deliver bytes without end.
    const std::string link = dir_ + "/Zero.KivDlg";
    fs::create_symlink("/dev/zero", link);
    struct Case {
        std::string path;
        const char* why;
        int error;
    } cases[] = {
        {fifo, "not a regular file (a FIFO)", EINVAL},
        {link, "not a regular file (a character device)", EINVAL},
        {"/dev/null", "not a regular file (a character device)", EINVAL},
        {dir_, "Is a directory", EISDIR},
        {dir_ + "/Missing.KivDlg", "No such file or directory", ENOENT},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        // The string starts filled to show that a refused read empties it.
        std::string text = "left over", why;
        // Successful calls do not reset errno, so it is cleared to make sure the value checked
        // comes from this read.
        errno = 0;
        EXPECT_FALSE(kivdb_session::ReadFile(c.path, text, &why)) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_TRUE(text.empty()) << c.path;
    }
    // The FIFO is found on a search path without being waited on either.
    std::string directory;
    EXPECT_EQ(kiv_catalog_names::FindAlong({dir_}, "Pipe.KivDlg", directory), fifo);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(InputFile, ReadsUpToTheLimitAndRefusesPastIt) {
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999.
    const std::string file = Write("D.KivDlg", std::string(1000, 'x'));
    std::string text, why;
    ::setenv(kKivInputLimitVariable, "1000", 1);
    ASSERT_TRUE(kivdb_session::ReadFile(file, text, &why)) << why;
    EXPECT_EQ(text.size(), 1000u);
    ::setenv(kKivInputLimitVariable, "999", 1);
    errno = 0;
    EXPECT_FALSE(kivdb_session::ReadFile(file, text, &why));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(why, "larger than the input limit of 999 bytes (KIVDB_INPUT_LIMIT sets another)");
    // The string still held the 1000 bytes of the first read, so the refusal must have emptied it.
    EXPECT_TRUE(text.empty());
}

TEST_F(InputFile, ASparseFilePastTheLimitIsRefusedUnread) {
    const std::string file = dir_ + "/Sparse.KivDlg";
    { std::ofstream(file, std::ios::binary) << "KivDlgDialog D {\n}\n"; }
    // Growing the file this way writes no data, yet its size is one byte past the default limit.
    fs::resize_file(file, kKivDefaultInputLimit + 1);
    std::string text, why;
    EXPECT_FALSE(kivdb_session::ReadFile(file, text, &why));
    EXPECT_EQ(errno, EFBIG);
    // A small capacity shows that no buffer of the file's size was set up before the refusal.
    EXPECT_LT(text.capacity(), 4096u);
}

TEST_F(InputFile, AStreamIsReadUpToTheLimit) {
    ::setenv(kKivInputLimitVariable, "100000", 1);
    // The device has no end and no useful size, so the limit can only take effect while bytes
    // arrive.
    int zero = ::open("/dev/zero", O_RDONLY);
    ASSERT_GE(zero, 0);
    std::string text, why;
    EXPECT_FALSE(KivReadInputStream(zero, text, why));
    ::close(zero);
    EXPECT_EQ(why, "larger than the input limit of 100000 bytes (KIVDB_INPUT_LIMIT sets another)");
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    // These 17 bytes fit into the pipe's buffer, so the write returns without a reader. The write
    // end must be closed before reading, or the reader would wait for more instead of seeing the
    // end.
    ASSERT_EQ(::write(pipe_ends[1], "KivDlgDialog D {}", 17), 17);
    ::close(pipe_ends[1]);
    EXPECT_TRUE(KivReadInputStream(pipe_ends[0], text, why)) << why;
    ::close(pipe_ends[0]);
    // The string was also used for the refused stream; none of its bytes may remain in front.
    EXPECT_EQ(text, "KivDlgDialog D {}");
}

TEST_F(InputFile, TheLimitIsAWholeNumberOfBytesElseTheDefault) {
    // Zero means the default and not "no limit", trailing letters spoil the whole value instead of
    // leaving 12, and the long row of nines does not fit into 64 bits.
    const std::pair<const char*, std::size_t> cases[] = {
        {"4096", 4096},
        {"0", kKivDefaultInputLimit},
        {"", kKivDefaultInputLimit},
        {"12kB", kKivDefaultInputLimit},
        {"-5", kKivDefaultInputLimit},
        {"99999999999999999999999999", kKivDefaultInputLimit},
    };
    for (const auto& [value, limit] : cases) {
        ::setenv(kKivInputLimitVariable, value, 1);
        EXPECT_EQ(KivInputLimit(), limit) << value;
    }
}

// A file is compared with a text piece by piece (a MiB at a time): the same
// bytes, and nothing else, hold; what is not a regular file holds nothing,
// unread.
TEST_F(InputFile, AFileHoldsExactlyItsOwnText) {
    // Three whole MiB and 17 bytes more, so the comparison has to handle a short last piece.
    std::string large(3 * (1 << 20) + 17, 'x');
    // The step of 4093 does not divide a MiB, so the marks fall at different offsets in each
    // piece.
    for (std::size_t i = 0; i < large.size(); i += 4093) large[i] = static_cast<char>('a' + i % 26);
    const std::string file = Write("Large.KivDlg", large);
    // One text differs in the short last piece, one in the very first byte, and one ends a byte
    // before the file does.
    std::string last = large, first = large, shorter = large.substr(0, large.size() - 1);
    last.back() = 'y';
    first.front() = 'y';
    EXPECT_TRUE(KivInputFileHolds(file.c_str(), large));
    for (const std::string* other : {&last, &first, &shorter})
        EXPECT_FALSE(KivInputFileHolds(file.c_str(), *other));
    // Here the file ends first: matching all its bytes is not enough when the text goes on.
    EXPECT_FALSE(KivInputFileHolds(file.c_str(), large + "z"));
    EXPECT_TRUE(KivInputFileHolds(Write("Empty.KivDlg", "").c_str(), ""));
    const std::string fifo = dir_ + "/Pipe.KivDlg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The empty text is the hard case: /dev/null also yields no bytes, so only the kind of file
    // can tell it from an empty regular one.
    for (const std::string& path : {fifo, std::string("/dev/null"), dir_, dir_ + "/Missing.KivDlg"})
        EXPECT_FALSE(KivInputFileHolds(path.c_str(), "")) << path;
}

}  // namespace
