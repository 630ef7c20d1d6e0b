// Finding, reading and reloading description files; the caller's locale.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "host/input_file.h"
#include "model/component_node.h"
#include "reader_support.h"

namespace {
const char* kDialog = "KivDlgDialog D { WIDTH = 1; }";

class EnvPath {
public:
    explicit EnvPath(const std::string& value) {
        const char* old = std::getenv("KivMsgCatalogPath");
        had_ = old != nullptr;
        if (old) old_ = old;
        setenv("KivMsgCatalogPath", value.c_str(), 1);
    }
    ~EnvPath() {
        if (had_) setenv("KivMsgCatalogPath", old_.c_str(), 1);
        else unsetenv("KivMsgCatalogPath");
    }

private:
    bool had_ = false;
    std::string old_;
};

int LoadedWidth(KivDBResourceParser& parser, int result) {
    Loaded loaded;
    loaded.From(parser, result);
    return loaded.root ? loaded.root->GetWidth() : -1;
}

TEST(Loading, FirstDirectoryOfTheEnvironmentListThatHoldsTheFile) {
    TempDir a, b;
    EnvPath env(a.Path() + ";" + b.Path());
    KivDBResourceParser parser;
    b.Write("T.KivDlg", "KivDlgDialog D { WIDTH = 2; }");
    EXPECT_EQ(LoadedWidth(parser, parser.LoadDialogResources("T", nullptr)), 2);
    a.Write("T.KivDlg", "KivDlgDialog D { WIDTH = 1; }");
    EXPECT_EQ(LoadedWidth(parser, parser.LoadDialogResources("T", nullptr)), 1);
    KivString message;
    EXPECT_EQ(parser.LoadDialogResources("Missing", nullptr), 0);
    parser.GetError(message);
    EXPECT_EQ(message, "Unable to access to : Missing");
    EXPECT_EQ(parser.GetDBDialog(), nullptr);
}

TEST(Loading, ExplicitPathReplacesTheEnvironment) {
    TempDir a, b;
    a.Write("T.KivDlg", "KivDlgDialog D { WIDTH = 1; }");
    b.Write("T.KivDlg", "KivDlgDialog D { WIDTH = 2; }");
    EnvPath env(a.Path());
    KivDBResourceParser parser;
    EXPECT_EQ(LoadedWidth(parser, parser.LoadDialogResources("T", (";" + b.Path() + ";").c_str())), 2);
    KivString message;
    EXPECT_EQ(parser.LoadDialogResources("T", ""), 0);
    parser.GetError(message);
    EXPECT_EQ(message, "Unable to access to : T");
}

TEST(Loading, NoListAtAll) {
    TempDir a;
    unsetenv("KivMsgCatalogPath");
    KivDBResourceParser parser;
    KivString message;
    EXPECT_EQ(parser.LoadDialogResources("T", nullptr), 0);
    parser.GetError(message);
    EXPECT_EQ(message, "Unable to access to : T");
}

TEST(Loading, ReadErrorNamesTheDescription) {
    TempDir a;
    std::filesystem::create_directory(a.Path() + "/T.KivDlg");  // opens, but does not read
    KivDBResourceParser parser;
    KivString message;
    EXPECT_EQ(parser.LoadDialogResources("T", a.Path().c_str()), 0);
    parser.GetError(message);
    EXPECT_EQ(message, "Error while reading file : T");
}

// What is no regular file, or is past the input limit, is refused as
// unreadable at once: a FIFO on the search path is never waited on. Should
// a load wait all the same, a writer opening the FIFO frees it and the test
// fails instead of hanging.
TEST(Loading, ReadsOnlyARegularFileWithinTheInputLimit) {
    TempDir a;
    const std::string fifo = a.Path() + "/Pipe.KivDlg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    a.Write("Large.KivDlg", kDialog);
    ::setenv(kKivInputLimitVariable, "10", 1);
    for (const char* name : {"Pipe", "Large"}) {
        auto load = std::async(std::launch::async, [&a, name] {
            KivDBResourceParser parser;
            Loaded loaded;
            loaded.From(parser, parser.LoadDialogResources(name, a.Path().c_str()));
            return loaded.ok ? std::string("loaded") : loaded.error;
        });
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << name << " was waited on";
        }
        EXPECT_EQ(load.get(), std::string("Error while reading file : ") + name);
    }
    ::unsetenv(kKivInputLimitVariable);
}

