// The real game killed during wins: build/game plays level 5's walkthrough to
// its win and is killed with SIGKILL at varied moments around it, many
// times; after each kill every key of the store must be whole — the win kept
// with its score and its stars, or not kept at all.
//
// WIN_KILLS sets how many kills (30 by default, so CI stays quick; run 200 or
// more by hand), WIN_KILL_JOBS how many games run at once (a third of the
// cores, 1 to 4).
#include "engine/store/settings_store.h"
#include "tests/support/game_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

constexpr int kDefaultKills = 30;
constexpr int kMaxDefaultJobs = 4;
constexpr int kCoresPerJob = 3;  // the game, and the rasteriser's two threads
constexpr unsigned kSeed = 20261225;
// The moment a win is decided, and the moment its keys are written (the
// line is logged inside the win's transaction, just before its commit).
constexpr const char* kWonLine = "game won!";
constexpr const char* kScoreLine = "tallscore 5";
// Kills aimed at the write spread over this much after its line: the commit
// takes tens of microseconds.
constexpr int kAfterScoreMaxMicros = 200;
// Kills aimed at the whole win spread over twice the time from the decision
// to the write, as the first run measures it, and this much more.
constexpr int kAfterWonExtraMicros = 200;
// Both lines may come in one read, which measures nothing: at least this.
constexpr std::int64_t kMinWinMicros = 500;
// Simulated seconds the game plays on after the win, so that it is still
// running when the latest kill comes.
constexpr double kPlayOnSeconds = 600;
// A game that has not reached its win by then is stuck.
constexpr auto kRunTimeout = std::chrono::seconds(90);

