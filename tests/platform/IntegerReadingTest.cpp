#include "platform/EConvertError.h"
#include "platform/IntegerReading.h"

#include <gtest/gtest.h>

namespace {

struct Reading {
    const char16_t *text;
    std::optional<int> value;
};

class IntegerReadingTable : public ::testing::TestWithParam<Reading> {};

TEST_P(IntegerReadingTable, ReadsOrRefuses)
{
    const Reading &r = GetParam();
    const QString text = QString::fromUtf16(r.text);
    EXPECT_EQ(IntegerReading::TryStrToInt(text), r.value) << text.toStdString();
    EXPECT_EQ(IntegerReading::StrToIntDef(text, -77), r.value.value_or(-77));
    if (r.value) {
        EXPECT_EQ(IntegerReading::StrToInt(text), *r.value);
    } else {
        try {
            IntegerReading::StrToInt(text);
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Overview, IntegerReadingTable,
    ::testing::Values(
        Reading{u"0", 0}, Reading{u"42", 42}, Reading{u"   42", 42}, Reading{u"+7", 7},
        Reading{u"-7", -7}, Reading{u"  -0", 0}, Reading{u"007", 7},
        Reading{u"2147483647", 2147483647}, Reading{u"-2147483648", int(-2147483648LL)},
        Reading{u"00000000000000000000000000000000000001", 1},
        Reading{u"$1F", 31}, Reading{u"x1f", 31}, Reading{u"X10", 16}, Reading{u"0x10", 16},
        Reading{u"0X10", 16}, Reading{u"-$10", -16}, Reading{u"$7FFFFFFF", 2147483647},
        Reading{u"$FFFFFFFF", -1}, Reading{u"0x80000000", int(-2147483648LL)},
        // refused
        Reading{u"", std::nullopt}, Reading{u" ", std::nullopt}, Reading{u"+", std::nullopt},
        Reading{u"-", std::nullopt}, Reading{u"$", std::nullopt}, Reading{u"0x", std::nullopt},
        Reading{u"42 ", std::nullopt}, Reading{u"4 2", std::nullopt}, Reading{u"\t42", std::nullopt},
        Reading{u"12a", std::nullopt}, Reading{u"2147483648", std::nullopt},
        Reading{u"-2147483649", std::nullopt}, Reading{u"99999999999", std::nullopt},
        Reading{u"$100000000", std::nullopt}, Reading{u"+-1", std::nullopt},
        Reading{u"1.5", std::nullopt}, Reading{u"\uFF11", std::nullopt} /* fullwidth one */,
        Reading{u"0x-1", std::nullopt}, Reading{u"$ 1", std::nullopt}));

TEST(IntegerReading, HugeAndOddInputsDoNotCrash)
{
    EXPECT_FALSE(IntegerReading::TryStrToInt(QString(100000, u'9')));
    EXPECT_EQ(IntegerReading::TryStrToInt(QString(100000, u' ') + QStringLiteral("5")), 5);
    EXPECT_FALSE(IntegerReading::TryStrToInt(QString(1, QChar(0))));
    EXPECT_FALSE(IntegerReading::TryStrToInt(QStringLiteral("1") + QChar(0)));
}

} // namespace
