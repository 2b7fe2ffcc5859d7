#include "forms/EntryDialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QValidator>

#include <algorithm>

#include "forms/AccessibleNames.h"
#include "forms/DesignControls.h"
#include "forms/EntryDayList.h"
#include "forms/UpDown.h"
#include "platform/texts/CodePage932.h"
#include "platform/widgets/CentreOnScreen.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/JapaneseFonts.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/ProgramIcon.h"
#include "platform/widgets/SingleLineText.h"
#include "platform/widgets/WidgetText.h"

namespace zv {

TFormInput* FormInput = nullptr;

namespace {

constexpr int kDesignWidth = 382;
constexpr int kDesignHeight = 347;
constexpr int kPanel3Height = 106;
constexpr int kPanel3DesignWidth = 380;
constexpr QChar kReplacement(0xFFFD);
constexpr int kDesignRowHeight = 12;

// The day list's rows are 12 pixels high, the list's design, unless the
// font's lines need more: the installed Japanese fonts do, and a 12-pixel row
// cut the descenders of g, j, p, q and y.
class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), DayListRowHeight(option.fontMetrics)};
    }
};

}  // namespace

int DayListRowHeight(const QFontMetrics& metrics) { return std::max(kDesignRowHeight, metrics.height()); }

// Plan texts are stored as code page 932, one plan a line, so the plan text
// edit takes only what that code page can hold and no control character: what
// is stored is what was typed. A paste's line breaks and tabs become spaces.
// Replacement characters are let through: they stand for undecodable bytes of
// a stored line shown for editing, and refusing them would make such a text
// uneditable; for the same reason the control characters of a stored text
// shown for editing (a hand-edited Plan.txt may hold tabs) stay.
class PlanTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    void KeepControlsOf(const QString& shown) {
        storedControls_.clear();
        for (const QChar c : shown)
            if (IsControlCharacter(c)) storedControls_ += c;
    }
    State validate(QString& input, int& cursor) const override {
        std::optional<QString> line = SingleLineText(input, storedControls_, &cursor);
        if (!line) return Invalid;
        QString checked = *line;
        checked.remove(kReplacement);
        if (!Cp932FromText(checked)) return Invalid;
        input = *line;
        return Acceptable;
    }

private:
    QString storedControls_;
};

