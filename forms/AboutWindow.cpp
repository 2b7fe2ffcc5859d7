#include "forms/AboutWindow.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "forms/DesignControls.h"
#include "forms/WrappedTextView.h"
#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "platform/widgets/CentreOnScreen.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/JapaneseFonts.h"
#include "platform/widgets/ProgramIcon.h"
#include "platform/widgets/WidgetText.h"

namespace zv {

TFormInfo* FormInfo = nullptr;

namespace {

// The client area of a 346 x 333 window with an ordinary frame.
constexpr int kClientWidth = 338;
constexpr int kClientHeight = 306;
constexpr int kPanelHeight = 49;

constexpr Qt::Alignment kPanelText = Qt::AlignLeft | Qt::AlignVCenter;

// The installed fonts are wider than the ones the panel was laid out for: a
// label whose text would be cut grows to fit it and, where it would run past
// the panel's right edge, moves left instead.
void FitToText(QLabel* label) {
    constexpr int kRightMargin = 4;
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    if (needed <= label->width()) return;
    const int left = std::min(label->x(), kClientWidth - kRightMargin - needed);
    label->setGeometry(std::max(0, left), label->y(), needed, label->height());
}

// Help.TXT's lines, one text-area line each; the file is looked for in folder
// (as "help.txt" or any other letter case when only such a file is there)
// and named in errors by its bare name.
QString ReadHelpText(const std::string& folder) {
    const std::string path = PathIgnoringCase(folder + kHelpFileName);
    // A size too big is refused before anything is read. When the size cannot
    // be told the read below reports the file as it is.
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(path), error);
    if (!error && size > kMemoLimitBytes) throw MemoLimitError();

    std::vector<std::string> lines;
    try {
        lines = ReadLineFile(path);
    } catch (const FileOpenError&) {
        throw FileOpenError(kHelpFileName);
    }
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size() + 2;
    if (bytes > kMemoLimitBytes) throw MemoLimitError();

    // Decoded whole: a line break byte is never part of a double-byte
    // character, and a lead byte cut off by one shows as U+FFFD either way.
    std::string joined;
    joined.reserve(bytes);
    for (const std::string& line : lines) {
        if (&line != &lines.front()) joined += '\n';
        joined += line;
    }
    return TextFromCp932(joined);
}

}  // namespace

TFormInfo::TFormInfo(const std::string& helpFolder, QWidget* owner)
    : QWidget(owner, Qt::Window), helpFolder_(helpFolder) {
    FormInfo = this;
    setObjectName(QStringLiteral("FormInfo"));
    setWindowTitle(QStringLiteral("FormInfo"));
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont());
    resize(kClientWidth, kClientHeight);

    Panel1 = MakePanel(this, "Panel1");
    Panel1->setFixedHeight(kPanelHeight);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap::fromImage(ProgramIconImage(32)));
    Image1->setGeometry(0, 0, 32, 32);

    Label1 = MakeLabel(Panel1, "Label1", "Zelvanto", {40, 0, 145, 33}, kPanelText);
    QFont title(TextFromUtf8("ＭＳ Ｐ明朝"));
    title.setPixelSize(19);
    title.setBold(true);
    title.setItalic(true);
    Label1->setFont(title);
    Label2 = MakeLabel(Panel1, "Label2", "for Windows Virsion 1.00b3", {192, 8, 137, 17}, kPanelText);
    Label3 = MakeLabel(Panel1, "Label3", "Zelvanto project", {216, 24, 105, 17}, kPanelText);
    FitToText(Label2);
    FitToText(Label3);
    // The icon is the program's own: a screen reader names it so.
    Image1->setAccessibleName(Label1->text());

    // Not a QPlainTextEdit: its layout of a long line takes minutes (WrappedTextView.h).
    Memo1 = new WrappedTextView(TextFromUtf8("Memo1"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(TextFromUtf8("ヘルプ"));
    // The text area hands its scroll bars to screen readers as its own parts.
    Memo1->verticalScrollBar()->setAccessibleName(TextFromUtf8("縦スクロールバー"));
    Memo1->horizontalScrollBar()->setAccessibleName(TextFromUtf8("横スクロールバー"));

    // The panel keeps its height along the top; the text area takes the rest
    // and follows the window when it is resized.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);

    Guard([this] { FormCreate(); });
}

TFormInfo::~TFormInfo() {
    if (FormInfo == this) FormInfo = nullptr;
}

void TFormInfo::FormCreate() { Memo1->setPlainText(ReadHelpText(helpFolder_)); }

void TFormInfo::ShowInFront() {
    if (!placed_) {
        placed_ = true;
        CentreOnScreen(*this);
    }
    show();
    raise();
    activateWindow();
}

}  // namespace zv
