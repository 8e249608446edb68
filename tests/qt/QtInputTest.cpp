// Qt's keys and their text as the platform's key codes and key presses.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "marlwick/Input.h"
#include "qt/QtInput.h"

namespace marlwick::qt {
namespace {

TEST(QtInput, KeysAreThePlatformsCodes) {
    const struct {
        int key;
        std::optional<int16_t> code;
    } cases[] = {
        {Qt::Key_A, 'A'},           {Qt::Key_Z, 'Z'},         {Qt::Key_0, '0'},
        {Qt::Key_9, '9'},           {Qt::Key_F1, kKeyF1},     {Qt::Key_F12, kKeyF12},
        {Qt::Key_Return, kKeyReturn}, {Qt::Key_Enter, kKeyReturn}, {Qt::Key_Backtab, kKeyTab},
        {Qt::Key_Escape, kKeyEscape}, {Qt::Key_PageDown, kKeyPageDown}, {Qt::Key_Home, kKeyHome},
        {Qt::Key_Left, kKeyLeft},   {Qt::Key_Down, kKeyDown}, {Qt::Key_Delete, kKeyDelete},
        {Qt::Key_Shift, std::nullopt}, {Qt::Key_F13, std::nullopt}, {Qt::Key_Eacute, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(virtualKeyOf(c.key), c.code) << std::hex << c.key;
}

TEST(QtInput, AStrokeTypesItsTextUpToLatin1OrItsControlCharacter) {
    const struct {
        int key;
        QString text;
        std::vector<int16_t> presses;
    } cases[] = {
        {Qt::Key_A, "a", {'a'}},
        {Qt::Key_A, "A", {'A'}},
        {Qt::Key_Eacute, QString::fromUtf8("\u00e9"), {0xE9}},
        {Qt::Key_unknown, QString::fromUtf8("\u20ac"), {}},       // beyond one byte
        {Qt::Key_unknown, QString::fromUtf8("a\u20acb"), {'a', 'b'}},  // a composed string
        {Qt::Key_Return, "", {kKeyReturn}},
        {Qt::Key_Return, "\r", {kKeyReturn}},
        {Qt::Key_Backspace, "", {kKeyBack}},
        {Qt::Key_Escape, "", {kKeyEscape}},
        {Qt::Key_Down, "", {}},
        {Qt::Key_Shift, "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyPressesOf(c.key, c.text), c.presses) << std::hex << c.key << " " << c.text.toStdString();
}

}  // namespace
}  // namespace marlwick::qt
