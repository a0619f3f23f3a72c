// Skin files: keys read through the INI reader, elements, sizes, paths, and files that are not
// skin files at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "skin/SkinElements.h"
#include "skin/SkinFile.h"

namespace durarodi {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary directory, named by process id and test name so concurrent
// runs and tests do not share files, and deletes it afterwards.
class SkinFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("skin_file_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string put(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        // Binary mode writes the text byte for byte, keeping its \r\n line ends; the temporary
        // stream is closed at the end of this statement, before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Writes text as skin.ini and records a failure unless load reports Ok, yet still returns the
    // file so the test goes on.
    SkinFile loaded(const std::string& text) {
        SkinFile file;
        EXPECT_EQ(file.load(put("skin.ini", text)), FileCheck::Ok);
        return file;
    }

    fs::path dir_;
};

// Windows line ends, spaces around values and separators, a backslash in a path, a second
// Close_TipText differing only in case, and an element with no visibility flag.
const char* kTitleBar =
    "[MainSettings]\r\n"
    "MainWindow_Size = 1000, 72\r\n"
    "BackImage_Up=up.bmp\r\n"
    "BackImage_Over=over.bmp\r\n"
    "BackImage_Down=down.bmp\r\n"
    "BackImage_Disable=disable.bmp\r\n"
    "Background=Title\\back.bmp\r\n"
    "[MainButtons]\r\n"
    "Close_IsVisible=1\r\n"
    "Close_Position= 966 , 0 , 1000 , 24 \r\n"
    "Close_Up=close_up.bmp\r\n"
    "Close_Over=close_over.bmp\r\n"
    "Close_Down=close_down.bmp\r\n"
    "Close_Disable=close_disable.bmp\r\n"
    "Close_TipText=关闭\r\n"
    "close_tiptext=second\r\n"
    "FileHandle_IsVisible=0\r\n"
    "FileHandle_Position=200,6,266,68\r\n"
    "FileHandle_Text=打开\r\n"
    "FileHandle_TextColor=27,51,87\r\n"
    "DeviceConnect_Position=410,6,476,68\r\n"
    "[InfoBox]\r\n"
    "TimeInfo_IsVisible=1\r\n"
    "TimeInfo_Position=770,4,990,22\r\n"
    "TimeInfo_TextColor=242,246,252\r\n"
    "TimeInfo_BackColor=44,90,156\r\n"
    "TimeInfo_BackValide=1\r\n";

TEST_F(SkinFileTest, MainSettingsAndButtonKeys) {
    const SkinFile file = loaded(kTitleBar);
    const SkinMainSettings main = SkinElements::readMainSettings(file);
    // MainWindow_Size is read with its spaces ignored; indices 0 and 3 of fullPictures hold the Up
    // and Disable pictures.
    EXPECT_EQ(main.size, (SkinSize{1000, 72}));
    EXPECT_EQ(main.fullPictures[0], "up.bmp");
    EXPECT_EQ(main.fullPictures[3], "disable.bmp");
    EXPECT_EQ(main.background, "Title\\back.bmp");
    // No key in this file fills buttonImage, so it stays empty.
    EXPECT_EQ(main.buttonImage, "");

    const SkinButton close = SkinElements::readButton(file, "MainButtons", "Close");
    EXPECT_TRUE(close.visible);
    EXPECT_EQ(close.position, (SkinRect{966, 0, 1000, 24}));
    EXPECT_EQ(close.pictures[1], "close_over.bmp");
    EXPECT_EQ(close.tipText, "关闭");  // names are case-insensitive and the first key counts
    EXPECT_EQ(close.text, "");
    // Close has no TextColor key, so the colour stays unset rather than becoming 0.
    EXPECT_FALSE(close.textColour.has_value());

    // A visibility flag of 0 gives no place even though a position is written; text and colour
    // are still read.
    const SkinButton open = SkinElements::readButton(file, "mainbuttons", "FileHandle");
    EXPECT_FALSE(open.visible);
    EXPECT_TRUE(open.position.isEmpty());
    EXPECT_EQ(open.text, "打开");
    // 27,51,87 packs as 0x00BBGGRR: 87 is 0x57, 51 is 0x33, 27 is 0x1B.
    EXPECT_EQ(open.textColour, std::optional<SkinColour>(0x57331Bu));
    // No visibility flag at all: the same.
    const SkinButton connect = SkinElements::readButton(file, "MainButtons", "DeviceConnect");
    EXPECT_FALSE(connect.visible);
    EXPECT_EQ(connect.position, SkinRect{});
    // An element the file does not name at all.
    const SkinButton absent = SkinElements::readButton(file, "MainButtons", "AlarmSMS");
    EXPECT_FALSE(absent.visible);
    EXPECT_EQ(absent.pictures[0], "");
}

TEST_F(SkinFileTest, TextFieldsAndCutButtonPositions) {
    // The appended Strip section uses bare \n line ends after the \r\n text, and its four cut
    // positions fill stripPositions.
    const SkinFile file =
        loaded(std::string(kTitleBar) +
               "[Strip]\nClose_UpPosition=0,0,20,20\nClose_OverPosition=20,0,40,20\n"
               "Close_DownPosition=40,0,60,20\nClose_DisablePosition=60,0,80,20\n");
    const SkinTextField time = SkinElements::readTextField(file, "InfoBox", "TimeInfo");
    EXPECT_TRUE(time.visible);
    EXPECT_EQ(time.position, (SkinRect{770, 4, 990, 22}));
    // 242,246,252 packs to 0xFCF6F2 and 44,90,156 to 0x9C5A2C.
    EXPECT_EQ(time.textColour, 0xFCF6F2u);
    EXPECT_EQ(time.backColour, 0x9C5A2Cu);
    EXPECT_TRUE(time.backValid);
    const SkinTextField sys = SkinElements::readTextField(file, "InfoBox", "SysInfo");
    EXPECT_FALSE(sys.visible);
    // A text field with no colour key reads plain 0, unlike the button's unset optional.
    EXPECT_EQ(sys.textColour, 0u);
    EXPECT_FALSE(sys.backValid);

    const SkinButton cut = SkinElements::readButton(file, "Strip", "Close");
    EXPECT_EQ(cut.stripPositions[0], (SkinRect{0, 0, 20, 20}));
    EXPECT_EQ(cut.stripPositions[3], (SkinRect{60, 0, 80, 20}));
}

TEST_F(SkinFileTest, WhatIsNotASkinFileReadsAsAnEmptySkin) {
    SkinFile missing;
    // A missing file reports Missing, and lookups in it afterwards give empty text.
    EXPECT_EQ(missing.load((dir_ / "none.ini").string()), FileCheck::Missing);
    EXPECT_EQ(missing.text("MainSettings", "BackImage_Up"), "");

    SkinFile directory;
    fs::create_directories(dir_ / "adir.ini");
    // A directory named like an ini file is refused as NotRegular.
    EXPECT_EQ(directory.load((dir_ / "adir.ini").string()), FileCheck::NotRegular);

    SkinFile fifo;
    const std::string fifoPath = (dir_ / "fifo.ini").string();
    ASSERT_EQ(mkfifo(fifoPath.c_str(), 0600), 0);
    EXPECT_EQ(fifo.load(fifoPath), FileCheck::NotRegular);  // would block a plain read

    SkinFile huge;
    // One byte over kMaxFileBytes is refused as TooLarge, and the file then reads as an empty
    // skin.
    EXPECT_EQ(huge.load(put("huge.ini", std::string(SkinFile::kMaxFileBytes + 1, 'x'))),
              FileCheck::TooLarge);
    EXPECT_EQ(SkinElements::readMainSettings(huge).fullPictures[0], "");

    // Binary garbage is read, and yields nothing usable.
    std::string garbage;
    // i * 7919 is odd times i, so its low byte runs through all 256 values, NULs and control bytes
    // included.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) & 0xFF);
    // loaded() expects Ok, so binary content passes the load and only the lookups yield nothing.
    const SkinFile binary = loaded(garbage);
    EXPECT_EQ(SkinElements::readMainSettings(binary).size, SkinSize{});
}

// A declared size with both sides positive is kept even when larger than the picture; a zero or
// negative side takes the picture's size; an absurd size, an absurd picture or an empty picture
// gives no size.
TEST(SkinElements, DesignSizeIsTheDeclaredOneOrThePicturesOwn) {
    const struct {
        const char* name;
        SkinSize declared;
        SkinSize background;
        std::optional<SkinSize> expected;
    } cases[] = {
        {"as declared", {800, 60}, {800, 60}, SkinSize{800, 60}},
        {"smaller than the picture", {700, 50}, {800, 60}, SkinSize{700, 50}},
        {"missing: the picture's size", {0, 0}, {800, 60}, SkinSize{800, 60}},
        {"negative: the picture's size", {-800, 60}, {800, 60}, SkinSize{800, 60}},
        {"larger than the picture: drawn cut to it", {900, 60}, {800, 60}, SkinSize{900, 60}},
        {"taller than the picture", {800, 70}, {800, 60}, SkinSize{800, 70}},
        {"absurd", {100000, 100000}, {800, 60}, std::nullopt},
        {"absurd picture", {0, 0}, {9000, 60}, std::nullopt},
        {"no picture", {800, 60}, {0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SkinElements::designSize(c.declared, c.background), c.expected);
    }
}

TEST(SkinElements, SkinDirectoryAndFilePaths) {
    using SkinElements::skinDirectory;
    using SkinElements::skinFilePath;
    // A trailing slash is not doubled, backslashes turn into slashes, an absolute skin name
    // replaces the program directory, and an empty name or empty program directory gives an empty
    // path.
    EXPECT_EQ(skinDirectory("/opt/durarodi/", "SkinConfig"), "/opt/durarodi/SkinConfig");
    EXPECT_EQ(skinDirectory("/opt/durarodi", "Skins\\Dark"), "/opt/durarodi/Skins/Dark");
    EXPECT_EQ(skinDirectory("/opt/durarodi/", "/usr/share/skin"), "/usr/share/skin");
    EXPECT_EQ(skinDirectory("/opt/durarodi/", ""), "");
    EXPECT_EQ(skinDirectory("", "SkinConfig"), "");  // no program directory: no skin
    // A leading backslash in the file name does not yield a doubled separator.
    EXPECT_EQ(skinFilePath("/s/SkinConfig", "\\TitleBar_config.ini"),
              "/s/SkinConfig/TitleBar_config.ini");
    EXPECT_EQ(skinFilePath("/s/SkinConfig/", "Title\\close_up.bmp"),
              "/s/SkinConfig/Title/close_up.bmp");
    EXPECT_EQ(SkinElements::elementKey("Close", "IsVisible"), "Close_IsVisible");
}

}  // namespace
}  // namespace durarodi
