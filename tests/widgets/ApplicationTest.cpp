#include "TestApplication.h"

#include "platform/widgets/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(ApplicationTest, TitleIsTheApplicationName) {
    test::TestApplication();
    EXPECT_EQ(Title(), QString("Zelvanto"));
    EXPECT_EQ(QCoreApplication::applicationName(), QString("Zelvanto"));
}

TEST(ApplicationTest, StandardButtonsReadInJapanese) {
    test::TestApplication();
    auto box = MakeMessageBox("確認", "題", true, nullptr);
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QString("OK"));
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QString("キャンセル"));
    EXPECT_TRUE(box->button(QMessageBox::Ok)->icon().isNull());
}

}  // namespace
}  // namespace zv