TEST(Loading, FilesAroundTheReadChunkSizeLoadWhole) {
    for (std::size_t size : {4095u, 4096u, 4097u, 8193u, 100000u}) {
        std::string text = kDialog;
        text += std::string(size - text.size() - 1, ' ') + "\n";
        text.replace(text.size() - 20, 19, "KivDlgLabel L { }  ");  // a second block at the very end
        TempDir a;
        a.Write("T.KivDlg", text);
        KivDBResourceParser parser;
        Loaded loaded;
        loaded.From(parser, parser.LoadDialogResources("T", a.Path().c_str()));
        ASSERT_EQ(loaded.ok, 1) << size;
        EXPECT_EQ(loaded.line, 1);
    }
}

TEST(Loading, ANulByteEndsTheText) {
    Loaded loaded;
    LoadText(loaded, std::string(kDialog) + std::string(1, '\0') + "garbage {");
    EXPECT_EQ(loaded.ok, 1);
}

// A string handed over is read where it lies, as a copy of it would be
// read, and a later load by the same parser reads its own text.
TEST(Loading, AHandedOverStringLoadsAsItsCopy) {
    KivDBResourceParser parser;
    Loaded taken, failed, copied;
    taken.From(parser, parser.LoadDialogText(std::string("\xEF\xBB\xBFKivDlgDialog D\n{\n  WIDTH = 3;\n}\n"),
                                             KivString("D"), nullptr));
    ASSERT_EQ(taken.ok, 1);
    EXPECT_EQ(taken.root->GetWidth(), 3);
    failed.From(parser, parser.LoadDialogText(std::string("KivDlgDialog D {\n X = 1 }"), KivString("D"), nullptr));
    EXPECT_EQ(failed.error, "Line 1 : closing brace expected");
    const std::string text = "KivDlgDialog E { WIDTH = 4; }";
    copied.From(parser, parser.LoadDialogText(text.data(), text.size(), KivString("E"), nullptr));
    ASSERT_EQ(copied.ok, 1);
    EXPECT_EQ(copied.root->GetWidth(), 4);
}

TEST(Loading, ReloadGivesOnlyTheSecondTextWithLinesFromZero) {
    TempDir a;
    a.Write("One.KivDlg", "KivDlgDialog One { }\n\n\nKivDlgLabel L { FATHER = One; }\n");
    a.Write("Two.KivDlg", "KivDlgDialog Two {\n X = 1 }");
    a.Write("Three.KivDlg", "KivDlgDialog Three { }");
    KivDBResourceParser parser;
    Loaded first, second, third;
    first.From(parser, parser.LoadDialogResources("One", a.Path().c_str()));
    EXPECT_EQ(first.line, 4);
    second.From(parser, parser.LoadDialogResources("Two", a.Path().c_str()));
    EXPECT_EQ(second.ok, 0);
    EXPECT_EQ(second.error, "Line 1 : closing brace expected");
    EXPECT_EQ(parser.GetDBDialog(), nullptr);
    third.From(parser, parser.LoadDialogResources("Three", a.Path().c_str()));
    ASSERT_EQ(third.ok, 1);
    EXPECT_EQ(third.root->GetName(), "Three");
    EXPECT_EQ(third.root->GetChildCount(), 0);
    EXPECT_EQ(third.error, "");
    EXPECT_EQ(third.line, 0);
    EXPECT_EQ(first.root->GetChildCount(), 1);  // the first tree is the caller's
}

