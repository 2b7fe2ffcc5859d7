// The About window: made once from the menu, its help text, its failures.
#include "tests/gui/MainWindowSupport.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>

#include "forms/WrappedTextView.h"
#include "tests/support/FileBytes.h"

namespace zv::test {
namespace {

using test::PrintTo;

class AboutWindowTest : public MainWindowTest {
protected:
    void WriteHelp(const std::string& bytes) { WriteBytes(folder_.PathOf("Help.TXT"), bytes); }
    TFormInfo& OpenAbout() {
        Window().About1->trigger();
        EXPECT_NE(FormInfo, nullptr);
        return *FormInfo;
    }
};

TEST_F(AboutWindowTest, CreatedOnceAndShownAgain) {
    WriteHelp(Sjis("使い方\r\n二行目\r\n"));
    TFormMain& window = Open();
    EXPECT_EQ(FormInfo, nullptr);
    EXPECT_EQ(window.State().InfoCreated, 0);

    TFormInfo& about = OpenAbout();
    EXPECT_TRUE(about.isVisible());
    EXPECT_FALSE(about.isModal());
    EXPECT_EQ(about.parentWidget(), &window);
    EXPECT_EQ(window.State().InfoCreated, 1);
    EXPECT_EQ(about.Memo1->toPlainText(), Utf8("使い方\n二行目"));

    // Closing only hides it; changes to the file after creation do not show.
    const QPointer<TFormInfo> first = &about;
    EXPECT_TRUE(about.close());
    EXPECT_FALSE(about.isVisible());
    WriteHelp(Sjis("新しい文\r\n"));
    window.About1->trigger();
    EXPECT_EQ(FormInfo, first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Memo1->toPlainText(), Utf8("使い方\n二行目"));

    // The main window stays usable meanwhile.
    Click(CellCentre(kYear, kMonth, 5));
    EXPECT_EQ(Caption(), Utf8("2024年6月5日"));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(AboutWindowTest, Layout) {
    WriteHelp("");
    Open();
    TFormInfo& about = OpenAbout();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("FormInfo"));
    EXPECT_EQ(about.size(), QSize(338, 306));
    EXPECT_EQ(about.Panel1->geometry(), QRect(0, 0, 338, 49));
    EXPECT_EQ(about.Memo1->geometry(), QRect(0, 49, 338, 257));
    EXPECT_EQ(about.Image1->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(about.Label1->text(), QStringLiteral("Zelvanto"));
    EXPECT_EQ(about.Label1->font().family(), Utf8("ＭＳ Ｐ明朝"));
    EXPECT_EQ(about.Label1->font().pixelSize(), 19);
    EXPECT_TRUE(about.Label1->font().bold());
    EXPECT_TRUE(about.Label1->font().italic());
    EXPECT_EQ(about.Label2->text(), QStringLiteral("for Windows Virsion 1.00b3"));
    EXPECT_FALSE(about.Label3->text().isEmpty());
    // Whatever the installed font's widths, the texts show whole on the panel.
    for (QLabel* label : {about.Label1, about.Label2, about.Label3}) {
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->objectName().toStdString();
        EXPECT_LE(label->geometry().right(), about.Panel1->width()) << label->objectName().toStdString();
    }
    EXPECT_EQ(about.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(about.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(about.Memo1->toPlainText(), QString());  // an empty file empties it
    // Read-only: typing changes nothing. (Wrapping: LongLineTest below.)
    about.Memo1->setFocus();
    QTest::keyClicks(about.Memo1, QStringLiteral("typed"));
    EXPECT_EQ(about.Memo1->toPlainText(), QString());

    // The text area follows the window.
    about.resize(400, 400);
    EXPECT_EQ(about.Memo1->geometry(), QRect(0, 49, 400, 351));
}

struct HelpRow {
    const char* name;
    std::string bytes;
    const char* shown;
};

class HelpTextTest : public AboutWindowTest, public ::testing::WithParamInterface<HelpRow> {};

TEST_P(HelpTextTest, LinesAsTheFileBreaksThem) {
    WriteHelp(GetParam().bytes);
    Open();
    EXPECT_EQ(OpenAbout().Memo1->toPlainText(), Utf8(GetParam().shown));
    EXPECT_TRUE(boxes_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Help, HelpTextTest,
                         ::testing::Values(HelpRow{"CrLf", Sjis("一\r\n二\r\n"), "一\n二"},
                                           HelpRow{"LoneCrAndLf", Sjis("一\r二\n三"), "一\n二\n三"},
                                           HelpRow{"LfCrIsTwoBreaks", Sjis("一\n\r二"), "一\n\n二"},
                                           HelpRow{"EndsAtNul", std::string("ab\ncd\0ef\ngh", 11), "ab\ncd"},
                                           HelpRow{"HalfWidthKana", "\xB6\xC5", "ｶﾅ"},
                                           HelpRow{"LeadByteCutOffByABreak", "a\x82\r\n\x82\xA0", "a\uFFFD\nあ"}),
                         RowName{});

// ---- one long line ----
// Help.TXT of one line of about 100 KB (the bench opens 16 MiB ones): shown
// whole, wrapped at the text area's right edge, each line as wide as fits.
struct LongLineRow {
    const char* name;
    const char* piece;  // UTF-8, repeated
    bool breaksAtSpaces;
};

class LongLineTest : public AboutWindowTest, public ::testing::WithParamInterface<LongLineRow> {
protected:
    // Every line fits, no character is lost, and a line ends where it must:
    // the next character would not have fitted.
    void ExpectWrappedAtTheEdge(const WrappedTextView& memo, const QString& line) {
        ASSERT_GT(memo.LineCount(), 10);
        QString joined;
        for (int i = 0; i < memo.LineCount(); ++i) {
            const QString text = memo.LineText(i);
            joined += text;
            ASSERT_LE(memo.LineWidth(i), memo.WrapWidth()) << i;
            // The long line's last part and the line after it end where the text breaks.
            if (i + 2 >= memo.LineCount()) continue;
            if (GetParam().breaksAtSpaces) {
                ASSERT_TRUE(text.endsWith(QLatin1Char(' '))) << i;  // no word is cut
            } else {
                const QFontMetricsF metrics(memo.font());
                ASSERT_GT(memo.LineWidth(i) + metrics.horizontalAdvance(memo.LineText(i + 1).at(0)), memo.WrapWidth())
                    << i;
            }
        }
        EXPECT_EQ(joined, line);
    }
};

TEST_P(LongLineTest, IsShownWholeAndWrappedAtTheRightEdge) {
    const QString piece = Utf8(GetParam().piece);
    QString line;
    while (line.size() < 50000) line += piece;
    WriteHelp(Sjis(line.toStdString()) + "\r\n" + Sjis("次の行"));
    Open();
    TFormInfo& about = OpenAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_TRUE(boxes_.Shown().empty());
    WrappedTextView& memo = *about.Memo1;
    EXPECT_EQ(memo.toPlainText(), line + QStringLiteral("\n") + Utf8("次の行"));
    ExpectWrappedAtTheEdge(memo, line + Utf8("次の行"));
    EXPECT_EQ(memo.LineText(memo.LineCount() - 1), Utf8("次の行"));

    // The scroll bar reaches the last line, and the end of the text paints.
    QScrollBar* bar = memo.verticalScrollBar();
    EXPECT_EQ(bar->maximum() + bar->pageStep(), memo.LineCount());
    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(about.grab().isNull());

    // Wider, it wraps anew, with fewer lines.
    const int before = memo.LineCount();
    about.resize(600, 306);
    EXPECT_LT(memo.LineCount(), before);
    ExpectWrappedAtTheEdge(memo, line + Utf8("次の行"));
}

INSTANTIATE_TEST_SUITE_P(Help, LongLineTest,
                         ::testing::Values(LongLineRow{"Words", "wrap these words ", true},
                                           LongLineRow{"NoSpaces", "abcdefghij", false},
                                           LongLineRow{"Japanese", "日本語の文", false}),
                         RowName{});

TEST_F(AboutWindowTest, TheHelpTextIsSelectedCopiedAndReadAloud) {
    WriteHelp(Sjis("使い方\r\n二行目\r\n"));
    Open();
    TFormInfo& about = OpenAbout();
    about.Memo1->setFocus();
    QTest::keySequence(about.Memo1, QKeySequence::SelectAll);
    QTest::keySequence(about.Memo1, QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Utf8("使い方\n二行目"));

    // A drag over the first line's first two characters selects them.
    QGuiApplication::clipboard()->clear();
    const QFontMetricsF metrics(about.Memo1->font());
    const int y = 4 + metrics.height() / 2;
    const int x0 = 4 + 1;
    const int x1 = 4 + static_cast<int>(metrics.horizontalAdvance(Utf8("使い"))) - 1;
    QWidget* area = about.Memo1->viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(x0, y));
    QTest::mouseMove(area, QPoint(x1, y));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(x1, y));
    QTest::keySequence(about.Memo1, QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Utf8("使い"));

    // A screen reader reads the text and the selection.
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(about.Memo1)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), Utf8("使い方\n二行目"));
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 2));
}

