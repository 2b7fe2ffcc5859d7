// The entry dialog on stored texts holding the single bytes that Windows maps
// and glibc's table leaves out (0x80, 0xA0, 0xFD, 0xFE, 0xFF): the day list
// and the edit show them as Windows has them, and the texts go back as the
// same bytes, whether left as shown or edited.
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <memory>

#include "forms/EntryDialog.h"
#include "platform/texts/DateTime.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/MessageBox.h"
#include "tests/gui/EntryDialogSupport.h"

namespace zv::test {
namespace {

using test::PrintTo;

constexpr int kYear = 2006, kMonth = 2, kDay = 18;
const std::string kD = "38766";

// The text "a", the five bytes, "z"; and as the widgets show it.
const std::string kStored = "a\x80\xA0\xFD\xFE\xFFz";
QString Shown() {
    QString text = QStringLiteral("a");
    for (const char16_t c : {u'\u0080', u'\uF8F0', u'\uF8F1', u'\uF8F2', u'\uF8F3'}) text += QChar(c);
    return text + QStringLiteral("z");
}

struct EditRow {
    const char* name;
    QString typed;      // typed at the end of the text before rewriting
    std::string saved;  // the text as the plan line holds it afterwards
};

class EntryDialogWindowsOnlyBytes : public ::testing::TestWithParam<EditRow> {
protected:
    void SetUp() override {
        TestApplication();
        main_.SelectDay(kYear, kMonth, kDay);
        TCalendarState& state = main_.state;
        state.Plans().Add(kD + ":0:" + kStored + ":");
        dialog_ = std::make_unique<TFormInput>(main_.state, nullptr);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
        ASSERT_TRUE(WaitUntil([this] { return dialog_->Editor().IsOpen(); }));
    }

    QString Item(int row) const { return dialog_->ListBoxP1->model()->index(row, 0).data().toString(); }
    void Select(int row) {
        QListView* list = dialog_->ListBoxP1;
        const QModelIndex entry = list->model()->index(row, 0);
        list->scrollTo(entry);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    }
    // As a keyboard or an input method hands characters over.
    void Type(const QString& text) {
        dialog_->EditP1->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(dialog_->EditP1, &press);
        }
    }

    MainState main_;
    MessageBoxScript messages_;
    ExceptionBoxRecorder boxes_;
    std::unique_ptr<TFormInput> dialog_;
};

TEST_P(EntryDialogWindowsOnlyBytes, AreShownAsWindowsMapsThemAndSavedAsTheSameBytes) {
    const EditRow& row = GetParam();
    EXPECT_EQ(Item(0), Shown());
    Select(0);
    EXPECT_EQ(dialog_->EditP1->text(), Shown());

    Type(row.typed);
    EXPECT_EQ(dialog_->EditP1->text(), Shown() + row.typed);
    messages_.AnswerNext(true);
    QTest::mouseClick(dialog_->ButtonP2, Qt::LeftButton);  // rewrite the entry
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(QString::fromStdString(messages_.Shown()[0].text), Qs("予定＜") + Shown() + Qs("＞を書き換えます"));
    EXPECT_EQ(Item(0), Shown() + row.typed);
    QTest::mouseClick(dialog_->Button1, Qt::LeftButton);  // commit

    ASSERT_TRUE(dialog_->Committed().has_value());
    EXPECT_EQ(dialog_->Committed()->Items(), (std::vector<std::string>{kD + ":0:" + row.saved + ":"}));
    EXPECT_TRUE(boxes_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EntryDialog, EntryDialogWindowsOnlyBytes,
    ::testing::Values(EditRow{"LeftAsShown", QString(), kStored}, EditRow{"Edited", QStringLiteral("x"), kStored + "x"},
                      EditRow{"EditedWithOneOfThemTyped", QString(QChar(u'\uF8F1')), kStored + "\xFD"}),
    RowName{});

}  // namespace
}  // namespace zv::test
