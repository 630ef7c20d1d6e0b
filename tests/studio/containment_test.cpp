// A served directory changed under an open document: a catalog or a
// language folder replaced by a link that leads out is neither read nor
// written through, on reload, on save, or on a save that keeps this version.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "studio/document.h"
#include "studio_fixture.h"

using nlohmann::json;
using namespace kivdb_studio;
using studio_test::Content;
namespace fs = std::filesystem;

namespace {

class ContainmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        studio_test::CopyExamples(dir_);
        fs::create_directory(outside_.Path() + "/fr");
        for (const char* name : {"/Settings.KivMsg", "/fr/Settings.KivMsg"})
            std::ofstream(outside_.Path() + name) << "Title = \"secret\";\n";
        std::vector<std::string> refused;
        served_ = std::make_unique<ServedDirectories>(std::vector<std::string>{dir_.Path()}, refused);
        for (const DescriptionFile& file : served_->List())
            if (file.name == "Settings") {
                std::string error;
                document_ = Document::Open(file, served_->Languages(file), error);
                ASSERT_NE(document_, nullptr) << error;
            }
        ASSERT_NE(document_, nullptr);
    }
    // Puts a link to `target` where `relative` was.
    void SwapForLink(const std::string& relative, const std::string& target) {
        fs::remove_all(dir_.Path() + "/" + relative);
        fs::create_symlink(target, dir_.Path() + "/" + relative);
    }
    void ExpectNothingWrittenThrough(const std::string& swapped, const std::string& language, const std::string& written);
    Reply Retitle(const std::string& lang) {
        json op = {{"op", "set"}, {"node", "Settings"}, {"key", "title"}, {"value", "Edited"}};
        return document_->Apply(json{{"ops", json::array({op})}, {"lang", lang}});
    }

    TempDir dir_, outside_;
    std::unique_ptr<ServedDirectories> served_;
    std::unique_ptr<Document> document_;
};

}  // namespace

TEST_F(ContainmentTest, ACatalogSwappedForALinkOutIsNotReadOnReload) {
    for (const std::string& target : {outside_.Path() + "/Settings.KivMsg", "../" + fs::path(outside_.Path()).filename().string() + "/Settings.KivMsg"}) {
        SwapForLink("Settings.KivMsg", target);
        Reply reply = document_->Reload();
        EXPECT_EQ(reply.status, 422) << target;
        EXPECT_NE(reply.body["error"].get<std::string>().find("outside the served directory"), std::string::npos)
            << reply.body.dump();
        EXPECT_EQ(document_->State(0).dump().find("secret"), std::string::npos) << target;
    }
}

// Neither the save's conflict check nor the save that keeps this version
// writes anything outside, nor leaves a temporary file there.
void ContainmentTest::ExpectNothingWrittenThrough(const std::string& swapped, const std::string& language,
                                                  const std::string& written) {
    ASSERT_EQ(Retitle(language).status, 200);
    SwapForLink(swapped, outside_.Path() + "/" + swapped);
    for (bool keep : {false, true}) {
        Reply reply = document_->Save(json{{"keep", keep}});
        EXPECT_NE(reply.status, 200) << swapped << " keep " << keep;
        EXPECT_EQ(Content(outside_.Path() + "/" + written), "Title = \"secret\";\n") << swapped;
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(outside_.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2) << "a temporary file was made outside";
}

TEST_F(ContainmentTest, NothingIsWrittenThroughACatalogSwappedForALink) {
    ExpectNothingWrittenThrough("Settings.KivMsg", "", "Settings.KivMsg");
}

TEST_F(ContainmentTest, NothingIsWrittenThroughALanguageFolderSwappedForALink) {
    ExpectNothingWrittenThrough("fr", "fr", "fr/Settings.KivMsg");
}
