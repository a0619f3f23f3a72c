// The atomic writer: a file appears only complete, a failed or abandoned save leaves nothing
// beside the target, and a failure carries the system's reason. Both kinds of temporary.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "history/AtomicFileWriter.h"

namespace durarodi {
namespace {

namespace fs = std::filesystem;
using Temporary = AtomicFileWriter::Temporary;

// Each test runs once per temporary kind, Unnamed then Named, through the instantiation at the end
// of the file; GetParam() picks the kind passed to every writer.
class AtomicFileWriterTest : public ::testing::TestWithParam<Temporary> {
protected:
    AtomicFileWriterTest() {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather
        // than a string literal; every test gets a fresh, empty directory.
        char pattern[] = "/tmp/durarodi-writer-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    // Removes the directory with anything still in it, so a temporary left behind by one failing
    // test cannot show up in the next test's listing.
    ~AtomicFileWriterTest() override { fs::remove_all(dir); }

    // Lists names sorted, so a comparison with a vector literal does not depend on directory
    // iteration order; the tests use it to check that nothing but the target remains.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads in binary so every byte, zeros included, takes part in the comparison.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const fs::path& path, const std::string& text) {
        // The unnamed stream is flushed and closed at the end of this full expression, before the
        // next line looks at the file.
        std::ofstream(path, std::ios::binary) << text;
    }
    bool writeText(AtomicFileWriter& writer, const std::string& text) {
        return writer.write(text.data(), text.size());
    }

    fs::path dir;
};

// The longest name a file system allows is 255 bytes; a temporary named after the target plus a
// suffix would not fit beside a name of 250.
TEST_P(AtomicFileWriterTest, ANameOf250CharactersIsWrittenAndReplaced) {
    // 246 'n' plus ".csv" gives exactly 250 bytes, which the next line checks.
    const std::string name = std::string(246, 'n') + ".csv";
    ASSERT_EQ(name.size(), 250u);
    // The first pass creates the file and the second replaces it with longer text, each with a new
    // writer.
    for (const char* text : {"first", "second, longer"}) {
        AtomicFileWriter writer((dir / name).string(), GetParam());
        ASSERT_TRUE(writer.open()) << writer.reason();
        ASSERT_TRUE(writeText(writer, text));
        EXPECT_EQ(writer.commit(), SaveStatus::Saved) << writer.reason();
        EXPECT_EQ(writer.systemError(), 0);
        EXPECT_EQ(contents(dir / name), text);
        // Only the target is listed, so no temporary is left beside it after either save.
        EXPECT_EQ(files(), std::vector<std::string>{name});
    }
}

TEST_P(AtomicFileWriterTest, AReplacedFileKeepsItsPermissionsAndLargeWritesArriveWhole) {
    put(dir / "data.qd", "old");
    ::chmod((dir / "data.qd").c_str(), 0640);
    // 3 MiB plus 17 bytes is an odd size, so it is not a multiple of any power-of-two buffer.
    std::string big(3 * (size_t{1} << 20) + 17, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    AtomicFileWriter writer((dir / "data.qd").string(), GetParam());
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writeText(writer, "head"));
    ASSERT_TRUE(writeText(writer, big));
    ASSERT_EQ(writer.commit(), SaveStatus::Saved);
    EXPECT_EQ(contents(dir / "data.qd"), "head" + big);
    EXPECT_EQ(fs::status(dir / "data.qd").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(files(), std::vector<std::string>{"data.qd"});
}

// Abandoned after writing, stopped by its flag, or refused at the end: the old file stays as it
// was and nothing else is in the directory, with the system's reason where there is one.
TEST_P(AtomicFileWriterTest, AFailedOrAbandonedSaveLeavesOnlyTheOldFile) {
    put(dir / "data.qd", "old");
    {
        // The writer is destroyed at the closing brace without a commit.
        AtomicFileWriter abandoned((dir / "data.qd").string(), GetParam());
        ASSERT_TRUE(abandoned.open());
        ASSERT_TRUE(writeText(abandoned, std::string(5000, 'x')));
        if (GetParam() == Temporary::Unnamed) {  // not even while it is being written
            EXPECT_EQ(files(), std::vector<std::string>{"data.qd"});
        }
    }
    EXPECT_EQ(files(), std::vector<std::string>{"data.qd"});

    std::atomic<bool> stop{false};
    AtomicFileWriter stopped((dir / "data.qd").string(), GetParam());
    // The flag is read through the pointer; setting it after open still stops the writer.
    stopped.setStopFlag(&stop);
    ASSERT_TRUE(stopped.open());
    ASSERT_TRUE(writeText(stopped, "kept in the buffer"));
    // Raised after the first small write, so the 2 MiB write that follows is refused.
    stop.store(true);
    EXPECT_FALSE(writeText(stopped, std::string(size_t{2} << 20, 'y')));
    EXPECT_EQ(stopped.commit(), SaveStatus::WriteFailed);
    EXPECT_EQ(stopped.systemError(), ECANCELED);
    EXPECT_EQ(stopped.reason(), "Operation canceled");

    // The target path names a directory: the temporary can still be opened and filled, and only
    // the commit fails, with EISDIR's message.
    fs::create_directory(dir / "folder.qd");
    AtomicFileWriter ontoFolder((dir / "folder.qd").string(), GetParam());
    ASSERT_TRUE(ontoFolder.open());
    ASSERT_TRUE(writeText(ontoFolder, "text"));
    EXPECT_EQ(ontoFolder.commit(), SaveStatus::CreateFailed);
    EXPECT_EQ(ontoFolder.reason(), "Is a directory");

    EXPECT_EQ(contents(dir / "data.qd"), "old");
    EXPECT_EQ(files(), (std::vector<std::string>{"data.qd", "folder.qd"}));
    // The folder stays empty, so no temporary was placed inside it.
    EXPECT_TRUE(fs::is_empty(dir / "folder.qd"));
}

TEST_P(AtomicFileWriterTest, AMissingFolderCannotBeCreatedAndSaysWhy) {
    AtomicFileWriter writer((dir / "missing" / "data.qd").string(), GetParam());
    // The parent does not exist, so open fails with ENOENT; the later write is refused and commit
    // reports CreateFailed.
    EXPECT_FALSE(writer.open());
    EXPECT_EQ(writer.reason(), "No such file or directory");
    EXPECT_FALSE(writeText(writer, "x"));
    EXPECT_EQ(writer.commit(), SaveStatus::CreateFailed);
    EXPECT_EQ(files(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BothTemporaries, AtomicFileWriterTest,
                         ::testing::Values(Temporary::Unnamed, Temporary::Named),
                         [](const auto& info) {
                             // Gives each instantiated test a readable suffix instead of a numeric
                             // index.
                             return info.param == Temporary::Unnamed ? std::string("Unnamed")
                                                                     : std::string("Named");
                         });

}  // namespace
}  // namespace durarodi
