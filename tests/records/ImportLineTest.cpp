#include "platform/EConvertError.h"
#include "records/ImportLine.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char *name;
    QString line;
    bool valid;
    bool network;
    QString start; // what the dialog's fields hold afterwards
    QString end;
};

class ImportLineReading : public ::testing::TestWithParam<LineCase> {};

TEST_P(ImportLineReading, GivesRangeOrWrongFormat)
{
    const LineCase &c = GetParam();
    const ImportLine::Reading r = ImportLine::Read(c.line);
    EXPECT_EQ(r.Valid, c.valid) << c.name;
    EXPECT_EQ(r.Network, c.network) << c.name;
    EXPECT_EQ(r.Start, c.start) << c.name;
    EXPECT_EQ(r.End, c.end) << c.name;
    if (c.valid) {
        EXPECT_EQ(r.Entry(), c.start + " - " + c.end) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ImportLine, ImportLineReading,
    ::testing::Values(
        LineCase{"range", "10.0.0.1-10.0.0.9", true, false, "10.0.0.1", "10.0.0.9"},
        LineCase{"reversed range is swapped", "10.0.1.9-10.0.1.1", true, false, "10.0.1.1", "10.0.1.9"},
        LineCase{"swap compares unsigned", "200.0.0.1-10.0.0.1", true, false, "10.0.0.1", "200.0.0.1"},
        LineCase{"single address range", "10.0.0.1-10.0.0.1", true, false, "10.0.0.1", "10.0.0.1"},
        LineCase{"mask form is a range to the mask", "192.168.1.0-255.255.255.0", true, false, "192.168.1.0",
                 "255.255.255.0"},
        LineCase{"network", "10.0.0.0/24", true, true, "10.0.0.1", "10.0.0.254"},
        LineCase{"network with spaces", " 10.0.0.0 / 24 ", true, true, "10.0.0.1", "10.0.0.254"},
        LineCase{"/31 comes out in order", "10.0.0.4/31", true, true, "10.0.0.4", "10.0.0.5"},
        LineCase{"/0", "10.0.0.0/0", true, true, "0.0.0.1", "255.255.255.254"},
        LineCase{"/32 is wrong", "10.0.0.1/32", false, true, "", ""},
        LineCase{"network with a bad address", "10.0.0.300/24", false, true, "", ""},
        LineCase{"spaces around the dash", "10.0.0.1 - 10.0.0.9", false, false, "10.0.0.1 ", " 10.0.0.9"},
        LineCase{"no dash", "bad", false, false, "", "bad"},
        LineCase{"empty line", "", false, false, "", ""},
        LineCase{"second dash stays in the end", "1.1.1.1-2.2.2.2-3.3.3.3", false, false, "1.1.1.1",
                 "2.2.2.2-3.3.3.3"},
        LineCase{"tab", "10.0.0.1-10.0.0.9\t", false, false, "10.0.0.1", "10.0.0.9\t"},
        LineCase{"NUL byte", QString::fromUtf8("10.0.0.1-10.0.0.9\0", 18), false, false, "10.0.0.1",
                 QString::fromUtf8("10.0.0.9\0", 9)}));

TEST(ImportLine, ConversionErrorsAreNotWrongFormat)
{
    EXPECT_THROW(ImportLine::Read("10.0.0.0/x"), EConvertError);
    EXPECT_THROW(ImportLine::Read("99999999999-10.0.0.1"), EConvertError);
    EXPECT_THROW(ImportLine::Read("10.0.0.1-99999999999"), EConvertError);
    // The end is not examined once the start is refused.
    EXPECT_FALSE(ImportLine::Read("x-99999999999").Valid);
}

TEST(ImportLine, HugeLineIsWrongFormat)
{
    const QString line = "10.0.0.1-" + QString(1 << 20, u'9');
    const ImportLine::Reading r = ImportLine::Read(line);
    EXPECT_FALSE(r.Valid);
    EXPECT_EQ(r.End.size(), 1 << 20);
}

TEST(ImportLine, ErrorDialogTexts)
{
    EXPECT_EQ(ImportLine::LineNumberText(7), "Wrong format in Line Number: 7");
    EXPECT_EQ(ImportLine::LineText("bad"), "Text: \"bad\"");
    EXPECT_EQ(ImportLine::LineText(""), "Text: \"\"");
    EXPECT_EQ(ImportLine::LineText("10.0.0.1 - 10.0.0.9"), "Text: \"10.0.0.1 - 10.0.0.9\"");
    EXPECT_EQ(ImportLine::LineText(QString(300, u'x')), "Text: \"" + QString(256, u'x') + "...\"");
}

} // namespace
