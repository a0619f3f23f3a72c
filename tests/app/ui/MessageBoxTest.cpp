// The single message function: a capture records texts instead of showing boxes.
#include <gtest/gtest.h>

#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

// Nested captures stack: while inner is alive it alone receives messages, and once it is destroyed
// the outer capture receives them again.
TEST(MessageBox, CaptureRecordsTextAndCaptionAndRestoresTheOuterOne) {
    MessageCapture outer;
    showMessage(nullptr, QStringLiteral("设备联机失败，请检查通信情况"));
    {
        MessageCapture inner;
        showMessage(nullptr, QStringLiteral("设备停止记录成功"), QStringLiteral("提示"));
        ASSERT_EQ(inner.texts(), QStringList{QStringLiteral("设备停止记录成功")});
        EXPECT_EQ(inner.captions(), QStringList{QStringLiteral("提示")});
    }
    // The inner capture has gone out of scope here, so this text goes to outer, and outer never
    // sees the inner's text.
    showMessage(nullptr, QStringLiteral("数据下载失败"));
    EXPECT_EQ(outer.texts(), (QStringList{QStringLiteral("设备联机失败，请检查通信情况"),
                                          QStringLiteral("数据下载失败")}));
    // Calls made without a caption are recorded with kDefaultMessageCaption.
    EXPECT_EQ(outer.captions(), (QStringList{kDefaultMessageCaption, kDefaultMessageCaption}));
}

}  // namespace
}  // namespace durarodi
