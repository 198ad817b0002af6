#include "platform/Exception.h"
#include "platform/TMaskEdit.h"
#include "platform/TMemo.h"
#include "platform/TStatusMemo.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(TMemo, AddressesLinesByIndex)
{
    TMemo memo;
    EXPECT_EQ(memo.Count(), 0);
    EXPECT_EQ(memo.Add("10.0.0.1"), 0);
    EXPECT_EQ(memo.Add("10.0.0.2"), 1);
    EXPECT_EQ(memo.Add("10.0.0.3"), 2);
    memo.SetLine(1, "10.0.0.2 host.example");
    EXPECT_EQ(memo.Line(1), "10.0.0.2 host.example");
    EXPECT_EQ(memo.Lines(), (QStringList{"10.0.0.1", "10.0.0.2 host.example", "10.0.0.3"}));
    EXPECT_EQ(memo.toPlainText(), "10.0.0.1\n10.0.0.2 host.example\n10.0.0.3");
    memo.Clear();
    EXPECT_EQ(memo.Count(), 0);
    EXPECT_EQ(memo.Lines(), QStringList());
}

TEST(TMemo, EmptyLinesCount)
{
    TMemo memo;
    EXPECT_EQ(memo.Add(""), 0);
    EXPECT_EQ(memo.Count(), 1);
    EXPECT_EQ(memo.Add(""), 1);
    EXPECT_EQ(memo.Add("x"), 2);
    EXPECT_EQ(memo.Lines(), (QStringList{"", "", "x"}));

    TMemo one;
    one.Add("x");
    one.SetLine(0, "");
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(one.Add("y"), 1);
    EXPECT_EQ(one.Lines(), (QStringList{"", "y"}));
}

TEST(TMemo, IndexOutsideTheLinesThrows)
{
    TMemo memo;
    memo.Add("only");
    for (int index : {-1, 1, 100}) {
        try {
            (void)memo.Line(index);
            ADD_FAILURE() << index;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(index));
        }
        EXPECT_THROW(memo.SetLine(index, "x"), Exception);
    }
    EXPECT_EQ(memo.Lines(), QStringList{"only"});
}

TEST(TStatusMemo, StaysHiddenWhenItsWindowIsShown)
{
    QWidget window;
    auto *status = new TStatusMemo(&window);
    window.show();
    status->show();
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(window.isVisible());
}

TEST(TStatusMemo, ClearEmptiesTheLinesAndKeepsTheirEncoding)
{
    TStatusMemo status;
    status.Lines.Lines = {"a", "b"};
    status.Lines.FileEncoding = TStringList::Encoding::Utf16LE;
    status.Clear();
    EXPECT_TRUE(status.Lines.Lines.isEmpty());
    EXPECT_EQ(status.Lines.FileEncoding, TStringList::Encoding::Utf16LE);
}

struct Typing {
    const char *keys;
    const char *shown;
    const char *text;
};

class TMaskEditTyping : public ::testing::TestWithParam<Typing> {};

TEST_P(TMaskEditTyping, AcceptsFiveDigitsOrBlanks)
{
    TMaskEdit edit;
    QTest::keyClicks(&edit, QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(edit.text(), GetParam().shown) << GetParam().keys;
    EXPECT_EQ(edit.Text(), GetParam().text) << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(
    Mask, TMaskEditTyping,
    ::testing::Values(Typing{"4000", "4000", "4000"}, Typing{"123456", "12345", "12345"},
                      Typing{"  300", "  300", "300"}, Typing{"3 0 0", "3 0 0", "3 0 0"},
                      Typing{"40a0-x", "400", "400"}, Typing{"   ", "   ", ""},
                      Typing{"+5", "5", "5"}, Typing{"", "", ""}));

struct Stored {
    const char *stored;
    const char *text;
};

class TMaskEditSetText : public ::testing::TestWithParam<Stored> {};

TEST_P(TMaskEditSetText, KeepsWhatFitsTheMask)
{
    TMaskEdit edit;
    edit.SetText(QString::fromLatin1(GetParam().stored));
    EXPECT_EQ(edit.Text(), GetParam().text) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(
    Mask, TMaskEditSetText,
    ::testing::Values(Stored{"4000", "4000"}, Stored{"123456789", "12345"}, Stored{"abc", ""},
                      Stored{"-1", "1"}, Stored{"$FF", ""}, Stored{" 2 5", "2 5"}, Stored{"1a2b3c4d5e6", "12345"},
                      Stored{"", ""}));

} // namespace
