#include "studio/tree_json.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace kivdb_studio {
namespace {

// Every style a kind writes has words for designers, from the one table beside the styles.
TEST(KindsJson, EveryWrittenStyleHasWords) {
    for (const nlohmann::json& kind : KindsJson()) {
        for (const nlohmann::json& style : kind["styles"])
            EXPECT_NE(style["words"].get<std::string>(), "") << kind["class"] << " " << style["name"];
    }
    const nlohmann::json kinds = KindsJson();
    auto dialog = std::find_if(kinds.begin(), kinds.end(), [](const nlohmann::json& k) { return k["class"] == "KivDlgDialog"; });
    ASSERT_NE(dialog, kinds.end());
    nlohmann::json expected = {{"name", "KivDlgWndBtnOKCancel"}, {"words", "OK and Cancel buttons"}};
    EXPECT_NE(std::find((*dialog)["styles"].begin(), (*dialog)["styles"].end(), expected), (*dialog)["styles"].end());
}

}  // namespace
}  // namespace kivdb_studio
