// The real game killed during wins: build/game plays level 5's walkthrough to
// its win and is killed with SIGKILL at varied moments around it, many
// times; after each kill every key of the store must be whole — the win kept
// with its score and its stars, or not kept at all.
//
// WIN_KILLS sets how many kills (20 by default, 8 in the sanitizer build, so
// CI stays quick; run 200 or more by hand), WIN_KILL_JOBS how many games run at once (a third of the
// cores, 1 to 4).
#include "engine/store/settings_store.h"
#include "tests/support/game_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build's game is several times slower, and a kill finds
// nothing a sanitizer would: a few kills there show the test still works.
constexpr int kDefaultKills = 8;
#else
constexpr int kDefaultKills = 20;
#endif
constexpr int kMaxDefaultJobs = 4;
constexpr int kCoresPerJob = 3;  // the game, and the rasteriser's two threads
constexpr unsigned kSeed = 20261225;
// The moment a win is decided, and the moment its keys are written.
constexpr const char* kWonLine = "game won!";
constexpr const char* kScoreLine = "tallscore 5";
// After the decision the end panel waits a second of play (tens of
// milliseconds of a headless run) before the keys are written; kills spread
// over that and beyond.
constexpr int kAfterWonMaxMicros = 80'000;
// Around the write itself the window is a few hundred microseconds wide.
constexpr int kAfterScoreMaxMicros = 3'000;
// A game that has not reached its win by then is stuck.
constexpr auto kRunTimeout = std::chrono::seconds(90);