int envCount(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

// Level 5's walkthrough up to its win, then a long wait instead of its end.
bool writeScript(const fs::path& to) {
    std::ifstream in(fs::path(GAME_SOURCE_DIR) / "assets/walkthroughs/level5.json");
    auto script = nlohmann::json::parse(in, nullptr, false);
    if (!script.is_object() || !script["steps"].is_array()) return false;
    auto& steps = script["steps"];
    auto won = std::find_if(steps.begin(), steps.end(),
                            [](const nlohmann::json& s) { return s.value("until", std::string()) == kWonLine; });
    if (won == steps.end()) return false;
    steps.erase(won + 1, steps.end());
    steps.push_back({{"wait", kPlayOnSeconds}});
    std::ofstream(to) << script.dump();
    return true;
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
    std::optional<Clock::time_point> wonAt, scoreAt;
};

// Starts the game on the script with its own data folder; its log comes back
// on a pipe.
bool start(GameRun& r, const fs::path& script) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string exe = test::gameExecutable().string();
    const std::string data = r.data.string();
    const std::string scriptFile = script.string();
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
        execl(exe.c_str(), exe.c_str(), "--headless", "--no-audio", "--data-dir", data.c_str(), "--script",
              scriptFile.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    r.out = fds[0];
    return true;
}

// Reads what the game wrote and notes when each line of interest came.
void readOutput(GameRun& r) {
    char buf[4096];
    const ssize_t n = read(r.out, buf, sizeof buf);
    if (n <= 0) {
        r.ended = true;
        return;
    }
    r.text.append(buf, static_cast<std::size_t>(n));
    const auto now = Clock::now();
    if (!r.wonAt && r.text.find(kWonLine) != std::string::npos) r.wonAt = now;
    if (!r.scoreAt && r.text.find(kScoreLine) != std::string::npos) r.scoreAt = now;
    if (!r.triggered && r.text.find(r.trigger) != std::string::npos) {
        r.triggered = true;
        r.killAt = now + r.delay;
    }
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

// Plays games side by side, killing each when its moment comes.
class KillRunner {
public:
    KillRunner(fs::path root, fs::path script) : root_(std::move(root)), script_(std::move(script)) {}

    // Runs one game to its own end (no kill), for how long its win takes.
    std::optional<Micros> measureWin() {
        GameRun r;
        r.data = root_ / "measure";
        r.trigger = "\n\n";  // never: the game ends by itself
        if (!start(r, script_)) return std::nullopt;
        while (!r.ended && Clock::now() - r.started < kRunTimeout) {
            pollfd fd{r.out, POLLIN, 0};
            poll(&fd, 1, 100);
            if (fd.revents & (POLLIN | POLLHUP)) readOutput(r);
        }
        reap(r, !r.ended);
        const std::string verdict = judge(r.data);
        EXPECT_EQ(verdict, "win") << "a game left alone did not keep its win:\n" << r.text;
        fs::remove_all(r.data);
        if (!r.wonAt || !r.scoreAt) return std::nullopt;
        return std::chrono::duration_cast<Micros>(*r.scoreAt - *r.wonAt);
    }

    // Kills `kills` games, each with its trigger line and delay.
    void run(int kills, int jobs, const std::function<void(GameRun&)>& aim) {
        while (done_ < kills) {
            while (static_cast<int>(running_.size()) < jobs && launched_ < kills) launch(aim);
            if (running_.empty()) break;
            step();
        }
    }

    int done() const { return done_; }
    std::map<std::string, int>& outcomes() { return outcomes_; }

private:
    void launch(const std::function<void(GameRun&)>& aim) {
        GameRun r;
        r.index = launched_++;
        r.data = root_ / std::to_string(r.index);
        aim(r);
        if (!start(r, script_)) {
            ADD_FAILURE() << "could not start the game";
            return;
        }
        running_.push_back(std::move(r));
    }

    static int reap(GameRun& r, bool kill) {
        if (kill) ::kill(r.pid, SIGKILL);
        int status = 0;
        waitpid(r.pid, &status, 0);
        close(r.out);
        return status;
    }

    void finish(GameRun& r) {
        const int status = reap(r, !r.ended);
        const bool byKill = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(byKill) << "run " << r.index << " ended by itself (status " << status << ") before its kill "
                            << r.delay.count() << " us after '" << r.trigger << "':\n"
                            << r.text;
        const std::string verdict = judge(r.data);
        EXPECT_TRUE(verdict == "none" || verdict == "win")
            << "run " << r.index << ", killed " << r.delay.count() << " us after '" << r.trigger << "': " << verdict;
        ++outcomes_[verdict];
        ++done_;
        fs::remove_all(r.data);
    }

    void step() {
        std::vector<pollfd> fds;
        for (const GameRun& r : running_) fds.push_back({r.out, POLLIN, 0});
        // Sleep until output comes or the nearest kill is due; spin when it is close.
        auto wait = std::chrono::milliseconds(5);
        const auto now = Clock::now();
        for (const GameRun& r : running_)
            if (r.triggered)
                wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(r.killAt - now));
        poll(fds.data(), fds.size(), static_cast<int>(std::max<std::int64_t>(0, wait.count())));
        for (std::size_t i = 0; i < running_.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP)) readOutput(running_[i]);
        const auto later = Clock::now();
        for (std::size_t i = running_.size(); i-- > 0;) {
            GameRun& r = running_[i];
            const bool due = r.triggered && later >= r.killAt;
            const bool stuck = !r.triggered && later - r.started > kRunTimeout;
            if (!due && !stuck && !r.ended) continue;
            EXPECT_FALSE(stuck) << "run " << r.index << " never logged '" << r.trigger << "':\n" << r.text;
            finish(r);
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    fs::path root_;
    fs::path script_;
    std::vector<GameRun> running_;
    std::map<std::string, int> outcomes_;
    int launched_ = 0;
    int done_ = 0;
};

}  // namespace

TEST(WinKill, EveryKeyIsWholeAfterEachKill) {
    ASSERT_TRUE(fs::exists(test::gameExecutable())) << test::gameExecutable() << " is missing: build the 'game' target";
    const int kills = envCount("WIN_KILLS", kDefaultKills);
    const int cores = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    const int jobs = envCount("WIN_KILL_JOBS", std::clamp(cores / kCoresPerJob, 1, kMaxDefaultJobs));
    const fs::path root = fs::temp_directory_path() / ("win_kill_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path script = root / "win.json";
    ASSERT_TRUE(writeScript(script)) << "level 5's walkthrough has no \"until\": \"" << kWonLine << "\" step";

    KillRunner runner(root, script);
    const auto winTakes = runner.measureWin();
    ASSERT_TRUE(winTakes) << "the game never logged both '" << kWonLine << "' and '" << kScoreLine << "'";

    // Half the kills aim at the write itself, half anywhere around the win;
    // each kill of a half takes a random moment in its own share of the
    // spread, so early and late moments are always among them.
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> within(0, 1);
    const int perHalf = (kills + 1) / 2;
    const double wonSpread = 2.0 * double(std::max(winTakes->count(), kMinWinMicros)) + kAfterWonExtraMicros;
    runner.run(kills, jobs, [&](GameRun& r) {
        const bool atWrite = r.index % 2 == 1;
        const double share = (r.index / 2 + within(random)) / perHalf;
        r.trigger = atWrite ? kScoreLine : kWonLine;
        r.delay = Micros(static_cast<std::int64_t>(share * (atWrite ? kAfterScoreMaxMicros : wonSpread)));
    });
    fs::remove_all(root);

    std::string tally;
    for (const auto& [verdict, n] : runner.outcomes()) tally += "  " + verdict + ": " + std::to_string(n) + "\n";
    std::printf("%d kills during wins (the win took %lld us from its decision to its write):\n%s", runner.done(),
                static_cast<long long>(winTakes->count()), tally.c_str());
    EXPECT_EQ(runner.done(), kills);
    // The moments vary enough to land both before and after the win's commit.
    EXPECT_GT(runner.outcomes()["none"], 0);
    EXPECT_GT(runner.outcomes()["win"], 0);
}