// A parser reads each file into the storage of the text before, whatever
// was there: a longer text, a handed-over string, a read that failed.
TEST(Loading, AFileReadOverTheTextBeforeIsReadAlone) {
    TempDir a;
    a.Write("Long.KivDlg", "KivDlgDialog Long { WIDTH = 5; }\nKivDlgLabel L1 { FATHER = Long; }\n"
                           "KivDlgLabel L2 { FATHER = Long; }\n");
    a.Write("Short.KivDlg", "KivDlgDialog S { }");
    std::filesystem::create_directory(a.Path() + "/Broken.KivDlg");
    KivDBResourceParser parser;
    Loaded one, handed, broken, last;
    one.From(parser, parser.LoadDialogResources("Long", a.Path().c_str()));
    ASSERT_EQ(one.ok, 1);
    handed.From(parser, parser.LoadDialogText(std::string("KivDlgDialog H { WIDTH = 6; }"), KivString("H"), nullptr));
    ASSERT_EQ(handed.ok, 1);
    broken.From(parser, parser.LoadDialogResources("Broken", a.Path().c_str()));
    EXPECT_EQ(broken.error, "Error while reading file : Broken");
    for (const char* name : {"Short", "Long", "Short"}) {
        last.From(parser, parser.LoadDialogResources(name, a.Path().c_str()));
        ASSERT_EQ(last.ok, 1) << name;
    }
    EXPECT_EQ(last.root->GetName(), "S");
    EXPECT_EQ(last.root->GetChildCount(), 0);
    EXPECT_EQ(last.root->GetWidth(), 0);
    EXPECT_EQ(last.line, 0);
}

// A locale whose decimal separator is a comma: an installed one, or one
// built for the test from the system's locale sources when they are there.
const char* CommaLocale(const TempDir& dir) {
    static const char* const kNames[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    for (const char* name : kNames)
        if (locale_t l = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0))) {
            freelocale(l);
            return name;
        }
    std::string build = "localedef -i de_DE -f UTF-8 " + dir.Path() + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) return nullptr;
    setenv("LOCPATH", dir.Path().c_str(), 1);
    return "de_DE.UTF-8";
}

// Reals are read the C way whatever the caller's locale, which the load
// leaves as it found it, on success and on failure.
TEST(Loading, CallersLocaleIsNeitherUsedNorChanged) {
    TempDir locales;
    const char* comma = CommaLocale(locales);
    std::string before = std::setlocale(LC_ALL, nullptr);
    if (!comma || !std::setlocale(LC_ALL, comma)) GTEST_SKIP() << "no locale with a decimal comma on this machine";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    std::string during = std::setlocale(LC_ALL, nullptr);
    Loaded ok, failed;
    LoadText(ok, "KivDlgSpinner S { MIN = 2.5; MAX = 1e1; }");
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), during);
    LoadText(failed, "KivDlgSpinner S { MIN = 2.5 }");
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), during);
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    std::setlocale(LC_ALL, before.c_str());
    unsetenv("LOCPATH");
    EXPECT_EQ(failed.ok, 0);
    ASSERT_EQ(ok.ok, 1);
    EXPECT_FLOAT_EQ(static_cast<KivDBComponent*>(ok.root)->GetFloatRangeMin(), 2.5f);
    EXPECT_FLOAT_EQ(static_cast<KivDBComponent*>(ok.root)->GetFloatRangeMax(), 10.0f);
}

// Two parsers at once, sharing the catalogs of one description.
TEST(Loading, TwoThreadsLoadAtOnce) {
    std::string text = "KivDlgDialog D { }\n";
    std::string messages;
    for (int i = 0; i < 2000; ++i) {
        text += "KivDlgSpinner S" + std::to_string(i) + " { FATHER = D; MIN = 0.5; }\n";
        messages += "S" + std::to_string(i) + ".Help = \"help " + std::to_string(i) + "\";\n";
    }
    TempDir dir;
    dir.Write("T.KivDlg", text);
    dir.Write("T.KivMsg", messages);
    auto work = [&dir](std::string* last_help) {
        for (int k = 0; k < 5; ++k) {
            KivDBResourceParser parser;
            Loaded loaded;
            loaded.From(parser, parser.LoadDialogResources("T", dir.Path().c_str()));
            *last_help = loaded.root ? loaded.root->GetChild(2000)->GetHelp().ConvertToChar() : "failed";
        }
    };
    std::string a, b;
    std::thread t1(work, &a), t2(work, &b);
    t1.join();
    t2.join();
    EXPECT_EQ(a, "help 1999");
    EXPECT_EQ(b, "help 1999");
}
}  // namespace
