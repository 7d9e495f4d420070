// The real game killed during wins: build/game plays level 5's walkthrough to
// its win and is killed with SIGKILL at varied moments around it (during
// play, between the win's decision and its write, within microseconds of the
// write and well after it), many times; after each kill every key of the store must be
// whole — the win kept with its score and its stars, or not kept at all.
//
// WIN_KILLS sets how many kills (30 by default, so CI stays quick; run 200 or
// more by hand), WIN_KILL_JOBS how many games run at once (a third of the
// cores, 1 to 4); WIN_KILL_DEBUG=1 prints each kill's moment and outcome.
#include "engine/store/settings_store.h"
#include "tests/support/game_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

constexpr int kDefaultKills = 30;
constexpr int kMaxDefaultJobs = 4;
constexpr int kCoresPerJob = 3;  // the game, and the rasteriser's two threads
constexpr unsigned kSeed = 20261225;
// The level's start, the moment its win is decided, and the moment the
// win's keys are written (that line is logged inside the win's transaction,
// just before its commit).
constexpr const char* kLoadedLine = "scene 'level5' loaded";
constexpr const char* kWonLine = "game won!";
constexpr const char* kScoreLine = "tallscore 5";
// Kills aimed at the write spread over this much after its line: the commit
// takes tens of microseconds.
constexpr int kAfterScoreMaxMicros = 200;
// And some well after it, when the commit is surely done.
constexpr int kLateAfterScoreMinMicros = 2'000;
constexpr int kLateAfterScoreMaxMicros = 20'000;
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
    std::optional<Clock::time_point> loadedAt, wonAt, scoreAt;
};

// Starts the game on the script with its own data folder; its log comes back
// on a pipe. Spawned rather than forked, so that starting one game does not
// hold up the watch on the others.
bool start(GameRun& r, const fs::path& script) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const std::string exe = test::gameExecutable().string();
    const std::string data = r.data.string();
    const std::string scriptFile = script.string();
    std::vector<std::string> args = {exe, "--headless", "--no-audio", "--data-dir", data, "--script", scriptFile};
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null", "LP_NUM_THREADS=2"};
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const bool ours = entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("ALSOFT_DRIVERS=") ||
                          entry.starts_with("LP_NUM_THREADS=");
        if (!ours) env.emplace_back(entry);
    }
    auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> out;
        for (auto& x : v) out.push_back(x.data());
        out.push_back(nullptr);
        return out;
    };
    auto argv = pointers(args);
    auto envp = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    r.started = Clock::now();
    const int rc = posix_spawn(&r.pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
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
    if (!r.loadedAt && r.text.find(kLoadedLine) != std::string::npos) r.loadedAt = now;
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

    // How long a game takes from its level's start to the win's decision,
    // and from there to the win's write.
    struct Timing {
        Micros play;
        Micros win;
    };

    // Runs one game to its own end (no kill), for its timing.
    std::optional<Timing> measureWin() {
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
        if (!r.loadedAt || !r.wonAt || !r.scoreAt) return std::nullopt;
        return Timing{std::chrono::duration_cast<Micros>(*r.wonAt - *r.loadedAt),
                      std::chrono::duration_cast<Micros>(*r.scoreAt - *r.wonAt)};
    }

    // Kills `kills` games, each with its trigger line and delay, then
    // judges what each left (after all of them, so that judging one does not
    // hold up the watch on the others).
    void run(int kills, int jobs, const std::function<void(GameRun&)>& aim) {
        while (static_cast<int>(ended_.size()) < kills) {
            while (static_cast<int>(running_.size()) < jobs && launched_ < kills) launch(aim);
            if (running_.empty()) break;
            step();
        }
        for (GameRun& r : ended_) judgeKill(r);
        ended_.clear();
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
        if (r.out >= 0) close(r.out);
        r.out = -1;
        return status;
    }

    // Kills the game at once (when it has not ended by itself); the rest waits.
    void end(GameRun& r) {
        if (!r.ended) ::kill(r.pid, SIGKILL);
        close(r.out);
        r.out = -1;
        ended_.push_back(std::move(r));
    }

    void judgeKill(GameRun& r) {
        const int status = reap(r, false);
        const bool byKill = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(byKill) << "run " << r.index << " ended by itself (status " << status << ") before its kill "
                            << r.delay.count() << " us after '" << r.trigger << "':\n"
                            << r.text;
        const std::string verdict = judge(r.data);
        EXPECT_TRUE(verdict == "none" || verdict == "win")
            << "run " << r.index << ", killed " << r.delay.count() << " us after '" << r.trigger << "': " << verdict;
        ++outcomes_[verdict];
        if (std::getenv("WIN_KILL_DEBUG"))
            std::printf("run %d %s +%lld us: %s\n", r.index, r.trigger, static_cast<long long>(r.delay.count()),
                        verdict.c_str());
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
            end(r);
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    fs::path root_;
    fs::path script_;
    std::vector<GameRun> running_;
    std::vector<GameRun> ended_;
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
    const auto timing = runner.measureWin();
    ASSERT_TRUE(timing) << "the game never logged '" << kLoadedLine << "', '" << kWonLine << "' and '" << kScoreLine
                        << "'";

    // A quarter of the kills come during play before the win, a quarter
    // around the win, a quarter at its write and a quarter well after it;
    // each kill of a quarter takes a random moment in its own share of that
    // quarter's spread, so early and late moments are always among them.
    struct Aim {
        const char* trigger;
        double fromMicros;
        double spreadMicros;
    };
    const Aim aims[] = {
        {kLoadedLine, 0, double(timing->play.count())},
        {kWonLine, 0, 2.0 * double(std::max(timing->win.count(), kMinWinMicros)) + kAfterWonExtraMicros},
        {kScoreLine, 0, double(kAfterScoreMaxMicros)},
        {kScoreLine, kLateAfterScoreMinMicros, double(kLateAfterScoreMaxMicros - kLateAfterScoreMinMicros)},
    };
    constexpr int kAims = 4;
    const int perAim = (kills + kAims - 1) / kAims;
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> within(0, 1);
    runner.run(kills, jobs, [&](GameRun& r) {
        const Aim& aim = aims[r.index % kAims];
        const double share = (r.index / kAims + within(random)) / perAim;
        r.trigger = aim.trigger;
        r.delay = Micros(static_cast<std::int64_t>(aim.fromMicros + share * aim.spreadMicros));
    });
    fs::remove_all(root);

    std::string tally;
    for (const auto& [verdict, n] : runner.outcomes()) tally += "  " + verdict + ": " + std::to_string(n) + "\n";
    std::printf("%d kills during wins (the level took %lld us to its win, the win %lld us to its write):\n%s",
                runner.done(), static_cast<long long>(timing->play.count()),
                static_cast<long long>(timing->win.count()), tally.c_str());
    EXPECT_EQ(runner.done(), kills);
    // The moments land both before and after the win's commit (the first
    // kills during play come well before it, the late ones well after).
    EXPECT_GT(runner.outcomes()["none"], 0);
    EXPECT_GT(runner.outcomes()["win"], 0);
}
