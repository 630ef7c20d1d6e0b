// Several threads load, generate and build their own dialogs at the same
// time. Each thread must get exactly what one thread alone gets, and the
// process locale must be untouched. Run it under the tsan preset to see the
// races a plain run cannot (catalog cache, application registry, meta-class
// registration, locale handling).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "builder/dialog_builder.h"
#include "builder/dialog_generator.h"
#include "generator/resource_generator.h"
#include "host/application.h"
#include "host/widgets.h"
#include "model/dialog_node.h"
#include "reader/resource_parser.h"

namespace {

const std::string kExamples = std::string(KIVDB_SOURCE_DIR) + "/examples";
const char* const kDescriptions[] = {"Settings", "Drawing", "ConfirmDelete", "OpenDrawing", "CanvasMenu"};

// Everything one thread makes of one description, as text.
struct Outcome {
    std::string error;
    std::string texts;    // the six generated texts
    std::string widgets;  // the widgets built from the tree
    std::string facade;   // the widgets the facade builds (dialogs only)
};

std::string Text(const char* text) { return text ? text : "(null)"; }

Outcome MakeEverything(const char* name) {
    Outcome outcome;
    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserWithCatalogs);
    if (!parser.LoadDialogResources(KivString(name), kExamples.c_str())) {
        KivString message;
        parser.GetError(message);
        outcome.error = message.CastToCharPtr();
        return outcome;
    }
    KivDBDialog* root = parser.GetDBDialog();

    KivDBResourceGenerator generator;
    outcome.texts = Text(generator.GenerateCode(root)) + Text(generator.GenerateHeader(root)) +
                    Text(generator.GenerateDestructor(root)) + Text(generator.GenerateNLSResource(root)) +
                    Text(generator.GenerateRSCResource(root)) + Text(generator.GenerateSaveFormat(root));

    KivInteractiveApplication* application = KivApplication::MainApplication();
    auto* host = new KivDlgDialog(application, KivString("Host"), 0);
    KivDBDialogGenerator widgets;
    KivDialog* built = widgets.BuildDialog(root, host);
    outcome.widgets = built ? built->Dump() : "(nothing built)";
    if (built && built->GetApplication()) application->CloseWindow(built);
    application->CloseWindow(host);
    const bool is_dialog = root->GetKind() == 2;
    root->Release();

    if (is_dialog) {
        KivDialogBuilder builder{KivString(name)};
        auto* dialog = new KivDlgDialog(application, KivString(name), 0);
        outcome.facade = builder.Build(dialog) ? dialog->Dump() : "(facade failed)";
        application->CloseWindow(dialog);
    }
    return outcome;
}

TEST(ConcurrentDialogs, EachThreadGetsWhatOneThreadAloneGets) {
    setenv("KivMsgCatalogPath", kExamples.c_str(), 1);  // before any thread reads it
    // Not "C", so that a load or a generation that switches the process
    // locale and restores the wrong one shows.
    std::setlocale(LC_ALL, "C.UTF-8");
    const std::string locale_before = std::setlocale(LC_ALL, nullptr);

    // The threads start together on cold caches (catalogs, meta-classes,
    // the application); what one thread alone makes is taken afterwards.
    constexpr int kThreads = 8;
    constexpr int kRounds = 20;
    std::vector<std::vector<Outcome>> made(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &made, &start] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round)
                made[t].push_back(MakeEverything(kDescriptions[(t + round) % std::size(kDescriptions)]));
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::map<std::string, Outcome> expected;
    for (const char* name : kDescriptions) {
        expected[name] = MakeEverything(name);
        ASSERT_TRUE(expected[name].error.empty()) << name << ": " << expected[name].error;
    }
    std::vector<std::vector<std::string>> mismatches(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        for (int round = 0; round < kRounds; ++round) {
            const char* name = kDescriptions[(t + round) % std::size(kDescriptions)];
            const Outcome& got = made[t][round];
            const Outcome& want = expected.at(name);
            const char* part = got.error != want.error       ? "load"
                               : got.texts != want.texts     ? "generated texts"
                               : got.widgets != want.widgets ? "widgets"
                               : got.facade != want.facade   ? "facade widgets"
                                                             : nullptr;
            if (part) mismatches[t].push_back(std::string(name) + " in round " + std::to_string(round) + ": " + part);
        }
    }
    for (int t = 0; t < kThreads; ++t)
        for (const std::string& mismatch : mismatches[t]) ADD_FAILURE() << "thread " << t << ": " << mismatch;
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale_before);
    EXPECT_EQ(KivApplication::MainApplication()->GetWindowCount(), 0);
}

}  // namespace
