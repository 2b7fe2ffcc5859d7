// What a screen reader finds in Korvel's four windows, read through Qt's
// accessibility interface: every control has a name, the slot labels are
// read with their hint and their text, and the edits, up-downs and scroll
// bars with the caption of the label beside them.
#include "tests/gui/MainWindowSupport.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "forms/UpDown.h"

namespace zv::test {
namespace {

QString NameOf(QObject* object) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    return node ? node->text(QAccessible::Name) : QString();
}

// Roles that only hold other controls; a screen reader passes through them.
bool IsContainer(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Client:
        case QAccessible::Pane:
        case QAccessible::Grouping:
        case QAccessible::Border:
        case QAccessible::LayeredPane:
        case QAccessible::Separator:
        case QAccessible::Whitespace:
        case QAccessible::PageTabList:
        case QAccessible::Row:
        case QAccessible::Column: return true;
        default: return false;
    }
}

// Panels, tab pages and the sample frame hold controls and show nothing a
// screen reader should say.
bool IsPanel(const QString& name) {
    return name.startsWith(QLatin1String("Panel")) || name.startsWith(QLatin1String("TabSheet")) ||
           name == QLatin1String("Bevel1");
}

// Every control without a name, walking the accessibility tree from node.
void CollectUnnamed(QAccessibleInterface* node, const QString& path, QStringList& unnamed, int depth = 0) {
    if (node == nullptr || depth > 20) return;
    const QString here = path + QLatin1Char('/') + (node->object() ? node->object()->objectName() : QString()) +
                         QStringLiteral("[role %1]").arg(node->role());
    if (!IsContainer(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) unnamed << here;
    for (int i = 0; i < node->childCount(); ++i) CollectUnnamed(node->child(i), here, unnamed, depth + 1);
}

// Both ways a screen reader reaches a window's controls: its accessibility
// tree, and each control the window names, hidden ones included (the pages
// not shown, the second sample).
QStringList UnnamedControls(QWidget& window) {
    QStringList unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(&window), window.objectName(), unnamed);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || IsPanel(name)) continue;
        if (NameOf(control).trimmed().isEmpty()) unnamed << name;
    }
    // Unnamed static texts, on every page.
    for (QLabel* text : window.findChildren<QLabel*>()) {
        if (NameOf(text).trimmed().isEmpty())
            unnamed << QStringLiteral("label at (%1, %2) of %3")
                           .arg(text->x())
                           .arg(text->y())
                           .arg(text->parentWidget()->objectName());
    }
    return unnamed;
}

std::string Listed(const QStringList& names) { return names.join(QLatin1Char('\n')).toStdString(); }

void ExpectAllNamed(QWidget& window) {
    const QStringList unnamed = UnnamedControls(window);
    EXPECT_TRUE(unnamed.isEmpty()) << "without a name in " << window.objectName().toStdString() << ":\n"
                                   << Listed(unnamed);
}

class AccessibilityTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        folder_.WriteLines("Plan.txt", {PlanLine(kYear, kMonth, kToday, 0, "会議の準備"),
                                        PlanLine(kYear, kMonth, kToday + 1, 0, "歯医者")});
    }
    TFormOption& OpenOption() {
        option_ = std::make_unique<TFormOption>(Window().State(), Window().ImageFront->size(), &Window());
        option_->show();
        return *option_;
    }
    TFormInput& OpenEntry() {
        entry_ = std::make_unique<TFormInput>(Window().State(), &Window());
        entry_->show();
        entry_->Timer1Timer();  // the set-up, without waiting for its timer
        return *entry_;
    }
    void TearDown() override {
        option_.reset();
        entry_.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<TFormOption> option_;
    std::unique_ptr<TFormInput> entry_;
};

TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasAName) {
    TFormMain& main = Open();
    ExpectAllNamed(main);
    QStringList menu;
    CollectUnnamed(QAccessible::queryAccessibleInterface(main.PopupMenu1), QStringLiteral("PopupMenu1"), menu);
    CollectUnnamed(QAccessible::queryAccessibleInterface(main.N5), QStringLiteral("N5"), menu);
    EXPECT_TRUE(Listed(menu).empty()) << Listed(menu);

    ExpectAllNamed(OpenEntry());
    ExpectAllNamed(OpenOption());
    main.About1->trigger();
    ASSERT_NE(FormInfo, nullptr);
    ExpectAllNamed(*FormInfo);
}

