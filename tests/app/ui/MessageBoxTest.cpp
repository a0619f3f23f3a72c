// The single message function: a capture records texts instead of showing boxes.
#include <gtest/gtest.h>

#include <QMessageBox>

#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

TEST(MessageBox, CaptureRecordsTextAndCaptionAndRestoresTheOuterOne) {
    MessageCapture outer;
    showMessage(nullptr, QStringLiteral("设备联机失败，请检查通信情况"));
    {
        MessageCapture inner;
        showMessage(nullptr, QStringLiteral("设备停止记录成功"), QStringLiteral("提示"));
        ASSERT_EQ(inner.texts(), QStringList{QStringLiteral("设备停止记录成功")});
        EXPECT_EQ(inner.captions(), QStringList{QStringLiteral("提示")});
    }
    showMessage(nullptr, QStringLiteral("数据下载失败"));
    EXPECT_EQ(outer.texts(), (QStringList{QStringLiteral("设备联机失败，请检查通信情况"),
                                          QStringLiteral("数据下载失败")}));
    EXPECT_EQ(outer.captions(), (QStringList{kDefaultMessageCaption, kDefaultMessageCaption}));
}

// A box is an information box unless its description names another icon; the capture records
// the icon with the text.
TEST(MessageBox, TheIconIsInformationUnlessAWarningIsAskedFor) {
    const struct {
        MessageIcon icon;
        QMessageBox::Icon shown;
    } cases[] = {
        {MessageIcon::Information, QMessageBox::Information},
        {MessageIcon::Warning, QMessageBox::Warning},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeMessageBox(nullptr, QStringLiteral("x"), QString(), c.icon)->icon(), c.shown);
    EXPECT_EQ(makeMessageBox(nullptr, QStringLiteral("x"))->icon(), QMessageBox::Information);
    MessageCapture capture;
    showMessage(nullptr, QStringLiteral("打印完毕"));
    showMessage(nullptr, QStringLiteral("Encountered Error While Printing\nPrint Job Aborted"),
                QString(), MessageIcon::Warning);
    EXPECT_EQ(capture.icons(),
              (std::vector<MessageIcon>{MessageIcon::Information, MessageIcon::Warning}));
    capture.clear();
    EXPECT_TRUE(capture.icons().empty());
}

}  // namespace
}  // namespace durarodi
