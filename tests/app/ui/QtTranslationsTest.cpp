// Qt's standard dialogs speak Chinese once the program's translations are loaded (the test main
// loads them as the program's start-up does).
#include <gtest/gtest.h>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/ui/QtTranslations.h"

namespace durarodi {
namespace {

// These expectations hold only because the test main has already loaded the translations.
TEST(QtTranslations, StandardButtonsReadChinese) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("DURarodi"),
                    QStringLiteral("数据下载失败"), QMessageBox::Ok | QMessageBox::Cancel);
    ASSERT_NE(box.button(QMessageBox::Ok), nullptr);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));

    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("打开"));
}

TEST(QtTranslations, FileDialogAndColourChooserReadChinese) {
    QFileDialog files;
    // Only the non-native dialog is built from Qt widgets, so its QLabel children exist to be
    // read.
    files.setOption(QFileDialog::DontUseNativeDialog, true);
    QStringList labels;
    // The comparison expects exactly these three labels, in the order findChildren returns them.
    for (const QLabel* label : files.findChildren<QLabel*>())
        labels << label->text();
    // "Look in:", "File &name:", "Files of type:"
    EXPECT_EQ(labels, (QStringList{QStringLiteral("查找范围："), QStringLiteral("文件名称(&N)："),
                                   QStringLiteral("文件类型：")}));

    QColorDialog colours;
    // The non-native chooser's own title is checked, rather than a native dialog's.
    colours.setOption(QColorDialog::DontUseNativeDialog, true);
    EXPECT_EQ(colours.windowTitle(), QStringLiteral("选择颜色"));
}

TEST(QtTranslations, MissingCatalogueIsReportedAndChangesNothing) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Loading from an empty folder finds no catalogue and returns false.
    EXPECT_FALSE(loadQtTranslations(*QCoreApplication::instance(), empty.path()));
    QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok);
    // The translations loaded earlier remain installed, so the Ok button still reads Chinese.
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
}

}  // namespace
}  // namespace durarodi
