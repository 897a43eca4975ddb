// Saving must never lose or misplace the user's data. Each case saves a scenario data file the
// way the program does and checks the bytes, the mode and the link state of what is on the disk
// afterwards. Permission checks do not apply to root, so every case runs in a child process that
// drops to an unprivileged user when the tests run as root (as they do in CI).

#include "data/ration_table.h"
#include "data/safe_file_writer.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace korva;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs `body` in a child process, as user "nobody" when this process is root. Returns what the
// body returned, or a text starting with "child:" when the child did not finish.
std::string InChildProcess(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "child: no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        std::string result;
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            result = "child: cannot drop to an unprivileged user";
        else {
            ::umask(022);
            result = body();
        }
        const ssize_t written = ::write(pipeEnds[1], result.data(), result.size());
        ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char chunk[512];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0)
        output.append(chunk, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child: did not finish";
    return output;
}

// A folder the unprivileged user owns.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern = (fs::temp_directory_path() / "korva_save_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        if (::getuid() == 0 && ::chown(path_.c_str(), kNobody, kNobody) != 0)
            ADD_FAILURE() << "cannot hand the test folder to the unprivileged user";
    }
    ~SaveFolder() {
        ::chmod(path_.c_str(), 0700);
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool IsLink(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

const std::string kOld = "the user's previous data";
const std::string kMine = "an unrelated file of the user's";

// The bytes a save of the initial tables writes.
std::string NewFileBytes() {
    const auto bytes = WriteScenarioFile(CreateRationTable(), CreateScenarioTable());
    return std::string(bytes.begin(), bytes.end());
}

// Saves the initial tables to `path` as the main window and korva-cli do; "" or the message.
std::string SaveTables(const fs::path& path) {
    RecordSet rations = CreateRationTable();
    RecordSet scenarios = CreateScenarioTable();
    PlanBook plans;
    CollectingPrompts prompts;
    TRiskData data(rations, scenarios, plans, prompts, nullptr, path.string());
    return data.Save().error;
}

TEST(SafeFileWriterTest, SaveCases) {
    using Prepare = std::function<void(const fs::path& dir)>;
    auto oldFile = [](const char* name, mode_t mode) -> Prepare {
        return [=](const fs::path& dir) {
            WriteText(dir / name, kOld);
            ::chmod((dir / name).c_str(), mode);
        };
    };
    struct Case {
        const char* name;
        Prepare prepare;      // run as the user, in the empty folder
        const char* saveAs;   // the name the user saves under
        const char* dataFile; // where the data lands, or the file that must stay as it was
        bool saved;           // the new data is there; otherwise the old is (or no file)
        mode_t mode;          // of the data file afterwards (0: no such file)
        const char* message;  // "{dir}" stands for the folder; "" for none
        bool readOnlyFolder = false;
    } cases[] = {
        {"a new file gets the usual mode", nullptr, "x.krv", "x.krv", true, 0644, ""},
        {"a 0600 file keeps its mode", oldFile("x.krv", 0600), "x.krv", "x.krv", true, 0600, ""},
        {"a 0640 file keeps its mode", oldFile("x.krv", 0640), "x.krv", "x.krv", true, 0640, ""},
        {"a read-only file is refused and kept", oldFile("x.krv", 0444), "x.krv", "x.krv", false,
         0444, "Cannot write the file \"{dir}/x.krv\": Permission denied."},
        {"a link's target gets the data and the link stays",
         [&](const fs::path& dir) {
             oldFile("real.krv", 0640)(dir);
             fs::create_symlink("real.krv", dir / "link.krv");
         },
         "link.krv", "real.krv", true, 0640, ""},
        {"a link to a read-only file is refused",
         [&](const fs::path& dir) {
             oldFile("real.krv", 0444)(dir);
             fs::create_symlink("real.krv", dir / "link.krv");
         },
         "link.krv", "real.krv", false, 0444,
         "Cannot write the file \"{dir}/link.krv\": Permission denied."},
        {"a link to a file not yet there creates it",
         [](const fs::path& dir) { fs::create_symlink("made.krv", dir / "link.krv"); }, "link.krv",
         "made.krv", true, 0644, ""},
        {"an unrelated x.krv.saving stays as it is",
         [&](const fs::path& dir) {
             oldFile("x.krv", 0644)(dir);
             WriteText(dir / "x.krv.saving", kMine);
         },
         "x.krv", "x.krv", true, 0644, ""},
        {"a writable file in a folder without new files is written in place",
         [&](const fs::path& dir) {
             oldFile("x.krv", 0620)(dir);
             ::chmod(dir.c_str(), 0555);
         },
         "x.krv", "x.krv", true, 0620, "", true},
        {"a new file in a read-only folder names the folder",
         [](const fs::path& dir) { ::chmod(dir.c_str(), 0555); }, "x.krv", "x.krv", false, 0,
         "Cannot create a file in the folder \"{dir}\": Permission denied.", true},
    };

    const std::string newBytes = NewFileBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolder folder;
        const fs::path& dir = folder.path();
        const std::string message = InChildProcess([&] {
            if (c.prepare)
                c.prepare(dir);
            return SaveTables(dir / c.saveAs);
        });
        ::chmod(dir.c_str(), 0700);

        std::string expected = c.message;
        if (const auto at = expected.find("{dir}"); at != std::string::npos)
            expected.replace(at, 5, dir.string());
        EXPECT_EQ(message, expected);
        const fs::path data = dir / c.dataFile;
        EXPECT_EQ(ModeOf(data), c.mode);
        if (c.saved) {
            EXPECT_TRUE(ReadText(data) == newBytes) << "the new data is not in " << c.dataFile;
        } else if (c.mode != 0) {
            EXPECT_TRUE(ReadText(data) == kOld) << "the old data is gone from " << c.dataFile;
        }
        if (std::string(c.saveAs) != c.dataFile) {
            EXPECT_TRUE(IsLink(dir / c.saveAs));
        }
        // Nothing else in the folder was made or changed: no temporary file is left over.
        for (const std::string& name : Names(dir)) {
            const bool expectedName =
                name == c.saveAs || name == c.dataFile || name == "x.krv.saving";
            EXPECT_TRUE(expectedName) << "left behind: " << name;
        }
        if (fs::exists(dir / "x.krv.saving")) {
            EXPECT_EQ(ReadText(dir / "x.krv.saving"), kMine);
        }
    }
}

// Root saving a user's file (an administrator fixing it up) must not take the file away from
// its owner.
TEST(SafeFileWriterTest, TheOwnerAndGroupOfAnExistingFileAreKept) {
    if (::getuid() != 0)
        GTEST_SKIP() << "only root may save a file another user owns";
    SaveFolder folder;
    const fs::path file = folder.path() / "theirs.krv";
    WriteText(file, kOld);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    ::chmod(file.c_str(), 0640);

    ASSERT_TRUE(WriteFileSafely(file.string(), std::string_view("new")).ok());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadText(file), "new");
}

