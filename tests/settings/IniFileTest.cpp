// IniFile: private-profile reading rules, single-key writes that keep the rest of the file.
#include "settings/IniFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace durarodi {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/inifile-test-XXXXXX";
        // mkdtemp fills in the XXXXXX in place and returns null on failure. The ASSERT then ends
        // SetUp, so no test runs with an empty dir_.
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        path_ = dir_ + "/settings.ini";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps every \r\n pair exactly as given, so the CRLF cases can compare the file
    // byte for byte.
    void put(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
    std::string contents() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        return data.str();
    }
    // Returns a file that has already called load. Tests that check load's own result, or that
    // write without loading, build their IniFile themselves.
    IniFile loaded() const {
        IniFile file(path_);
        file.load();
        return file;
    }
    // Counts every entry in the test's own directory. A save that leaves a temporary file behind
    // shows up here as a second entry.
    size_t filesInDir() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    std::string dir_;
    std::string path_;
};

// One line for each reading rule: a padded name and value, double and single quotes, an unbalanced
// quote, a line without '=', comments led by ';' and '#', a key given twice, and a section that
// appears twice.
const char* const kSample =
    "; settings written by hand\r\n"
    "[Skin_Info]\r\n"
    "  Skin_Path = My Skin  \r\n"
    "\r\n"
    "[main_info]\r\n"
    "Main_Bk_Color=\"0,128,255\"\r\n"
    "Dialog_Bk_Color='1,2,3'\r\n"
    "Quoted=\"unbalanced\r\n"
    "not a key line\r\n"
    "# another comment\r\n"
    "[Com_Parameter]\r\n"
    "Com_Port=3\r\n"
    "Com_Port=9\r\n"
    "[Skin_Info]\r\n"
    "Later=1\r\n";

TEST_F(IniFileTest, ReadsLikeThePrivateProfileFunctions) {
    put(kSample);
    const IniFile file = loaded();
    // Each case is a section, a key and the expected text. "dflt" is the default passed in, so
    // every lookup that misses returns it. An unbalanced opening quote is kept as part of the
    // value.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Skin_Info", "Skin_Path", "My Skin"},        // blanks around name and value dropped
        {"SKIN_INFO", "skin_path", "My Skin"},        // names are case-insensitive
        {"Main_Info", "Main_Bk_Color", "0,128,255"},  // enclosing quotes removed
        {"Main_Info", "Dialog_Bk_Color", "1,2,3"},
        {"Main_Info", "Quoted", "\"unbalanced"},
        {"Com_Parameter", "Com_Port", "3"},  // the first of two counts
        {"Skin_Info", "Later", "dflt"},      // a repeated section is not merged
        {"Main_Info", "not a key line", "dflt"},
        {"Missing", "Skin_Path", "dflt"},
        {"Main_Info", "Missing", "dflt"},
    };
    for (const auto& [section, key, expected] : cases) {
        EXPECT_EQ(file.readString(section, key, "dflt"), expected) << section << "/" << key;
    }
}

TEST_F(IniFileTest, IntegersReadLikeGetPrivateProfileInt) {
    // Each text is written to a fresh file first. Leading blanks and a sign are accepted, and
    // reading stops at the first non-digit, so "0x10" gives 0 and "12 34" gives 12. Quotes are
    // stripped before parsing. 4294967297, which is 2^32 + 1, is expected to come out as 1, so the
    // value wraps to 32 bits.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},  {"  -7x", -7}, {"+3", 3},         {"abc", 0},
        {"0x10", 0}, {"12 34", 12}, {"4294967297", 1}, {"\"15\"", 15},
    };
    for (const auto& [text, expected] : cases) {
        put(std::string("[S]\nK=") + text + "\n");
        EXPECT_EQ(loaded().readInt("S", "K", 99), expected) << text;
    }
    // An empty or all-blank value counts as absent, so readInt returns the default 99. "abc" is
    // different: it is present and reads as 0.
    put("[S]\nEmpty=\nBlank=   \n");
    EXPECT_EQ(loaded().readInt("S", "Empty", 99), 99);
    EXPECT_EQ(loaded().readInt("S", "Blank", 99), 99);
    EXPECT_EQ(loaded().readInt("S", "Missing", -5), -5);
}

