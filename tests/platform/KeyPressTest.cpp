#include "platform/KeyPress.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int typed; // -1: the key types no character
};

class TypedCharacter : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TypedCharacter, AsAKeyPressHandlerSeesIt)
{
    const KeyCase &c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    const std::optional<QChar> typed = KeyPress::TypedCharacter(event);
    if (c.typed < 0) {
        EXPECT_FALSE(typed.has_value()) << c.name;
    } else {
        ASSERT_TRUE(typed.has_value()) << c.name;
        EXPECT_EQ(typed->unicode(), c.typed) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedCharacter,
    ::testing::Values(KeyCase{"digit", Qt::Key_7, Qt::NoModifier, "7", '7'},
                      KeyCase{"dot", Qt::Key_Period, Qt::NoModifier, ".", '.'},
                      KeyCase{"letter", Qt::Key_A, Qt::ShiftModifier, "A", 'A'},
                      KeyCase{"blank", Qt::Key_Space, Qt::NoModifier, " ", ' '},
                      KeyCase{"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
                      KeyCase{"enter", Qt::Key_Return, Qt::NoModifier, "\r", 13},
                      KeyCase{"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
                      KeyCase{"paste", Qt::Key_V, Qt::ControlModifier, "\x16", 22},
                      KeyCase{"copy without text", Qt::Key_C, Qt::ControlModifier, "", 3},
                      KeyCase{"cut", Qt::Key_X, Qt::ControlModifier, "\x18", 24},
                      KeyCase{"AltGr character", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", '@'},
                      KeyCase{"accelerator", Qt::Key_O, Qt::AltModifier, "o", -1},
                      KeyCase{"tab", Qt::Key_Tab, Qt::NoModifier, "\t", -1},
                      KeyCase{"delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", -1},
                      KeyCase{"arrow", Qt::Key_Left, Qt::NoModifier, "", -1},
                      KeyCase{"word left", Qt::Key_Left, Qt::ControlModifier, "", -1},
                      KeyCase{"shift insert", Qt::Key_Insert, Qt::ShiftModifier, "", -1}));

} // namespace