TEST_F(AboutWindowTest, MissingHelpIsShownAndTheWindowOpensWithItsDesignText) {
    std::filesystem::remove(folder_.PathOf("Help.TXT"));
    TFormMain& window = Open();
    TFormInfo& about = OpenAbout();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].caption, "Zelvanto");
    EXPECT_EQ(boxes_.Shown()[0].text, "ファイル Help.TXT は開けません.");
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.Memo1->toPlainText(), QStringLiteral("Memo1"));

    // Later requests show the same window without reading again.
    WriteHelp("later");
    window.About1->trigger();
    EXPECT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(about.Memo1->toPlainText(), QStringLiteral("Memo1"));
}

TEST_F(AboutWindowTest, HelpComesFromTheStartFolderWhereverTheCurrentFolderWent) {
    WriteHelp("from the start folder");
    Open();
    TempFolder elsewhere;
    std::filesystem::current_path(elsewhere.Dir());
    EXPECT_EQ(OpenAbout().Memo1->toPlainText(), QStringLiteral("from the start folder"));
    EXPECT_TRUE(boxes_.Shown().empty());
}

// A folder carried over from Windows, where names ignore letter case.
TEST_F(AboutWindowTest, HelpInAnyLetterCaseIsFound) {
    std::filesystem::remove(folder_.PathOf("Help.TXT"));
    WriteBytes(folder_.PathOf("help.txt"), "lower case");
    Open();
    EXPECT_EQ(OpenAbout().Memo1->toPlainText(), QStringLiteral("lower case"));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(AboutWindowTest, HelpTooBigForTheTextAreaIsRefused) {
    WriteHelp("");
    std::filesystem::resize_file(folder_.PathOf("Help.TXT"), kMemoLimitBytes + 1);
    Open();
    TFormInfo& about = OpenAbout();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "文字列の大きさが メモ の制限を越えました.");
    EXPECT_EQ(about.Memo1->toPlainText(), QStringLiteral("Memo1"));
}

TEST_F(AboutWindowTest, HelpThatIsAFolderCannotBeOpened) {
    std::filesystem::remove(folder_.PathOf("Help.TXT"));
    std::filesystem::create_directory(folder_.PathOf("Help.TXT"));
    Open();
    OpenAbout();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "ファイル Help.TXT は開けません.");
}

}  // namespace
}  // namespace zv::test