TEST_F(IniFileTest, TextIsCutToTheBufferSizeWithoutSplittingCharacters) {
    std::string longAscii(3000, 'x');
    std::string longChinese;
    for (int i = 0; i < 3000; ++i) {
        longChinese += "温";
    }
    put("[S]\nA=" + longAscii + "\nC=" + longChinese + "\n");
    const IniFile file = loaded();
    // With no size given, the value is cut to 2047 characters, one less than a 2048 buffer.
    EXPECT_EQ(file.readString("S", "A", ""), std::string(2047, 'x'));
    // "温" is three bytes in UTF-8, so 2047 characters are 6141 bytes. The limit counts whole
    // characters and never stops inside one.
    EXPECT_EQ(file.readString("S", "C", ""), longChinese.substr(0, 2047 * 3));
    // A size of 5 leaves room for 4 characters. The default text is cut by the same rule when the
    // key is missing, so 4 gives "abc".
    EXPECT_EQ(file.readString("S", "A", "", 5), "xxxx");
    EXPECT_EQ(file.readString("S", "Missing", "abcdef", 4), "abc");
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
    // A file that was never there fails load, then answers every lookup as if it were empty.
    IniFile file(dir_ + "/absent.ini");
    EXPECT_FALSE(file.load());
    EXPECT_EQ(file.readString("S", "K", "d"), "d");
    EXPECT_TRUE(file.sectionEntries("S").empty());
}

// What may sit at the configuration path instead of a small text file: each is refused without
// blocking or reading it whole, reads as empty (the defaults apply), says why, and is never
// written over. A file of exactly the limit is still read.
TEST_F(IniFileTest, OnlyRegularFilesUpToTheLimitAreRead) {
    // The size cases count the key line in, so the padding brings the whole file to exactly
    // kSizeLimit, or one byte over it.
    const std::string key = "[S]\nK=v\n";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string problem;  // "" for a file that is read
    };
    // Opening a FIFO for reading would block, and /dev/zero never ends. Both must be refused by
    // their file type before anything is read.
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a directory", [](const std::string& p) { fs::create_directory(p); },
         "not a regular file"},
        {"one byte over 1 MiB",
         [&](const std::string& p) {
             // key.size() bytes of key plus kSizeLimit - key.size() + 1 semicolons make kSizeLimit
             // + 1 bytes in all.
             std::ofstream(p, std::ios::binary)
                 << key << std::string(IniFile::kSizeLimit - key.size() + 1, ';');
         },
         "larger than 1 MiB"},
        {"a sparse file of 40 MB",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << "[S]\nK=v\n";
             // resize_file extends the file with a hole, so it reports 40 MB while holding almost
             // nothing. Refusing it means judging by the reported size, not by what was read.
             fs::resize_file(p, 40'000'000);
         },
         "larger than 1 MiB"},
        {"exactly 1 MiB",
         [&](const std::string& p) {
             std::ofstream(p, std::ios::binary)
                 << key << std::string(IniFile::kSizeLimit - key.size(), ';');
         },
         ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir_ + "/case.ini";
        // Removes whatever the previous case left at the path, whether a file, a link or a
        // directory.
        fs::remove_all(path);
        c.make(path);
        // Only a regular file has a size to compare later. For the other kinds the 0 is never
        // used.
        const auto sizeBefore = fs::is_regular_file(path) ? fs::file_size(path) : 0;
        IniFile file(path);
        // load succeeds exactly when the case expects no problem, and problem() gives the refusal
        // text.
        EXPECT_EQ(file.load(), c.problem.empty()) << c.name;
        EXPECT_EQ(file.problem(), c.problem) << c.name;
        EXPECT_EQ(file.readString("S", "K", "default"), c.problem.empty() ? "v" : "default")
            << c.name;
        if (c.problem.empty())
            continue;
        // A refused file also refuses writes, with the same reason. So a file that could not be
        // read is never replaced by one holding a single key.
        EXPECT_FALSE(file.writeString("S", "K", "w")) << c.name;
        EXPECT_EQ(file.writeProblem(), c.problem) << c.name;
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(fs::file_size(path), sizeBefore) << c.name;
        }
        // The FIFO must still be a FIFO afterwards, and no other case may have become one, so the
        // write did not replace the node.
        EXPECT_EQ(fs::is_fifo(path), std::string(c.name) == "a FIFO") << c.name;
    }
}

