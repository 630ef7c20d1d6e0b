#include "render/png_snapshot.h"

#include "render/png_crop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kTimeoutSeconds = 60;
constexpr int kLargestSide = 16384;
// Headless Chromium draws only the title bar of a window about 120 px high
// or less: a page shorter than this is shot at this height and cut to size.
constexpr int kShortestShot = 200;

// A directory of our own under the system's temporary directory, removed
// with everything in it when it goes.
struct TemporaryDirectory {
    std::string path;
    TemporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "kivdb-preview-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) path = name.data();
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

// Runs the program with these arguments (no shell), its output discarded;
// false when it cannot start, fails or outlives the time limit.
bool Run(const std::vector<std::string>& arguments, std::string& error) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) {
        error = std::string("cannot start Chromium: ") + std::strerror(errno);
        return false;
    }
    if (child == 0) {
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        // Its own process group, so that a time-out ends its helpers too.
        setpgid(0, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
    int status = 0;
    while (true) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) {
            error = "lost track of Chromium";
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            error = "Chromium took longer than " + std::to_string(kTimeoutSeconds) + " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "cannot run " + arguments[0]
                                                                 : "Chromium failed (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

}  // namespace

std::string KivRenderChromiumPath() {
    const char* chosen = std::getenv("KIVDB_CHROMIUM");
    return chosen && *chosen ? chosen : "/usr/bin/chromium";
}

bool KivRenderHasChromium() { return access(KivRenderChromiumPath().c_str(), X_OK) == 0; }

bool KivRenderPng(const std::string& html, int width, int height, std::string& png, std::string& error) {
    if (!KivRenderHasChromium()) {
        error = "--png needs Chromium, and " + KivRenderChromiumPath() +
                " is not installed (Debian: apt-get install chromium); write the page with -o instead";
        return false;
    }
    if (width > kLargestSide || height > kLargestSide) {
        error = "the page is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; a screenshot takes at most " +
                std::to_string(kLargestSide) + " on each side (write the page with -o instead)";
        return false;
    }
    TemporaryDirectory directory;
    if (directory.path.empty()) {
        error = "cannot make a temporary directory";
        return false;
    }
    const std::string page = directory.path + "/preview.html";
    const std::string shot = directory.path + "/preview.png";
    {
        std::ofstream out(page, std::ios::binary);
        out.write(html.data(), static_cast<std::streamsize>(html.size()));
        if (!out) {
            error = "cannot write " + page;
            return false;
        }
    }
    std::vector<std::string> arguments = {
        KivRenderChromiumPath(),
        "--headless",
        "--disable-gpu",
        "--hide-scrollbars",
        "--font-render-hinting=none",
        "--force-device-scale-factor=1",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-default-apps",
        "--disable-extensions",
        "--disable-sync",
        "--no-first-run",
        "--no-default-browser-check",
        "--host-resolver-rules=MAP * ~NOTFOUND",
        "--user-data-dir=" + directory.path + "/profile",
        "--window-size=" + std::to_string(std::max(width, 1)) + "," + std::to_string(std::max(height, kShortestShot)),
        "--screenshot=" + shot,
    };
    if (geteuid() == 0) arguments.push_back("--no-sandbox");
    arguments.push_back("file://" + page);
    if (!Run(arguments, error)) return false;
    std::ifstream in(shot, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (png.empty()) {
        error = "Chromium wrote no screenshot";
        return false;
    }
    return height >= kShortestShot || KivRenderCropPng(png, width, height, error);
}
