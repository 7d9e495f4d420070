// A fixture for tests that run build/game headless as a child process: a
// private folder for its data, log and outputs, a run that waits for the exit
// code, and a start that leaves the process running for signals.
#pragma once

#include "tests/support/game_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test {

inline constexpr auto kPollInterval = std::chrono::milliseconds(20);

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // What the last run() printed on standard error (sanitizer reports land here).
    std::string stderrText() const { return readText(dir / "stderr.txt"); }

    // Runs the game headless with a private data folder and log; gives its
    // exit code (-1 when it did not exit normally).
    int run(const std::string& args);
    // Starts it the same way and returns at once.
    pid_t start(const std::vector<std::string>& args);
    // The exit code, or none when it has not exited within the time (or died by a signal).
    std::optional<int> waitExit(pid_t pid, double seconds);
    // Waits until the log holds the text; false after the time.
    bool waitForLog(const std::string& text, double seconds) const;

    std::string logText() const { return readText(dir / "log.txt"); }
    std::string path(const std::string& name) const { return "'" + (dir / name).string() + "'"; }

    std::filesystem::path dir;
};

inline void GameRunTest::SetUp() {
    ASSERT_TRUE(std::filesystem::exists(gameExecutable()))
        << gameExecutable() << " is missing: build the 'game' target";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (auto& c : name)
        if (c == '/') c = '_';
    dir = std::filesystem::temp_directory_path() / ("game_run_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

inline void GameRunTest::TearDown() { std::filesystem::remove_all(dir); }

inline int GameRunTest::run(const std::string& args) {
    std::string cmd = std::string(kGameEnvironment) + " '" + gameExecutable().string() + "' --headless --data-dir '" +
                      (dir / "data").string() + "' --log '" + (dir / "log.txt").string() + "' " + args +
                      " >/dev/null 2>'" + (dir / "stderr.txt").string() + "'";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline pid_t GameRunTest::start(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {gameExecutable().string(), "--headless", "--data-dir",
                                     (dir / "data").string(),   "--log",      (dir / "log.txt").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // Everything the child needs is made before the fork: after it, only exec.
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null", "LP_NUM_THREADS=2"};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> rawArgs, rawEnv;
    for (auto& a : argv) rawArgs.push_back(a.data());
    rawArgs.push_back(nullptr);
    for (auto& e : env) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execve(rawArgs[0], rawArgs.data(), rawEnv.data());
        ::_exit(127);
    }
    return pid;
}

inline std::optional<int> GameRunTest::waitExit(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return std::nullopt;
}

inline bool GameRunTest::waitForLog(const std::string& text, double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (logText().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(kPollInterval);
    }
    return false;
}

}  // namespace test