TEST_F(IniFileTest, SectionEntriesInFileOrder) {
    // "; COM8=/dev/x" is a comment and must not be listed.
    put("[Com_Devices]\nCOM7 = /dev/serial/by-id/a\n; "
        "COM8=/dev/x\ncom9=/dev/ttyUSB3\n[Next]\nX=1\n");
    // The section name is matched without regard to case, while the returned key names keep their
    // spelling from the file.
    const auto entries = loaded().sectionEntries("COM_DEVICES");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"COM7", "/dev/serial/by-id/a"}));
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"com9", "/dev/ttyUSB3"}));
}

// One write case: the text before, the section, key and value to write, and the exact text
// expected afterwards.
struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// Joins the fixture's temporary file with gtest value parameters, so each WriteCase runs as a test
// of its own.
class IniWrite : public IniFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyTheOneKey) {
    const WriteCase& c = GetParam();
    put(c.before);
    // Nothing is loaded first. writeString works from the file as it is on disk.
    IniFile file(path_);
    ASSERT_TRUE(file.writeString(c.section, c.key, c.value));
    EXPECT_EQ(contents(), c.after);
    EXPECT_EQ(filesInDir(), 1u);  // no temporary left behind
}

// Expected outcomes by case. An existing key keeps the file's spelling ("real_interval") but loses
// its padding and trailing comment. The file's own line ending is reused. A new key goes after the
// section's last key, ahead of the blank line and comment. A new section is appended, and a last
// line lacking CRLF gains one first. A missing final newline stays missing when the key is
// rewritten. An empty file gets "\n" endings. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(
        WriteCase{"ExistingKeyInPlace",
                  "; top\n[Real_time]\n\n  real_interval = 60 ; old\nOther=1\n\n[Config]\nX=2\n",
                  "Real_time", "Real_Interval", "30",
                  "; top\n[Real_time]\n\nreal_interval=30\nOther=1\n\n[Config]\nX=2\n"},
        WriteCase{"CrLfFileKeepsCrLf", "[A]\r\nK=1\r\n\r\n[B]\r\nK=2\r\n", "b", "k", "5",
                  "[A]\r\nK=1\r\n\r\n[B]\r\nK=5\r\n"},
        WriteCase{"NewKeyAfterLastKeyOfSection",
                  "[Config]\nA=1\n; note\nB=2\n\n; next\n[System]\nC=3\n", "Config",
                  "Temperature_Type", "170",
                  "[Config]\nA=1\n; note\nB=2\nTemperature_Type=170\n\n; next\n[System]\nC=3\n"},
        WriteCase{"NewKeyInEmptySection", "[Config]\n\n[System]\n", "Config", "K", "1",
                  "[Config]\nK=1\n\n[System]\n"},
        WriteCase{"NewSectionAppended", "[A]\r\nK=1", "Com_Parameter", "Com_Port", "4",
                  "[A]\r\nK=1\r\n[Com_Parameter]\r\nCom_Port=4\r\n"},
        WriteCase{"LastLineWithoutNewline", "[A]\nK=1", "A", "K", "2", "[A]\nK=2"},
        WriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[A]\nK=1\n", "a", "K", "温",
                  "\xEF\xBB\xBF[A]\nK=温\n"},
        WriteCase{"EmptyFile", "", "A", "K", "1", "[A]\nK=1\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST_F(IniFileTest, WriteCreatesAMissingFileAndItsDirectories) {
    // The directories a and b do not exist yet. The write must create them, and a second object
    // reads the value back as an integer.
    const std::string nested = dir_ + "/a/b/DURarodi_Conifg.ini";
    IniFile file(nested);
    ASSERT_TRUE(file.writeString("Config", "Temperature_Type", "17"));
    IniFile again(nested);
    again.load();
    EXPECT_EQ(again.readInt("Config", "Temperature_Type", 0), 17);
}