TFormInput::TFormInput(const TCalendarState& main, QWidget* owner)
    : QDialog(owner),
      editor_(*this,
              DayPlanHost{main.SelectedDate, main.SelectedYear, main.SelectedMonth, main.SelectedDay, main.Plans()}) {
    setObjectName(QStringLiteral("FormInput"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFont(ProgramFont());
    setWindowIcon(ProgramIcon());
    setWindowTitle(QStringLiteral("予定入力"));
    setSizeGripEnabled(false);
    CreateControls();
    ConnectEvents();
    resize(kDesignWidth, kDesignHeight);
    CentreOverOwner(*this);
    Guard([this] { FormCreate(); });
}

TFormInput::~TFormInput() {
    if (FormInput == this) FormInput = nullptr;
}

void TFormInput::CreateControls() {
    Panel4 = MakePanel(this, "Panel4");
    Panel3 = MakePanel(Panel4, "Panel3");
    Label3 = MakeLabel(Panel3, "Label3", "表示予定", {8, 8, 113, 17});
    Label4 = MakeLabel(Panel3, "Label4", "連日予定", {243, 8, 60, 17});
    Label5 = MakeLabel(Panel3, "Label5", "カウントダウン", {299, 8, 76, 17});
    EditP1 = MakeEdit(Panel3, "EditP1", {8, 24, 230, 20});
    planTextValidator_ = new PlanTextValidator(EditP1);
    EditP1->setValidator(planTextValidator_);
    EditP2 = MakeEdit(Panel3, "EditP2", {243, 24, 33, 20});
    EditP3 = MakeEdit(Panel3, "EditP3", {307, 24, 33, 20});
    ButtonP1 = MakeButton(Panel3, "ButtonP1", "追加", {7, 48, 75, 25});
    UpDownP2 = MakeUpDown(Panel3, "UpDownP2", EditP2, 1, 100, 1);
    UpDownP3 = MakeUpDown(Panel3, "UpDownP3", EditP3, 0, 100, 0);
    ButtonP2 = MakeButton(Panel3, "ButtonP2", "書き換え", {87, 48, 75, 25});
    ButtonP3 = MakeButton(Panel3, "ButtonP3", "削除", {300, 48, 75, 25});
    Button2 = MakeButton(Panel3, "Button2", "キャンセル", {300, 75, 75, 25});
    Button1 = MakeButton(Panel3, "Button1", "予定更新", {7, 75, 75, 25});

    ListBoxP1 = new QListView(Panel4);
    ListBoxP1->setObjectName(QStringLiteral("ListBoxP1"));
    dayList_ = new DayListModel(editor_.DayItems, ListBoxP1);
    ListBoxP1->setModel(dayList_);
    ListBoxP1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoxP1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBoxP1->setUniformItemSizes(true);
    ListBoxP1->setItemDelegate(new FixedRowHeight(ListBoxP1));
    ListBoxP1->viewport()->installEventFilter(this);

    // Screen readers name each entry control after the label above it, and
    // the day list after the dialog's caption, which names the day.
    EditP1->setAccessibleName(Label3->text());
    NameSpinControl(EditP2, UpDownP2, Label4->text());
    NameSpinControl(EditP3, UpDownP3, Label5->text());
    ListBoxP1->setAccessibleName(windowTitle());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    setTabOrder(EditP1, EditP2);
    setTabOrder(EditP2, EditP3);
    setTabOrder(EditP3, ButtonP1);
    setTabOrder(ButtonP1, ButtonP2);
    setTabOrder(ButtonP2, ButtonP3);
    setTabOrder(ButtonP3, Button2);
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, ListBoxP1);
    EditP1->setFocus();
}

void TFormInput::ConnectEvents() {
    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TFormInput::Timer1Timer));
    connect(ButtonP1, &QPushButton::clicked, this, Guarded(this, &TFormInput::ButtonP1Click));
    connect(ButtonP2, &QPushButton::clicked, this, Guarded(this, &TFormInput::ButtonP2Click));
    connect(ButtonP3, &QPushButton::clicked, this, Guarded(this, &TFormInput::ButtonP3Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TFormInput::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TFormInput::Button2Click));
    connect(ListBoxP1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guarded(this, &TFormInput::ListSelectionChanged));
}

// ---- handlers ----

void TFormInput::FormCreate() { Timer1->start(); }

void TFormInput::Timer1Timer() {
    // The set-up fills the list in one go: the view is told once.
    const DayListRefill refill(*dayList_);
    editor_.OpenDayPlans();
}

void TFormInput::ListBoxP1Click() { editor_.SelectDayPlan(); }

void TFormInput::ButtonP1Click() { editor_.AddDayPlan(); }

void TFormInput::ButtonP2Click() { editor_.RewriteDayPlan(); }

void TFormInput::ButtonP3Click() { editor_.DeleteDayPlan(); }

void TFormInput::Button1Click() { editor_.CommitDayPlans(); }

void TFormInput::Button2Click() { editor_.Cancel(); }

void TFormInput::FormClose() {
    const DayListRefill refill(*dayList_);
    editor_.CloseDayPlans();
}

void TFormInput::ListSelectionChanged() {
    // Keyboard selection arrives here; a mouse click is taken at its release
    // (eventFilter), so that clicking the selected entry reloads it too.
    if (!listChangedByEditor_ && !mouseSelecting_) ListBoxP1Click();
}

// ---- window events ----

void TFormInput::reject() {
    if (inCloseEvent_)
        QDialog::reject();
    else
        close();
}

void TFormInput::closeEvent(QCloseEvent* event) {
    if (inCloseEvent_) return;
    inCloseEvent_ = true;
    Guard([this] { FormClose(); });
    QDialog::closeEvent(event);
    inCloseEvent_ = false;
}

