// The About window: made once from the menu, its help text, its failures.
#include "tests/gui/main_window_support.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace zv::test {
namespace {

// Writes Help.TXT into folder_, opens the main window, triggers About1 and checks what the global
// FormInfo then shows in Memo1. The help is read when the window is made, so the file must be in
// its wanted state before OpenAbout; later triggers bring back the same window with the same text.
// A failed read is reported in a message box, which boxes_ records, and the window is made all the
// same.
class AboutWindowTest : public MainWindowTest {
protected:
    // Binary mode and the explicit size put CR, LF and NUL bytes on disk unchanged, and an earlier
    // file is replaced whole.
    void WriteHelp(const std::string& bytes) {
        std::FILE* file = std::fopen((folder_ / "Help.TXT").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // Open() must have run first, as the menu action belongs to the main window. The reference
    // stays good after close(), which hides the window without deleting it.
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
    EXPECT_EQ(window.InfoCreated, 0);

    TFormInfo& about = OpenAbout();
    EXPECT_TRUE(about.isVisible());
    EXPECT_FALSE(about.isModal());
    EXPECT_EQ(about.parentWidget(), &window);
    EXPECT_EQ(window.InfoCreated, 1);
    // The break that ends the last line adds no empty line to the text.
    EXPECT_EQ(about.Memo1->toPlainText(), Utf8("使い方\n二行目"));

    // Closing only hides it; changes to the file after creation do not show.
    const QPointer<TFormInfo> first = &about;
    // QPointer turns null when its object is destroyed, so the comparison with FormInfo below
    // tells a window shown again from one made anew.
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
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->objectName().toStdString();
        EXPECT_LE(label->geometry().right(), about.Panel1->width()) << label->objectName().toStdString();
    }
    EXPECT_TRUE(about.Memo1->isReadOnly());
    EXPECT_EQ(about.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(about.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(about.Memo1->toPlainText(), QString());  // an empty file empties it

    // The text area follows the window.
    about.resize(400, 400);
    // The memo's top stays at 49 under the panel, so its height becomes 400 - 49 = 351.
    EXPECT_EQ(about.Memo1->geometry(), QRect(0, 49, 400, 351));
}

struct HelpRow {
    const char* name;
    std::string bytes;
    const char* shown;
};
void PrintTo(const HelpRow& row, std::ostream* out) { *out << row.name; }

class HelpTextTest : public AboutWindowTest, public ::testing::WithParamInterface<HelpRow> {};

TEST_P(HelpTextTest, LinesAsTheFileBreaksThem) {
    WriteHelp(GetParam().bytes);
    Open();
    EXPECT_EQ(OpenAbout().Memo1->toPlainText(), Utf8(GetParam().shown));
    EXPECT_TRUE(boxes_.Shown().empty());
}

// CR LF counts as one break and a lone CR or LF as one each, so LF CR leaves an empty line
// between. The NUL row passes its length, 11, because the string would otherwise be cut at the NUL
// before it reached the file. B6 and C5 are one-byte katakana in code page 932.
INSTANTIATE_TEST_SUITE_P(
    Help, HelpTextTest,
    ::testing::Values(HelpRow{"CrLf", Sjis("一\r\n二\r\n"), "一\n二"},
                      HelpRow{"LoneCrAndLf", Sjis("一\r二\n三"), "一\n二\n三"},
                      HelpRow{"LfCrIsTwoBreaks", Sjis("一\n\r二"), "一\n\n二"},
                      HelpRow{"EndsAtNul", std::string("ab\ncd\0ef\ngh", 11), "ab\ncd"},
                      HelpRow{"HalfWidthKana", "\xB6\xC5", "ｶﾅ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutWindowTest, MissingHelpIsShownAndTheWindowOpensWithItsDesignText) {
    std::filesystem::remove(folder_ / "Help.TXT");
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
    // Help.TXT can be read by now, so an unchanged count and text show that no second read took
    // place.
    EXPECT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(about.Memo1->toPlainText(), QStringLiteral("Memo1"));
}

TEST_F(AboutWindowTest, HelpComesFromTheStartFolderWhereverTheCurrentFolderWent) {
    WriteHelp("from the start folder");
    Open();
    QTemporaryDir elsewhere;
    // Moved after the main window opens and before the help is read: a path relative to the
    // current folder would find no Help.TXT here.
    std::filesystem::current_path(QFile::encodeName(elsewhere.path()).toStdString());
    EXPECT_EQ(OpenAbout().Memo1->toPlainText(), QStringLiteral("from the start folder"));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(AboutWindowTest, HelpTooBigForTheTextAreaIsRefused) {
    {
        std::FILE* file = std::fopen((folder_ / "Help.TXT").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    // The file grows with zero bytes to one over the limit. Its text would end at the first NUL,
    // so the refusal has to come from the file's size and not from the length of the text.
    std::filesystem::resize_file(folder_ / "Help.TXT", kMemoLimitBytes + 1);
    Open();
    TFormInfo& about = OpenAbout();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "文字列の大きさが メモ の制限を越えました.");
    EXPECT_EQ(about.Memo1->toPlainText(), QStringLiteral("Memo1"));
}

TEST_F(AboutWindowTest, HelpThatIsAFolderCannotBeOpened) {
    std::filesystem::remove(folder_ / "Help.TXT");
    // A name that exists is not enough: a folder must give the same message as no file.
    std::filesystem::create_directory(folder_ / "Help.TXT");
    Open();
    OpenAbout();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "ファイル Help.TXT は開けません.");
}

}  // namespace
}  // namespace zv::test