TEST_F(IniFileTest, WriteKeepsChangesMadeByOthersSinceLoading) {
    put("[A]\nK=1\n");
    IniFile file(path_);
    file.load();
    // The file changes on disk after load. The write starts from the current text, not the loaded
    // copy, so Other=7 survives.
    put("[A]\nK=1\nOther=7\n");
    ASSERT_TRUE(file.writeString("A", "K", "2"));
    EXPECT_EQ(contents(), "[A]\nK=2\nOther=7\n");
}

TEST_F(IniFileTest, LineBreaksInNamesOrValuesAreRefused) {
    put("[A]\nK=1\n");
    IniFile file(path_);
    // Each pair would break the line format. A value with newlines would inject a section, a key
    // with \r or '=' would be misread, and an empty key has no name.
    const std::pair<const char*, const char*> refused[] = {
        {"K", "2\n[Evil]\nX=1"}, {"K\r", "2"}, {"K=J", "2"}, {"", "2"}};
    for (const auto& [key, value] : refused) {
        EXPECT_FALSE(file.writeString("A", key, value)) << key;
        EXPECT_EQ(file.writeProblem(), "not a valid key or value") << key;
    }
    // A section name holding ']' is refused too, and after every refusal the file is unchanged.
    EXPECT_FALSE(file.writeString("A]", "K", "2"));
    EXPECT_EQ(contents(), "[A]\nK=1\n");
    // The next write that succeeds clears the reason.
    EXPECT_TRUE(file.writeString("A", "K", "2"));
    EXPECT_EQ(file.writeProblem(), "");
}

TEST_F(IniFileTest, WriteThroughASymlinkKeepsTheLink) {
    const std::string real = dir_ + "/real.ini";
    std::ofstream(real) << "[A]\nK=1\n";
    // The link is relative to its own directory. The write must reach real.ini and leave path_ as
    // a link, not replace it with a regular file.
    fs::create_symlink("real.ini", path_);
    IniFile file(path_);
    ASSERT_TRUE(file.writeString("A", "K", "2"));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(contents(), "[A]\nK=2\n");
}

TEST_F(IniFileTest, FailedSaveLeavesTheOldFileWhole) {
    // The old file is just over 2000 bytes. The new value adds 1500, so the new text passes the
    // child's 3000-byte limit while the old one stays under it.
    const std::string original = "[A]\nK=1\n" + std::string(2000, ';') + "\n";
    put(original);
    // The child may write at most 3000 bytes per file: the new text is larger, so the write to
    // the temporary file fails half-way.
    const pid_t pid = fork();
    if (pid == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{3000, 3000};
        setrlimit(RLIMIT_FSIZE, &limit);
        IniFile file(path_);
        // Exit codes: 1 if the save reported success, 0 if it failed with the write's own error
        // text, 2 if it failed with any other reason.
        if (file.writeString("A", "K", std::string(1500, 'v')))
            _exit(1);
        _exit(file.writeProblem() == std::strerror(EFBIG) ? 0 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "the save reported success";
    EXPECT_NE(WEXITSTATUS(status), 2) << "the reason is not the write's own (File too large)";
    EXPECT_EQ(contents(), original);
    EXPECT_EQ(filesInDir(), 1u);
}

}  // namespace
}  // namespace durarodi
