// The built application as a real process, told to stop by real signals while
// its settings file needs an answer to be written (a wrong checksum asks whether
// to save; a folder in the file's place makes the backup copy fail). After a
// termination request no box may wait: the process ends by itself, with status
// 0 however many more signals come during the teardown, leaves the operator's
// file as it was, and says on standard error what it decided.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Whether `pid` has installed a handler for `sig` (its SigCgt mask).
bool catches(pid_t pid, int sig)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1u;
    return false;
}

struct Outcome {
    bool exited = false;  ///< ended by itself within the time allowed
    int status = 0;       ///< as waitpid gives it
    std::string errors;   ///< what it wrote on standard error
};

/// Runs a copy of the application from `dir` (its settings sit next to it),
/// waits until it handles SIGTERM, then sends SIGTERM every 20 ms until it ends.
Outcome runAndTerminate(const fs::path &dir)
{
    const fs::path app = dir / "varnelserie";
    fs::copy_file(VARNEL_APP_PATH, app, fs::copy_options::overwrite_existing);
    const std::string errPath = (dir / "stderr.txt").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.emplace_back(*e);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string appPath = app.string();
    char *argv[] = {appPath.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, appPath.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};

    Outcome out;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!catches(pid, SIGTERM) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    while (std::chrono::steady_clock::now() < deadline) {
        ::kill(pid, SIGTERM);
        const pid_t done = ::waitpid(pid, &out.status, WNOHANG);
        if (done == pid) {
            out.exited = true;
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    if (!out.exited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &out.status, 0);
    }
    out.errors = readFile(errPath);
    return out;
}

void expectCleanExit(const Outcome &out)
{
    EXPECT_TRUE(out.exited) << "still running a minute after the first SIGTERM; its standard error:\n" << out.errors;
    EXPECT_TRUE(WIFEXITED(out.status)) << "ended by signal " << (WIFSIGNALED(out.status) ? WTERMSIG(out.status) : 0)
                                       << "; its standard error:\n"
                                       << out.errors;
    if (WIFEXITED(out.status)) {
        EXPECT_EQ(WEXITSTATUS(out.status), 0) << out.errors;
    }
}

class TerminationProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/varnel-termination-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(TerminationProcessTest, WrongChecksumFileIsKeptAndTheQuestionAnsweredOnStandardError)
{
    const std::string tampered = "VERSION_INI_FILE=V0004\r\nIpRemotePort=10600\r\nCheckSum=12\r\n";
    std::ofstream(dir / "VarnelSerie.ini", std::ios::binary) << tampered;

    const Outcome out = runAndTerminate(dir);

    expectCleanExit(out);
    EXPECT_EQ(readFile(dir / "VarnelSerie.ini"), tampered) << "the operator's file must stay as it was";
    EXPECT_NE(out.errors.find("ini File is not valide, do you want to save it?"), std::string::npos) << out.errors;
    EXPECT_NE(out.errors.find("answered Cancel"), std::string::npos) << out.errors;
}

TEST_F(TerminationProcessTest, FolderInTheSettingsFilePlaceIsLeftAndTheErrorToldOnStandardError)
{
    fs::create_directory(dir / "VarnelSerie.ini");
    std::ofstream(dir / "VarnelSerie.ini" / "inside.txt") << "kept";

    const Outcome out = runAndTerminate(dir);

    expectCleanExit(out);
    EXPECT_TRUE(fs::is_directory(dir / "VarnelSerie.ini"));
    EXPECT_EQ(readFile(dir / "VarnelSerie.ini" / "inside.txt"), "kept");
    EXPECT_NE(out.errors.find("The settings were not saved"), std::string::npos) << out.errors;
}

}  // namespace