TEST_F(AccessibilityTest, SlotLabelsAreReadWithTheirHintAndText) {
    TFormMain& main = Open();
    EXPECT_EQ(NameOf(main.Label1), Utf8("今日の予定 会議の準備"));
    EXPECT_EQ(NameOf(main.Label2), Utf8("明日の予定 歯医者"));

    // A day without plans: the slot is read by its hint alone.
    Click(CellCentre(kYear, kMonth, 20));
    EXPECT_EQ(main.Label1->text(), QString());
    EXPECT_EQ(NameOf(main.Label1), Utf8("今日の予定"));

    // The picture is read as the day the caption names.
    EXPECT_EQ(NameOf(main.ImageFront), Utf8("2024年6月20日"));
}

TEST_F(AccessibilityTest, SlotNamesFollowTheTextShown) {
    folder_.WriteLines(
        "Plan.txt", {PlanLine(kYear, kMonth, kToday, 0, "会議の準備"), PlanLine(kYear, kMonth, kToday, 0, "買い物")});
    TFormMain& main = Open();
    const QString first = main.Label1->text();
    EXPECT_EQ(NameOf(main.Label1), Utf8("今日の予定 ") + first);
    // A click on the slot shows its next text; the name goes with it.
    Click(main.Label1->geometry().center());
    ASSERT_NE(main.Label1->text(), first);
    EXPECT_EQ(NameOf(main.Label1), Utf8("今日の予定 ") + main.Label1->text());
}

struct NameRow {
    const char* window;   // "entry" or "option"
    const char* control;  // object name
    const char* name;     // what a screen reader says
};

void PrintTo(const NameRow& row, std::ostream* out) { *out << row.window << " " << row.control; }

class NamedAfterLabelTest : public AccessibilityTest, public ::testing::WithParamInterface<NameRow> {};

TEST_P(NamedAfterLabelTest, ReadsTheCaptionBesideIt) {
    const NameRow& row = GetParam();
    Open();
    QWidget& window = QLatin1String(row.window) == QLatin1String("entry") ? static_cast<QWidget&>(OpenEntry())
                                                                          : static_cast<QWidget&>(OpenOption());
    auto* control = window.findChild<QWidget*>(QString::fromLatin1(row.control));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(NameOf(control), Utf8(row.name));
}

INSTANTIATE_TEST_SUITE_P(
    Accessibility, NamedAfterLabelTest,
    ::testing::Values(
        NameRow{"entry", "EditP1", "表示予定"}, NameRow{"entry", "EditP2", "連日予定"},
        NameRow{"entry", "UpDownP2", "連日予定"}, NameRow{"entry", "EditP3", "カウントダウン"},
        NameRow{"entry", "UpDownP3", "カウントダウン"}, NameRow{"entry", "ListBoxP1", "2024年6月12日の予定入力"},
        NameRow{"option", "ScrollBarH1", "カレンダーＸ座標"}, NameRow{"option", "ScrollBarH2", "カレンダーＹ座標"},
        NameRow{"option", "EditH1", "予定表示１ Ｘ座標"}, NameRow{"option", "UpDownH4", "予定表示１ 縦幅"},
        NameRow{"option", "EditH7", "予定表示２ 横幅"}, NameRow{"option", "EditF1", "壁紙ファイル名"},
        NameRow{"option", "EditF2", "パネルファイル名"}, NameRow{"option", "EditY2", "予定欄２"},
        NameRow{"option", "UpDownY1", "予定欄１"}, NameRow{"option", "EditD1", "過去の予定を保持する日数"},
        NameRow{"option", "CheckBoxK1", "日曜日"}, NameRow{"option", "Button1", "適用して終了"},
        NameRow{"option", "LabelY2", "表示見本です"}),
    [](const auto& info) { return std::string(info.param.window) + "_" + info.param.control; });

TEST_F(AccessibilityTest, UpDownArrowsSayWhatTheyChange) {
    Open();
    TFormInput& entry = OpenEntry();
    EXPECT_EQ(NameOf(entry.UpDownP2->UpButton()), Utf8("連日予定を増やす"));
    EXPECT_EQ(NameOf(entry.UpDownP2->DownButton()), Utf8("連日予定を減らす"));
}

TEST_F(AccessibilityTest, TheTwoChangeButtonsTellTheirFiles) {
    Open();
    TFormOption& option = OpenOption();
    QAccessibleInterface* wall = QAccessible::queryAccessibleInterface(option.ButtonF1);
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(option.ButtonF2);
    EXPECT_EQ(wall->text(QAccessible::Name), Utf8("変更"));
    EXPECT_EQ(wall->text(QAccessible::Description), Utf8("壁紙ファイル名"));
    EXPECT_EQ(panel->text(QAccessible::Description), Utf8("パネルファイル名"));
}

}  // namespace
}  // namespace zv::test
