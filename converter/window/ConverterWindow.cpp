#include "converter/window/ConverterWindow.h"

#include "converter/window/BrimselIcon.h"
#include "platform/widgets/CentreOnScreen.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/JapaneseFonts.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WidgetText.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace brimsel {

TFormMain::TFormMain(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Drov2 -> Drov3"));
    // The icon of Brimsel's menu entry, so task bars show the two alike.
    setWindowIcon(BrimselIcon());
    setFixedSize(310, 70);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, zv::ColorFromStored(zv::kColorBtnFace, palette));
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(zv::ProgramFont());

    Button1 = new QPushButton(QStringLiteral("Button1"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(104, 40, 105, 25);
    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 297, 17);
    Label1->setAlignment(Qt::AlignCenter);
    setFocusProxy(Button1);

    connect(Button1, &QPushButton::clicked, this, zv::Guarded(this, &TFormMain::Button1Click));
    // A failed create still leaves a window to show, as the box reports it.
    zv::Guard([this] { FormCreate(); });
}

TFormMain::~TFormMain() = default;

void TFormMain::FormCreate() { StartWaiting(); }

void TFormMain::FormClose() { ReleaseLines(); }

void TFormMain::Button1Click() {
    if (Converted) {
        // A failed save throws before the close: the window keeps its
        // converted lines and the next click saves again.
        SavePlan();
        close();
    } else {
        LoadPlan();
        ConvertLines();
    }
}

void TFormMain::closeEvent(QCloseEvent* event) {
    zv::Guard([this] { FormClose(); });
    event->accept();
}

void TFormMain::showEvent(QShowEvent* event) {
    // Centred once, on the screen the window opens on.
    if (!centred_) {
        centred_ = true;
        zv::CentreOnScreen(*this);
    }
    QWidget::showEvent(event);
}

void TFormMain::ShowState(std::string_view label, std::string_view button) {
    Label1->setText(zv::TextFromUtf8(label));
    Button1->setText(zv::TextFromUtf8(button));
}

void TFormMain::ShowMessage(std::string_view text, std::string_view caption) { zv::ShowMessage(text, caption, this); }

}  // namespace brimsel
