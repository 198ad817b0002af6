#include "platform/TMemo.h"
#include "support/FormsFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTest>

namespace {

QWidget *formNamed(const QString &name)
{
    if (name == "Form1") return Form1;
    if (name == "Form2") return Form2;
    if (name == "Form3") return Form3;
    return Form4;
}

QString captionOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w)) return g->title();
    if (auto *l = qobject_cast<const QLabel *>(w)) return l->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w)) return c->currentText();
    return {};
}

struct Control {
    const char *form;
    const char *name;
    const char *parent;
    QRect place;
    QString caption;
    QString hint;
    bool visible = true;
};

class Layout : public FormsFixture, public ::testing::WithParamInterface<Control> {};

TEST_P(Layout, ControlHasItsNamePlaceCaptionAndHint)
{
    const Control &c = GetParam();
    QWidget *form = formNamed(c.form);
    form->show();
    auto *w = form->findChild<QWidget *>(c.name);
    ASSERT_NE(w, nullptr) << c.form << '.' << c.name;
    EXPECT_EQ(w->parentWidget()->objectName(), c.parent) << c.name;
    EXPECT_EQ(w->pos(), c.place.topLeft()) << c.name;
    EXPECT_EQ(w->height(), c.place.height()) << c.name;
    // Labels take the width of their text, which a stand-in font may make wider.
    if (qobject_cast<QLabel *>(w))
        EXPECT_GE(w->width(), c.place.width()) << c.name;
    else
        EXPECT_EQ(w->width(), c.place.width()) << c.name;
    EXPECT_EQ(captionOf(w), c.caption) << c.name;
    EXPECT_EQ(w->toolTip(), c.hint) << c.name;
    EXPECT_EQ(w->isVisible(), c.visible) << c.name;
    // "&" marks the accelerator: Alt with the letter after it.
    if (auto *button = qobject_cast<QAbstractButton *>(w); button && c.caption.contains('&')) {
        const QChar letter = c.caption.at(c.caption.indexOf('&') + 1).toUpper();
        EXPECT_EQ(button->shortcut(), QKeySequence(QStringLiteral("Alt+") + letter)) << c.name;
    }
    form->hide();
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, Layout,
    ::testing::Values(
        Control{"Form1", "ScanBtn", "Form1", {389, 711, 85, 35}, "Start &Ping", ""},
        Control{"Form1", "NoAnswer", "Form1", {425, 42, 195, 420}, "", ""},
        Control{"Form1", "Answer", "Form1", {633, 42, 375, 420}, "", ""},
        Control{"Form1", "Status", "Form1", {160, 486, 193, 41}, "", "", false},
        Control{"Form1", "GroupBox1", "Form1", {24, 19, 381, 453}, " IP Ranges ", ""},
        Control{"Form1", "IpRangeLst", "GroupBox1", {16, 19, 209, 393}, "", ""},
        Control{"Form1", "DeleteNetBtn", "GroupBox1", {254, 134, 75, 25}, "&Delete", "Delete IP Range"},
        Control{"Form1", "IpRangeEditBtn", "GroupBox1", {254, 86, 75, 25}, "&Edit", "Edit IP Range"},
        Control{"Form1", "AddNetBtn", "GroupBox1", {254, 38, 75, 25}, "&Add", "Add IP Range"},
        Control{"Form1", "GroupBox2", "Form1", {24, 478, 983, 219}, " Configuration ", ""},
        Control{"Form1", "DNSchk", "GroupBox2", {40, 24, 97, 17}, "DNS Lookup", "Resolve DNS Name "},
        Control{"Form1", "FastSweepChk", "GroupBox2", {168, 24, 97, 17}, "Fast sweep",
                "Many probes at once, no pause: 1000 requests per second, 1 retry for a silent address "
                "(ProbeRate and Retries in Kelvara.ini)"},
        Control{"Form1", "WriteResultChk", "GroupBox2", {40, 64, 113, 17}, "Write Result in File",
                "Write Ping Reply to File"},
        Control{"Form1", "ResultFileEdt", "GroupBox2", {168, 60, 689, 21}, "", "The Path and Name of the Result File"},
        Control{"Form1", "BrowseBtn", "GroupBox2", {854, 56, 75, 25}, "&Browse", "Browse to the Result File"},
        Control{"Form1", "WriteLogChk", "GroupBox2", {40, 104, 97, 17}, "Write Log File",
                "Write a Log File.  - KelvaraLog.txt"},
        Control{"Form1", "Label1", "Form1", {425, 23, 63, 13}, "No Ping reply", ""},
        Control{"Form1", "Label2", "Form1", {633, 23, 47, 13}, "Ping reply", ""},
        Control{"Form1", "ResultFile", "Form1", {878, 105, 121, 97}, "", "", false},
        Control{"Form1", "ImportBtn", "GroupBox1", {254, 216, 75, 25}, "&Import", "Import IP Ranges from Text File"},
        Control{"Form1", "Panel1", "Form1", {41, 648, 947, 19}, "", ""},
        Control{"Form1", "ProgressBar", "Panel1", {1, 1, 945, 17}, "", ""},
        Control{"Form1", "TimeOutEdt", "GroupBox2", {136, 140, 55, 21}, "4000", "Normally 4000 milliseconds"},
        Control{"Form1", "Label3", "GroupBox2", {40, 144, 81, 13}, "Ping Time-out ms", "Ping Time-Out in milliseconds"},
        Control{"Form1", "CancelBtn", "Form1", {600, 711, 85, 35}, "&Cancel Ping", ""},
        Control{"Form1", "Label4", "GroupBox1", {16, 424, 12, 13}, "no", ""}));

