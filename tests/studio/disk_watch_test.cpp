#include "studio/disk_watch.h"

#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

#include "studio_fixture.h"

using nlohmann::json;
using namespace kivdb_studio;

namespace {

class DiskWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        studio_test::CopyExamples(dir_);
        std::vector<std::string> refused;
        served_ = std::make_unique<ServedDirectories>(std::vector<std::string>{dir_.Path()}, refused);
        for (const DescriptionFile& file : served_->List())
            if (file.name == "Drawing") {
                std::string error;
                document_ = Document::Open(file, served_->Languages(file), error);
            }
        ASSERT_NE(document_, nullptr);
    }
    std::string File(const std::string& name) const { return dir_.Path() + "/" + name; }
    // The version once the watch wakes the waiters, or the old one after `patience`.
    long WokenFrom(long seen, std::chrono::milliseconds patience = std::chrono::seconds(2)) {
        return document_->WaitNewer(seen, patience);
    }

    TempDir dir_;
    std::unique_ptr<ServedDirectories> served_;
    std::shared_ptr<Document> document_;
};

// Another program's edit wakes the waits within a look or two, as news and
// not an edit; the changes say which file and what changed; putting the file
// back as it was is news again, and then nothing differs.
TEST_F(DiskWatchTest, AnotherProgramsEditIsNoticedWithItsDiff) {
    DiskWatch watch(std::chrono::milliseconds(20));
    watch.Watch(document_);
    EXPECT_EQ(DiskWatch::Changes(*document_)["changes"], json::array());
    const std::string description = studio_test::Content(File("Drawing.KivDlg"));
    const long before = document_->Version();

    std::ofstream(File("Drawing.KivDlg"), std::ios::app) << "KivDlgLabel Extra\n{\n  FATHER = Drawing;\n}\n";
    const long woken = WokenFrom(before);
    ASSERT_GT(woken, before) << "the change on disk was not noticed";
    EXPECT_FALSE(document_->State(0)["dirty"].get<bool>());
    json changes = DiskWatch::Changes(*document_)["changes"];
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]["path"], File("Drawing.KivDlg"));
    EXPECT_EQ(changes[0]["state"], "changed");
    EXPECT_NE(changes[0]["diff"].get<std::string>().find("\n+KivDlgLabel Extra\n"), std::string::npos) << changes[0]["diff"];

    // Unchanged since: no news (ten looks).
    EXPECT_EQ(WokenFrom(woken, std::chrono::milliseconds(200)), woken);

    std::ofstream(File("Drawing.KivDlg"), std::ios::trunc) << description;
    EXPECT_GT(WokenFrom(woken), woken);
    EXPECT_EQ(DiskWatch::Changes(*document_)["changes"], json::array());
}

// A catalog that goes away is told as removed, its diff all removals.
TEST_F(DiskWatchTest, ARemovedFile) {
    std::filesystem::remove(File("Drawing.KivRsc"));
    json changes = DiskWatch::Changes(*document_)["changes"];
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]["state"], "removed");
    const std::string diff = changes[0]["diff"].get<std::string>();
    EXPECT_EQ(diff.find("\n+", diff.find("+++")), std::string::npos) << diff;
}

}  // namespace
