// The file dialogs start in the folder used last, which the configuration file keeps.
#include <gtest/gtest.h>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include "settings/ProgramSettings.h"
#include "views/ui/UserChoices.h"

namespace durarodi {
namespace {

// Each test gets the shared settings pointed at a config file in a fresh temporary folder, with no
// remembered folder; TearDown restores both fields afterwards.
class FileDialogFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        saved_ = settings().lastFolder;
        savedPath_ = settings().configPath;
        // Redirecting the path before anything saves keeps writes from rememberFolderOf inside the
        // scratch folder.
        settings().configPath = scratch_.filePath(kConfigFileName).toStdString();
        settings().lastFolder.clear();
    }
    void TearDown() override {
        settings().lastFolder = saved_;
        settings().configPath = savedPath_;
    }

    // Reads the whole config file as text so a test can search it for a stored key.
    std::string configText() const {
        std::ifstream in(settings().configPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    QTemporaryDir scratch_;
    std::string saved_;
    std::string savedPath_;
};

TEST_F(FileDialogFolderTest, BothDialogsStartInTheFolderUsedLast) {
    // A non-ASCII folder name also exercises the QString to std::string conversion both ways.
    const QString folder = scratch_.filePath(QStringLiteral("记录"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Nothing remembered yet: the home folder.
    EXPECT_EQ(makeOpenRecordDialog(nullptr)->directory().absolutePath(),
              QDir(QDir::homePath()).absolutePath());

    // Only the folder part of the path is kept, so the file itself need not exist.
    rememberFolderOf(folder + QStringLiteral("/一月.qd"));
    EXPECT_EQ(settings().lastFolder, folder.toStdString());
    // The folder is saved to the config file at once.
    EXPECT_NE(configText().find("System_Last_Folder=" + folder.toStdString()), std::string::npos);
    EXPECT_EQ(makeOpenRecordDialog(nullptr)->directory().absolutePath(), folder);
    EXPECT_EQ(makeSaveTextDialog(nullptr)->directory().absolutePath(), folder);

    // A folder read back from the file at the next start counts the same.
    ProgramSettings next;
    // A fresh settings object reading the same file models the next start.
    next.readConfiguration(settings().configPath);
    EXPECT_EQ(next.lastFolder, folder.toStdString());
}

TEST_F(FileDialogFolderTest, AFolderThatWasRemovedFallsBackToHome) {
    // Never created, so the remembered folder does not exist.
    settings().lastFolder = scratch_.filePath(QStringLiteral("gone")).toStdString();
    EXPECT_EQ(startFolder(), QDir::homePath());
    EXPECT_EQ(makeSaveTextDialog(nullptr)->directory().absolutePath(),
              QDir(QDir::homePath()).absolutePath());
}

}  // namespace
}  // namespace durarodi