// A save killed at any moment leaves the old or the new file, whole.
TEST(SafeFileWriterTest, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    SaveFolder folder;
    const fs::path target = folder.path() / "big.krv";
    // Two versions of different sizes and bytes, large enough that a kill often lands mid-write.
    const std::string first(3 * 1024 * 1024 + 17, 'a');
    const std::string second(2 * 1024 * 1024 + 5, 'b');
    ASSERT_TRUE(WriteFileSafely(target.string(), first).ok());

    constexpr int kKills = 40;
    int midWrite = 0;
    for (int i = 0; i < kKills; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int round = 0;; ++round)
                (void)WriteFileSafely(target.string(), round % 2 == 0 ? second : first);
        }
        // Kill moments spread from at once to a good many saves later.
        ::usleep(static_cast<useconds_t>((i * 7919) % 60000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = ReadText(target);
        ASSERT_TRUE(now == first || now == second)
            << "kill " << i << " left " << now.size() << " bytes";
        // The killed save's temporary file is all that may be left; clear it for the next round.
        for (const std::string& name : Names(folder.path())) {
            if (name != "big.krv") {
                ++midWrite;
                fs::remove(folder.path() / name);
            }
        }
    }
    // The kills caught saves in progress, not only finished ones.
    EXPECT_GT(midWrite, 0);
}

} // namespace