INSTANTIATE_TEST_SUITE_P(
    Dialogs, Layout,
    ::testing::Values(
        Control{"Form2", "Panel1", "Form2", {34, 144, 316, 73}, "", "", false},
        Control{"Form2", "SubnetEdt", "Panel1", {16, 67, 121, 21}, "", "", false},
        Control{"Form2", "CalculateBtn", "Panel1", {192, 67, 105, 25}, "Calculate &Range", "", false},
        Control{"Form2", "Panel2", "Form2", {34, 135, 316, 97}, "", ""},
        Control{"Form2", "Label1", "Panel2", {16, 21, 79, 13}, "Start IP Address", ""},
        Control{"Form2", "Label2", "Panel2", {216, 21, 73, 13}, "End IP Address", ""},
        Control{"Form2", "StartAdr", "Panel2", {16, 40, 121, 21}, "", ""},
        Control{"Form2", "SlutAdr", "Panel2", {168, 40, 121, 21}, "", ""},
        Control{"Form2", "OkBtn", "Form2", {54, 242, 75, 25}, "&Ok", ""},
        Control{"Form2", "Button2", "Form2", {248, 242, 75, 25}, "&Cancel", ""},
        Control{"Form2", "GroupBox1", "Form2", {34, 24, 316, 89}, " Local IP Address ", ""},
        // Hidden; the fixture's machine has no local addresses.
        Control{"Form2", "LocalList", "GroupBox1", {20, 16, 265, 21}, "TIdStackLocalAddressList has no entries", "",
                false},
        Control{"Form2", "UseLocalBtn", "GroupBox1", {96, 38, 105, 25}, "Use Local IP", ""},
        Control{"Form3", "Label1", "Form3", {32, 24, 156, 19}, "Error in Line Number:", ""},
        Control{"Form3", "Label2", "Form3", {32, 56, 46, 19}, "Label2", ""},
        Control{"Form3", "Button1", "Form3", {74, 96, 75, 25}, "&Ok", "Drop Line. Continue Import"},
        Control{"Form3", "Button2", "Form3", {194, 96, 75, 25}, "&Cancel Import", ""},
        Control{"Form4", "Label1", "Form4", {88, 27, 120, 15}, "Local IP - Subnet Mask", ""},
        Control{"Form4", "LocalIPList", "Form4", {56, 48, 195, 23}, "LocalIPList", ""},
        Control{"Form4", "OkBtn", "Form4", {56, 88, 75, 25}, "Ok", ""},
        Control{"Form4", "CancelBtn", "Form4", {176, 88, 75, 25}, "Cancel", ""}));

