#pragma once
// Korvel's schedule entry dialog: the plans of the double-clicked day in a
// list above, the entry controls and buttons in a panel below. Every event
// runs one operation of the day plan editor; the dialog only shows what the
// editor tells it.

#include <QDialog>

#include "calendar/CalendarState.h"
#include "schedule/DayPlanEditor.h"
#include "schedule/DayPlanView.h"

class QFrame;
class QFontMetrics;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTimer;

namespace zv {

class DayListModel;
class PlanTextValidator;
class TUpDown;

class TFormInput : public QDialog, private DayPlanView {
    Q_OBJECT
public:
    // main: the main window's state; the editor reads its selected day and
    // replaces its plan list on commit.
    TFormInput(const TCalendarState& main, QWidget* owner);
    ~TFormInput() override;

    QFrame* Panel4;
    QFrame* Panel3;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* EditP1;
    QLineEdit* EditP2;
    QLineEdit* EditP3;
    QPushButton* ButtonP1;
    TUpDown* UpDownP2;
    TUpDown* UpDownP3;
    QPushButton* ButtonP2;
    QPushButton* ButtonP3;
    QPushButton* Button2;
    QPushButton* Button1;
    QListView* ListBoxP1;  // a view over the editor's list of the day's texts
    QTimer* Timer1;

    const DayPlanEditor& Editor() const { return editor_; }
    // The plan list the user committed; nothing while open or when cancelled.
    const std::optional<StringList>& Committed() const { return editor_.Committed; }

    void FormCreate();
    void Timer1Timer();
    void ListBoxP1Click();
    void ButtonP1Click();
    void ButtonP2Click();
    void ButtonP3Click();
    void Button1Click();
    void Button2Click();
    void FormClose();

public slots:
    // Reached only from the close event: every way out goes through close(),
    // so the lists are always released.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectEvents();
    void ListSelectionChanged();

    // DayPlanView
    std::string PlanText() const override;
    int ConsecutiveDays() const override;
    int LeadDays() const override;
    int SelectedIndex() const override;
    void SetPlanText(const std::string& text) override;
    void SetConsecutiveDays(int days) override;
    void SetLeadDays(int days) override;
    void SetCaption(const std::string& caption) override;
    void DisableSetupTimer() override;
    void AddItem(const std::string& text) override;
    void SetItem(int index, const std::string& text) override;
    void DeleteItem(int index) override;
    void ShowMessage(const std::string& text, const std::string& title) override;
    bool Confirm(const std::string& text, const std::string& title) override;
    void CloseDialog() override;

    DayPlanEditor editor_;
    DayListModel* dayList_ = nullptr;
    PlanTextValidator* planTextValidator_ = nullptr;
    bool inCloseEvent_ = false;
    bool listChangedByEditor_ = false;
    bool mouseSelecting_ = false;
    // The plan text as the editor set it, and as the edit showed it then.
    std::string planTextBytes_;
    QString planTextShown_;
};

// The height of the day list's rows for a font: the design's 12 pixels, or
// the font's line height where that is more.
int DayListRowHeight(const QFontMetrics& metrics);

// The dialog while it is open; null otherwise.
extern TFormInput* FormInput;

}  // namespace zv