void TFormInput::keyPressEvent(QKeyEvent* event) {
    // Not QDialog's: Enter would press a default button and Escape would
    // cancel, and this dialog gives neither key a meaning.
    QWidget::keyPressEvent(event);
}

void TFormInput::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    Panel4->setGeometry(0, 0, w, h);
    // Inside Panel4's one-pixel bevel: the bottom panel keeps its height,
    // the day list takes the rest.
    const int innerWidth = std::max(0, w - 2);
    const int panelTop = std::max(1, h - 1 - kPanel3Height);
    Panel3->setGeometry(1, panelTop, innerWidth, kPanel3Height);
    ListBoxP1->setGeometry(1, 1, innerWidth, std::max(0, panelTop - 1));
    // Controls anchored right keep their distance from the panel's right edge.
    const int grow = innerWidth - kPanel3DesignWidth;
    EditP1->setGeometry(8, 24, std::max(0, 230 + grow), 20);
    const auto follow = [grow](QWidget* control, int designLeft) { control->move(designLeft + grow, control->y()); };
    follow(Label4, 243);
    follow(Label5, 299);
    follow(EditP2, 243);
    follow(EditP3, 307);
    follow(UpDownP2, 276);
    follow(UpDownP3, 340);
    follow(ButtonP3, 300);
    follow(Button2, 300);
}

bool TFormInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBoxP1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            mouseSelecting_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease && mouseSelecting_ &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            mouseSelecting_ = false;
            // The press has already moved the selection.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (ListBoxP1->indexAt(at).isValid()) Guard([this] { ListBoxP1Click(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- DayPlanView ----

std::string TFormInput::PlanText() const {
    const QString shown = EditP1->text();
    // A text set by the editor and left alone goes back as the very bytes it came from.
    if (shown == planTextShown_) return planTextBytes_;
    QString encodable = shown;
    // Only undecodable bytes of a stored text show as replacement characters;
    // once such a text is edited they are written as "?".
    encodable.replace(kReplacement, QLatin1Char('?'));
    return Cp932FromText(encodable).value_or(std::string());
}

int TFormInput::ConsecutiveDays() const { return UpDownP2->Position(); }

int TFormInput::LeadDays() const { return UpDownP3->Position(); }

int TFormInput::SelectedIndex() const {
    const QModelIndexList selected = ListBoxP1->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TFormInput::SetPlanText(const std::string& text) {
    planTextBytes_ = text;
    planTextShown_ = TextFromCp932(text);
    planTextValidator_->KeepControlsOf(planTextShown_);
    EditP1->setText(planTextShown_);
}

void TFormInput::SetConsecutiveDays(int days) { UpDownP2->SetPosition(days); }

void TFormInput::SetLeadDays(int days) { UpDownP3->SetPosition(days); }

void TFormInput::SetCaption(const std::string& caption) {
    setWindowTitle(TextFromCp932(caption));
    ListBoxP1->setAccessibleName(windowTitle());
}

void TFormInput::DisableSetupTimer() { Timer1->stop(); }

// The editor has already changed its texts, which the list shows.
void TFormInput::DayItemAppended() { dayList_->Appended(); }

void TFormInput::DayItemChanged(int index) { dayList_->Changed(index); }

void TFormInput::DayItemRemoved(int index) {
    listChangedByEditor_ = true;
    dayList_->Removed(index);
    // Nothing stays selected, so a second delete cannot hit a neighbour unasked.
    ListBoxP1->clearSelection();
    ListBoxP1->setCurrentIndex(QModelIndex());
    listChangedByEditor_ = false;
}

void TFormInput::ShowMessage(const std::string& text, const std::string& title) {
    zv::ShowMessage(Cp932ToUtf8Lossy(text), Cp932ToUtf8Lossy(title), this);
}

bool TFormInput::Confirm(const std::string& text, const std::string& title) {
    return AskOkCancel(Cp932ToUtf8Lossy(text), Cp932ToUtf8Lossy(title), this);
}

void TFormInput::CloseDialog() { close(); }

}  // namespace zv