int envCount(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

struct GameRun {
    int index = 0;
    fs::path data;
    pid_t pid = -1;
    int out = -1;  // the game's standard error
    std::string text;
    const char* trigger = kWonLine;
    Micros delay{0};
    bool triggered = false;
    bool ended = false;  // its output closed: it ended by itself
    Clock::time_point started;
    Clock::time_point killAt;
};

// Starts the game on level 5's walkthrough with its own data folder; its log
// comes back on a pipe.
bool start(GameRun& r) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string exe = test::gameExecutable().string();
    const std::string data = r.data.string();
    r.started = Clock::now();
    r.pid = fork();
    if (r.pid < 0) return false;
    if (r.pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDOUT_FILENO);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("LP_NUM_THREADS", "2", 1);
        execl(exe.c_str(), exe.c_str(), "--headless", "--no-audio", "--data-dir", data.c_str(), "--walkthrough",
              "level5", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    r.out = fds[0];
    return true;
}

// What a kill left: "none" (the win not kept), "win" (kept whole), or the
// fault found.
std::string judge(const fs::path& data) {
    if (!fs::exists(data / "settings.db")) return "none";
    auto store = eng::SettingsStore::open(data);
    if (store->inMemoryOnly() || store->readOnly()) return "the store could not be opened";
    if (!store->checkIntegrity()) return "the store fails its integrity check";
    bool score = false;
    bool stars = false;
    for (const std::string& key : store->keys()) {
        if (key == "levelScore_5") {
            score = true;
            if (store->getInt(key) != 1337) return "levelScore_5 holds " + std::to_string(store->getInt(key));
        } else if (key == "levelStar_5") {
            stars = true;
            if (store->getInt(key) != 3) return "levelStar_5 holds " + std::to_string(store->getInt(key));
        } else if (key == "tickStartTime") {
            const std::string t = store->getString(key);
            if (t.empty() || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
                return "tickStartTime holds '" + t + "'";
        } else {
            return "an unexpected key '" + key + "'";
        }
    }
    if (score != stars) return score ? "the score was kept without its stars" : "the stars were kept without a score";
    return score ? "win" : "none";
}

}  // namespace

TEST(WinKill, EveryKeyIsWholeAfterEachKill) {
    ASSERT_TRUE(fs::exists(test::gameExecutable())) << test::gameExecutable() << " is missing: build the 'game' target";
    const int kills = envCount("WIN_KILLS", kDefaultKills);
    const int cores = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    const int jobs = envCount("WIN_KILL_JOBS", std::clamp(cores / kCoresPerJob, 1, kMaxDefaultJobs));
    const fs::path root = fs::temp_directory_path() / ("win_kill_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);

    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> afterWon(0, kAfterWonMaxMicros);
    std::uniform_int_distribution<int> afterScore(0, kAfterScoreMaxMicros);
    std::vector<GameRun> running;
    std::map<std::string, int> outcomes;
    int launched = 0;
    int done = 0;

    auto launch = [&] {
        GameRun r;
        r.index = launched++;
        r.data = root / std::to_string(r.index);
        // Half the kills aim at the write itself, half anywhere around the win.
        const bool atWrite = r.index % 2 == 1;
        r.trigger = atWrite ? kScoreLine : kWonLine;
        r.delay = Micros(atWrite ? afterScore(random) : afterWon(random));
        if (!start(r)) {
            ADD_FAILURE() << "could not start the game";
            return;
        }
        running.push_back(std::move(r));
    };
    auto finish = [&](GameRun& r, bool killed) {
        if (killed) kill(r.pid, SIGKILL);
        int status = 0;
        waitpid(r.pid, &status, 0);
        close(r.out);
        const bool byKill = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(byKill) << "run " << r.index << " ended by itself (status " << status << ") before its kill "
                            << r.delay.count() << " us after '" << r.trigger << "':\n" << r.text;
        const std::string verdict = judge(r.data);
        EXPECT_TRUE(verdict == "none" || verdict == "win")
            << "run " << r.index << ", killed " << r.delay.count() << " us after '" << r.trigger << "': " << verdict;
        ++outcomes[verdict];
        ++done;
        fs::remove_all(r.data);
    };

    while (done < kills) {
        while (static_cast<int>(running.size()) < jobs && launched < kills) launch();
        if (running.empty()) break;
        std::vector<pollfd> fds;
        for (const GameRun& r : running) fds.push_back({r.out, POLLIN, 0});
        // Sleep until output comes or the nearest kill is due; spin when it is close.
        auto wait = std::chrono::milliseconds(5);
        const auto now = Clock::now();
        for (const GameRun& r : running)
            if (r.triggered) wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(r.killAt - now));
        poll(fds.data(), fds.size(), static_cast<int>(std::max<std::int64_t>(0, wait.count())));
        for (std::size_t i = 0; i < running.size(); ++i) {
            GameRun& r = running[i];
            if (fds[i].revents & (POLLIN | POLLHUP)) {
                char buf[4096];
                const ssize_t n = read(r.out, buf, sizeof buf);
                if (n > 0) r.text.append(buf, static_cast<std::size_t>(n));
                if (n == 0) r.ended = true;
                if (!r.triggered && r.text.find(r.trigger) != std::string::npos) {
                    r.triggered = true;
                    r.killAt = Clock::now() + r.delay;
                }
            }
        }
        const auto later = Clock::now();
        for (std::size_t i = running.size(); i-- > 0;) {
            GameRun& r = running[i];
            const bool due = r.triggered && later >= r.killAt;
            const bool stuck = !r.triggered && later - r.started > kRunTimeout;
            if (!due && !stuck && !r.ended) continue;
            EXPECT_FALSE(stuck) << "run " << r.index << " never logged '" << r.trigger << "':\n" << r.text;
            finish(r, !r.ended);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    fs::remove_all(root);

    std::string tally;
    for (const auto& [verdict, n] : outcomes) tally += "  " + verdict + ": " + std::to_string(n) + "\n";
    std::printf("%d kills during wins:\n%s", done, tally.c_str());
    EXPECT_EQ(done, kills);
    // The moments vary enough to land both before and after the win's commit.
    EXPECT_GT(outcomes["none"], 0);
    EXPECT_GT(outcomes["win"], 0);
}