class Windows : public FormsFixture {};

TEST_F(Windows, CaptionsClientAreasAndFrames)
{
    struct Window {
        QWidget *form;
        const char *caption;
        QSize client;
        bool closeBox;
    };
    for (const Window &w : {Window{Form1, "Kelvara", {1039, 762}, true}, Window{Form2, "IP Range", {384, 283}, false},
                            Window{Form3, "Import Error", {343, 157}, false},
                            Window{Form4, "Local Network", {305, 147}, false}}) {
        EXPECT_EQ(w.form->windowTitle(), w.caption);
        EXPECT_EQ(w.form->size(), w.client) << w.caption;
        EXPECT_EQ(w.form->minimumSize(), w.client) << w.caption;
        EXPECT_EQ(w.form->maximumSize(), w.client) << w.caption;
        const Qt::WindowFlags flags = w.form->windowFlags();
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), w.closeBox) << w.caption;
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << w.caption;
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << w.caption;
    }
}

// Walks the focus chain from the first control; hidden controls are skipped by Tab.
QStringList tabOrder(QWidget *first)
{
    QStringList names;
    QWidget *w = first;
    do {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith("qt_"))
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first);
    return names;
}

TEST_F(Windows, TabOrderGoesThroughEachParentInTurn)
{
    PutRanges({"192.0.2.1 - 192.0.2.9"});
    Form1->IpRangeLst->setCurrentRow(0);
    Form1->UpdBtn();
    Form1->show();
    EXPECT_EQ(tabOrder(Form1->AddNetBtn),
              (QStringList{"AddNetBtn", "IpRangeEditBtn", "DeleteNetBtn", "ImportBtn", "IpRangeLst", "DNSchk",
                           "FastSweepChk", "WriteResultChk", "ResultFileEdt", "BrowseBtn", "WriteLogChk", "TimeOutEdt", "ScanBtn",
                           "NoAnswer", "Answer"}));
    Form1->hide();

    dialogs.AnswerModal([](TForm &) {
        EXPECT_EQ(tabOrder(Form2->StartAdr), (QStringList{"StartAdr", "SlutAdr", "OkBtn", "Button2", "UseLocalBtn"}));
        return int(TForm::mrCancel);
    });
    Form2->ShowModal();
}

// Renders every window to build/<preset>/screenshots, for a reviewer to look at.
TEST_F(Windows, Screenshots)
{
    const QString folder = QStringLiteral(KELVARA_BUILD_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    localAddresses.Entries = {FakeLocalAddresses::V4("192.0.2.77", "255.255.255.0")};

    PutRanges({"192.0.2.1 - 192.0.2.254", "198.51.100.1 - 198.51.100.30", "203.0.113.5 - 203.0.113.9"});
    Form1->IpRangeLst->setCurrentRow(1);
    Form1->UpdBtn();
    Form1->ResultFileEdt->setText("/home/admin/kelvara/result.txt");
    Form1->Answer->Add("192.0.2.1 gateway.example.net");
    Form1->NoAnswer->Add("192.0.2.2");
    Form2->StartAdr->setText("192.0.2.1");
    Form2->SlutAdr->setText("192.0.2.254");
    Form3->Label1->setText("Wrong format in Line Number: 7");
    Form3->Label2->setText("Text: \"bad\"");
    Form4->LocalIPList->addItem("192.0.2.77 - 255.255.255.0");

    QList<QImage> images;
    for (QWidget *form : std::initializer_list<QWidget *>{Form1, Form2, Form3, Form4}) {
        form->show();
        QApplication::processEvents();
        const QImage image = form->grab().toImage();
        EXPECT_TRUE(image.save(folder + '/' + form->objectName() + ".png")) << form->objectName().toStdString();
        images << image;
        form->hide();
    }
    // The IP range dialog is dark, the other windows light.
    const auto background = [](const QImage &image) { return image.pixelColor(3, 3).lightness(); };
    EXPECT_GT(background(images[0]), 200);
    EXPECT_LT(background(images[1]), 80);
    EXPECT_GT(background(images[2]), 200);
    EXPECT_GT(background(images[3]), 200);
}

} // namespace
